#include "WebCam.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cattura foto con webcam"),
    .area = QSize(807, 405),
    .alto = QColor(0x4F, 0x73, 0x97),
    .basso = Qt::white,
};
} // namespace

TfrmWebCam::TfrmWebCam(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmWebCam"));
}
