#include "InVendita.h"

#include "widgets/AperturaFinestre.h"

#include "CaricaDaElenco.h"
#include "FiltriRicerca.h"
#include "FogliDaElenco.h"
#include "ModelloRighe.h"
#include "ModificaSelezione.h"
#include "PannelloElenco.h"
#include "RiepilogoReport.h"
#include "ScansioneArchivio.h"
#include "StampaRiepilogo.h"
#include "StileElenchi.h"

#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "widgets/CursoreAttesa.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Riepilogo cartoline in vendita"),
    .area = QSize(862, 560),
    .formatiProcesso = true,
};

QString gUltimoTestoTrovato; // lower-cased text of the previous "Trova" in a for-sale list

} // namespace

TfrmInVendita::TfrmInVendita(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture,
                             QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panContainer(new PannelloElenco(this, QStringLiteral(":/immagini/vendita_banner.svg"), false))
    , txtTrova(panContainer->txtTrova)
    , btnTrova(panContainer->btnTrova)
    , lstRecords(panContainer->lstRecords)
    , btnChiudi(panContainer->btnChiudi)
    , btnStampa(panContainer->btnStampa)
    , btnModificaSelezione(panContainer->btnModificaSelezione)
    , btnFogliContatto(panContainer->btnFogliContatto)
    , frxReport(Report::carica(RiepilogoReport::modello()))
    , catalogo_(catalogo)
    , editor_(editor)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmInVendita"));
    applicaStileElenchi(this);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInVendita::btnChiudiClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmInVendita::btnStampaClick);
    connect(btnModificaSelezione, &QPushButton::clicked, this, &TfrmInVendita::btnModificaSelezioneClick);
    connect(btnFogliContatto, &QPushButton::clicked, this, &TfrmInVendita::btnFogliContattoClick);
    connect(panContainer->actLeggiSelezionate, &QAction::triggered, this, &TfrmInVendita::actLeggiSelezionateClick);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmInVendita::btnTrovaClick);
    connect(panContainer, &PannelloElenco::doppioClic, this, &TfrmInVendita::lstRecordsDblClick);
}

const QString &TfrmInVendita::ultimoTestoTrovato()
{
    return gUltimoTestoTrovato;
}

void TfrmInVendita::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TfrmInVendita::FormShow()
{
    gUltimoTestoTrovato.clear();
    txtTrova->clear();
    riempiElenco();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmInVendita::riempiElenco()
{
    ElencoRighe righe;
    // A failure ends the filling without a message: the lines read until then are listed.
    try {
        const CursoreAttesa attesa;
        panContainer->modello->svuota();
        aggiungiRigheInVendita(catalogo_.percorso(), righe);
    } catch (const ErroreIO &) {
    }
    panContainer->modello->impostaRighe(std::move(righe));
}

void TfrmInVendita::done(int risultato)
{
    FormClose();
    FinestraDialogo::done(risultato);
}

void TfrmInVendita::FormClose()
{
    panContainer->modello->svuota();
}

void TfrmInVendita::keyPressEvent(QKeyEvent *evento)
{
    if (!tastoFinestraElenco(this, evento))
        FinestraDialogo::keyPressEvent(evento);
}

void TfrmInVendita::btnTrovaClick()
{
    panContainer->trova(gUltimoTestoTrovato);
}

void TfrmInVendita::btnChiudiClick()
{
    close();
}

void TfrmInVendita::btnStampaClick()
{
    stampaRiepilogo(frxReport, panContainer->modello->righe().toStringList(),
                    QStringLiteral("Riepilogo cartoline in vendita"), this);
}

void TfrmInVendita::btnModificaSelezioneClick()
{
    modificaSelezione(
        this, editor_, *panContainer, catalogo_.percorso(), [](const char *record) { return schedaInVendita(record); },
        [this] { riempiElenco(); });
}

void TfrmInVendita::actLeggiSelezionateClick()
{
    leggiSelezione(
        this, editor_, aperture_, *panContainer, catalogo_.percorso(),
        [](const char *record) { return schedaInVendita(record); }, [this] { riempiElenco(); });
}

void TfrmInVendita::btnFogliContattoClick()
{
    fogliContattoDaElenco(
        this, aperture_, *panContainer, catalogo_.percorso(),
        [](const char *record) { return schedaInVendita(record); }, QStringLiteral("Cartoline in vendita"));
}

void TfrmInVendita::lstRecordsDblClick()
{
    caricaRigaSelezionata(editor_, *panContainer);
    close();
}
