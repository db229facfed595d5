#pragma once

#include <QStringList>

// Hands documents, web addresses and mail links to the desktop shell's open
// action. It returns at once and reports nothing: what happens when nothing can
// open the text is left to the desktop.
class TMisc
{
public:
    static void Open(const QString &sCommand);

    // Test hook: while active, texts are recorded instead of opened.
    struct Prova {
        static void attiva();
        static void disattiva();
        static QStringList aperti();
    };
};
