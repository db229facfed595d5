// Build tool: writes the user manual "Guida.pdf" from the help topics of the
// application, with pictures of its windows photographed offscreen, so that
// the installed manual always matches the program.
#include "FotografieFinestre.h"
#include "help/GuidaFinestre.h"
#include "help/ManualePdf.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_manuale FILE\n");
        return 2;
    }
    // Windows are drawn offscreen; two device pixels to a point put their pictures
    // at about 300 dpi as the manual prints them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication applicazione(argc, argv);
    QElapsedTimer tempo;
    tempo.start();

    QList<CapitoloManuale> capitoli = capitoliManuale();
    for (const FiguraFinestra &figura : fotografieFinestre()) {
        const std::optional<ArgomentoGuida> argomento = argomentoFinestra(figura.finestra);
        for (CapitoloManuale &capitolo : capitoli)
            if (argomento && capitolo.argomento.titolo == argomento->titolo && !figura.immagine.isNull())
                capitolo.figure.append(figura.immagine);
    }
    const qint64 fotografate = tempo.restart();
    if (!scriviManuale(QString::fromLocal8Bit(argv[1]), capitoli)) {
        std::fprintf(stderr, "impossibile scrivere %s\n", argv[1]);
        return 1;
    }
    std::printf("genera_manuale: finestre fotografate in %lld ms, PDF scritto in %lld ms\n",
                static_cast<long long>(fotografate), static_cast<long long>(tempo.elapsed()));
    return 0;
}
