#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// Cards cut from real photographs that a Debian package ships (the nature
// photos of mate-backgrounds, installed by scripts/dipendenze.sh): each photo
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

} // namespace FotoVere
