#pragma once

#include <QString>

// A text as HTML character data or attribute value: &, <, >, " and ' become
// character references, and the control characters that HTML forbids (a
// record may hold any byte) become spaces; line breaks stay.
QString testoHtml(const QString &testo);
