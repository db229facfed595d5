#include "TrovaCartoline.h"

#include "widgets/AperturaFinestre.h"

#include "AvanzamentoScansione.h"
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

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/CursoreAttesa.h"
#include "widgets/Disegno.h"
#include "widgets/EventiCampo.h"
#include "widgets/EvidenziaCampo.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Trova cartoline in archivio"),
    .area = QSize(862, 560),
    .formatiProcesso = true,
};

// One filter: its edit, its label, the field it tests and its highlight. The
// table's order is the Return and Tab order; the last wraps to the first.
struct DefinizioneFiltro {
    QLineEdit *TfrmTrovaCartoline::*edit;
    const char *nomeEdit;
    const char *nomeEtichetta;
    const char *etichetta;
    Campo campo;
    const char *evidenziatore;
};

const DefinizioneFiltro kFiltri[TfrmTrovaCartoline::kNumeroFiltri] = {
    {&TfrmTrovaCartoline::txtTitolo, "txtTitolo", "lblTitolo", "Titolo cartolina:", Campo::Titolo, "effCampo01"},
    {&TfrmTrovaCartoline::txtTipologia, "txtTipologia", "lblTipologia", "Tipologia:", Campo::Tipologia, "effCampo02"},
    {&TfrmTrovaCartoline::txtEditore, "txtEditore", "lblEditore", "Editore:", Campo::Editore, "effCampo09"},
    {&TfrmTrovaCartoline::txtSerie, "txtSerie", "lblSerie", "Serie:", Campo::Serie, "effCampo10"},
    {&TfrmTrovaCartoline::txtDescrizione, "txtDescrizione", "lblDescrizione",
     "Descrizione immagine:", Campo::Descrizione, "effCampo05"},
    {&TfrmTrovaCartoline::txtAnno, "txtAnno", "lblAnno", "Anno emissione:", Campo::Anno, "effCampo06"},
    {&TfrmTrovaCartoline::txtMittente, "txtMittente", "lblMittente", "Nome mittente:", Campo::Mittente, "effCampo07"},
    {&TfrmTrovaCartoline::txtDestinatario, "txtDestinatario", "lblDestinatario",
     "Nome destinatario:", Campo::Destinatario, "effCampo08"},
    {&TfrmTrovaCartoline::txtTesto, "txtTesto", "lblTesto", "Testo messaggio:", Campo::Testo, "effCampo03"},
    {&TfrmTrovaCartoline::txtNote, "txtNote", "lblNote", "Note:", Campo::Note, "effCampo04"},
};

// Two columns of five rows, beside the postcard picture.
constexpr int kColonne[2] = {160, 496};
constexpr int kPrimaRiga = 100;
constexpr int kPassoRiga = 74;

QString gUltimoTestoTrovato; // lower-cased text of the previous "Trova"

} // namespace

