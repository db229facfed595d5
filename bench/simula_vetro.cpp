// Writes one simulated glass to a picture file (PNG, PPM/PNM or JPEG, by its
// extension) and prints the true corners of its cards, one line each:
//
//   simula_vetro SEME DISPOSIZIONE FILE [--irregolare] [--verifica] [--dpi N] [--trovate] [--ripeti N]
//
// With --trovate the card finder is run on the glass, and the picture written
// shows the true outlines in green and those found in red, with each card's
// corner error printed after its corners. With --ripeti N the finder is run N
// times on that one glass (as with --trovate) and the median time printed, so that one glass
// that fails or is slow can be tuned or profiled on its own.
//
// DISPOSIZIONE: mista, cielo (four white-margined views with a bright or white
// sky), retri (three pale backs laid touching), griglia (four to six small cards).

#include "MisuraBench.h"

#include "scan/RilevaCartoline.h"
#include "support/VetroSimulato.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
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
    bool trovate = argomenti.removeAll(QStringLiteral("--trovate")) > 0;
    if (argomenti.removeAll(QStringLiteral("--verifica")) > 0)
        richiesta.insieme = VetroSimulato::Insieme::Verifica;
    // The number after an option, both taken off the arguments; `assente` without the option.
    const auto numero = [&argomenti](const QString &opzione, int assente) {
        const qsizetype dove = argomenti.indexOf(opzione);
        if (dove < 0 || dove + 1 >= argomenti.size())
            return assente;
        const int valore = argomenti[dove + 1].toInt();
        argomenti.remove(dove, 2);
        return valore;
    };
    richiesta.dpi = numero(QStringLiteral("--dpi"), richiesta.dpi);
    const int ripeti = numero(QStringLiteral("--ripeti"), 1);
    trovate = trovate || ripeti > 1;
    bool semeValido = false;
    bool disposizioneValida = false;
    if (argomenti.size() == 3) {
        richiesta.seme = argomenti[0].toUInt(&semeValido);
        richiesta.disposizione = VetroSimulato::disposizioneDaNome(argomenti[1], &disposizioneValida);
    }
    if (!semeValido || !disposizioneValida || richiesta.dpi < 50 || richiesta.dpi > 1200 || ripeti < 1) {
        std::fprintf(stderr, "uso: simula_vetro SEME mista|cielo|retri|griglia FILE [--irregolare] [--verifica] "
                             "[--dpi N] [--trovate] [--ripeti N]\n");
        return 2;
    }
    const VetroSimulato::Vetro vetro = VetroSimulato::simula(richiesta);
    QImage immagine = vetro.immagine;
    VetroSimulato::Punteggio punteggio;
    if (trovate) {
        QList<CartolinaTrovata> cartoline;
        std::vector<double> tempi;
        for (int giro = 0; giro < ripeti; ++giro)
            tempi.push_back(MisuraBench::cronometra([&] { cartoline = rilevaCartoline(vetro.immagine); }).ms);
        if (ripeti > 1)
            std::printf("ricerca %d volte, mediana %.1f ms\n", ripeti, MisuraBench::mediana(tempi));
        QList<Contorno> contorni;
        for (const CartolinaTrovata &cartolina : cartoline)
            contorni.append(cartolina.angoli);
        punteggio = VetroSimulato::valuta(vetro.angoli, contorni, vetro.immagine.size());
        QPainter pittore(&immagine);
        pittore.setRenderHint(QPainter::Antialiasing);
        const auto disegna = [&](const QList<Contorno> &quali, QColor colore) {
            pittore.setPen(QPen(colore, 3));
            for (const Contorno &angoli : quali)
                pittore.drawPolygon(QPolygonF(QList<QPointF>(angoli.begin(), angoli.end())));
        };
        disegna(vetro.angoli, QColor(0, 200, 0));
        disegna(contorni, QColor(230, 0, 0));
        std::printf("trovate %d di %d, false %d\n", punteggio.trovate, punteggio.carte, punteggio.false_);
    }
    if (!immagine.save(argomenti[2])) {
        std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(argomenti[2]));
        return 1;
    }
    for (qsizetype i = 0; i < vetro.angoli.size(); ++i) {
        std::printf("%s:", qPrintable(vetro.carte[i]));
        for (const QPointF &angolo : vetro.angoli[i])
            std::printf(" %.1f,%.1f", angolo.x(), angolo.y());
        if (trovate)
            std::printf("  errore %.2f %%", punteggio.errori[i] * 100);
        std::printf("\n");
    }
    return 0;
}
