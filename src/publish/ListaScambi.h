#pragma once

#include "SchedePubblicate.h"

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

#include <QList>

class CatalogoAperto;
class QCheckBox;
class QLabel;
class QPushButton;

// The exchange list of the doubles window: the copies beyond the one kept of
// each group, with the for-sale cards when ticked, printed as a summary list
// or exported as the spreadsheet export is.
class TfrmListaScambi : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmListaScambi(CatalogoAperto &catalogo, QWidget *padre = nullptr);

    // The groups of doubles, the copy kept first in each.
    void impostaGruppi(const QList<QList<qint64>> &gruppi);

    QLabel *lblConteggio = nullptr;
    QCheckBox *chkAncheInVendita = nullptr;
    QCheckBox *chkAncheCercate = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnEsporta = nullptr;
    QPushButton *btnChiudi = nullptr;

    void btnStampaClick();
    void btnEsportaClick();

private:
    // The records to list now, read from the catalogue; false after an error shown.
    bool leggi(std::vector<SchedaPubblicata> &schede);
    void aggiornaConteggio();

    Report frxReport;
    QList<QList<qint64>> gruppi_;
    QList<qint64> inVendita_;
    CatalogoAperto &catalogo_;
};
