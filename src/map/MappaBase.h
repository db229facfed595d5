#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

// The base map: land, coastlines and the borders between countries, in map
// units (see Proiezione). Each zoom level has its own simpler outlines, cut
// into pieces with their box, so that a frame draws only the pieces in view
// and no more points than its pixels can show.
class MappaBase
{
public:
    // The map compiled into the program, read and prepared once.
    static const MappaBase &predefinita();
    // A map from the bytes that scripts/dati_mappa.sh writes; none when they are not such a map.
    static std::optional<MappaBase> leggi(const QByteArray &dati);

    // The box of all land, in map units.
    QRectF estensione() const { return estensione_; }

    // Draws the pieces that meet `vista` (map units) with the painter's transform
    // as it is, at `scala` pixels per map unit. Sea is the caller's background.
    void disegna(QPainter &pittore, const QRectF &vista, double scala) const;

    // The level drawn at a scale, and how many points it holds: the coarsest
    // level whose outlines stay within half a pixel.
    int livello(double scala) const;
    qsizetype puntiDelLivello(int livello) const;

private:
    struct Terra {
        QRectF riquadro;
        QPainterPath percorso;
        qsizetype punti = 0;
    };
    struct Tratto {
        QRectF riquadro;
        QPolygonF punti;
    };
    struct Livello {
        double tolleranza = 0;
        std::vector<Terra> terra;
        std::vector<Tratto> coste;
        std::vector<Tratto> confini;
    };

    void prepara(const std::vector<QPolygonF> &anelli, const std::vector<QPolygonF> &coste,
                 const std::vector<QPolygonF> &confini);

    std::vector<Livello> livelli_;
    QRectF estensione_;
};
