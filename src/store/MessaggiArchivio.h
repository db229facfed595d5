#pragma once

#include <QString>

// The message shown when a catalogue file cannot be read or written: two
// sentences separated by LF CR LF CR.
QString messaggioErroreIO();
