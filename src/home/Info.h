#pragma once

#include "widgets/FinestraDialogo.h"

class EtichettaCliccabile;
class QLabel;
class QPushButton;

// The information window: the product logo, the maker's contact address and
// the sources of the geographic data.
class TfrmInfo : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *padre = nullptr);

    QLabel *imgLogo;
    EtichettaCliccabile *imgEmail;
    EtichettaCliccabile *lnkWeb;
    QPushButton *btnChiudi;
    QLabel *lblFonti;

    void scriviEmail(); // opens the mail link
};
