#include "ListaScambi.h"

#include "CopieScambio.h"

#include "ControlliPubblica.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "search/RiepilogoReport.h"
#include "search/StampaRiepilogo.h"
#include "series/RigheSerie.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Lista scambi"),
    .area = QSize(420, 200),
};

} // namespace

TfrmListaScambi::TfrmListaScambi(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , frxReport(Report::carica(RiepilogoReport::modello()))
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmListaScambi"));
    lblConteggio = creaControllo<QLabel>(this, "lblConteggio");
    lblConteggio->setWordWrap(true);
    chkAncheInVendita = creaControllo<QCheckBox>(this, "chkAncheInVendita");
    chkAncheInVendita->setText(QStringLiteral("Aggiungi le cartoline in vendita"));
    chkAncheCercate = creaControllo<QCheckBox>(this, "chkAncheCercate");
    chkAncheCercate->setText(QStringLiteral("Stampa anche le cartoline cercate"));
    btnStampa = pulsantePubblica(this, "btnStampa", QStringLiteral("Stampa"));
    btnEsporta = pulsantePubblica(this, "btnEsporta", QStringLiteral("Esporta in Excel..."));
    btnChiudi = pulsantePubblica(this, "btnChiudi", QStringLiteral("Chiudi"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(creaIconaGuida(this)); // at the left of the buttons
    pulsanti->addWidget(btnStampa);
    pulsanti->addWidget(btnEsporta);
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(16, 16, 16, 16);
    colonna->addWidget(lblConteggio);
    colonna->addWidget(chkAncheInVendita);
    colonna->addWidget(chkAncheCercate);
    colonna->addStretch(1);
    colonna->addLayout(pulsanti);

    connect(chkAncheInVendita, &QCheckBox::toggled, this, &TfrmListaScambi::aggiornaConteggio);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmListaScambi::btnStampaClick);
    connect(btnEsporta, &QPushButton::clicked, this, &TfrmListaScambi::btnEsportaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmListaScambi::impostaGruppi(const QList<QList<qint64>> &gruppi)
{
    gruppi_ = gruppi;
    try {
        inVendita_ = CopieScambio::posizioniInVendita(catalogo_.percorso());
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
    }
    aggiornaConteggio();
}

void TfrmListaScambi::aggiornaConteggio()
{
    const qsizetype copie = CopieScambio::copieDaScambiare(gruppi_, inVendita_, chkAncheInVendita->isChecked()).size();
    lblConteggio->setText(QStringLiteral("Cartoline da scambiare: %1 (una copia di ogni gruppo di doppioni resta "
                                         "nella collezione).")
                              .arg(copie));
    btnStampa->setEnabled(copie > 0);
    btnEsporta->setEnabled(copie > 0);
}

bool TfrmListaScambi::leggi(std::vector<SchedaPubblicata> &schede)
{
    try {
        schede =
            leggiSchedePubblicate(catalogo_.percorso(), QString(), QString(),
                                  CopieScambio::copieDaScambiare(gruppi_, inVendita_, chkAncheInVendita->isChecked()));
        return true;
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return false;
    }
}

void TfrmListaScambi::btnStampaClick()
{
    std::vector<SchedaPubblicata> schede;
    if (!leggi(schede))
        return;
    QString titolo = chkAncheInVendita->isChecked() ? QStringLiteral("Lista scambi e cartoline in vendita")
                                                    : QStringLiteral("Lista scambi");
    QStringList righe = CopieScambio::righe(schede);
    // The two lists a collector takes to a fair: what is offered, then what is looked for.
    if (chkAncheCercate->isChecked()) {
        titolo += QStringLiteral(" · Cartoline cercate");
        righe << QString() << QStringLiteral("CARTOLINE CERCATE")
              << righeCercate(ListaCercate::leggi(catalogo_.percorso()));
    }
    stampaRiepilogo(frxReport, righe, titolo, this);
}

void TfrmListaScambi::btnEsportaClick()
{
    const QString percorso = DialoghiFile::salva(this, {.titolo = QStringLiteral("Esporta la lista scambi"),
                                                        .filtro = QStringLiteral("Cartella di lavoro Excel (*.xls)"),
                                                        .nomeProposto = QStringLiteral("Lista scambi.xls"),
                                                        .estensione = QStringLiteral("xls")});
    std::vector<SchedaPubblicata> schede;
    if (percorso.isEmpty() || !leggi(schede))
        return;
    if (!CopieScambio::esporta(percorso, schede))
        Messaggi::avviso(this, avvisoScrittura(percorso, false));
}
