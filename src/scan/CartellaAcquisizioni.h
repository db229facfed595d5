#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The intake folder "Acquisizioni" of the application folder: the front and
// back photos of the cards scanned several at a time, each pair waiting there
// for the record it becomes, so that nothing is lost if the program ends. A
// pair is two JPEG files, Coppia_<number>_Fronte.jpg and _Retro.jpg; its back
// is missing until the second pass has scanned it.
namespace Acquisizioni {

inline const QString kCartella = QStringLiteral("Acquisizioni");

struct Coppia {
    int numero = 0;
    QString fronte; // full paths; empty for a side not scanned
    QString retro;
};

// The pairs waiting, oldest first.
QList<Coppia> coppie();
std::optional<Coppia> prossima();

// Writes the fronts of one pass as new pairs, in order. Returns their numbers,
// or none when the folder or a file could not be written (nothing is then left
// half-written).
QList<int> aggiungiFronti(const QList<QImage> &fronti);
// Writes the back of a pair; false when it could not be written.
bool aggiungiRetro(int numero, const QImage &retro);
// Turns a pair's photos by 90 degrees clockwise, each file replaced whole;
// false when one could not be read or written.
bool ruota(int numero);
// Removes a pair's files; false when one of them stays.
bool scarta(int numero);

} // namespace Acquisizioni
