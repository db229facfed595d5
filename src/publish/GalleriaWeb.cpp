#include "GalleriaWeb.h"

#include "IndirizzoGalleria.h"
#include "PaginaTascabile.h"
#include "ScritturaGalleria.h"

#include "ControlliPubblica.h"

#include "desktop/DialoghiFile.h"
#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "desktop/TMisc.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Galleria web"),
    .area = QSize(560, 590),
};

} // namespace

TfrmGalleriaWeb::TfrmGalleriaWeb(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmGalleriaWeb"));
    // The collection's name proposes the title and the folder; without a catalogue, none.
    const QString nome = catalogo_.nome();
    txtTitoloGalleria = creaControllo<QLineEdit>(this, "txtTitoloGalleria");
    txtTitoloGalleria->setText(nome.isEmpty() ? ScritturaGalleria::Opzioni().titolo : nome);
    txtCartella = creaControllo<QLineEdit>(this, "txtCartella");
    txtCartella->setText(QDir::home().filePath(QStringLiteral("Galleria %1").arg(nome).trimmed()));
    btnSfoglia = pulsantePubblica(this, "btnSfoglia", QStringLiteral("Sfoglia..."));
    txtIndirizzoBase = creaControllo<QLineEdit>(this, "txtIndirizzoBase");
    txtIndirizzoBase->setPlaceholderText(QStringLiteral("vuoto: l'indirizzo della cartella sul disco"));
    txtIndirizzoBase->setToolTip(QStringLiteral(
        "L'indirizzo web da cui sarà pubblicata la cartella, ad esempio https://www.esempio.it/cartoline/.\n"
        "I manifesti IIIF e la tabella Dublin Core indicano le cartoline a partire da questo indirizzo."));
    lstCampi = creaControllo<QListWidget>(this, "lstCampi");
    for (const ScritturaGalleria::CampoPubblicabile &c : ScritturaGalleria::campiPubblicabili()) {
        auto *voce = new QListWidgetItem(c.etichetta, lstCampi);
        voce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        voce->setCheckState(c.predefinito ? Qt::Checked : Qt::Unchecked);
        voce->setData(Qt::UserRole, int(c.campo));
    }
    chkRetro = creaControllo<QCheckBox>(this, "chkRetro");
    chkRetro->setText(QStringLiteral("Pubblica anche il retro"));
    chkRetro->setChecked(true);
    chkNascondiIndirizzo = creaControllo<QCheckBox>(this, "chkNascondiIndirizzo");
    chkNascondiIndirizzo->setText(QStringLiteral("Sfoca l'indirizzo sul retro (la metà destra)"));
    chkNascondiIndirizzo->setChecked(true);
    connect(chkRetro, &QCheckBox::toggled, chkNascondiIndirizzo, &QWidget::setEnabled);
    btnCrea = pulsantePubblica(this, "btnCrea", QStringLiteral("Crea la galleria"));
    btnTascabile = pulsantePubblica(this, "btnTascabile", QStringLiteral("Catalogo tascabile"));
    btnTascabile->setToolTip(QStringLiteral("Scrive nella cartella il file tascabile.html, da aprire sul telefono "
                                            "anche senza collegamento: le cartoline possedute e quelle cercate"));
    chkMiniatureTascabile = creaControllo<QCheckBox>(this, "chkMiniatureTascabile");
    chkMiniatureTascabile->setText(QStringLiteral("Miniature nel catalogo tascabile"));
    btnChiudi = pulsantePubblica(this, "btnChiudi", QStringLiteral("Chiudi"));

    auto *griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("Titolo:"), this), 0, 0);
    griglia->addWidget(txtTitoloGalleria, 0, 1, 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("Cartella:"), this), 1, 0);
    griglia->addWidget(txtCartella, 1, 1);
    griglia->addWidget(btnSfoglia, 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("Indirizzo web:"), this), 2, 0);
    griglia->addWidget(txtIndirizzoBase, 2, 1, 1, 2);
    griglia->setColumnStretch(1, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(creaIconaGuida(this)); // at the left of the buttons
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnTascabile);
    pulsanti->addWidget(btnCrea);
    pulsanti->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(16, 16, 16, 16);
    colonna->addLayout(griglia);
    colonna->addWidget(new QLabel(QStringLiteral("Campi pubblicati su ogni pagina:"), this));
    colonna->addWidget(lstCampi, 1);
    colonna->addWidget(chkRetro);
    colonna->addWidget(chkNascondiIndirizzo);
    colonna->addWidget(chkMiniatureTascabile);
    colonna->addLayout(pulsanti);

    connect(btnSfoglia, &QPushButton::clicked, this, &TfrmGalleriaWeb::btnSfogliaClick);
    connect(btnCrea, &QPushButton::clicked, this, &TfrmGalleriaWeb::btnCreaClick);
    connect(btnTascabile, &QPushButton::clicked, this, &TfrmGalleriaWeb::btnTascabileClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmGalleriaWeb::btnSfogliaClick()
{
    const QString scelta =
        DialoghiFile::cartella(this, QStringLiteral("Cartella della galleria web"), txtCartella->text());
    if (!scelta.isEmpty())
        txtCartella->setText(scelta);
}

QList<Campo> TfrmGalleriaWeb::campiScelti() const
{
    QList<Campo> campi;
    for (int i = 0; i < lstCampi->count(); ++i)
        if (lstCampi->item(i)->checkState() == Qt::Checked)
            campi.append(Campo(lstCampi->item(i)->data(Qt::UserRole).toInt()));
    return campi;
}

void TfrmGalleriaWeb::btnTascabileClick()
{
    const QString cartella = txtCartella->text().trimmed();
    if (cartella.isEmpty()) {
        Messaggi::avviso(this, QStringLiteral("Indicare la cartella in cui scrivere il catalogo tascabile."));
        return;
    }
    PaginaTascabile::Opzioni opzioni;
    opzioni.titolo =
        txtTitoloGalleria->text().trimmed().isEmpty() ? opzioni.titolo : txtTitoloGalleria->text().trimmed();
    opzioni.campi = campiScelti();
    opzioni.miniature = chkMiniatureTascabile->isChecked();
    const QList<Cercata> cercate = ListaCercate::leggi(catalogo_.percorso());
    std::vector<PaginaTascabile::Posseduta> possedute;
    QString scritto;
    try {
        const bool completo = eseguiConAvanzamento(
            this, windowTitle().trimmed(), QStringLiteral("Preparazione del catalogo tascabile..."), 0, 300,
            [](qint64 fatte, qint64 tutte) { return QStringLiteral("Cartolina %1 di %2").arg(fatte).arg(tutte); },
            [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
                possedute =
                    PaginaTascabile::leggiPossedute(catalogo_.percorso(), catalogo_.nome(), Foto::preparaCartellaFoto(),
                                                    opzioni, avanzamento, interruzione);
                if (!interruzione.richiesta())
                    scritto = PaginaTascabile::scrivi(cartella, PaginaTascabile::pagina(possedute, cercate, opzioni));
            });
        if (!completo)
            return;
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    if (scritto.isEmpty()) {
        Messaggi::avviso(this, avvisoScrittura(QDir(cartella).filePath(PaginaTascabile::kNomeFile), false));
        return;
    }
    if (Messaggi::domanda(this, QStringLiteral("Il catalogo tascabile, con %1 cartoline possedute e %2 cercate, è "
                                               "nel file:\r\n%3\r\n\r\nSi apre anche sul telefono, senza "
                                               "collegamento. Aprirlo ora nel browser?")
                                    .arg(possedute.size())
                                    .arg(cercate.size())
                                    .arg(QDir::toNativeSeparators(scritto))))
        TMisc::Open(QUrl::fromLocalFile(scritto).toString());
}

void TfrmGalleriaWeb::btnCreaClick()
{
    const QString cartella = txtCartella->text().trimmed();
    if (cartella.isEmpty()) {
        Messaggi::avviso(this, QStringLiteral("Indicare la cartella in cui creare la galleria."));
        return;
    }
    if (!ScritturaGalleria::indirizzoBaseValido(txtIndirizzoBase->text())) {
        Messaggi::avviso(this, QStringLiteral("L'indirizzo web della galleria deve essere completo e iniziare con "
                                              "http:// o https://, ad esempio https://www.esempio.it/cartoline/."));
        txtIndirizzoBase->setFocus();
        return;
    }
    // A folder holding other files than an earlier gallery is asked about first.
    const QDir dir(cartella);
    if (dir.exists() && !dir.isEmpty() && !dir.exists(QStringLiteral("index.html"))
        && !Messaggi::domanda(this, QStringLiteral("La cartella scelta non è vuota.\r\n\r\nCreare ugualmente la "
                                                   "galleria al suo interno?")))
        return;

    ScritturaGalleria::Opzioni opzioni;
    opzioni.titolo =
        txtTitoloGalleria->text().trimmed().isEmpty() ? opzioni.titolo : txtTitoloGalleria->text().trimmed();
    opzioni.campi = campiScelti();
    opzioni.retro = chkRetro->isChecked();
    opzioni.nascondiIndirizzo = chkNascondiIndirizzo->isChecked();
    opzioni.indirizzoBase = txtIndirizzoBase->text().trimmed();

    std::vector<SchedaPubblicata> schede;
    try {
        schede = leggiSchedePubblicate(catalogo_.percorso(), catalogo_.nome(), Foto::preparaCartellaFoto(), {});
        aggiungiLuoghi(schede, catalogo_.percorso());
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    bool completa = false;
    try {
        eseguiConAvanzamento(
            this, windowTitle(), QStringLiteral("Creazione della galleria..."), int(schede.size()), 300,
            [](qint64 fatte, qint64 tutte) { return QStringLiteral("Cartolina %1 di %2").arg(fatte).arg(tutte); },
            [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
                completa = ScritturaGalleria::scrivi(cartella, schede, opzioni, avanzamento, interruzione);
            });
    } catch (const ScritturaGalleria::ErroreGalleria &errore) {
        Messaggi::avviso(this, avvisoScrittura(QFileInfo(errore.percorso).absolutePath(), true));
        return;
    }
    if (!completa)
        return;
    if (Messaggi::domanda(
            this,
            QStringLiteral("La galleria di %1 cartoline è pronta.\r\n\r\nAprirla nel browser?").arg(schede.size())))
        TMisc::Open(QUrl::fromLocalFile(dir.absoluteFilePath(QStringLiteral("index.html"))).toString());
}
