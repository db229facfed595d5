#pragma once

#include "widgets/Finestra.h"

// The slideshow: the front photos of the catalogue, one after the other.
class TfrmSlideshow_Euro_01 : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmSlideshow_Euro_01(QWidget *padre = nullptr);
};
