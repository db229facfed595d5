#pragma once

#include <QStringList>

// Sorts the lines of a list in ascending order of confrontaAZ. Lines equal in
// that order keep no particular order among themselves.
void ordinaRighe(QStringList &righe);
