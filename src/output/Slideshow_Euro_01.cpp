#include "Slideshow_Euro_01.h"

#include "PassoSlideshow.h"
#include "SegnapostoSlideshow.h"

#include "desktop/Messaggi.h"
#include "editor/RiquadroFoto.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/EtichettaCliccabile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Slide Show Cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};

const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
} // namespace

TfrmSlideshow_Euro_01::TfrmSlideshow_Euro_01(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panContainer(creaControllo<QWidget>(this, "panContainer"))
    , imgFoto(creaControllo<RiquadroFoto>(panContainer, "imgFoto"))
    , imgBianco(creaControllo<RiquadroFoto>(this, "imgBianco"))
    , lblPosizione(creaControllo<QLabel>(this, "lblPosizione"))
    , cmdAvanti(creaControllo<EtichettaCliccabile>(this, "cmdAvanti"))
    , Timer(new QTimer(this))
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmSlideshow_Euro_01"));
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kIntervallo);
    imgBianco->setImmagine(segnapostoSlideshow());
    imgBianco->hide();
    lblPosizione->hide();
    cmdAvanti->hide();
    panContainer->setCursor(Qt::PointingHandCursor);
    panContainer->installEventFilter(this);

    connect(Timer, &QTimer::timeout, this, &TfrmSlideshow_Euro_01::TimerTimer);
    connect(cmdAvanti, &EtichettaCliccabile::clic, this, &TfrmSlideshow_Euro_01::cmdAvantiClick);
    connect(imgFoto, &RiquadroFoto::clic, this, &TfrmSlideshow_Euro_01::imgFotoClick);
}

void TfrmSlideshow_Euro_01::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TfrmSlideshow_Euro_01::FormShow()
{
    const QSize schermo = screen()->size();
    areaCornice_ = QSize(std::max(1, schermo.width() - 60), std::max(1, schermo.height() - 90));
    adattaCornice();
    imgFoto->setImmagine(imgBianco->immagine());
    Timer->start();
}

void TfrmSlideshow_Euro_01::adattaCornice()
{
    // The frame's size comes from the screen; a window left smaller than the
    // screen (not maximised) still shows the whole picture.
    const QSize area = areaCornice_.boundedTo(size());
    panContainer->setFixedSize(area);
    imgFoto->setGeometry(QRect(QPoint(0, 0), area));
    panContainer->move((width() - area.width()) / 2, (height() - area.height()) / 2);
}

void TfrmSlideshow_Euro_01::resizeEvent(QResizeEvent *evento)
{
    FinestraDialogo::resizeEvent(evento);
    if (areaCornice_.isValid())
        adattaCornice();
}

void TfrmSlideshow_Euro_01::TimerTimer()
{
    cmdAvantiClick();
}

template <typename Mostra>
void TfrmSlideshow_Euro_01::senzaTimer(Mostra &&mostra)
{
    // Ticks while a box is open would pile further boxes on top of it.
    const bool attivo = Timer->isActive();
    Timer->stop();
    mostra();
    if (attivo && isVisible())
        Timer->start();
}

void TfrmSlideshow_Euro_01::cmdAvantiClick()
{
    PassoSlideshow passo;
    try {
        passo = passoSlideshow(catalogo_.percorso(), lblPosizione->text());
    } catch (const ErroreIO &) {
        senzaTimer([this] { Messaggi::errore(this, messaggioErroreIO()); });
        return;
    }
    lblPosizione->setText(passo.posizione);
    switch (passo.tipo) {
    case PassoSlideshow::Tipo::ArchivioVuoto:
        Timer->stop();
        Messaggi::informazione(this, kArchivioVuoto);
        close();
        return;
    case PassoSlideshow::Tipo::MostraFoto:
        subApriFoto();
        return;
    case PassoSlideshow::Tipo::Ricomincia:
        return;
    }
}

void TfrmSlideshow_Euro_01::subApriFoto()
{
    QImage foto;
    if (const QString cartella = Foto::preparaCartellaFoto(); !cartella.isEmpty()) {
        // Decoded no larger than the frame: a camera's photo costs a screenful, not its own size.
        const QString percorso = Foto::percorsoFoto(cartella, catalogo_.nome(), lblPosizione->text(), LatoFoto::Fronte);
        foto = Foto::decodifica(percorso, imgFoto->size() * imgFoto->devicePixelRatioF());
    }
    imgFoto->setImmagine(foto.isNull() ? imgBianco->immagine() : foto);
}

void TfrmSlideshow_Euro_01::imgFotoClick()
{
    close();
}

void TfrmSlideshow_Euro_01::panContainerClick()
{
    close();
}

bool TfrmSlideshow_Euro_01::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == panContainer && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton)
        panContainerClick();
    return FinestraDialogo::eventFilter(oggetto, evento);
}

void TfrmSlideshow_Euro_01::done(int risultato)
{
    Timer->stop();
    FinestraDialogo::done(risultato);
}
