#include "Zoom.h"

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
{
    setObjectName(QStringLiteral("TfrmZoom"));
}
