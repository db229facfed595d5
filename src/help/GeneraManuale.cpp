// Build tool: writes the user manual "Guida.pdf" from the help topics of the
// application, so that the installed manual always matches the program.
#include "ManualePdf.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_manuale FILE\n");
        return 2;
    }
    // Laying out text needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    if (!scriviManuale(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "impossibile scrivere %s\n", argv[1]);
        return 1;
    }
    return 0;
}