TfrmTrovaCartoline::TfrmTrovaCartoline(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture,
                                       QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panAvvio(creaPannello(this, "panAvvio", QRect(14, 15, 833, 529)))
    , imgIstruzioni(creaIstruzioni(
          panAvvio, "imgIstruzioni",
          QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
                         "trovare e premere il pulsante Cerca.<br>Lasciare in bianco tutti gli altri campi.<br>"
                         "Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
          QRect(16, 14, 801, 70)))
    , icoCartolina(creaControllo<QLabel>(panAvvio, "icoCartolina"))
    , btnAnnulla(creaPulsante(panAvvio, "btnAnnulla", QStringLiteral("Chiudi"), QRect(16, 485, 150, 30)))
    , btnCerca(creaPulsante(panAvvio, "btnCerca", QStringLiteral("Cerca"), QRect(667, 485, 150, 30)))
    , lblAttendere(creaControllo<QLabel>(panAvvio, "lblAttendere"))
    , panContainer(new PannelloElenco(this, QStringLiteral(":/immagini/ricerca_banner.svg"), true))
    , txtTrova(panContainer->txtTrova)
    , btnTrova(panContainer->btnTrova)
    , lstRecords(panContainer->lstRecords)
    , lblTrovate(panContainer->lblTrovate)
    , btnChiudi(panContainer->btnChiudi)
    , btnStampa(panContainer->btnStampa)
    , btnModificaSelezione(panContainer->btnModificaSelezione)
    , btnFogliContatto(panContainer->btnFogliContatto)
    , frxReport(Report::carica(RiepilogoReport::modello()))
    , lblMemory(creaControllo<QLabel>(this, "lblMemory"))
    , lblConta(creaControllo<QLabel>(this, "lblConta"))
    , catalogo_(catalogo)
    , editor_(editor)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmTrovaCartoline"));
    applicaStileElenchi(this);

    icoCartolina->setGeometry(18, 126, 120, 300);
    icoCartolina->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/ricerca_cartolina.svg"), icoCartolina->size()));
    creaFiltri();

    lblAttendere->setGeometry(176, 485, 481, 30);
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->setFont(carattereElenchi("Verdana", 10));
    lblAttendere->setStyleSheet(QStringLiteral("color: #D00000;"));
    lblAttendere->setText(QStringLiteral("Ricerca schede in corso. Attendere..."));
    lblAttendere->hide();

    panContainer->hide();
    lblMemory->hide();
    lblConta->hide();

    connect(btnCerca, &QPushButton::pressed, this, &TfrmTrovaCartoline::btnCercaMouseDown);
    connect(btnCerca, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnAnnullaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnChiudiClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnStampaClick);
    connect(btnModificaSelezione, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnModificaSelezioneClick);
    connect(btnFogliContatto, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnFogliContattoClick);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnTrovaClick);
    connect(panContainer->actLeggiSelezionate, &QAction::triggered, this,
            &TfrmTrovaCartoline::actLeggiSelezionateClick);
    connect(panContainer, &PannelloElenco::doppioClic, this, &TfrmTrovaCartoline::lstRecordsDblClick);
}

void TfrmTrovaCartoline::creaFiltri()
{
    for (int i = 0; i < kNumeroFiltri; ++i) {
        const DefinizioneFiltro &d = kFiltri[i];
        const int x = kColonne[i % 2];
        const int y = kPrimaRiga + kPassoRiga * (i / 2);

        // The highlight first, so that it lies behind the edit.
        QFrame *evidenziatore = creaControllo<QFrame>(panAvvio, d.evidenziatore);
        evidenziatore->setGeometry(x - 4, y + 18, 328, 30);
        evidenziatore->setStyleSheet(QStringLiteral("background: #FFFF00; border: 1px solid #E0C000; "
                                                    "border-radius: 3px;"));

        auto *etichetta = creaControllo<QLabel>(panAvvio, d.nomeEtichetta);
        etichetta->setGeometry(x, y, 320, 20);
        etichetta->setFont(carattereElenchi("Verdana", 10));
        etichetta->setStyleSheet(QStringLiteral("color: #1C3D63;"));
        etichetta->setText(QString::fromUtf8(d.etichetta));

        auto *edit = creaControllo<QLineEdit>(panAvvio, d.nomeEdit);
        edit->setGeometry(x, y + 22, 320, 22);
        edit->setFont(carattereElenchi("Verdana", 12));
        edit->installEventFilter(this);
        evidenziaCampo(edit, evidenziatore);

        this->*d.edit = edit;
        filtri[std::size_t(i)] = edit;
        evidenziatori[std::size_t(i)] = evidenziatore;
    }
    for (int i = 0; i + 1 < kNumeroFiltri; ++i)
        setTabOrder(filtri[std::size_t(i)], filtri[std::size_t(i) + 1]);
    setTabOrder(filtri.back(), btnAnnulla);
    setTabOrder(btnAnnulla, btnCerca);
}

const QString &TfrmTrovaCartoline::ultimoTestoTrovato()
{
    return gUltimoTestoTrovato;
}

