#include "ImpostazioniBackup.h"

#include "store/Cartelle.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kChiave = QStringLiteral("Backup/Cartella");

QString conBarra(const QString &cartella)
{
    const QString pulita = QDir::cleanPath(cartella);
    return pulita.endsWith(QLatin1Char('/')) ? pulita : pulita + QLatin1Char('/');
}

QString percorsoImpostazioni()
{
    return Cartelle::percorsoInCartella(ImpostazioniBackup::kFileImpostazioni);
}

} // namespace

namespace ImpostazioniBackup {

QString cartella()
{
    const QSettings impostazioni(percorsoImpostazioni(), QSettings::IniFormat);
    const QString scelta = impostazioni.value(kChiave).toString().trimmed();
    const QDir applicazione(cartellaApplicazione());
    return conBarra(applicazione.absoluteFilePath(scelta.isEmpty() ? kCartellaPredefinita : scelta));
}

bool impostaCartella(const QString &cartella)
{
    QSettings impostazioni(percorsoImpostazioni(), QSettings::IniFormat);
    const QDir applicazione(cartellaApplicazione());
    QString valore;
    if (!cartella.trimmed().isEmpty()) {
        const QString relativa = applicazione.relativeFilePath(QDir(cartella).absolutePath());
        valore = relativa.startsWith(QStringLiteral("..")) ? QDir(cartella).absolutePath() : relativa;
    }
    if (valore.isEmpty())
        impostazioni.remove(kChiave);
    else
        impostazioni.setValue(kChiave, valore);
    impostazioni.sync();
    return impostazioni.status() == QSettings::NoError;
}

} // namespace ImpostazioniBackup
