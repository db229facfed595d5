#include "Importa.h"

#include "ImportaMappatura.h"
#include "ImportaRegole.h"
#include "ImportaScrittura.h"
#include "ModelloAnteprima.h"

#include "desktop/DialoghiFile.h"
#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "editor/CaricaScheda.h"
#include "editor/Cartoline.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "widgets/Controlli.h"
#include "widgets/CursoreAttesa.h"
#include "widgets/Disegno.h"
#include "widgets/IconaGuida.h"
#include "widgets/StrisciaSuggerimenti.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

const AspettoFinestra kAspetto{
    .titolo = u" Importa schede nell'archivio"_s,
    .area = QSize(980, 670),
    .alto = QColor(0x75, 0xA3, 0xC9),
    .basso = Qt::white,
};

const QString kInfoIniziale = u"Importazione di schede da un foglio di calcolo o da un file CSV."_s;
const QString kFallita = u"Attenzione: l'importazione non è andata a buon fine. L'archivio non è stato modificato."_s;

const QString kStile = QStringLiteral(R"(
    QFrame#shpSfondo { background: white; border: 1px solid #71A1C9; }
    QFrame#shpInfo { background: #6A5ACD; border: 1px solid #4169E1; }
    QLabel#panInfo { color: white; background: transparent; }
    QLabel[titoletto="true"] { color: #1F3A5F; font-weight: bold; }
    QLabel#lblFileScelto { color: #1F3A5F; }
    QTableView, QTableWidget, QListWidget { background: white; alternate-background-color: #EAF2FA;
        gridline-color: #C5D6E8; border: 1px solid #71A1C9; selection-background-color: #3D7CC9; color: black; }
    QHeaderView::section { background: #DCE8F4; color: #1F3A5F; border: 0; border-right: 1px solid #B5CBE1;
                           border-bottom: 1px solid #B5CBE1; padding: 2px 4px; font-weight: bold; }
)");

QFrame *creaRettangolo(QWidget *padre, const char *nome, const QRect &area)
{
    auto *rettangolo = creaControllo<QFrame>(padre, nome);
    rettangolo->setGeometry(area);
    return rettangolo;
}

QLabel *creaTitoletto(QWidget *padre, const QString &testo, const QRect &area)
{
    auto *etichetta = new QLabel(testo, padre);
    etichetta->setProperty("titoletto", true);
    etichetta->setGeometry(area);
    return etichetta;
}

QPushButton *creaPulsante(QWidget *padre, const char *nome, const QString &testo, const QRect &area)
{
    auto *pulsante = creaControllo<QPushButton>(padre, nome);
    pulsante->setText(testo);
    pulsante->setGeometry(area);
    pulsante->setCursor(Qt::PointingHandCursor);
    return pulsante;
}

} // namespace

TfrmImporta::TfrmImporta(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panContainer(creaControllo<QWidget>(this, "panContainer"))
    , shpSfondo(creaRettangolo(panContainer, "shpSfondo", QRect(8, 8, 948, 65)))
    , imgLogo(creaControllo<QLabel>(panContainer, "imgLogo"))
    , btnScegliFile(creaPulsante(panContainer, "btnScegliFile", u"Scegli file..."_s, QRect(530, 18, 130, 30)))
    , lblFileScelto(creaControllo<QLabel>(panContainer, "lblFileScelto"))
    , grdColonne(creaControllo<QTableWidget>(panContainer, "grdColonne"))
    , grdAnteprima(creaControllo<QTableView>(panContainer, "grdAnteprima"))
    , lstAvvisi(creaControllo<QListWidget>(panContainer, "lstAvvisi"))
    , lblConteggio(creaControllo<QLabel>(panContainer, "lblConteggio"))
    , btnImporta(creaPulsante(panContainer, "btnImporta", u"Importa"_s, QRect(700, 578, 120, 30)))
    , btnAnnulla(creaPulsante(panContainer, "btnAnnulla", u"Annulla"_s, QRect(836, 578, 120, 30)))
    , modello(new ModelloAnteprima(this))
    , catalogo_(catalogo)
    , editor_(editor)
{
    setObjectName(u"TfrmImporta"_s);
    setStyleSheet(kStile);
    panContainer->setGeometry(QRect(0, 0, 964, 672).translated(8, 9));

    imgLogo->setGeometry(13, 13, 505, 55);
    imgLogo->setPixmap(pixmapDaSvg(u":/immagini/importa_banner.svg"_s, imgLogo->size()));
    lblFileScelto->setGeometry(530, 50, 416, 20);
    lblFileScelto->setText(u"Nessun file scelto."_s);
    creaIconaGuida(panContainer)->move(927, 14);

    creaTitoletto(panContainer, u"Colonne del file e campi della scheda"_s, QRect(8, 80, 360, 20));
    grdColonne->setGeometry(8, 102, 360, 220);
    grdColonne->setColumnCount(2);
    grdColonne->setHorizontalHeaderLabels({u"Colonna del file"_s, u"Campo"_s});
    grdColonne->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdColonne->verticalHeader()->setVisible(false);
    grdColonne->setSelectionMode(QAbstractItemView::NoSelection);
    grdColonne->setEditTriggers(QAbstractItemView::NoEditTriggers);

    creaTitoletto(panContainer, u"Avvisi"_s, QRect(380, 80, 200, 20));
    lstAvvisi->setGeometry(380, 102, 576, 220);
    lstAvvisi->setUniformItemSizes(true);

    creaTitoletto(panContainer, u"Anteprima: le prime 50 schede come saranno registrate"_s, QRect(8, 330, 600, 20));
    grdAnteprima->setGeometry(8, 352, 948, 218);
    grdAnteprima->setModel(modello);
    grdAnteprima->setAlternatingRowColors(true);
    grdAnteprima->verticalHeader()->setVisible(false);
    grdAnteprima->verticalHeader()->setDefaultSectionSize(21);
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    adattaColonneAnteprima();

    lblConteggio->setGeometry(8, 584, 600, 20);
    lblConteggio->setProperty("titoletto", true);

    shpInfo = creaRettangolo(panContainer, "shpInfo", QRect(8, 618, 948, 32));
    panInfo = creaControllo<QLabel>(panContainer, "panInfo");
    panInfo->setGeometry(14, 624, 936, 20);
    panInfo->setFont(QFont(u"Tahoma"_s, 12));
    panInfo->setText(kInfoIniziale);

    connect(btnScegliFile, &QPushButton::clicked, this, &TfrmImporta::btnScegliFileClick);
    connect(btnImporta, &QPushButton::clicked, this, &TfrmImporta::btnImportaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmImporta::btnAnnullaClick);
    preparaSuggerimenti();
}

TfrmImporta::~TfrmImporta() = default;

void TfrmImporta::preparaSuggerimenti()
{
    new StrisciaSuggerimenti(
        panInfo,
        {
            {btnScegliFile, u"Scegli il foglio di calcolo o il file CSV da importare."_s},
            {grdColonne->viewport(), u"Associa ogni colonna del file a un campo della scheda."_s},
            {grdAnteprima->viewport(), u"Le prime schede come saranno registrate in archivio."_s},
            {lstAvvisi->viewport(), u"Le righe che non saranno importate o che saranno modificate."_s},
            {btnImporta, u"Aggiungi le schede all'archivio."_s},
            {btnAnnulla, u"Chiudi la finestra senza importare nulla."_s},
            {this, QString()},
            {panContainer, QString()},
            {shpInfo, QString()},
            {shpSfondo, QString()},
        },
        this);
}

void TfrmImporta::btnScegliFileClick()
{
    const QString percorso = DialoghiFile::apri(
        this, {u"Selezionare il file da importare:"_s,
               u"Fogli di calcolo e file CSV (*.csv *.tsv *.txt *.ods *.xlsx *.xls);;Tutti i file (*)"_s,
               {},
               {}});
    if (!percorso.isEmpty())
        caricaFile(percorso);
}

bool TfrmImporta::caricaFile(const QString &percorso)
{
    Foglio foglio;
    QString errore;
    try {
        const CursoreAttesa attesa;
        foglio = ImportaFoglio::leggiFile(percorso);
    } catch (const ErroreImportazione &e) {
        errore = e.messaggio();
    }
    if (!errore.isEmpty()) {
        Messaggi::avviso(this, errore);
        return false;
    }
    foglio_ = std::move(foglio);
    cartellaFile_ = QFileInfo(percorso).absolutePath();
    lblFileScelto->setText(QFileInfo(percorso).fileName());
    lblFileScelto->setToolTip(QFileInfo(percorso).absoluteFilePath());
    // The first row kept is the header: its cells name the columns.
    const QStringList intestazione = foglio_.celle(0);
    mappatura_ = ImportaMappatura::automatica(intestazione);
    riempiColonne(intestazione);
    aggiorna();
    return true;
}

void TfrmImporta::riempiColonne(const QStringList &intestazione)
{
    grdColonne->setRowCount(0);
    grdColonne->setRowCount(int(intestazione.size()));
    for (int colonna = 0; colonna < intestazione.size(); ++colonna) {
        const QString nome = taglia(intestazione[colonna]);
        grdColonne->setItem(colonna, 0,
                            new QTableWidgetItem(nome.isEmpty() ? u"(colonna %1)"_s.arg(colonna + 1) : nome));
        auto *scelta = new QComboBox(grdColonne);
        scelta->addItem(ImportaMappatura::nomeDestinazione(ImportaMappatura::kNessuno), ImportaMappatura::kNessuno);
        for (int destinazione = 0; destinazione < ImportaMappatura::kDestinazioni; ++destinazione)
            scelta->addItem(ImportaMappatura::nomeDestinazione(destinazione), destinazione);
        scelta->setCurrentIndex(scelta->findData(mappatura_[colonna]));
        connect(scelta, &QComboBox::activated, this,
                [this, colonna, scelta](int voce) { grdColonneChange(colonna, scelta->itemData(voce).toInt()); });
        grdColonne->setCellWidget(colonna, 1, scelta);
    }
}

void TfrmImporta::grdColonneChange(int colonna, int destinazione)
{
    ImportaMappatura::assegna(mappatura_, colonna, destinazione);
    // The column that lost its field shows "(nessuno)".
    for (int altra = 0; altra < mappatura_.size(); ++altra) {
        auto *scelta = qobject_cast<QComboBox *>(grdColonne->cellWidget(altra, 1));
        if (scelta && scelta->currentData().toInt() != mappatura_[altra])
            scelta->setCurrentIndex(scelta->findData(mappatura_[altra]));
    }
    aggiorna();
}

void TfrmImporta::aggiorna()
{
    const CursoreAttesa attesa;
    QStringList avvisi;
    std::vector<ModelloAnteprima::Riga> anteprima;
    daImportare_ = 0;
    ImportaRegole::convertiRighe(foglio_, mappatura_, cartellaFile_, &avvisi,
                                 [&](int numero, ImportaRegole::SchedaImportata &&scheda) {
                                     ++daImportare_;
                                     if (anteprima.size() < std::size_t(ModelloAnteprima::kRigheMassime))
                                         anteprima.push_back({numero, std::move(scheda)});
                                 });
    modello->imposta(std::move(anteprima));
    adattaColonneAnteprima();
    lstAvvisi->clear();
    lstAvvisi->addItems(avvisi);
    lblConteggio->setText(u"Schede da importare: %1. Avvisi: %2."_s.arg(daImportare_).arg(avvisi.size()));
}

void TfrmImporta::adattaColonneAnteprima()
{
    // Columns as wide as their header and first records, within reason.
    grdAnteprima->resizeColumnsToContents();
    for (int colonna = 1; colonna < modello->columnCount(); ++colonna)
        grdAnteprima->setColumnWidth(colonna, std::clamp(grdAnteprima->columnWidth(colonna), 90, 320));
}

void TfrmImporta::btnImportaClick()
{
    if (foglio_.righe() == 0) {
        Messaggi::avviso(this, u"Attenzione: scegliere prima il file da importare."_s);
        return;
    }
    if (daImportare_ == 0) {
        Messaggi::avviso(this, u"Attenzione: nessuna riga del file ha il titolo, non ci sono schede da importare."_s);
        return;
    }
    if (!Messaggi::domanda(this, u"Si vogliono aggiungere %1 schede all'archivio?"_s.arg(daImportare_)))
        return;

    const QString catalogo = catalogo_.percorso();
    const QString nome = catalogo_.nome();
    const int righe = foglio_.righe();
    ImportaScrittura::Esito esito;
    eseguiConAvanzamento(
        this, kAspetto.titolo, u"Importazione delle schede in corso..."_s, righe, 1000,
        [righe](qint64 fatte, qint64) { return u"Righe importate: %1 di %2"_s.arg(fatte).arg(righe - 1); },
        [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
            esito =
                ImportaScrittura::scrivi(catalogo, nome, foglio_, mappatura_, cartellaFile_, avanzamento, interruzione);
        });
    switch (esito.stato) {
    case ImportaScrittura::Stato::Annullata:
        return;
    case ImportaScrittura::Stato::Fallita:
        Messaggi::avviso(this, kFallita);
        return;
    case ImportaScrittura::Stato::Completata:
        Messaggi::informazione(this,
                               u"Importazione completata: %1 schede aggiunte all'archivio."_s.arg(esito.aggiunte));
        mostraPrimaImportata(esito.primaPosizione);
        accept();
        return;
    }
}

void TfrmImporta::mostraPrimaImportata(qint64 posizione)
{
    try {
        caricaSchedaInPosizione(editor_, posizione);
    } catch (const ErroreIO &) {
        // The records are stored; the editor keeps what it showed.
    }
}

void TfrmImporta::btnAnnullaClick()
{
    reject();
}