void TfrmTrovaCartoline::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TfrmTrovaCartoline::FormShow()
{
    gUltimoTestoTrovato.clear();
    txtTrova->clear();
    txtTitolo->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaCartoline::done(int risultato)
{
    FormClose();
    FinestraDialogo::done(risultato);
}

void TfrmTrovaCartoline::FormClose()
{
    panContainer->modello->svuota();
    lblAttendere->hide();
}

void TfrmTrovaCartoline::keyPressEvent(QKeyEvent *evento)
{
    if (!tastoFinestraElenco(this, evento))
        FinestraDialogo::keyPressEvent(evento);
}

bool TfrmTrovaCartoline::eventFilter(QObject *oggetto, QEvent *evento)
{
    const auto trovato = std::find(filtri.begin(), filtri.end(), oggetto);
    if (trovato == filtri.end())
        return FinestraDialogo::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::KeyPress && tastoInvio(static_cast<QKeyEvent *>(evento)->key())) {
        const std::size_t i = std::size_t(trovato - filtri.begin());
        filtri[(i + 1) % filtri.size()]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return FinestraDialogo::eventFilter(oggetto, evento);
}

void TfrmTrovaCartoline::btnCercaMouseDown()
{
    // Painted at once: the search that follows keeps the event loop busy.
    lblAttendere->show();
    lblAttendere->repaint();
}

QList<FiltroRicerca> TfrmTrovaCartoline::filtriInUso() const
{
    QList<FiltroRicerca> testi;
    for (std::size_t i = 0; i < filtri.size(); ++i)
        testi.append({kFiltri[i].campo, filtri[i]->text()});
    return testi;
}

void TfrmTrovaCartoline::btnCercaClick()
{
    if (!lblAttendere->isVisible())
        btnCercaMouseDown();

    const FiltriRicerca filtriRicerca(filtriInUso());
    lblConta->setText(QString::number(filtriRicerca.inUso()));

    ElencoRighe righe;
    try {
        const CursoreAttesa attesa;
        panContainer->modello->svuota();
        AvanzamentoScansione(lblAttendere).esegui([&](const Avanzamento &avanzamento) {
            righe = righeTrovate(catalogo_.percorso(), filtriRicerca, avanzamento);
        });
    } catch (const ErroreIO &) {
        lblAttendere->hide();
        Messaggi::semplice(this, messaggioErroreIO());
        return;
    }
    panContainer->modello->impostaRighe(std::move(righe));
    lblTrovate->setText(
        QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(panContainer->modello->rowCount()));

    panContainer->show();
    panAvvio->hide();
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaCartoline::btnAnnullaClick()
{
    close();
}

void TfrmTrovaCartoline::btnChiudiClick()
{
    close();
}

void TfrmTrovaCartoline::btnStampaClick()
{
    stampaRiepilogo(frxReport, panContainer->modello->righe().toStringList(),
                    QStringLiteral("Riepilogo cartoline in archivio"), this);
}

void TfrmTrovaCartoline::btnModificaSelezioneClick()
{
    const FiltriRicerca filtriRicerca(filtriInUso());
    modificaSelezione(
        this, editor_, *panContainer, catalogo_.percorso(),
        [&filtriRicerca](const char *record) { return filtriRicerca.corrisponde(record); },
        [this] { btnCercaClick(); });
}

void TfrmTrovaCartoline::actLeggiSelezionateClick()
{
    const FiltriRicerca filtriRicerca(filtriInUso());
    leggiSelezione(
        this, editor_, aperture_, *panContainer, catalogo_.percorso(),
        [&filtriRicerca](const char *record) { return filtriRicerca.corrisponde(record); },
        [this] { btnCercaClick(); });
}

void TfrmTrovaCartoline::btnFogliContattoClick()
{
    const FiltriRicerca filtriRicerca(filtriInUso());
    fogliContattoDaElenco(
        this, aperture_, *panContainer, catalogo_.percorso(),
        [&filtriRicerca](const char *record) { return filtriRicerca.corrisponde(record); },
        QStringLiteral("Risultati della ricerca"));
}

void TfrmTrovaCartoline::btnTrovaClick()
{
    panContainer->trova(gUltimoTestoTrovato);
}

void TfrmTrovaCartoline::lstRecordsDblClick()
{
    // The file is read whoever opened the window; only the editor's tag loads records.
    caricaRigaSelezionata(editor_, *panContainer, taglia(lblMemory->text()) == QLatin1String("cartoline"));
    close();
}
