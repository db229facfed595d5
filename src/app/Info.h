#pragma once

#include "Finestra.h"

// The information window: the product logo and the maker's contact address.
class TfrmInfo : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *padre = nullptr);
};
