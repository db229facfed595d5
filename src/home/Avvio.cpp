/*
 * Builds the start window: a fixed-size panel centred in the shell window, holding SVG-drawn
 * labels and two buttons at absolute positions. The constructor creates each control on that
 * panel, draws its image at the size of its rectangle, and connects its click signal to one
 * handler. Each handler does one thing: it moves to another shell taken from the shared
 * AperturaFinestre, runs a dialog, opens the maker's site, or asks the program to end. Closing the
 * window ends the program in the same way as the exit image.
 */
#include "Avvio.h"

#include "DisegnoProduttore.h"
#include "Info.h"
#include "Splash.h"
#include "desktop/TMisc.h"
#include "help/Guida.h"
#include "help/Produttore.h"
#include "help/TestiGuida.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/Flusso.h"
#include "widgets/PannelloCentrato.h"
#include "widgets/PulsanteImmagine.h"

#include "backup/Backup.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Appearance handed to FinestraShell. Its 1016x713 area is larger than the 995x692 panel that the
// constructor centres inside it.
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};

// Sets the geometry before loading the image so that the SVG is rendered at exactly the
// rectangle's size. For example, "avvio_info.svg" with {16, 16, 30, 30} becomes a 30x30 pixmap
// loaded from ":/immagini/avvio_info.svg".
void disegna(QLabel *immagine, const char *risorsa, QRect posizione)
{
    immagine->setGeometry(posizione);
    const QString percorso = QStringLiteral(":/immagini/") + QLatin1String(risorsa);
    immagine->setPixmap(pixmapDaSvg(percorso, posizione.size()));
}
} // namespace

TfrmAvvio::TfrmAvvio(AperturaFinestre &aperture, QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmAvvio"));
    // Every control below is a child of this panel, so all the coordinates that follow are
    // relative to the panel, not to the window.
    auto *pannello = new PannelloCentrato(this, QSize(995, 692));
    pannello->setObjectName(QStringLiteral("panAvvio"));

    imgInfo = creaControllo<EtichettaCliccabile>(pannello, "imgInfo");
    icoIcona = creaControllo<QLabel>(pannello, "icoIcona");
    icoTitolo01 = creaControllo<QLabel>(pannello, "icoTitolo01");
    imgGuida = creaControllo<EtichettaCliccabile>(pannello, "imgGuida");
    imgSottotitolo = creaControllo<QLabel>(pannello, "imgSottotitolo");
    imgApp01 = creaControllo<EtichettaCliccabile>(pannello, "imgApp01");
    btnApp01 = creaControllo<QPushButton>(pannello, "btnApp01");
    imgApp02 = creaControllo<EtichettaCliccabile>(pannello, "imgApp02");
    btnApp02 = creaControllo<QPushButton>(pannello, "btnApp02");
    imgSito = creaControllo<EtichettaCliccabile>(pannello, "imgSito");
    imgCopyright = creaControllo<EtichettaCliccabile>(pannello, "imgCopyright");
    imgEsci = creaControllo<EtichettaCliccabile>(pannello, "imgEsci");
    cmdBackup = creaControllo<EtichettaCliccabile>(pannello, "cmdBackup");

    // Top strip: information, the product's icon and name, help, the subtitle.
    disegna(imgInfo, "avvio_info.svg", {16, 16, 30, 30});
    disegna(icoIcona, "avvio_icona.svg", {222, 6, 84, 84});
    disegna(icoTitolo01, "avvio_titolo.svg", {228, 8, 640, 80});
    disegna(imgGuida, "avvio_guida.svg", {950, 17, 29, 28});
    disegna(cmdBackup, "avvio_backup.svg", {908, 16, 30, 30});
    cmdBackup->setToolTip(QStringLiteral("Backup e ripristino degli archivi"));
    disegna(imgSottotitolo, "avvio_sottotitolo.svg", {60, 96, 875, 56});

    // The two work areas.
    disegna(imgApp01, "avvio_crea.svg", {96, 166, 368, 368});
    disegna(imgApp02, "avvio_apri.svg", {531, 166, 368, 368});
    // Each button sits 12 px below its 368-px image (166 + 368 = 534, and the button starts at
    // 546), with the same x and width.
    btnApp01->setGeometry(96, 546, 368, 50);
    btnApp01->setText(QStringLiteral("CREA NUOVO ARCHIVIO"));
    stilePulsanteImmagine(btnApp01, kPulsanteVerde);
    btnApp02->setGeometry(531, 546, 368, 50);
    btnApp02->setText(QStringLiteral("APRI ARCHIVIO ESISTENTE"));
    stilePulsanteImmagine(btnApp02, kPulsanteBlu);

    // Bottom strip: the maker, the splash window, exit.
    imgSito->setGeometry(222, 620, 551, 56);
    // Uses pixmapConProduttore instead of disegna, so the geometry is set first and
    // imgSito->size() supplies the render size of 551x56.
    imgSito->setPixmap(pixmapConProduttore(QStringLiteral(":/immagini/avvio_sito.svg"), imgSito->size()));
    disegna(imgCopyright, "avvio_copyright.svg", {16, 656, 23, 22});
    disegna(imgEsci, "avvio_esci.svg", {962, 658, 17, 18});

    // The image and the button of each work area lead to the same handler, so clicking either one
    // has the same effect.
    connect(imgApp01, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgApp01Click);
    connect(btnApp01, &QPushButton::clicked, this, &TfrmAvvio::imgApp01Click);
    connect(imgApp02, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgApp02Click);
    connect(btnApp02, &QPushButton::clicked, this, &TfrmAvvio::imgApp02Click);
    connect(imgInfo, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgInfoClick);
    connect(imgGuida, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgGuidaClick);
    connect(imgSito, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgSitoClick);
    connect(imgCopyright, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgCopyrightClick);
    connect(imgEsci, &EtichettaCliccabile::clic, this, &TfrmAvvio::imgEsciClick);
    connect(cmdBackup, &EtichettaCliccabile::clic, this, &TfrmAvvio::cmdBackupClick);
}

void TfrmAvvio::imgApp01Click()
{
    // Hands control to the shell that creates a new archive. This window is passed along so that
    // passaA can act on it during the switch.
    passaA(aperture_.shell(AperturaFinestre::Shell::CreaCatalogo), this);
}

void TfrmAvvio::imgApp02Click()
{
    // Same switch as imgApp01Click, but to the shell that opens an existing archive.
    passaA(aperture_.shell(AperturaFinestre::Shell::ApriCatalogo), this);
}

void TfrmAvvio::imgInfoClick()
{
    eseguiDialogo<TfrmInfo>(this);
}

void TfrmAvvio::imgGuidaClick()
{
    mostraArgomentoGuida(this, argomentoAvvio());
}

void TfrmAvvio::imgSitoClick()
{
    // Opens the maker's site through TMisc rather than through a dialog of this window.
    TMisc::Open(kSitoProduttore);
}

void TfrmAvvio::imgCopyrightClick()
{
    eseguiDialogo<TfrmSplash>(this);
}

void TfrmAvvio::imgEsciClick()
{
    // Exiting through the image ends the program, not just this window.
    richiediTermine();
}

void TfrmAvvio::cmdBackupClick()
{
    eseguiDialogo<TfrmBackup>(this);
}

void TfrmAvvio::FormClose()
{
    // Closing the window takes the same path as imgEsciClick, so both ways out end the program.
    richiediTermine();
}
