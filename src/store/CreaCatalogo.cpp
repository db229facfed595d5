#include "CreaCatalogo.h"

#include "app/Avvio.h"
#include "app/Finestre.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Creazione archivio cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};
} // namespace

TfrmCreaCatalogo::TfrmCreaCatalogo(QWidget *padre)
    : FinestraShell(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmCreaCatalogo"));
}

void TfrmCreaCatalogo::FormClose()
{
    Finestre::frmAvvio->mostra();
}
