#include "AllegaCartella.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Allega file"),
    .area = QSize(634, 534),
    .alto = Qt::white,
    .basso = QColor(0xA1, 0xC0, 0xD9),
};
} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmAllegaCartella"));
}
