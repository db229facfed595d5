#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// Cards cut from real photographs that Debian packages ship (the nature
// photos of mate-backgrounds, and those of lomiri-wallpapers-16.04, both
// installed by scripts/dipendenze.sh): each photo
// gives several cards of postcard proportions cut at different places and
// sizes, so that neighbouring cards share part of one view, as different
// cards of the same view do.
namespace FotoVere {

// The folder of the photographs.
QString cartella();
QStringList foto();

struct Ritaglio {
    int foto = 0;  // index in foto()
    QImage figura; // 480 x 320
};

// Every card cut from every photo, in a fixed order; empty when the package
// is not installed.
std::vector<Ritaglio> ritagli();

// A second source of photographs, other subjects by other hands (a bridge, a
// dragonfly, mountains, dandelions, a clock, dogs at a window): for figures
// held out from the tuning on the first.
QString cartellaAltre();
QStringList altreFoto();
// A third source: smooth photographs of plasma-workspace-wallpapers (a
// kite in a blue sky, a calm sea at dusk, a misty lake, a pier in fog, a
// jetty over still water), whose cards have few corners: held out too.
QString cartellaLisce();
QStringList fotoLisce();
// Cards cut the same way from a list of photo files (paths within `cartella`).
std::vector<Ritaglio> ritagliDa(const QString &cartella, const QStringList &nomi);

} // namespace FotoVere
