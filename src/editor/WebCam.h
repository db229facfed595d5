#pragma once

#include "widgets/Finestra.h"

// The webcam window: captures a photo for the record.
class TfrmWebCam : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmWebCam(QWidget *padre = nullptr);
};
