/*
 * Fills the statistics template through its object names: the catalogue name, the date and the
 * totals, then for each entry of kFigure its title, its column heading and two parallel line lists
 * of names and counts. Each chart object is made taller by its number of bars, and the band's
 * frames grow by the same amount. The band is then raised to cover its objects. The chart itself
 * is only drawn later, through a callback stored on the object.
 */
#include "ReportStatistiche.h"

#include "report/DisegnoReport.h"
#include "report/Report.h"
#include "search/RiepilogoReport.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace ReportStatistiche {

namespace {

constexpr double kMargineSotto = 3; // units below the lowest object
// What a chart needs besides its bars (axis, margins), and each bar with room for its label.
constexpr double kGraficoFisso = 40;
constexpr double kPerBarra = 26;

// A text as wide as its object allows, measured at the engine's 96 units an inch.
QString adatta(const OggettoTesto &oggetto, const QString &testo)
{
    // A 1×1 image set to 96 dots an inch (about 3780 dots a metre) serves as the measuring device,
    // so the widths are in the engine's units rather than the screen's.
    QImage campione(1, 1, QImage::Format_RGB32);
    campione.setDotsPerMeterX(qRound(96 / 0.0254));
    campione.setDotsPerMeterY(qRound(96 / 0.0254));
    const QFontMetricsF misure(carattereTesto(oggetto), &campione);
    // The usable width is the object's width less the indent on both sides.
    return misure.elidedText(testo, Qt::ElideRight, oggetto.area.width() - 2 * OggettoTesto::kRientro);
}

// The lowest edge of the band's objects.
double fondoBanda(const Banda &banda)
{
    double fondo = 0;
    // Each alternative of the variant has an area, so std::visit can read its bottom whatever the
    // object is.
    for (const OggettoReport &oggetto : banda.oggetti)
        fondo = std::max(fondo, std::visit([](const auto &o) { return o.area.bottom(); }, oggetto));
    return fondo;
}

} // namespace

QString modello()
{
    return QStringLiteral(":/report/statistiche.json");
}

void compila(Report &frxReport, const FigureCollezione &figure, const QString &nomeCatalogo, const QDateTime &quando,
             const DisegnaGrafico &disegna)
{
    // These names, and the ones built from d.nome below, must match objects in the template loaded
    // from modello().
    frxReport.testo(QStringLiteral("txtNome")).impostaTesto(nomeCatalogo);
    frxReport.testo(QStringLiteral("txtData")).impostaTesto(RiepilogoReport::testoDataStampa(quando));
    frxReport.testo(QStringLiteral("txtTotali")).impostaTesto(righeTotali(figure).join(QLatin1Char('\n')));

    for (const DescrizioneFigura &d : kFigure) {
        const QString nome = QLatin1String(d.nome);
        frxReport.testo(QStringLiteral("txtTitolo") + nome).impostaTesto(d.titolo);
        frxReport.testo(QStringLiteral("txtColonna") + nome).impostaTesto(d.colonna);
        OggettoTesto &gruppi = frxReport.testo(QStringLiteral("txtGruppi") + nome);
        OggettoTesto &schede = frxReport.testo(QStringLiteral("txtSchede") + nome);
        // Both lists are cleared first, so calling compila again on the same report replaces the
        // lines instead of adding to them.
        gruppi.svuota();
        schede.svuota();
        for (const Gruppo &g : figure.*d.gruppi) {
            gruppi.aggiungiRiga(adatta(gruppi, g.nome));
            schede.aggiungiRiga(QString::number(g.schede));
        }
        // Both columns get the same height, so each count stays level with its name.
        const double altezza = double(gruppi.numeroRighe()) * gruppi.interlinea();
        gruppi.impostaAltezza(altezza);
        schede.impostaAltezza(altezza);
        Banda &banda = frxReport.banda(nome);

        // A chart of many bars grows downwards, its frame with it.
        OggettoDisegno &grafico = frxReport.disegno(QStringLiteral("gra") + nome);
        // Time-ordered charts never grow. The others count at most kBarreMassime bars, as crea
        // draws.
        const qsizetype barre = d.cronologica ? 0 : std::min(kBarreMassime, (figure.*d.gruppi).size());
        // Ten bars need 40 + 10 × 26 = 300 units. A chart 200 high grows by 100. On a second call
        // it is already 300, so the growth is 0 and the band does not grow again.
        const double allungamento = std::max(0.0, kGraficoFisso + double(barre) * kPerBarra - grafico.area.height());
        grafico.area.setHeight(grafico.area.height() + allungamento);
        // Every rectangle in the band grows by the same amount, so the frame still surrounds the
        // longer chart.
        for (OggettoReport &oggetto : banda.oggetti)
            if (auto *cornice = std::get_if<OggettoRettangolo>(&oggetto))
                cornice->area.setHeight(cornice->area.height() + allungamento);
        // The band is never made shorter than its template height, only tall enough for its lowest
        // object plus a small margin.
        banda.impostaAltezza(std::max(banda.altezza, fondoBanda(banda) + kMargineSotto));

        const Figura figura = d.figura;
        // The callback and the figure are captured by value, because the drawing runs later,
        // during printing, after compila has returned.
        grafico.disegna = [disegna, figura](QPainter &p, const QSizeF &s) { disegna(figura, p, s); };
    }
}

} // namespace ReportStatistiche
