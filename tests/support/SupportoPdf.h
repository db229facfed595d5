#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reading back a PDF written by the program, with poppler's tools.
namespace SupportoPdf {

struct Parola {
    int pagina = 0; // 0-based
    QString testo;
    QRectF mm; // from the paper's top-left corner
};

// Every word with its box (pdftotext -bbox).
QList<Parola> parole(const QString &pdf);
// The plain text (pdftotext), pages separated by form feeds.
QString testo(const QString &pdf);
int numeroPagine(const QString &pdf);
// The fonts' lines of pdffonts, one per embedded font.
QStringList caratteri(const QString &pdf);
// One page (0-based) drawn at `dpi` (pdftoppm).
QImage pagina(const QString &pdf, int numero, int dpi);

// The first word equal to `testo` on a page (-1: any page); a null box when there is none.
Parola trova(const QList<Parola> &parole, const QString &testo, int pagina = -1);

} // namespace SupportoPdf
