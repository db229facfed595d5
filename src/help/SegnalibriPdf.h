#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The outline (bookmarks) of a PDF, which Qt's PDF writer does not write: added
// as an incremental update appended to the file, so that the pages, fonts and
// pictures written before stay byte for byte as they are.
struct SegnalibroPdf {
    QString titolo;
    int pagina; // from 0
};

// The PDF with the outline appended; empty when the PDF's structure is not the
// plain one (cross-reference table, flat page tree) that it reads.
QByteArray conSegnalibri(const QByteArray &pdf, const QList<SegnalibroPdf> &segnalibri);
