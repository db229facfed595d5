#pragma once

#include <QString>
#include <QStringList>

// The command line. With no option the application folder is the executable's
// own folder (a portable installation); "--cartella DIR" names another one, as the
// launcher of an installed package does with the user's ~/VestaluriaPro/.
struct OpzioniAvvio {
    QString cartella; // empty: the executable's folder
    bool aiuto = false;
    QString errore; // not empty: the command line is wrong, and says why
};

// The usage text printed by "--help" and after a wrong command line.
extern const char *const kUsoOpzioni;

// Reads the arguments, the program's name first.
OpzioniAvvio leggiOpzioniAvvio(const QStringList &argomenti);

// Makes the folder the application folder: creates it with any missing parent and,
// when it holds no password store, writes the first-access one, as installing a
// portable folder does. An existing store is never touched. Returns an error text
// to show the user, empty on success.
QString preparaCartellaApplicazione(const QString &cartella);
