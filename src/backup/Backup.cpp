#include "Backup.h"

#include "Ripristino.h"
#include "ServizioBackup.h"
#include "TestiBackup.h"
#include "VersioniBackup.h"

#include "BackupAutomatico.h"
#include "catalogues/ElencoCataloghi.h"
#include "catalogues/NomeCatalogo.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/RichiestaTesto.h"
#include "editor/StileDialoghiEditor.h"
#include "store/Cartelle.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include "ImpostazioniBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Backup e ripristino"),
    .area = QSize(640, 540),
    .alto = Qt::white,
    .basso = QColor(0xA1, 0xC0, 0xD9),
};

const QString kTitoloCartella = QStringLiteral("Selezionare la cartella in cui salvare le copie di backup:");
const QString kCartellaNonValida =
    QStringLiteral("Attenzione: non è stato possibile usare la cartella indicata per le copie di backup.\r\n\r\n"
                   "Accertarsi che la cartella sia scrivibile e, se si trova su un supporto esterno, che il "
                   "supporto sia collegato.");
const QString kNessunArchivio = QStringLiteral("Attenzione: l'elenco non contiene nessun archivio di cartoline.");
const QString kSelezionaVersione =
    QStringLiteral("Attenzione: selezionare dall'elenco la versione da ripristinare prima di premere il pulsante "
                   "Ripristina.");
const QString kNomeUsato =
    QStringLiteral("Attenzione: il nome dell'archivio di cartoline indicato è già stato utilizzato in precedenza."
                   "\r\n\r\nInserire un nome diverso per l'archivio ripristinato.");
const QString kDanneggiata =
    QStringLiteral("Attenzione: la versione selezionata non corrisponde più al suo manifesto e non può essere "
                   "ripristinata.\r\n\r\nScegliere un'altra versione.");
const QString kRipristinoFallito =
    QStringLiteral("Attenzione: non è stato possibile ripristinare la versione selezionata.\r\n\r\n"
                   "Accertarsi che la cartella dell'applicazione sia scrivibile e che ci sia spazio sufficiente sul "
                   "disco.");
const QString kInCorso = QStringLiteral("Backup in corso...");
const QString kConcluso = QStringLiteral("Backup concluso.");

QString ripristinato(const QString &nome)
{
    return QStringLiteral("L'archivio di cartoline %1 è stato ripristinato con successo.\r\n\r\n"
                          "E' ora possibile visualizzarlo nell'elenco degli archivi esistenti.")
        .arg(nome);
}

} // namespace

TfrmBackup::TfrmBackup(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmBackup"));
    applicaStileDialoghiEditor(this);

    creaDidascalia(this, "lblTitoloCartella", QStringLiteral("Cartella di backup:"), QPoint(20, 16));
    creaIconaGuida(this)->move(591, 4);
    lblCartella = creaControllo<QLabel>(this, "lblCartella");
    lblCartella->setGeometry(20, 38, 470, 28);
    lblCartella->setFrameShape(QFrame::StyledPanel);
    lblCartella->setStyleSheet(QStringLiteral("QLabel#lblCartella { background: white; padding-left: 4px; }"));
    btnCambiaCartella =
        creaPulsanteDialogo(this, "btnCambiaCartella", QStringLiteral("Cambia cartella..."), QRect(498, 36, 122, 32));

    btnBackupOra =
        creaPulsanteDialogo(this, "btnBackupOra", QStringLiteral("Esegui il backup ora"), QRect(20, 80, 170, 32));
    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setGeometry(200, 84, 420, 24);

    creaDidascalia(this, "lblTitoloVersioni", QStringLiteral("Versioni salvate degli archivi:"), QPoint(20, 124));
    lstVersioni = creaControllo<QTreeView>(this, "lstVersioni");
    lstVersioni->setGeometry(20, 146, 600, 330);
    lstVersioni->setHeaderHidden(true);
    lstVersioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstVersioni->setSelectionMode(QAbstractItemView::SingleSelection);
    versioni_ = new QStandardItemModel(this);
    lstVersioni->setModel(versioni_);

    btnRipristina =
        creaPulsanteDialogo(this, "btnRipristina", QStringLiteral("Ripristina..."), QRect(340, 492, 136, 32));
    btnChiudi = creaPulsanteDialogo(this, "btnChiudi", QStringLiteral("Chiudi"), QRect(484, 492, 136, 32));

    connect(btnCambiaCartella, &QPushButton::clicked, this, &TfrmBackup::btnCambiaCartellaClick);
    connect(btnBackupOra, &QPushButton::clicked, this, &TfrmBackup::btnBackupOraClick);
    connect(btnRipristina, &QPushButton::clicked, this, &TfrmBackup::btnRipristinaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmBackup::btnChiudiClick);

    ServizioBackup &servizio = servizioBackup();
    connect(&servizio, &ServizioBackup::avanzamento, lblStato, &QLabel::setText);
    connect(&servizio, &ServizioBackup::finito, this, [this] {
        lblStato->setText(kConcluso);
        aggiorna();
    });
    if (servizio.inCorso())
        lblStato->setText(kInCorso);
    aggiorna();
}

