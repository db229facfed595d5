// genera_catalogo FILE N [SEED]: writes a catalogue file of N invented postcards.

#include "GeneratoreCatalogo.h"

#include "store/Archivio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

// Prints the usage to stderr and returns 2, so every bad-argument path in main can simply return
// it.
int uso()
{
    std::fprintf(stderr, "uso: genera_catalogo FILE N [SEME]\n"
                         "  scrive in FILE un catalogo di N schede inventate (SEME predefinito: 1)\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    // The list includes the program name, so FILE, N and an optional SEME give three or four
    // entries.
    if (argomenti.size() < 3 || argomenti.size() > 4)
        return uso();

    bool ok = false;
    const qint64 numero = argomenti.at(2).toLongLong(&ok);
    // A count that is not a number or is negative is refused; zero passes.
    if (!ok || numero < 0)
        return uso();
    quint64 seme = 1;
    if (argomenti.size() == 4) {
        seme = argomenti.at(3).toULongLong(&ok);
        if (!ok)
            return uso();
    }

    const QString percorso = argomenti.at(1);
    QElapsedTimer cronometro;
    cronometro.start();
    try {
        GeneratoreCatalogo::generaCatalogo(percorso, numero, seme);
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "genera_catalogo: %s\n", errore.what());
        return 1;
    }
    // The byte count is read back from the written file, and the time covers only the generation.
    std::printf("%lld schede, %lld byte, seme %llu, in %lld ms: %s\n", static_cast<long long>(numero),
                static_cast<long long>(QFileInfo(percorso).size()), static_cast<unsigned long long>(seme),
                static_cast<long long>(cronometro.elapsed()), qPrintable(percorso));
    return 0;
}
