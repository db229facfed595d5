#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// Postcard-like pictures drawn from a seed: a sky, hills or mountains, a sea
// or a plain, buildings, trees, a sun, a white border and a greeting, in
// colour or sepia. The same seed always gives the same picture.
namespace CartolineSintetiche {

QImage cartolina(quint32 seme, QSize dimensione = QSize(480, 320));

// The changes a photo of a card owned twice goes through.
enum class Modifica { Nessuna, Meta, Jpeg50, Ritaglio3, Luce10, Ombra10, Rotazione15, Tutte };
QImage modifica(const QImage &immagine, Modifica modifica);
QString nome(Modifica modifica);
inline constexpr Modifica kModifiche[] = {Modifica::Meta,   Modifica::Jpeg50,  Modifica::Ritaglio3,
                                          Modifica::Luce10, Modifica::Ombra10, Modifica::Rotazione15,
                                          Modifica::Tutte};

} // namespace CartolineSintetiche
