#pragma once

#include <QDate>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

// Cards with printed text as collectors meet them, drawn on real photographs:
// a caption on the front (in the white margin, dark letters on a light patch
// of the picture, or white letters over it) and, on the back, the publisher
// and the card's number (along the bottom edge, or the publisher up the
// dividing line), sometimes a date. Faces, sizes, positions, case, sepia, a
// slight turn, blur and the scan's resolution vary with the seed. Each card
// carries what was printed, to score a reading against.
namespace CartolineStampate {

enum class StileDidascalia { Margine, Riquadro, Bianca };
enum class StileRetro { Bordo, Divisorio };

QString nomeStile(StileDidascalia s);
QString nomeStile(StileRetro s);

struct Cartolina {
    QImage fronte;
    QImage retro;
    StileDidascalia stileDidascalia = StileDidascalia::Margine;
    StileRetro stileRetro = StileRetro::Bordo;
    QString didascalia; // as printed
    QString luogo;      // the gazetteer's name of the place the caption names
    QString editore;    // the publisher's spelling in the catalogue or the well-known list
    QString editoreStampato;
    bool editoreNoto = true; // whether the catalogue or the list knows the publisher
    qint64 numero = 0;
    QDate data; // null when the back shows none
    QString font;
};

// The faces drawn with: the first group tunes, the second is held out.
QStringList fontTaratura();
QStringList fontVerifica();

// The publishers of the invented user's catalogue (spelt as it spells them).
QStringList editoriCatalogo();

// One card from `foto` (any size, at least 600 pixels across), all its
// choices drawn from `seme` with the faces of `fonts`.
Cartolina disegna(const QImage &foto, quint32 seme, const QStringList &fonts);

// A 1200 x 800 side with one line of text whose baseline starts at `dove`:
// dark letters, white letters on a dark patch, or dark letters printed
// upwards; over a picture of stripes (edges everywhere, as a photo has) or a
// plain ground. Small fixtures for the line finder and the windows.
enum class Modo { Scura, Bianca, Girata };
QImage latoConRiga(bool figura, const QString &testo, QPoint dove, Modo modo, int pixel = 34);

} // namespace CartolineStampate
