/*
 * Reads the command line first. An error prints the message and the usage and exits with 2, and
 * help prints the usage and exits with 0. A given folder is prepared before the application
 * starts. The event loop then runs between Applicazione::avvia and Applicazione::termina, and its
 * result is the exit code.
 */
#include "app/Applicazione.h"
#include "app/OpzioniAvvio.h"
#include "desktop/Messaggi.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// A start that cannot go on: started from a menu, nobody reads the standard
// error, so the reason goes to a box too, with the toolkit's buttons in Italian.
int fermaAvvio(int argc, char **argv, const QString &errore)
{
    // CRLF becomes a space, so the reason stays on one line of standard error.
    std::fprintf(stderr, "VestaluriaPro: %s\n",
                 qPrintable(QString(errore).replace(QLatin1String("\r\n"), QLatin1String(" "))));
    // This QApplication exists only so that the message box can be shown.
    QApplication applicazione(argc, argv);
    QTranslator traduzioni;
    // If the Italian qtbase translation is not found, the box keeps the toolkit's default button
    // texts.
    if (traduzioni.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduzioni);
    Messaggi::errore(nullptr, errore);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList argomenti;
    // Arguments are decoded with the local 8-bit encoding before parsing.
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
        if (!errore.isEmpty())
            return fermaAvvio(argc, argv, errore);
    }

    Applicazione::avvia();
    const int esito = QApplication::exec();
    // Runs only after exec returns, whatever its result.
    Applicazione::termina();
    return esito;
}
