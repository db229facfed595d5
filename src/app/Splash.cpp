#include "Splash.h"

#include "Produttore.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = kTitoloSplash,
    .area = QSize(661, 467),
    .alto = Qt::white,
    .basso = QColor(0x35, 0x25, 0x25),
};
} // namespace

TfrmSplash::TfrmSplash(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmSplash"));
}
