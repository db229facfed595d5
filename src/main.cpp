#include "app/Applicazione.h"
#include "app/OpzioniAvvio.h"
#include "desktop/Messaggi.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti.append(QString::fromLocal8Bit(argv[i]));
    const OpzioniAvvio opzioni = leggiOpzioniAvvio(argomenti);
    if (!opzioni.errore.isEmpty()) {
        std::fprintf(stderr, "VestaluriaPro: %s\n%s", qPrintable(opzioni.errore), kUsoOpzioni);
        return 2;
    }
    if (opzioni.aiuto) {
        std::fputs(kUsoOpzioni, stdout);
        return 0;
    }
    if (!opzioni.cartella.isEmpty()) {
        const QString errore = preparaCartellaApplicazione(opzioni.cartella);
        if (!errore.isEmpty()) {
            // Started from a menu, nobody reads the standard error: say it in a box too.
            std::fprintf(stderr, "VestaluriaPro: %s\n",
                         qPrintable(QString(errore).replace(QLatin1String("\r\n"), QLatin1String(" "))));
            QApplication applicazione(argc, argv);
            Messaggi::errore(nullptr, errore);
            return 1;
        }
    }

    Applicazione::avvia();
    const int esito = QApplication::exec();
    Applicazione::termina();
    return esito;
}
