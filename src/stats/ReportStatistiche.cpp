#include "ReportStatistiche.h"

#include "report/DisegnoReport.h"
#include "report/Report.h"
#include "search/RiepilogoReport.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace ReportStatistiche {

namespace {

constexpr double kMargineSotto = 3; // units below the table's last line

// A text as wide as its object allows, measured at the engine's 96 units an inch.
QString adatta(const OggettoTesto &oggetto, const QString &testo)
{
    QImage campione(1, 1, QImage::Format_RGB32);
    campione.setDotsPerMeterX(qRound(96 / 0.0254));
    campione.setDotsPerMeterY(qRound(96 / 0.0254));
    const QFontMetricsF misure(carattereTesto(oggetto), &campione);
    return misure.elidedText(testo, Qt::ElideRight, oggetto.area.width() - 2 * OggettoTesto::kRientro);
}

} // namespace

QString modello()
{
    return QStringLiteral(":/report/statistiche.json");
}

void compila(Report &frxReport, const FigureCollezione &figure, const QString &nomeCatalogo, const QDateTime &quando,
             const DisegnaGrafico &disegna)
{
    frxReport.testo(QStringLiteral("txtNome")).impostaTesto(nomeCatalogo);
    frxReport.testo(QStringLiteral("txtData")).impostaTesto(RiepilogoReport::testoDataStampa(quando));
    frxReport.testo(QStringLiteral("txtTotali")).impostaTesto(righeTotali(figure).join(QLatin1Char('\n')));

    for (const DescrizioneFigura &d : kFigure) {
        const QString nome = QLatin1String(d.nome);
        frxReport.testo(QStringLiteral("txtTitolo") + nome).impostaTesto(d.titolo);
        frxReport.testo(QStringLiteral("txtColonna") + nome).impostaTesto(d.colonna);
        OggettoTesto &gruppi = frxReport.testo(QStringLiteral("txtGruppi") + nome);
        OggettoTesto &schede = frxReport.testo(QStringLiteral("txtSchede") + nome);
        gruppi.svuota();
        schede.svuota();
        for (const Gruppo &g : figure.*d.gruppi) {
            gruppi.aggiungiRiga(adatta(gruppi, g.nome));
            schede.aggiungiRiga(QString::number(g.schede));
        }
        const double altezza = double(gruppi.numeroRighe()) * gruppi.interlinea();
        gruppi.impostaAltezza(altezza);
        schede.impostaAltezza(altezza);
        Banda &banda = frxReport.banda(nome);
        banda.impostaAltezza(std::max(banda.altezza, gruppi.area.top() + altezza + kMargineSotto));

        const Figura figura = d.figura;
        frxReport.disegno(QStringLiteral("gra") + nome).disegna = [disegna, figura](QPainter &p, const QSizeF &s) {
            disegna(figura, p, s);
        };
    }
}

} // namespace ReportStatistiche
