#include "ImpaginazioneFogli.h"

#include "report/DisegnoReport.h"
#include "store/Foto.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ImpaginazioneFogli {

namespace {

constexpr double kMargine = 10;    // mm, all four sides
constexpr double kSpazio = 2;      // mm around each card
constexpr double kTraLati = 1.5;   // mm between front and back
constexpr double kRigaTesto = 3.6; // mm, one line of text under the picture

QSizeF areaUtile()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter) - QSizeF(2 * kMargine, 2 * kMargine);
}

double puntiTesto(const Griglia &griglia)
{
    return griglia.colonne <= 2 ? 8 : 7;
}

OggettoTesto testo(const QString &nome, const QRectF &areaMm, double punti, bool grassetto, Qt::Alignment lato)
{
    OggettoTesto t;
    t.nome = nome;
    t.area = QRectF(Unita::daMillimetri(areaMm.x()), Unita::daMillimetri(areaMm.y()),
                    Unita::daMillimetri(areaMm.width()), Unita::daMillimetri(areaMm.height()));
    t.famiglia = QStringLiteral("Arial");
    t.punti = punti;
    t.grassetto = grassetto;
    t.allineamento = lato | Qt::AlignVCenter;
    return t;
}

// One line that fits its object: a long title ends in an ellipsis.
QString accorcia(const QString &riga, const OggettoTesto &oggetto)
{
    const QFontMetricsF metriche(carattereTesto(oggetto));
    // The metrics are in screen pixels of 96 dpi, the engine's unit.
    return metriche.elidedText(riga, Qt::ElideRight, oggetto.area.width() - 2 * OggettoTesto::kRientro - 2);
}

// A photo fitted into its frame, decoded at the resolution it is painted at
// (no more than kDpiFoto); an empty grey frame when the file cannot be read.
void dipingiFoto(QPainter &pittore, const QRectF &cornice, const QString &percorso)
{
    const double pixelPerUnita = std::min(pittore.worldTransform().m11(), kDpiFoto / 96.0);
    const QSize massimo = (cornice.size() * pixelPerUnita).toSize();
    const QImage foto = percorso.isEmpty() ? QImage() : Foto::decodifica(percorso, massimo);
    if (foto.isNull()) {
        pittore.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0.5));
        pittore.setBrush(QColor(0xF2, 0xF2, 0xF2));
        pittore.drawRect(cornice);
        return;
    }
    const QSizeF misura = QSizeF(foto.size()).scaled(cornice.size(), Qt::KeepAspectRatio);
    // At the foot of its frame, so that the texts below belong to it at a glance.
    const QRectF dove(QPointF(cornice.center().x() - misura.width() / 2, cornice.bottom() - misura.height()), misura);
    pittore.drawImage(dove, foto);
}

OggettoDisegno fotoCarta(int indice, const QRectF &areaMm, const Carta &carta, bool retro)
{
    OggettoDisegno d;
    d.nome = QStringLiteral("imgCarta%1").arg(indice);
    d.area = QRectF(Unita::daMillimetri(areaMm.x()), Unita::daMillimetri(areaMm.y()),
                    Unita::daMillimetri(areaMm.width()), Unita::daMillimetri(areaMm.height()));
    d.disegna = [fronte = carta.fotoFronte, dietro = carta.fotoRetro, retro](QPainter &pittore,
                                                                             const QSizeF &dimensione) {
        if (!retro) {
            dipingiFoto(pittore, QRectF(QPointF(), dimensione), fronte);
            return;
        }
        const double tra = Unita::daMillimetri(kTraLati);
        const double mezza = (dimensione.width() - tra) / 2;
        dipingiFoto(pittore, QRectF(0, 0, mezza, dimensione.height()), fronte);
        dipingiFoto(pittore, QRectF(mezza + tra, 0, mezza, dimensione.height()), dietro);
    };
    return d;
}

} // namespace

int numeroPagine(int carte, const Griglia &griglia)
{
    return std::max(1, (carte + griglia.perPagina() - 1) / griglia.perPagina());
}

Posto posto(int indice, const Griglia &griglia)
{
    const QSizeF area = areaUtile();
    const double larghezza = area.width() / griglia.colonne;
    const double altezza = area.height() / griglia.righe;
    const int suPagina = indice % griglia.perPagina();
    const QPointF angolo((suPagina % griglia.colonne) * larghezza, (suPagina / griglia.colonne) * altezza);
    const QRectF cella = QRectF(angolo, QSizeF(larghezza, altezza)).adjusted(kSpazio, kSpazio, -kSpazio, -kSpazio);
    const double testi = 2 * kRigaTesto;
    return {indice / griglia.perPagina(), cella.adjusted(0, 0, 0, -testi - 0.5),
            QRectF(cella.left(), cella.bottom() - testi, cella.width(), testi)};
}

Report prepara(const std::vector<Carta> &carte, const Opzioni &opzioni)
{
    ModelloReport modello;
    modello.nome = QStringLiteral("Fogli di contatto");
    modello.opzioni.zoomIniziale = 0.5;
    PaginaReport dati;
    dati.nome = QStringLiteral("Data");
    dati.dati = true;
    modello.pagine.push_back(std::move(dati));
    PaginaReport pagina;
    pagina.nome = QStringLiteral("Page1");
    pagina.margini = QMarginsF(kMargine, kMargine, kMargine, kMargine);

    // One band per row of cards: a page holds exactly `righe` of them.
    const Griglia &griglia = opzioni.griglia;
    const double altezzaRiga = areaUtile().height() / griglia.righe;
    const double punti = puntiTesto(griglia);
    for (std::size_t i = 0; i < carte.size(); ++i) {
        const int colonna = int(i) % griglia.colonne;
        if (colonna == 0) {
            Banda riga;
            riga.nome = QStringLiteral("Riga%1").arg(pagina.bande.size() + 1);
            riga.altezza = Unita::daMillimetri(altezzaRiga);
            pagina.bande.push_back(std::move(riga));
        }
        Banda &banda = pagina.bande.back();
        // Places within the band: the first row of a page is the band's own.
        const Posto p = posto(colonna, griglia);
        const Carta &carta = carte[i];
        banda.oggetti.push_back(fotoCarta(int(i), p.foto, carta, opzioni.retro));

        const QRectF primaRiga(p.testi.topLeft(), QSizeF(p.testi.width(), kRigaTesto));
        OggettoTesto numero = testo(QStringLiteral("txtPosizione%1").arg(i), primaRiga, punti, true, Qt::AlignLeft);
        numero.impostaTesto(QStringLiteral("N. %1").arg(carta.posizione));
        banda.oggetti.push_back(std::move(numero));
        if (opzioni.valore && !carta.valore.isEmpty()) {
            OggettoTesto valore = testo(QStringLiteral("txtValore%1").arg(i), primaRiga, punti, false, Qt::AlignRight);
            valore.impostaTesto(carta.valore);
            banda.oggetti.push_back(std::move(valore));
        }
        OggettoTesto titolo = testo(QStringLiteral("txtTitolo%1").arg(i), primaRiga.translated(0, kRigaTesto), punti,
                                    false, Qt::AlignLeft);
        titolo.impostaTesto(accorcia(carta.titolo, titolo));
        banda.oggetti.push_back(std::move(titolo));
    }
    modello.pagine.push_back(std::move(pagina));

    Report report(std::move(modello));
    report.prepara();
    return report;
}

} // namespace ImpaginazioneFogli
