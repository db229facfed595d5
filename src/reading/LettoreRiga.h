#pragma once

#include <QImage>
#include <QString>

// What one line said, as Tesseract read it.
struct TestoLetto {
    QString testo;
    int fiducia = 0; // 0 to 100, the mean of its words'
};

// Reads a line prepared by immagineRiga() with Tesseract's Italian model, as
// one line of print. Each thread keeps one reader, made on its first line;
// false when the model is not installed (tesseract-ocr-ita).
TestoLetto leggiRiga(const QImage &riga);
bool letturaDisponibile();
