// Writes one simulated glass to a picture file (PNG, PPM/PNM or JPEG, by its
// extension) and prints the true corners of its cards, one line each:
//
//   simula_vetro SEME DISPOSIZIONE FILE [--irregolare] [--verifica] [--dpi N]
//
// DISPOSIZIONE: mista, cielo (four white-margined views with a bright or white
// sky), retri (three pale backs laid touching), griglia (four to six small cards).

#include "support/VetroSimulato.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    QStringList argomenti = applicazione.arguments().mid(1);
    VetroSimulato::Richiesta richiesta;
    richiesta.coperchioIrregolare = argomenti.removeAll(QStringLiteral("--irregolare")) > 0;
    if (argomenti.removeAll(QStringLiteral("--verifica")) > 0)
        richiesta.insieme = VetroSimulato::Insieme::Verifica;
    const qsizetype dpi = argomenti.indexOf(QStringLiteral("--dpi"));
    if (dpi >= 0 && dpi + 1 < argomenti.size()) {
        richiesta.dpi = argomenti[dpi + 1].toInt();
        argomenti.remove(dpi, 2);
    }
    bool semeValido = false;
    bool disposizioneValida = false;
    if (argomenti.size() == 3) {
        richiesta.seme = argomenti[0].toUInt(&semeValido);
        richiesta.disposizione = VetroSimulato::disposizioneDaNome(argomenti[1], &disposizioneValida);
    }
    if (!semeValido || !disposizioneValida || richiesta.dpi < 50 || richiesta.dpi > 1200) {
        std::fprintf(stderr, "uso: simula_vetro SEME mista|cielo|retri|griglia FILE [--irregolare] [--verifica] "
                             "[--dpi N]\n");
        return 2;
    }
    const VetroSimulato::Vetro vetro = VetroSimulato::simula(richiesta);
    if (!vetro.immagine.save(argomenti[2])) {
        std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(argomenti[2]));
        return 1;
    }
    for (qsizetype i = 0; i < vetro.angoli.size(); ++i) {
        std::printf("%s:", qPrintable(vetro.carte[i]));
        for (const QPointF &angolo : vetro.angoli[i])
            std::printf(" %.1f,%.1f", angolo.x(), angolo.y());
        std::printf("\n");
    }
    return 0;
}
