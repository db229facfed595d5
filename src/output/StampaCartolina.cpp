#include "StampaCartolina.h"

#include "widgets/AperturaFinestre.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Stampa documento"),
    .area = QSize(364, 287),
    .alto = QColor(0x42, 0x7A, 0xA8),
    .basso = Qt::white,
    .formatiProcesso = true,
};
} // namespace

TfrmStampaCartolina::TfrmStampaCartolina(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmStampaCartolina"));
}

void AperturaFinestre::stampaCartolina(QWidget *proprietario)
{
    eseguiDialogo<TfrmStampaCartolina>(proprietario);
}
