#pragma once

#include "Finestra.h"

// The splash window: the maker's picture and web address.
class TfrmSplash : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *padre = nullptr);
};
