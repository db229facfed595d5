#include "TrovaCartoline.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Trova cartoline in archivio"),
    .area = QSize(862, 560),
    .formatiProcesso = true,
};
} // namespace

TfrmTrovaCartoline::TfrmTrovaCartoline(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmTrovaCartoline"));
}
