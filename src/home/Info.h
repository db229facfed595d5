#pragma once

#include "widgets/Finestra.h"

class EtichettaCliccabile;
class QLabel;
class QPushButton;

// The information window: the product logo and the maker's contact address.
class TfrmInfo : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *padre = nullptr);

    QLabel *imgLogo;
    EtichettaCliccabile *imgEmail;
    EtichettaCliccabile *lnkWeb;
    QPushButton *btnChiudi;

    void scriviEmail(); // opens the mail link
};
