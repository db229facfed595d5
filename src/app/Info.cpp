#include "Info.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Informazioni su Vestaluria Pro"),
    .area = QSize(473, 579),
};
} // namespace

TfrmInfo::TfrmInfo(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmInfo"));
}
