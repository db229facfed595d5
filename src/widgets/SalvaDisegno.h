#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// Writes a drawing as a picture: PNG (at twice the size, so that it stays sharp
// when printed or zoomed) or SVG as the file's extension says. False when the
// file cannot be written; a failed write leaves no file behind.
namespace SalvaDisegno {

using Dipingi = std::function<void(QPainter &)>;

bool salva(const QString &percorso, const QSize &dimensione, const QString &titolo, const Dipingi &dipingi);

} // namespace SalvaDisegno
