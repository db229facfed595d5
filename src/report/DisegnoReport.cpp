/*
 * Paints prepared pages. dipingiSu expands the page choice with sequenzaPagine, gives the paged
 * device each page's layout and calls dipingiPagina for each page. dipingiPagina walks the pieces
 * that the layout step placed on the page, and each piece becomes a Finestra: a slice of
 * band-local heights moved to its place on the page. Every object of the band that overlaps the
 * slice goes, by type, to a dipingi overload that clips it to the visible part. Lengths are engine
 * units multiplied by the device's logical DPI over 96.
 */
#include "DisegnoReport.h"

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Absorbs floating-point error, so a line edge lying exactly on a slice boundary is not lost or
// drawn twice.
constexpr double kTolleranza = 1e-6;

// From the engine's units to the device's pixels.
struct Scala {
    // For example, on a 600 DPI device x is 6.25, so an object 96 units wide is 600 pixels wide.
    double x;
    double y;
    QRectF operator()(const QRectF &r) const { return {r.x() * x, r.y() * y, r.width() * x, r.height() * y}; }
};

// One band piece: band-local heights [da, a) drawn `scostamento` lower on the page.
struct Finestra {
    double da;
    double a;
    double scostamento;

    // The slice is half-open. An object ending exactly at `da`, or one with zero height, is never
    // drawn.
    bool tocca(const QRectF &area) const { return area.bottom() > da && area.top() < a && area.height() > 0; }
    QRectF sullaPagina(const QRectF &area) const { return area.translated(0, scostamento); }
    // Cuts the area down to the slice's height range before moving it, so the clip hides whatever
    // belongs to other pieces.
    QRectF visibile(const QRectF &area) const
    {
        return sullaPagina(area.intersected(QRectF(area.left(), da, area.width(), a - da)));
    }
};

} // namespace

