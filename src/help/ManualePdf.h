#pragma once

#include <QString>

// Writes the user manual: a title page, then every help topic of the
// application with its title and paragraphs, as the help window shows them.
// Needs a running QGuiApplication (text layout uses the font database).
// False when the file cannot be written.
bool scriviManuale(const QString &percorso);

// The manual as rich text, before pagination.
QString testoManuale();
