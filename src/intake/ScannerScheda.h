#pragma once

#include <QImage>
#include <QString>

// What the scanner hands to the editor.

// A scanned card as the front ("foto01") or back ("foto02") photo of the
// record shown, as a picture loaded from a file: encoded once, at save.
void consegnaFotoScheda(const QString &apertura, const QImage &cartolina);

// Right after a series: when the editor shows a new record that still has its
// placeholders, the first pair waiting becomes its photos.
void offriCoppiaSeSchedaNuova();
