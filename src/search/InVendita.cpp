#include "InVendita.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Riepilogo cartoline in vendita"),
    .area = QSize(862, 560),
    .formatiProcesso = true,
};
} // namespace

TfrmInVendita::TfrmInVendita(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmInVendita"));
}
