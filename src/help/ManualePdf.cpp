#include "ManualePdf.h"

#include "FontiDati.h"
#include "Produttore.h"
#include "SegnalibriPdf.h"
#include "TestiGuida.h"
#include "store/Cartelle.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kDpi = 300;                     // the writer's units: fonts and pictures are laid out at print resolution
constexpr double kMargineMm = 20.0;           // around the text, page numbers in the bottom one
constexpr double kAltezzaFiguraMm = 150.0;    // a tall window is printed no taller than this
constexpr double kMmPerPuntoFinestra = 0.165; // a window's point printed this wide: the widest fill the text
constexpr double kPuntiCss = 96.0;            // the unit of an image's size in the text document

double mmInPunti(double mm)
{
    return mm / 25.4 * kDpi;
}

QString paragrafo(const QString &testo, const char *stile = "")
{
    return QStringLiteral("<p style=\"%1\">%2</p>\n").arg(QLatin1String(stile), testo.toHtmlEscaped());
}

QUrl indirizzoFigura(qsizetype capitolo, qsizetype figura)
{
    return QUrl(QStringLiteral("figura://%1/%2").arg(capitolo).arg(figura));
}

// The whole manual as rich text; the table of contents shows the given page of each chapter.
QString html(const QList<CapitoloManuale> &capitoli, const QList<int> &pagine, double larghezzaTesto)
{
    QString h = QStringLiteral("<html><body>\n");
    h += QStringLiteral("<p style=\"font-size: 30pt; font-weight: bold; color: #1F4E79;"
                        " margin-top: 60px; text-align: center;\">Vestaluria Pro</p>\n");
    h += paragrafo(QStringLiteral("Guida all'utilizzo del software"),
                   "font-size: 18pt; color: #DC143C; text-align: center;");
    h += paragrafo(QStringLiteral("Catalogazione di cartoline illustrate"), "font-size: 13pt; text-align: center;");
    h += QStringLiteral("<p style=\"margin-top: 40px; font-size: 13pt; font-weight: bold;\">Indice</p>\n");
    h += QStringLiteral("<table width=\"100%\" cellpadding=\"3\">\n");
    for (qsizetype i = 0; i < capitoli.size(); ++i)
        h += QStringLiteral("<tr><td style=\"font-size: 12pt;\">%1. %2</td>"
                            "<td align=\"right\" style=\"font-size: 12pt;\">%3</td></tr>\n")
                 .arg(i + 1)
                 .arg(capitoli[i].argomento.titolo.toHtmlEscaped())
                 .arg(pagine.value(i));
    h += QStringLiteral("</table>\n");
    const QString produttore =
        QStringList{kNomeProduttore, kSitoProduttoreVisibile, kEmailProduttore}.join(QStringLiteral(" - "));
    h += paragrafo(produttore, "margin-top: 60px; font-size: 10pt; color: #555555; text-align: center;");
    for (const QString &fonte : kFontiDati.split(u'\n'))
        h += paragrafo(fonte, "font-size: 9pt; color: #555555; text-align: center;");

    const double altezzaMassima = mmInPunti(kAltezzaFiguraMm);
    for (qsizetype c = 0; c < capitoli.size(); ++c) {
        const CapitoloManuale &capitolo = capitoli[c];
        h += QStringLiteral("<h2 style=\"page-break-before: always; color: #1F4E79; font-size: 18pt;\">"
                            "%1. %2</h2>\n")
                 .arg(c + 1)
                 .arg(capitolo.argomento.titolo.toHtmlEscaped());
        for (qsizetype f = 0; f < capitolo.figure.size(); ++f) {
            const QImage &figura = capitolo.figure[f];
            // Every window at one scale, within the text's width and the tallest picture;
            // the pixels stay as many as they are.
            const QSizeF punti = figura.deviceIndependentSize();
            const double scala = std::min({mmInPunti(kMmPerPuntoFinestra), larghezzaTesto / qMax(1.0, punti.width()),
                                           altezzaMassima / qMax(1.0, punti.height())});
            const double css = kPuntiCss / kDpi;
            h += QStringLiteral("<p align=\"center\" style=\"margin-top: 6px; margin-bottom: 10px;\">"
                                "<img src=\"%1\" width=\"%2\" height=\"%3\"></p>\n")
                     .arg(indirizzoFigura(c, f).toString())
                     .arg(qRound(punti.width() * scala * css))
                     .arg(qRound(punti.height() * scala * css));
        }
        for (const QString &testo : capitolo.argomento.paragrafi)
            h += paragrafo(testo, "font-size: 11pt; margin-bottom: 8px;");
    }
    h += QStringLiteral("</body></html>\n");
    return h;
}

