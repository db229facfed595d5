#pragma once

#include "places/LuoghiCollezione.h"

#include <QByteArray>
#include <QString>

#include <optional>

// XMP written into a published JPEG, so that what the page says of the card
// travels with the picture to any photo tool: its title, publisher, date of
// issue and pictured place. Safe on any thread.
struct DatiXmp {
    QString titolo;
    QString editore;
    QString anno; // as typed; written as dc:date only when it is a year
    std::optional<Luogo> luogo;
};

// The JPEG with the XMP packet in it (any earlier one replaced). Empty on a
// failure of the library.
QByteArray conXmp(const QByteArray &jpeg, const DatiXmp &dati);
