#pragma once

#include "ArgomentoGuida.h"

#include <QImage>
#include <QList>
#include <QString>

// A chapter of the user manual: a help topic and the pictures of its windows.
struct CapitoloManuale {
    ArgomentoGuida argomento;
    QList<QImage> figure;
};

// Every help topic as a chapter, in the order of the help window's list, without pictures.
QList<CapitoloManuale> capitoliManuale();

// Writes the user manual: a title page with the table of contents and the page
// of each chapter, then each chapter on pages of its own: its title, its
// pictures (embedded at their full resolution, printed at most as wide as the
// text) and its paragraphs as the help window shows them. The PDF's outline has
// a bookmark per chapter. Needs a running QGuiApplication (text layout uses
// the font database). False when the file cannot be written.
bool scriviManuale(const QString &percorso, const QList<CapitoloManuale> &capitoli);
bool scriviManuale(const QString &percorso);

// Where the manual is opened from: the application folder; when that folder has
// none but the executable's folder has one (an installed package keeps the manual
// beside the program and the collections in the user's folder), that one.
QString percorsoManuale();
