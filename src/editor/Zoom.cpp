#include "Zoom.h"

#include "RiquadroFoto.h"

#include "widgets/Controlli.h"

#include <QMouseEvent>
#include <QScreen>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};
} // namespace

TfrmZoom::TfrmZoom(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panContainer(creaControllo<QWidget>(this, "panContainer"))
    , imgFoto(creaControllo<RiquadroFoto>(panContainer, "imgFoto"))
{
    setObjectName(QStringLiteral("TfrmZoom"));
    panContainer->setCursor(Qt::PointingHandCursor);
    panContainer->installEventFilter(this);
    imgFoto->installEventFilter(this);
}

QSize TfrmZoom::areaFoto(QSize schermo)
{
    return QSize(std::max(1, schermo.width() - 60), std::max(1, schermo.height() - 90));
}

void TfrmZoom::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    const QSize area = areaFoto(screen() ? screen()->size() : size());
    panContainer->resize(area);
    imgFoto->setGeometry(QRect(QPoint(), area));
    centra();
}

void TfrmZoom::resizeEvent(QResizeEvent *evento)
{
    FinestraDialogo::resizeEvent(evento);
    centra();
}

void TfrmZoom::centra()
{
    panContainer->move((width() - panContainer->width()) / 2, (height() - panContainer->height()) / 2);
}

bool TfrmZoom::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return FinestraDialogo::eventFilter(oggetto, evento);
}