void TfrmBackup::aggiorna()
{
    const QString cartella = ImpostazioniBackup::cartella();
    lblCartella->setText(QDir::toNativeSeparators(cartella));
    lblCartella->setToolTip(lblCartella->text());
    versioni_->clear();
    for (const QString &nome : VersioniBackup::cataloghi(cartella)) {
        auto *catalogo = new QStandardItem(nome);
        QFont grassetto = catalogo->font();
        grassetto.setBold(true);
        catalogo->setFont(grassetto);
        for (const VersioniBackup::Versione &v : VersioniBackup::versioni(cartella + nome)) {
            auto *versione = new QStandardItem(TestiBackup::rigaVersione(v.quando, v.numero, v.manifesto.schede));
            versione->setData(v.percorso, Qt::UserRole);
            catalogo->appendRow(versione);
        }
        versioni_->appendRow(catalogo);
    }
    lstVersioni->expandAll();
}

void TfrmBackup::btnCambiaCartellaClick()
{
    const QString scelta = DialoghiFile::cartella(this, kTitoloCartella, ImpostazioniBackup::cartella());
    if (scelta.isEmpty())
        return;
    if (!QDir().mkpath(scelta) || !QFileInfo(scelta).isWritable() || !ImpostazioniBackup::impostaCartella(scelta)) {
        Messaggi::avviso(this, kCartellaNonValida);
        return;
    }
    aggiorna();
}

void TfrmBackup::btnBackupOraClick()
{
    QStringList percorsi;
    for (const QString &file : ElencoCataloghi::elenco())
        percorsi.append(Cartelle::percorsoInCartella(file));
    if (percorsi.isEmpty()) {
        Messaggi::avviso(this, kNessunArchivio);
        return;
    }
    lblStato->setText(kInCorso);
    servizioBackup().accoda(percorsi, false);
}

void TfrmBackup::btnRipristinaClick()
{
    const QModelIndex scelta = lstVersioni->currentIndex();
    const QString versione = scelta.data(Qt::UserRole).toString();
    if (versione.isEmpty()) {
        Messaggi::avviso(this, kSelezionaVersione);
        return;
    }
    const std::optional<QString> nome = RichiestaTesto::chiedi(
        this, {.titolo = QStringLiteral("Ripristino"),
               .etichetta = QStringLiteral("Nome del nuovo archivio di cartoline in cui ripristinare la versione:"),
               .proposta = {},
               .lunghezzaMassima = 250,
               .escluso = NomeCatalogo::carattereEscluso});
    if (!nome)
        return;
    const Ripristino::Risultato risultato = Ripristino::ripristina(versione, *nome);
    switch (risultato.esito) {
    case Ripristino::Esito::Fatto:
        Messaggi::informazione(this,
                               ripristinato(Cartelle::nomeDaFileCatalogo(QFileInfo(risultato.percorso).fileName())));
        break;
    case Ripristino::Esito::NomeVuoto:
        Messaggi::avviso(this, NomeCatalogo::kAvvisoVuoto);
        break;
    case Ripristino::Esito::NomeNonValido:
        Messaggi::avviso(this, NomeCatalogo::kAvvisoNonValido);
        break;
    case Ripristino::Esito::NomeUsato:
        Messaggi::avviso(this, kNomeUsato);
        break;
    case Ripristino::Esito::VersioneDanneggiata:
        Messaggi::avviso(this, kDanneggiata);
        break;
    case Ripristino::Esito::Fallito:
        Messaggi::avviso(this, kRipristinoFallito);
        break;
    }
}

void TfrmBackup::btnChiudiClick()
{
    close();
}
