#pragma once

#include "store/Foto.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The intake folder "Acquisizioni" of the application folder: the front and
// back photos of scanned cards, each pair waiting there for the record it
// becomes, so that nothing is lost if the program ends or the record is left
// unsaved. A pair is two JPEG files, Coppia_<number>_Fronte.jpg and
// _Retro.jpg; one side is missing until it is scanned (a series' backs come in
// a second pass; a card scanned alone for a new record has the side scanned).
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
// Writes one side of a pair as these JPEG bytes: of pair numero, or of a new
// pair after the last when numero is 0. Returns the pair's number, or 0 when
// it could not be written.
int scriviLato(int numero, LatoFoto lato, const QByteArray &jpeg);
// The pair whose photo of that side is exactly these bytes.
std::optional<Coppia> coppiaCon(LatoFoto lato, const QByteArray &jpeg);
// Turns a pair's photos by 90 degrees clockwise, each file replaced whole;
// false when one could not be read or written.
bool ruota(int numero);
// Removes a pair's files; false when one of them stays.
bool scarta(int numero);

} // namespace Acquisizioni
