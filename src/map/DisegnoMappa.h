#pragma once

#include "Grappoli.h"
#include "Inquadratura.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <vector>

class MappaBase;
class QPainter;
struct CollezioneMappa;

// Pictures of the marks and names, kept between the frames of the window:
// copying a ready picture costs far less than smoothing a circle and laying
// out its text anew for every mark of every frame.
class SegniMappa
{
public:
    const QImage &segno(qint64 schede, qint64 incerte, qreal rapportoPixel);
    const QImage &nome(const QString &testo, qreal rapportoPixel);

private:
    QHash<QString, QImage> segni_;
    QHash<QString, QImage> nomi_;
};

// Paints the map as a framing shows it: sea, the base map, then a mark for
// each cluster of cards with its count, and the names of the largest marks
// where they do not cover each other. The window, the saved picture and the
// printed page all paint through here: the window with its kept pictures,
// files and paper in vectors.
namespace DisegnoMappa {

// The radius in pixels of a cluster's mark: larger for more cards.
double raggio(qint64 schede);

// The text in a mark: the count, shortened from ten thousand on.
QString testoConteggio(qint64 schede);

void disegna(QPainter &pittore, const Inquadratura &inquadratura, const MappaBase &base,
             const CollezioneMappa &collezione, const std::vector<Grappolo> &grappoli, SegniMappa *segni = nullptr);

// The cluster whose mark is under a point of the picture, the nearest when
// marks overlap; -1 for none.
int grappoloSotto(const QPointF &punto, const Inquadratura &inquadratura, const std::vector<Grappolo> &grappoli);

} // namespace DisegnoMappa
