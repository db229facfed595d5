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
constexpr double kTestata = 8;     // mm, the heading of a page with its rule
constexpr double kRigaTestata = 5; // mm, the heading's line of text

QSizeF areaUtile()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter) - QSizeF(2 * kMargine, 2 * kMargine);
}

// The part of a page below its heading, which the rows of cards share.
QSizeF areaCarte()
{
    return areaUtile() - QSizeF(0, kTestata);
}

QRectF inUnita(const QRectF &mm)
{
    return {Unita::daMillimetri(mm.x()), Unita::daMillimetri(mm.y()), Unita::daMillimetri(mm.width()),
            Unita::daMillimetri(mm.height())};
}

double puntiTesto(const Griglia &griglia)
{
    return griglia.colonne <= 2 ? 8 : 7;
}

OggettoTesto testo(const QString &nome, const QRectF &areaMm, double punti, bool grassetto, Qt::Alignment lato)
{
    OggettoTesto t;
    t.nome = nome;
    t.area = inUnita(areaMm);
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
    d.area = inUnita(areaMm);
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

// The heading of a page: what the sheets list at the left, the page's number
// at the right, a thin rule under both.
Banda testata(int pagina, int pagine, const QString &intestazione)
{
    Banda banda;
    banda.nome = QStringLiteral("Testata%1").arg(pagina + 1);
    banda.altezza = Unita::daMillimetri(kTestata);
    const double larghezza = areaUtile().width();
    const QRectF riga(0, 0, larghezza, kRigaTestata);
    OggettoTesto numero = testo(QStringLiteral("txtPagina%1").arg(pagina + 1), riga, 8, false, Qt::AlignRight);
    numero.impostaTesto(numeroPagina(pagina, pagine));
    const double spazioNumero = QFontMetricsF(carattereTesto(numero)).horizontalAdvance(numero.testo())
                                + 2 * OggettoTesto::kRientro + Unita::daMillimetri(4);
    OggettoTesto titolo = testo(QStringLiteral("txtIntestazione%1").arg(pagina + 1),
                                riga.adjusted(0, 0, -Unita::inMillimetri(spazioNumero), 0), 9, true, Qt::AlignLeft);
    titolo.impostaTesto(accorcia(intestazione, titolo));
    OggettoRettangolo filo;
    filo.nome = QStringLiteral("shpFilo%1").arg(pagina + 1);
    filo.area = inUnita(QRectF(0, kRigaTestata + 0.8, larghezza, 0.3));
    filo.riempimento = QColor(0x90, 0x90, 0x90);
    banda.oggetti.push_back(std::move(titolo));
    banda.oggetti.push_back(std::move(numero));
    banda.oggetti.push_back(std::move(filo));
    return banda;
}

// A card's place within its row's band, in millimetres from the band's corner.
Posto postoNellaRiga(int colonna, const Griglia &griglia)
{
    const QSizeF area = areaCarte();
    const double larghezza = area.width() / griglia.colonne;
    const double altezza = area.height() / griglia.righe;
    const QRectF cella = QRectF(QPointF(colonna * larghezza, 0), QSizeF(larghezza, altezza))
                             .adjusted(kSpazio, kSpazio, -kSpazio, -kSpazio);
    const double testi = 2 * kRigaTesto;
    return {0, cella.adjusted(0, 0, 0, -testi - 0.5),
            QRectF(cella.left(), cella.bottom() - testi, cella.width(), testi)};
}

} // namespace

int numeroPagine(int carte, const Griglia &griglia)
{
    return std::max(1, (carte + griglia.perPagina() - 1) / griglia.perPagina());
}

QString numeroPagina(int pagina, int pagine)
{
    return QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(pagine);
}

Posto posto(int indice, const Griglia &griglia)
{
    const int suPagina = indice % griglia.perPagina();
    Posto p = postoNellaRiga(suPagina % griglia.colonne, griglia);
    const double sotto = kTestata + (suPagina / griglia.colonne) * areaCarte().height() / griglia.righe;
    p.pagina = indice / griglia.perPagina();
    p.foto.translate(0, sotto);
    p.testi.translate(0, sotto);
    return p;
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

    // A heading and then one band per row of cards: a page holds exactly the
    // heading and `righe` rows.
    const Griglia &griglia = opzioni.griglia;
    const int pagine = numeroPagine(int(carte.size()), griglia);
    const double altezzaRiga = areaCarte().height() / griglia.righe;
    const double punti = puntiTesto(griglia);
    if (carte.empty())
        pagina.bande.push_back(testata(0, pagine, opzioni.intestazione));
    for (std::size_t i = 0; i < carte.size(); ++i) {
        const int colonna = int(i) % griglia.colonne;
        if (int(i) % griglia.perPagina() == 0)
            pagina.bande.push_back(testata(int(i) / griglia.perPagina(), pagine, opzioni.intestazione));
        if (colonna == 0) {
            Banda riga;
            riga.nome = QStringLiteral("Riga%1").arg(int(i) / griglia.colonne + 1);
            riga.altezza = Unita::daMillimetri(altezzaRiga);
            pagina.bande.push_back(std::move(riga));
        }
        Banda &banda = pagina.bande.back();
        const Posto p = postoNellaRiga(colonna, griglia);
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
