#pragma once

#include "widgets/Finestra.h"

// The attachments window: up to three files attached to the record.
class TfrmAllegaCartella : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmAllegaCartella(QWidget *padre = nullptr);
};
