#pragma once

#include "widgets/Finestra.h"

class EtichettaCliccabile;
class QLabel;
class QPushButton;

// The information window: the product logo, the maker's contact address and
// the credit of the data the program carries.
class TfrmInfo : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *padre = nullptr);

    QLabel *imgLogo;
    EtichettaCliccabile *imgEmail;
    EtichettaCliccabile *lnkWeb;
    QLabel *lblFonti; // the credit of the map's and the places' data
    QPushButton *btnChiudi;

    void scriviEmail(); // opens the mail link
};
