/*
 * Reads a PDF back by running poppler's command line tools and parsing their standard output. A
 * tool that fails, exits non-zero or runs past 60 s yields empty output, which the parsers turn
 * into no words, empty text, -1 pages, no fonts or a null image.
 */
#include "SupportoPdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess processo;
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return {};
    return processo.readAllStandardOutput();
}

// &amp; goes last, so an escaped "&amp;lt;" ends as the text "&lt;" and not as "<".
QString decodificaXml(QString testo)
{
    testo.replace(QLatin1String("&lt;"), QLatin1String("<"));
    testo.replace(QLatin1String("&gt;"), QLatin1String(">"));
    testo.replace(QLatin1String("&quot;"), QLatin1String("\""));
    testo.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return testo;
}

} // namespace

namespace SupportoPdf {

QList<Parola> parole(const QString &pdf)
{
    const QString xml =
        QString::fromUtf8(esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // Page tags are matched too, only to count pages for the words that follow.
    static const QRegularExpression elemento(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // A point is 1/72 inch, so 72 pt becomes 25.4 mm.
    constexpr double kMmPerPunto = 25.4 / 72;
    QList<Parola> trovate;
    // Starts at -1 so that the first page tag makes it 0.
    int pagina = -1;
    for (auto it = elemento.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        trovate.append({pagina, decodificaXml(m.captured(5)),
                        QRectF(QPointF(x0, y0) * kMmPerPunto, QPointF(x1, y1) * kMmPerPunto)});
    }
    return trovate;
}

QString testo(const QString &pdf)
{
    return QString::fromUtf8(esegui(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
}

int numeroPagine(const QString &pdf)
{
    static const QRegularExpression righe(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = righe.match(QString::fromUtf8(esegui(QStringLiteral("pdfinfo"), {pdf})));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList caratteri(const QString &pdf)
{
    QStringList righe = QString::fromUtf8(esegui(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    // The first two lines of pdffonts are its header; blank lines are dropped.
    return righe.mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
}

QImage pagina(const QString &pdf, int numero, int dpi)
{
    QTemporaryDir cartella;
    const QString radice = cartella.filePath(QStringLiteral("pagina"));
    // pdftoppm counts pages from 1; -singlefile names the output radice.png.
    const QString n = QString::number(numero + 1);
    esegui(QStringLiteral("pdftoppm"),
           {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n,
            QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdf, radice});
    return QImage(radice + QStringLiteral(".png"));
}

Parola trova(const QList<Parola> &parole, const QString &testo, int pagina)
{
    for (const Parola &p : parole)
        if (p.testo == testo && (pagina < 0 || p.pagina == pagina))
            return p;
    // The default Parola: page 0, empty text, null box.
    return {};
}

} // namespace SupportoPdf
