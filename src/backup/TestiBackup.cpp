/*
 * Builds the texts shown for backups from a catalogue's file path, whose file name gives the
 * catalogue's name through Cartelle.
 */
#include "TestiBackup.h"

#include "store/Cartelle.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

QString nome(const QString &percorsoCatalogo)
{
    return Cartelle::nomeDaFileCatalogo(QFileInfo(percorsoCatalogo).fileName());
}

} // namespace

namespace TestiBackup {

QString completato(const QString &percorsoCatalogo)
{
    return QStringLiteral("Backup dell'archivio %1 completato.").arg(nome(percorsoCatalogo));
}

QString fallito(const QString &percorsoCatalogo, const QString &cartella, const QString &errore)
{
    // The three values go in through one arg call, so a percent sign in the name, folder or error
    // is never taken as a placeholder.
    return QStringLiteral("Attenzione: non è stato possibile completare il backup dell'archivio %1 nella cartella %2."
                          "\r\n\r\n%3\r\n\r\n"
                          "Le copie di backup già presenti non sono state modificate: verificare che la cartella "
                          "di backup sia disponibile e che sul disco ci sia spazio sufficiente.")
        .arg(nome(percorsoCatalogo), QDir::toNativeSeparators(cartella), errore);
}

QString rigaVersione(const QDateTime &quando, int numero, qint64 schede)
{
    QString riga = quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Number 1 gets no suffix; number 2 with 5 records gives the time, then " (2)", then "  -  5
    // schede", and exactly 1 record takes the singular.
    if (numero > 1)
        riga += QStringLiteral(" (%1)").arg(numero);
    return riga + (schede == 1 ? QStringLiteral("  -  1 scheda") : QStringLiteral("  -  %1 schede").arg(schede));
}

} // namespace TestiBackup
