#include "Splash.h"

#include "DisegnoProduttore.h"
#include "desktop/TMisc.h"
#include "help/Produttore.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/StileLink.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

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
    , imgLogo(creaControllo<QLabel>(this, "imgLogo"))
    , shpLink(creaControllo<QLabel>(this, "shpLink"))
    , imgWeb(creaControllo<EtichettaCliccabile>(this, "imgWeb"))
    , lnkWeb(creaControllo<EtichettaCliccabile>(this, "lnkWeb"))
    , btnChiudi(creaControllo<QPushButton>(this, "btnChiudi"))
{
    setObjectName(QStringLiteral("TfrmSplash"));

    imgLogo->setGeometry(18, 14, 625, 380);
    imgLogo->setPixmap(pixmapConProduttore(QStringLiteral(":/immagini/splash_logo.svg"), imgLogo->size()));

    shpLink->setGeometry(18, 408, 340, 46);
    shpLink->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 225); border-radius: 8px;"));
    imgWeb->setGeometry(28, 415, 32, 32);
    imgWeb->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/splash_web.svg"), imgWeb->size()));
    lnkWeb->setGeometry(68, 414, 284, 34);
    stileLink(lnkWeb);
    lnkWeb->setText(kSitoProduttoreVisibile);
    collegaLink(lnkWeb, imgWeb, [this] { apriSito(); });

    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setGeometry(523, 414, 120, 34);
    btnChiudi->setCursor(Qt::PointingHandCursor);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmSplash::apriSito()
{
    TMisc::Open(kSitoProduttore);
}

void TfrmSplash::showEvent(QShowEvent *evento)
{
    // Centred over the window that opened it rather than over the screen.
    if (const QWidget *proprietario = parentWidget(); proprietario && proprietario->isVisible()) {
        QRect area(QPoint(), frameGeometry().size());
        area.moveCenter(proprietario->frameGeometry().center());
        move(area.topLeft());
    }
    FinestraDialogo::showEvent(evento);
}
