#include "Guida.h"

#include "GuidaFinestre.h"
#include "ManualePdf.h"
#include "TestiGuida.h"

#include "desktop/TMisc.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Guida all'utilizzo del software"),
    .area = QSize(670, 572),
    .alto = Qt::white,
    .basso = QColor(0xBF, 0xD8, 0xEF),
};

QFont carattere(const char *famiglia, int punti, bool grassetto = true)
{
    QFont font(QString::fromLatin1(famiglia), punti);
    font.setBold(grassetto);
    return font;
}
} // namespace

TfrmGuida::TfrmGuida(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , imgLogo(creaControllo<QLabel>(this, "imgLogo"))
    , lblTitolo(creaControllo<QLabel>(this, "lblTitolo"))
    , cboArgomenti(creaControllo<QComboBox>(this, "cboArgomenti"))
    , txtGuida(creaControllo<QPlainTextEdit>(this, "txtGuida"))
    , imgPDF(creaControllo<EtichettaCliccabile>(this, "imgPDF"))
    , lnkWeb(creaControllo<EtichettaCliccabile>(this, "lnkWeb"))
    , btnChiudi(creaControllo<QPushButton>(this, "btnChiudi"))
{
    setObjectName(QStringLiteral("TfrmGuida"));

    imgLogo->setGeometry(0, 0, 670, 86);
    imgLogo->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/guida_intestazione.svg"), imgLogo->size()));

    lblTitolo->setGeometry(20, 96, 630, 30);
    lblTitolo->setFont(carattere("Arial", 16));
    lblTitolo->setStyleSheet(QStringLiteral("color: #DC143C;"));
    lblTitolo->setText(QStringLiteral("Argomento della guida."));

    cboArgomenti->setGeometry(20, 130, 630, 28);
    cboArgomenti->setFont(carattere("Verdana", 10, false));
    cboArgomenti->setToolTip(QStringLiteral("Tutti gli argomenti della guida, come i capitoli del manuale."));
    for (const ArgomentoGuida &argomento : tuttiGliArgomenti())
        cboArgomenti->addItem(argomento.titolo);
    cboArgomenti->setCurrentIndex(-1);
    connect(cboArgomenti, &QComboBox::activated, this, [this](int indice) {
        const QList<ArgomentoGuida> argomenti = tuttiGliArgomenti();
        if (indice >= 0 && indice < argomenti.size())
            mostraArgomento(argomenti[indice]);
    });

    txtGuida->setGeometry(20, 166, 630, 318);
    txtGuida->setFont(carattere("Verdana", 12));
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    imgPDF->setGeometry(20, 496, 32, 32);
    imgPDF->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/icona_pdf.svg"), imgPDF->size()));
    lnkWeb->setGeometry(60, 499, 380, 26);
    QFont fontLink = carattere("Tahoma", 14, false);
    fontLink.setUnderline(true);
    lnkWeb->setFont(fontLink);
    lnkWeb->setText(QStringLiteral("Visualizza guida in formato PDF"));
    collegaLink(lnkWeb, imgPDF, [this] { apriManuale(); });

    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setGeometry(530, 530, 120, 30);
    btnChiudi->setCursor(Qt::PointingHandCursor);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmGuida::mostraArgomento(const ArgomentoGuida &argomento)
{
    lblTitolo->setText(argomento.titolo);
    testo_ = testoArgomento(argomento);
    // The edit keeps its own paragraph breaks: give it the same text with plain line feeds.
    txtGuida->setPlainText(QString(testo_).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    cboArgomenti->setCurrentIndex(cboArgomenti->findText(argomento.titolo));
}

void TfrmGuida::apriManuale()
{
    TMisc::Open(QLatin1Char('"') + percorsoManuale() + QLatin1Char('"'));
}

void mostraArgomentoGuida(QWidget *proprietario, const ArgomentoGuida &argomento)
{
    eseguiDialogo<TfrmGuida>(proprietario, [&](TfrmGuida &guida) { guida.mostraArgomento(argomento); });
}

void mostraGuidaFinestra(QWidget *finestra)
{
    // A window without a topic of its own (none should be) takes the topic of the window below it.
    for (QWidget *w = finestra; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const std::optional<ArgomentoGuida> argomento =
            argomentoFinestra(QString::fromLatin1(w->metaObject()->className()));
        if (!argomento)
            continue;
        if (auto *guida = qobject_cast<TfrmGuida *>(finestra))
            guida->mostraArgomento(*argomento); // F1 in the help window: no second help window
        else
            mostraArgomentoGuida(finestra, *argomento);
        return;
    }
}
