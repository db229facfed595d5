#pragma once

#include <QString>

class QDateTime;

// The texts that backups and restores show.
namespace TestiBackup {

QString completato(const QString &percorsoCatalogo);
QString fallito(const QString &percorsoCatalogo, const QString &cartella, const QString &errore);

// The line of a version in the list: date, time and record count.
QString rigaVersione(const QDateTime &quando, int numero, qint64 schede);

} // namespace TestiBackup
