#include "Avvio.h"

#include "Applicazione.h"
#include "Finestre.h"
#include "Flusso.h"

#include "store/ApriCatalogo.h"
#include "store/CreaCatalogo.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};
} // namespace

TfrmAvvio::TfrmAvvio(QWidget *padre)
    : FinestraShell(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmAvvio"));
}

void TfrmAvvio::imgApp01Click()
{
    passaA(Finestre::frmCreaCatalogo, this);
}

void TfrmAvvio::imgApp02Click()
{
    passaA(Finestre::frmApriCatalogo, this);
}

void TfrmAvvio::imgEsciClick()
{
    Applicazione::richiediTermine();
}

void TfrmAvvio::FormClose()
{
    Applicazione::richiediTermine();
}
