#pragma once

#include "ModelloReport.h"

#include <QByteArray>
#include <QString>

// Reads a report template from its file: JSON with every length in
// millimetres. A missing or malformed file, an unknown key, a missing value or
// a value the engine cannot honour throws ErroreReport naming the file and the
// place, so that a broken template stops the program at start-up.
ModelloReport caricaModello(const QString &percorso);
ModelloReport leggiModello(const QByteArray &json, const QString &origine);
