#include "Cartoline.h"

#include "RiquadroFoto.h"
#include "Segnaposti.h"

#include "app/Avvio.h"
#include "app/Controlli.h"
#include "app/Finestre.h"

#include <QLabel>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Archivio Cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};
} // namespace

TfrmCartoline::TfrmCartoline(QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , lblFile(creaControllo<QLabel>(this, "lblFile"))
    , lblNome(creaControllo<QLabel>(this, "lblNome"))
    , lblPosizione(creaControllo<QLabel>(this, "lblPosizione"))
    , imgFoto(creaControllo<RiquadroFoto>(this, "imgFoto"))
    , imgFoto02(creaControllo<RiquadroFoto>(this, "imgFoto02"))
    , imgBianco(creaControllo<RiquadroFoto>(this, "imgBianco"))
    , imgBianco02(creaControllo<RiquadroFoto>(this, "imgBianco02"))
{
    setObjectName(QStringLiteral("TfrmCartoline"));
    lblFile->hide();
    lblNome->setText(QStringLiteral("NOME ARCHIVIO CARTOLINE"));
    imgBianco->setImmagine(segnapostoFronte());
    imgBianco02->setImmagine(segnapostoRetro());
    imgBianco->hide();
    imgBianco02->hide();
    imgFoto->setGeometry(60, 60, 366, 260);
    imgFoto02->setGeometry(60, 340, 366, 260);
    imgFoto->setImmagine(imgBianco->immagine());
    imgFoto02->setImmagine(imgBianco02->immagine());
}

void TfrmCartoline::subNuovaScheda()
{
    lblPosizione->clear();
    imgFoto->setImmagine(imgBianco->immagine());
    imgFoto02->setImmagine(imgBianco02->immagine());
}

void TfrmCartoline::FormShow()
{
    subNuovaScheda();
}

void TfrmCartoline::FormClose()
{
    Finestre::frmAvvio->mostra();
}
