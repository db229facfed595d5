#pragma once

#include <QString>

// Writes the user manual: a title page, then every help topic of the
// application with its title and paragraphs, as the help window shows them.
// Needs a running QGuiApplication (text layout uses the font database).
// False when the file cannot be written.
bool scriviManuale(const QString &percorso);

// The manual as rich text, before pagination.
QString testoManuale();

// Where the manual is opened from: the application folder; when that folder has
// none but the executable's folder has one (an installed package keeps the manual
// beside the program and the collections in the user's folder), that one.
QString percorsoManuale();
