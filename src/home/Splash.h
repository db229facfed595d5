#pragma once

#include "widgets/FinestraDialogo.h"

class EtichettaCliccabile;
class QLabel;
class QPushButton;

// The splash window: the maker's picture and web address.
class TfrmSplash : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *padre = nullptr);

    QLabel *imgLogo;
    QLabel *shpLink; // light plate that keeps the link readable on the dark end of the gradient
    EtichettaCliccabile *imgWeb;
    EtichettaCliccabile *lnkWeb;
    QPushButton *btnChiudi;

    void apriSito();

protected:
    void showEvent(QShowEvent *evento) override;
};
