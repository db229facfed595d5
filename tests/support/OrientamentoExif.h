#pragma once

#include <QByteArray>

// The same JPEG with an APP1 Exif segment, holding only the orientation tag
// (1 to 8), right after the start marker: a photo as a camera turned on its
// side writes it.
QByteArray conOrientamento(const QByteArray &jpeg, quint8 orientamento);
