#pragma once

#include "ImpaginazioneFogli.h"

#include "widgets/FinestraDialogo.h"

#include <QList>

class CatalogoAperto;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// Contact sheets of a list of cards: the layout, the back beside the front and
// the value chosen here, then shown in the preview, printed or saved as PDF.
class TfrmFogliContatto : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmFogliContatto(CatalogoAperto &catalogo, QWidget *padre = nullptr);

    // The cards of the editor's catalogue at these positions, in this order;
    // `elenco` says at the head of each page which list they come from.
    void impostaSchede(const QList<qint64> &posizioni, const QString &elenco = {});

    QLabel *lblConteggio = nullptr;
    QComboBox *cmbImpaginazione = nullptr;
    QCheckBox *chkRetro = nullptr;
    QCheckBox *chkValore = nullptr;
    QPushButton *btnAnteprima = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnPdf = nullptr;
    QPushButton *btnChiudi = nullptr;

    void btnAnteprimaClick();
    void btnStampaClick();
    void btnPdfClick();

private:
    CatalogoAperto &catalogo_;

    ImpaginazioneFogli::Opzioni opzioni() const;
    Report prepara() const;
    void aggiornaConteggio();

    std::vector<ImpaginazioneFogli::Carta> carte_;
    QString intestazione_;
};