// The page (from 0) on which each chapter's title falls.
QList<int> pagineCapitoli(QTextDocument &documento, double altezzaPagina)
{
    QList<int> pagine;
    for (QTextBlock blocco = documento.begin(); blocco.isValid(); blocco = blocco.next())
        if (blocco.blockFormat().headingLevel() == 2)
            pagine.append(int(documento.documentLayout()->blockBoundingRect(blocco).top() / altezzaPagina));
    return pagine;
}

} // namespace

QList<CapitoloManuale> capitoliManuale()
{
    QList<CapitoloManuale> capitoli;
    for (const ArgomentoGuida &argomento : tuttiGliArgomenti())
        capitoli.append({argomento, {}});
    return capitoli;
}

bool scriviManuale(const QString &percorso, const QList<CapitoloManuale> &capitoli)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QList<int> pagine;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kDpi);
        pdf.setTitle(QStringLiteral("Vestaluria Pro - Guida all'utilizzo del software"));
        pdf.setCreator(QStringLiteral("Vestaluria Pro"));
        // No page margins: the document lays out the whole page with margins of its own.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        const QSizeF pagina = pdf.pageLayout().fullRectPixels(kDpi).size();
        const double margine = mmInPunti(kMargineMm);

        QTextDocument documento;
        documento.documentLayout()->setPaintDevice(&pdf);
        documento.setDefaultFont(QFont(QStringLiteral("Verdana"), 11));
        documento.setPageSize(pagina);
        for (qsizetype c = 0; c < capitoli.size(); ++c)
            for (qsizetype f = 0; f < capitoli[c].figure.size(); ++f)
                documento.addResource(QTextDocument::ImageResource, indirizzoFigura(c, f), capitoli[c].figure[f]);
        const double larghezzaTesto = pagina.width() - 2 * margine - 2;
        auto componi = [&](const QList<int> &numeri) {
            documento.setHtml(html(capitoli, numeri, larghezzaTesto));
            QTextFrameFormat cornice = documento.rootFrame()->frameFormat();
            // The layout scales a frame's lengths, like an image's, from points of 1/96 inch to the writer's.
            cornice.setMargin(margine * kPuntiCss / kDpi);
            documento.rootFrame()->setFrameFormat(cornice);
            return pagineCapitoli(documento, pagina.height());
        };
        // The table of contents fills the title page whatever its numbers: one pass finds the pages.
        pagine = componi(QList<int>(capitoli.size(), 0));
        QList<int> numeri;
        for (const int p : pagine)
            numeri.append(p + 1);
        pagine = componi(numeri);
        if (pagine.size() != capitoli.size())
            return false;

        QPainter pittore(&pdf);
        const int totale = documento.pageCount();
        for (int p = 0; p < totale; ++p) {
            if (p > 0)
                pdf.newPage();
            pittore.save();
            pittore.translate(0, -p * pagina.height());
            QAbstractTextDocumentLayout::PaintContext contesto;
            contesto.clip = QRectF(0, p * pagina.height(), pagina.width(), pagina.height());
            pittore.setClipRect(contesto.clip);
            documento.documentLayout()->draw(&pittore, contesto);
            pittore.restore();
            if (p > 0) {
                pittore.setFont(QFont(QStringLiteral("Verdana"), 9));
                pittore.setPen(QColor(0x55, 0x55, 0x55));
                pittore.drawText(QRectF(0, pagina.height() - margine * 0.75, pagina.width(), margine / 2),
                                 Qt::AlignCenter, QString::number(p + 1));
            }
        }
    }
    QList<SegnalibroPdf> segnalibri;
    for (qsizetype c = 0; c < capitoli.size(); ++c)
        segnalibri.append({QStringLiteral("%1. %2").arg(c + 1).arg(capitoli[c].argomento.titolo), pagine[c]});
    const QByteArray completo = conSegnalibri(buffer.data(), segnalibri);
    if (completo.isEmpty())
        return false;

    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(completo) != completo.size())
        return false;
    return file.commit();
}

bool scriviManuale(const QString &percorso)
{
    return scriviManuale(percorso, capitoliManuale());
}

QString percorsoManuale()
{
    const QString nellaCartella = Cartelle::percorsoInCartella(Cartelle::kManuale);
    const QString accantoAlProgramma = QCoreApplication::applicationDirPath() + QLatin1Char('/') + Cartelle::kManuale;
    if (!QFileInfo::exists(nellaCartella) && QFileInfo::exists(accantoAlProgramma))
        return accantoAlProgramma;
    return nellaCartella;
}
