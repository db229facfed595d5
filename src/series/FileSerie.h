#pragma once

#include "SerieCollezione.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The ranges the user set for series, kept beside the catalogue
// ("<catalogue>.serie", one series a line), by SerieTrovata::chiave(). A
// series without a line runs from its lowest to its highest number owned.
namespace FileSerie {

// A missing file holds no ranges; a line that is not a range is skipped.
QHash<QString, Intervallo> leggi(const QString &percorsoCatalogo);
// Replaces the whole file, on the disk before it returns. False on failure.
bool salva(const QString &percorsoCatalogo, const QHash<QString, Intervallo> &intervalli);

QByteArray testo(const QHash<QString, Intervallo> &intervalli);
QHash<QString, Intervallo> daTesto(const QByteArray &testo);

} // namespace FileSerie
