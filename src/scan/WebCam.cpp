#include "WebCam.h"

#include "ConsegnaScheda.h"

#include "desktop/Camera.h"
#include "editor/RiquadroFoto.h"
#include "editor/SalvaCopiaFoto.h"
#include "editor/StileDialoghiEditor.h"
#include "store/Codifica1252.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/IconaGuida.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cattura foto con webcam"),
    .area = QSize(807, 405),
    .alto = QColor(0x4F, 0x73, 0x97),
    .basso = Qt::white,
};

const QSize kFoto(366, 274);

QFrame *creaPannello(QWidget *padre, const char *nome, int x)
{
    auto *pannello = creaControllo<QFrame>(padre, nome);
    pannello->setProperty("pannelloFoto", true);
    pannello->setGeometry(x, 16, 382, 290);
    return pannello;
}

RiquadroFoto *creaFoto(QWidget *pannello, const char *nome, const QString &disegno)
{
    auto *foto = creaControllo<RiquadroFoto>(pannello, nome);
    foto->setGeometry(QRect(QPoint(8, 8), kFoto));
    foto->setImmagine(immagineDaSvg(disegno, kFoto).convertToFormat(QImage::Format_RGB32));
    return foto;
}

} // namespace

TfrmWebCam::TfrmWebCam(TfrmCartoline &editor, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panCamera(creaPannello(this, "panCamera", 16))
    , imgCamera(creaFoto(panCamera, "imgCamera", QStringLiteral(":/immagini/webcam_camera.svg")))
    , panTarget(creaPannello(this, "panTarget", 408))
    , imgTarget(creaFoto(panTarget, "imgTarget", QStringLiteral(":/immagini/webcam_fotocamera.svg")))
    , imgBianco(creaControllo<RiquadroFoto>(this, "imgBianco"))
    , lblMemory(creaControllo<QLabel>(this, "lblMemory"))
    , camCamera(creaSorgenteFotogrammi())
    , btnAccendi(creaPulsanteDialogo(this, "btnAccendi", QStringLiteral("Accendi webcam"), QRect(16, 312, 382, 34)))
    , btnSpegni(creaPulsanteDialogo(this, "btnSpegni", QStringLiteral("Spegni webcam"), QRect(16, 352, 382, 34)))
    , btnCattura(creaPulsanteDialogo(this, "btnCattura", QStringLiteral("Cattura foto"), QRect(408, 312, 188, 34)))
    , btnSalvaFotogramma(creaPulsanteDialogo(this, "btnSalvaFotogramma", QStringLiteral("Salva foto su disco"),
                                             QRect(603, 312, 188, 34)))
    , btnImportaFoto(creaPulsanteDialogo(this, "btnImportaFoto", QStringLiteral("Importa foto in scheda"),
                                         QRect(408, 352, 188, 34)))
    , btnClose(creaPulsanteDialogo(this, "btnClose", QStringLiteral("Annulla"), QRect(603, 352, 188, 34)))
    , editor_(editor)
{
    setObjectName(QStringLiteral("TfrmWebCam"));
    creaIconaGuida(panTarget)->move(345, 8); // over the corner of the captured photo
    applicaStileDialoghiEditor(this);
    imgBianco->setGeometry(QRect(QPoint(width() + 16, 0), kFoto));
    imgBianco->setImmagine(imgCamera->immagine());
    imgBianco->hide();
    lblMemory->hide();

    // A strip across the bottom of the live frame, shown only with something to say.
    lblStatoCamera = creaControllo<QLabel>(panCamera, "lblStatoCamera");
    lblStatoCamera->setGeometry(8, 8 + kFoto.height() - 30, kFoto.width(), 30);
    lblStatoCamera->setAlignment(Qt::AlignCenter);
    lblStatoCamera->setStyleSheet(
        QStringLiteral("background: rgba(31, 58, 95, 200); color: white; font-weight: bold; border: 0;"));
    lblStatoCamera->hide();

    connect(camCamera.get(), &SorgenteFotogrammi::fotogramma, this, &TfrmWebCam::camCameraSampleBufferReady);
    connect(camCamera.get(), &SorgenteFotogrammi::avvioFallito, this,
            [this] { mostraStato(QStringLiteral("Impossibile avviare la webcam.")); });
    connect(btnAccendi, &QPushButton::clicked, this, &TfrmWebCam::btnAccendiClick);
    connect(btnSpegni, &QPushButton::clicked, this, &TfrmWebCam::btnSpegniClick);
    connect(btnCattura, &QPushButton::clicked, this, &TfrmWebCam::btnCatturaClick);
    connect(btnSalvaFotogramma, &QPushButton::clicked, this, &TfrmWebCam::btnSalvaFotogrammaClick);
    connect(btnImportaFoto, &QPushButton::clicked, this, &TfrmWebCam::btnImportaFotoClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWebCam::btnCloseClick);
}

// The camera stops before the window goes, so no frame waits on a window that is gone.
TfrmWebCam::~TfrmWebCam()
{
    camCamera->spegni();
}

void TfrmWebCam::btnAccendiClick()
{
    // Without a camera, or one that fails to start, no frame comes and the
    // webcam picture stays, with the reason under it.
    if (!camCamera->disponibile()) {
        mostraStato(QStringLiteral("Nessuna webcam collegata."));
        return;
    }
    mostraStato(QString());
    camCamera->accendi();
}

void TfrmWebCam::mostraStato(const QString &testo)
{
    lblStatoCamera->setText(testo);
    lblStatoCamera->setVisible(!testo.isEmpty());
}

void TfrmWebCam::btnSpegniClick()
{
    camCamera->spegni();
}

void TfrmWebCam::camCameraSampleBufferReady(const QImage &fotogramma)
{
    if (fotogramma.isNull())
        return;
    // A deep copy: the source may reuse the frame's memory once this returns.
    imgCamera->setImmagine(fotogramma.copy());
}

void TfrmWebCam::btnCatturaClick()
{
    imgTarget->setImmagine(imgCamera->immagine());
}

void TfrmWebCam::btnSalvaFotogrammaClick()
{
    salvaCopiaFoto(this, imgTarget->foto());
}

void TfrmWebCam::btnImportaFotoClick()
{
    camCamera->spegni();
    if (RiquadroFoto *riquadro = riquadroScheda(editor_, taglia(lblMemory->text())))
        riquadro->setImmagine(imgTarget->immagine());
    close();
}

void TfrmWebCam::btnCloseClick()
{
    camCamera->spegni();
    close();
}

// Escape closes as "Annulla" does, camera off first.
void TfrmWebCam::reject()
{
    camCamera->spegni();
    FinestraDialogo::reject();
}
