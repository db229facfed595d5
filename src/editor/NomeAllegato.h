#pragma once

#include <QString>

// The name of an attached file as the attachments folder may use it. A record
// holds only a name, but one written by another program or by hand may hold a
// path: only its last component is kept, so that no name reaches outside the
// folder. Control characters are dropped and blanks trimmed; "." and ".." give
// an empty name, which means an empty slot.
QString nomeAllegato(const QString &nome);
