#include "Info.h"

#include "DisegnoProduttore.h"
#include "desktop/TMisc.h"
#include "help/FontiDati.h"
#include "help/Produttore.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/StileLink.h"

#include <QLabel>
#include <QPushButton>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Informazioni su Vestaluria Pro"),
    .area = QSize(473, 579),
};
} // namespace

TfrmInfo::TfrmInfo(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , imgLogo(creaControllo<QLabel>(this, "imgLogo"))
    , imgEmail(creaControllo<EtichettaCliccabile>(this, "imgEmail"))
    , lnkWeb(creaControllo<EtichettaCliccabile>(this, "lnkWeb"))
    , btnChiudi(creaControllo<QPushButton>(this, "btnChiudi"))
    , lblFonti(creaControllo<QLabel>(this, "lblFonti"))
{
    setObjectName(QStringLiteral("TfrmInfo"));

    imgLogo->setGeometry(16, 16, 441, 420);
    imgLogo->setPixmap(pixmapConProduttore(QStringLiteral(":/immagini/info_logo.svg"), imgLogo->size()));

    imgEmail->setGeometry(28, 458, 40, 30);
    imgEmail->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/info_email.svg"), imgEmail->size()));
    lnkWeb->setGeometry(78, 456, 380, 34);
    stileLink(lnkWeb);
    lnkWeb->setText(kEmailProduttore);
    collegaLink(lnkWeb, imgEmail, [this] { scriviEmail(); });

    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setGeometry(337, 527, 120, 34);
    btnChiudi->setCursor(Qt::PointingHandCursor);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);

    // Beside the button, in the space the address leaves.
    lblFonti->setGeometry(16, 524, 316, 40);
    lblFonti->setText(kFontiDati);
    lblFonti->setWordWrap(true);
    QFont piccolo = lblFonti->font();
    piccolo.setPointSizeF(piccolo.pointSizeF() * 0.75);
    lblFonti->setFont(piccolo);
    lblFonti->setStyleSheet(QStringLiteral("color: #555555;"));
}

void TfrmInfo::scriviEmail()
{
    TMisc::Open(QStringLiteral("\"mailto:") + kEmailProduttore + QLatin1Char('"'));
}
