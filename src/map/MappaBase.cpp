#include "MappaBase.h"

#include "Geometria.h"
#include "Proiezione.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>

#include <array>
#include <functional>

namespace {

// The outlines of each level stay within this many map units of the data; the
// last level is the data itself.
constexpr std::array<double, 5> kTolleranze = {0.12, 0.03, 0.008, 0.002, 0.0};
// A frame's outlines may be off by this many pixels.
constexpr double kPixelConcessi = 0.5;
// Land is cut into quarters until a piece holds no more points than this, or
// its box is this small in map units.
constexpr qsizetype kPuntiPerPezzo = 400;
constexpr double kLatoMinimo = 0.04;
// Lines are cut into pieces of this many points.
constexpr qsizetype kPuntiPerTratto = 128;

const QColor kTerra(0xF3, 0xEE, 0xE1);
const QColor kCosta(0x6F, 0x92, 0xB5);
const QColor kConfine(0xB8, 0x9C, 0x8C);

// Reads the little-endian forms of the file, refusing to run past its end.
class Lettore
{
public:
    explicit Lettore(const QByteArray &dati)
        : dati_(dati)
    {}
    bool ok() const { return ok_; }
    quint32 intero(int byte)
    {
        if (pos_ + byte > dati_.size()) {
            ok_ = false;
            return 0;
        }
        quint32 v = 0;
        for (int i = 0; i < byte; ++i)
            v |= quint32(quint8(dati_[pos_ + i])) << (8 * i);
        pos_ += byte;
        return v;
    }
    qint64 varint()
    {
        quint64 z = 0;
        for (int spostamento = 0; spostamento < 63; spostamento += 7) {
            if (pos_ >= dati_.size()) {
                ok_ = false;
                return 0;
            }
            const quint8 b = quint8(dati_[pos_++]);
            z |= quint64(b & 0x7F) << spostamento;
            if (!(b & 0x80))
                return (z & 1) ? -qint64(z >> 1) - 1 : qint64(z >> 1);
        }
        ok_ = false;
        return 0;
    }
    qsizetype restanti() const { return dati_.size() - pos_; }

private:
    const QByteArray &dati_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

QRectF riquadroDi(const QPolygonF &punti)
{
    return punti.boundingRect();
}

// Land cut into quarters, each quarter keeping what of every ring falls in it.
// Whether two boxes meet; unlike QRectF::intersects, a box of no width (a
// straight north-south line) still meets what it crosses.
bool tocca(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

void dividi(std::vector<QPolygonF> anelli, const QRectF &riquadro,
            const std::function<void(std::vector<QPolygonF> &&)> &emetti)
{
    qsizetype punti = 0;
    for (const QPolygonF &a : anelli)
        punti += a.size();
    if (punti <= kPuntiPerPezzo || riquadro.width() < kLatoMinimo) {
        emetti(std::move(anelli));
        return;
    }
    const QPointF c = riquadro.center();
    const QRectF quarti[4] = {
        QRectF(riquadro.topLeft(), c), QRectF(QPointF(c.x(), riquadro.top()), QPointF(riquadro.right(), c.y())),
        QRectF(QPointF(riquadro.left(), c.y()), QPointF(c.x(), riquadro.bottom())), QRectF(c, riquadro.bottomRight())};
    for (const QRectF &q : quarti) {
        std::vector<QPolygonF> dentro;
        for (const QPolygonF &a : anelli) {
            const QRectF r = riquadroDi(a);
            if (!tocca(r, q))
                continue;
            if (q.contains(r)) {
                dentro.push_back(a);
                continue;
            }
            QPolygonF ritagliato = Geometria::ritagliaAnello(a, q);
            if (!ritagliato.isEmpty())
                dentro.push_back(std::move(ritagliato));
        }
        if (!dentro.empty())
            dividi(std::move(dentro), q, emetti);
    }
}

} // namespace

const MappaBase &MappaBase::predefinita()
{
    static const MappaBase mappa = [] {
        QFile file(QStringLiteral(":/mappa/mappa_base.bin"));
        std::optional<MappaBase> letta;
        if (file.open(QIODevice::ReadOnly))
            letta = leggi(file.readAll());
        // The file is built into the program: without it the map is plain sea.
        return letta ? std::move(*letta) : MappaBase();
    }();
    return mappa;
}

std::optional<MappaBase> MappaBase::leggi(const QByteArray &dati)
{
    Lettore lettore(dati);
    if (!dati.startsWith("VLMB"))
        return std::nullopt;
    lettore.intero(4);
    if (lettore.intero(2) != 1)
        return std::nullopt;
    const quint32 strati = lettore.intero(2);
    std::array<std::vector<QPolygonF>, 3> linee;
    for (quint32 s = 0; s < strati && lettore.ok(); ++s) {
        const quint32 tipo = lettore.intero(1);
        const quint32 quante = lettore.intero(4);
        if (tipo > 2 || quante > quint32(lettore.restanti()))
            return std::nullopt;
        for (quint32 l = 0; l < quante && lettore.ok(); ++l) {
            const quint32 punti = lettore.intero(4);
            // Every point takes at least two bytes.
            if (punti > quint32(lettore.restanti() / 2))
                return std::nullopt;
            QPolygonF linea;
            linea.reserve(punti);
            qint64 x = 0;
            qint64 y = 0;
            for (quint32 p = 0; p < punti; ++p) {
                x += lettore.varint();
                y += lettore.varint();
                linea.append(Proiezione::proietta(double(y) / 1e4, double(x) / 1e4));
            }
            linee[tipo].push_back(std::move(linea));
        }
    }
    if (!lettore.ok())
        return std::nullopt;
    MappaBase mappa;
    mappa.prepara(linee[0], linee[1], linee[2]);
    return mappa;
}

void MappaBase::prepara(const std::vector<QPolygonF> &anelli, const std::vector<QPolygonF> &coste,
                        const std::vector<QPolygonF> &confini)
{
    estensione_ = {};
    for (const QPolygonF &a : anelli)
        estensione_ = estensione_.united(riquadroDi(a));

    const auto tratti = [](const std::vector<QPolygonF> &linee, double tolleranza) {
        std::vector<Tratto> risultato;
        for (const QPolygonF &linea : linee) {
            const QPolygonF semplice = Geometria::semplifica(linea, tolleranza);
            if (tolleranza > 0 && riquadroDi(semplice).width() < tolleranza
                && riquadroDi(semplice).height() < tolleranza)
                continue;
            for (qsizetype da = 0; da + 1 < semplice.size(); da += kPuntiPerTratto - 1) {
                QPolygonF pezzo = semplice.mid(da, kPuntiPerTratto);
                const QRectF r = riquadroDi(pezzo);
                risultato.push_back({r, std::move(pezzo)});
            }
        }
        return risultato;
    };

    for (const double tolleranza : kTolleranze) {
        Livello livello;
        livello.tolleranza = tolleranza;
        std::vector<QPolygonF> semplici;
        for (const QPolygonF &a : anelli) {
            QPolygonF s = Geometria::semplificaAnello(a, tolleranza);
            const QRectF r = riquadroDi(s);
            // An island smaller than the level's tolerance is not seen at its scale.
            if (s.size() < 3 || (tolleranza > 0 && r.width() < 2 * tolleranza && r.height() < 2 * tolleranza))
                continue;
            semplici.push_back(std::move(s));
        }
        dividi(std::move(semplici), estensione_.adjusted(-1, -1, 1, 1), [&livello](std::vector<QPolygonF> &&pezzo) {
            Terra terra;
            terra.percorso.setFillRule(Qt::OddEvenFill);
            for (const QPolygonF &a : pezzo) {
                terra.percorso.addPolygon(a);
                terra.percorso.closeSubpath();
                terra.riquadro = terra.riquadro.united(riquadroDi(a));
                terra.punti += a.size();
            }
            livello.terra.push_back(std::move(terra));
        });
        livello.coste = tratti(coste, tolleranza);
        livello.confini = tratti(confini, tolleranza);
        livelli_.push_back(std::move(livello));
    }
}

int MappaBase::livello(double scala) const
{
    const double concessa = kPixelConcessi / std::max(scala, 1e-9);
    for (std::size_t i = 0; i < livelli_.size(); ++i)
        if (livelli_[i].tolleranza <= concessa)
            return int(i);
    return int(livelli_.size()) - 1;
}

qsizetype MappaBase::puntiDelLivello(int indice) const
{
    if (indice < 0 || std::size_t(indice) >= livelli_.size())
        return 0;
    const Livello &l = livelli_[std::size_t(indice)];
    qsizetype punti = 0;
    for (const Terra &t : l.terra)
        punti += t.punti;
    for (const auto *tratti : {&l.coste, &l.confini})
        for (const Tratto &t : *tratti)
            punti += t.punti.size();
    return punti;
}

void MappaBase::disegna(QPainter &pittore, const QRectF &vista, double scala) const
{
    if (livelli_.empty())
        return;
    const Livello &l = livelli_[std::size_t(livello(scala))];
    pittore.save();
    // Land without antialiasing: the pieces of one coast then meet without a
    // seam; the coastline drawn over them smooths the edge.
    pittore.setRenderHint(QPainter::Antialiasing, false);
    pittore.setPen(Qt::NoPen);
    // A PDF or SVG viewer smooths every piece by itself: a hairline of the
    // land's colour then covers the seams between them.
    if (pittore.paintEngine() && pittore.paintEngine()->type() != QPaintEngine::Raster) {
        QPen giunture(kTerra, 0);
        giunture.setCosmetic(true);
        pittore.setPen(giunture);
    }
    pittore.setBrush(kTerra);
    for (const Terra &t : l.terra)
        if (tocca(t.riquadro, vista))
            pittore.drawPath(t.percorso);
    pittore.setRenderHint(QPainter::Antialiasing, true);
    pittore.setBrush(Qt::NoBrush);
    QPen confine(kConfine, 1.0);
    confine.setCosmetic(true);
    pittore.setPen(confine);
    for (const Tratto &t : l.confini)
        if (tocca(t.riquadro, vista))
            pittore.drawPolyline(t.punti);
    QPen costa(kCosta, 1.0);
    costa.setCosmetic(true);
    pittore.setPen(costa);
    for (const Tratto &t : l.coste)
        if (tocca(t.riquadro, vista))
            pittore.drawPolyline(t.punti);
    pittore.restore();
}