QFont carattereTesto(const OggettoTesto &testo)
{
    QFont font(testo.famiglia);
    font.setPointSizeF(testo.punti);
    font.setBold(testo.grassetto);
    // Design widths, unhinted: the same line is as wide on paper as in the preview.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

// Band-local height of the first line: the lines are placed as a block, top,
// centre or bottom of the object as its alignment says.
double cimaRighe(const OggettoTesto &testo)
{
    const double blocco = double(testo.numeroRighe()) * testo.interlinea();
    if (testo.allineamento & Qt::AlignVCenter)
        return testo.area.top() + (testo.area.height() - blocco) / 2;
    if (testo.allineamento & Qt::AlignBottom)
        return testo.area.bottom() - blocco;
    return testo.area.top();
}

void dipingi(QPainter &pittore, const Scala &scala, const Finestra &finestra, const OggettoTesto &testo)
{
    // Each object replaces the clip of the one before, background included.
    pittore.setClipRect(scala(finestra.visibile(testo.area)));
    if (testo.sfondo.isValid())
        pittore.fillRect(scala(finestra.visibile(testo.area)), testo.sfondo);
    pittore.setFont(carattereTesto(testo));
    pittore.setPen(testo.colore);
    const Qt::Alignment orizzontale = testo.allineamento & Qt::AlignHorizontal_Mask;
    // Wrapped text is laid out whole on every piece that shows it, and the clip keeps only the
    // part inside this slice.
    if (testo.aCapo) {
        const QRectF area =
            finestra.sullaPagina(testo.area).adjusted(OggettoTesto::kRientro, 0, -OggettoTesto::kRientro, 0);
        pittore.drawText(scala(area), int(orizzontale | Qt::AlignTop | Qt::TextWordWrap), testo.testo());
        return;
    }
    // Only the lines that lie wholly on this piece: a few dozen of a list of any length.
    const double passo = testo.interlinea();
    const double cima = cimaRighe(testo);
    const qsizetype prima = std::max<qsizetype>(0, qsizetype(std::ceil((finestra.da - cima) / passo - kTolleranza)));
    const qsizetype oltre =
        std::min<qsizetype>(testo.numeroRighe(), qsizetype(std::floor((finestra.a - cima) / passo + kTolleranza)));
    const int allineamento = int(orizzontale | Qt::AlignVCenter | Qt::TextSingleLine);
    for (qsizetype i = prima; i < oltre; ++i) {
        const QRectF riga(testo.area.left() + OggettoTesto::kRientro, cima + double(i) * passo,
                          testo.area.width() - 2 * OggettoTesto::kRientro, passo);
        pittore.drawText(scala(finestra.sullaPagina(riga)), allineamento, testo.righe[i]);
    }
}

void dipingi(QPainter &pittore, const Scala &scala, const Finestra &finestra, const OggettoImmagine &immagine)
{
    if (immagine.immagine.isNull())
        return;
    pittore.setClipRect(scala(finestra.visibile(immagine.area)));
    const QRectF cornice = scala(finestra.sullaPagina(immagine.area));
    // The picture is fitted inside the frame with its aspect ratio kept, then centred. For
    // example, a 400×200 image in a 100×100 frame becomes 100×50, offset 25 from the frame's top.
    QSizeF dimensione = QSizeF(immagine.immagine.size());
    dimensione.scale(cornice.size(), Qt::KeepAspectRatio);
    QRectF destinazione(QPointF(), dimensione);
    destinazione.moveCenter(cornice.center());
    // A picture far larger than its place on this device is reduced once, smoothly.
    const QSize pixel = dimensione.toSize();
    // The pre-scaling is skipped when the target rounds to zero pixels.
    if (immagine.immagine.width() > 2 * pixel.width() && pixel.width() > 0 && pixel.height() > 0)
        pittore.drawImage(destinazione, immagine.immagine.scaled(pixel, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        pittore.drawImage(destinazione, immagine.immagine);
}

void dipingi(QPainter &pittore, const Scala &scala, const Finestra &finestra, const OggettoRettangolo &rettangolo)
{
    pittore.setClipRect(scala(finestra.visibile(rettangolo.area)));
    const QRectF area = scala(finestra.sullaPagina(rettangolo.area));
    if (rettangolo.riempimento.isValid())
        pittore.fillRect(area, rettangolo.riempimento);
    if (rettangolo.bordo.isValid()) {
        // The width is scaled by the horizontal factor only. The rectangle is inset by half the
        // pen width because the stroke is centred on the path, which keeps the whole border inside
        // the area.
        const double spessore = rettangolo.spessore * scala.x;
        QPen penna(rettangolo.bordo, spessore);
        penna.setJoinStyle(Qt::MiterJoin);
        pittore.setPen(penna);
        pittore.setBrush(Qt::NoBrush);
        pittore.drawRect(area.adjusted(spessore / 2, spessore / 2, -spessore / 2, -spessore / 2));
    }
}

void dipingi(QPainter &pittore, const Scala &scala, const Finestra &finestra, const OggettoDisegno &disegno)
{
    // An object without a drawing callback paints nothing.
    if (!disegno.disegna)
        return;
    pittore.setClipRect(scala(finestra.visibile(disegno.area)));
    // The save and restore keep the translation and scale from leaking into later objects. The
    // clip, set before the save, is replaced by the next object anyway.
    pittore.save();
    const QRectF area = scala(finestra.sullaPagina(disegno.area));
    pittore.translate(area.topLeft());
    pittore.scale(scala.x, scala.y);
    // The callback draws in engine units, with its origin at the object's top-left corner, and
    // receives the object's size in units.
    disegno.disegna(pittore, disegno.area.size());
    pittore.restore();
}

} // namespace

void dipingiPagina(QPainter &pittore, const ReportPreparato &report, int pagina)
{
    // `at` throws for a page index outside the prepared report.
    const PaginaPreparata &preparata = report.pagine.at(std::size_t(pagina));
    const PaginaReport &modello = report.paginaReport(pagina);
    const QPaintDevice *dispositivo = pittore.device();
    const Scala scala{dispositivo->logicalDpiX() / 96.0, dispositivo->logicalDpiY() / 96.0};

    pittore.save();
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setRenderHint(QPainter::TextAntialiasing);
    pittore.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PezzoBanda &pezzo : preparata.pezzi) {
        const Banda &banda = modello.bande[std::size_t(pezzo.banda)];
        // The shift is y - da, so band height `da` lands at page height y. For example, a piece
        // with da 40 and y 0 moves the band up by 40.
        const Finestra finestra{pezzo.da, pezzo.a, pezzo.y - pezzo.da};
        for (const OggettoReport &oggetto : banda.oggetti)
            std::visit(
                [&](const auto &o) {
                    if (finestra.tocca(o.area))
                        dipingi(pittore, scala, finestra, o);
                },
                oggetto);
    }
    pittore.restore();
}

// Example with 3 pages and copie 2: collated gives 0,1,2,0,1,2, and uncollated gives 0,0,1,1,2,2.
// The range is clamped to the report, an `ultima` below `prima` is raised to `prima`, and fewer
// than one copy counts as one.
std::vector<int> sequenzaPagine(const ReportPreparato &report, const SceltaPagine &scelta)
{
    const int ultimaPagina = report.numeroPagine() - 1;
    if (ultimaPagina < 0)
        return {};
    const int prima = std::clamp(scelta.prima, 0, ultimaPagina);
    const int ultima = scelta.ultima < 0 ? ultimaPagina : std::clamp(scelta.ultima, prima, ultimaPagina);
    const int copie = std::max(1, scelta.copie);
    std::vector<int> sequenza;
    for (int giro = 0; giro < (scelta.fascicola ? copie : 1); ++giro)
        for (int p = prima; p <= ultima; ++p)
            for (int c = 0; c < (scelta.fascicola ? 1 : copie); ++c)
                sequenza.push_back(p);
    return sequenza;
}

bool dipingiSu(QPagedPaintDevice &dispositivo, const ReportPreparato &report, const SceltaPagine &scelta,
               const Avanzamento &avanzamento, const Interruzione &interruzione)
{
    const std::vector<int> sequenza = sequenzaPagine(report, scelta);
    if (sequenza.empty())
        return true;

    // The first page's layout is set before begin, so painting starts on that page's own paper and
    // orientation.
    QPageLayout impaginazione = report.paginaReport(sequenza.front()).impaginazione();
    dispositivo.setPageLayout(impaginazione);
    QPainter pittore;
    if (!pittore.begin(&dispositivo))
        throw ErroreReport(QStringLiteral("Impossibile avviare la stampa di \"%1\".").arg(report.modello.nome));
    const int totale = int(sequenza.size());
    bool completa = true;
    for (int i = 0; i < totale; ++i) {
        if (i > 0) {
            const QPageLayout successiva = report.paginaReport(sequenza[std::size_t(i)]).impaginazione();
            // The device's layout is changed only when the next page differs, and the last layout
            // set is remembered for the next comparison.
            if (!successiva.isEquivalentTo(impaginazione))
                dispositivo.setPageLayout(impaginazione = successiva);
            if (!dispositivo.newPage())
                throw ErroreReport(QStringLiteral("La stampa di \"%1\" si è interrotta a pagina %2.")
                                       .arg(report.modello.nome)
                                       .arg(i + 1));
        }
        dipingiPagina(pittore, report, sequenza[std::size_t(i)]);
        if (avanzamento)
            avanzamento(i + 1, totale);
        // An interruption is checked only while another page remains, so a request arriving during
        // the last page still counts as a complete job.
        if (i + 1 < totale && interruzione.richiesta()) {
            completa = false;
            break;
        }
    }
    if (!pittore.end())
        throw ErroreReport(QStringLiteral("La stampa di \"%1\" non è stata completata.").arg(report.modello.nome));
    return completa;
}
