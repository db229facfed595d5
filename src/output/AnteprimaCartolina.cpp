#include "AnteprimaCartolina.h"

#include "widgets/AperturaFinestre.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Anteprima di stampa"),
    .area = QSize(364, 287),
    .alto = QColor(0x42, 0x7A, 0xA8),
    .basso = Qt::white,
    .formatiProcesso = true,
};
} // namespace

TfrmAnteprimaCartolina::TfrmAnteprimaCartolina(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmAnteprimaCartolina"));
}

void AperturaFinestre::anteprimaCartolina(QWidget *proprietario)
{
    eseguiDialogo<TfrmAnteprimaCartolina>(proprietario);
}
