#include "ExpCartoline.h"

#include "widgets/AperturaFinestre.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Esporta archivio cartoline in Excel"),
    .area = QSize(862, 560),
    .alto = QColor(0x75, 0xA3, 0xC9),
    .basso = Qt::white,
};
} // namespace

TfrmExpCartoline::TfrmExpCartoline(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmExpCartoline"));
}

void AperturaFinestre::expCartoline(QWidget *proprietario)
{
    eseguiDialogo<TfrmExpCartoline>(proprietario);
}
