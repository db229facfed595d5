#include "OpzioniAvvio.h"

#include "access/PrimoAccesso.h"
#include "store/Cartelle.h"
#include "store/Durevole.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

const char *const kUsoOpzioni = "Uso: VestaluriaPro [--cartella CARTELLA]\n"
                                "  --cartella CARTELLA  cartella dei dati (cataloghi, foto, allegati, password);\n"
                                "                       senza opzione, la cartella del programma\n"
                                "  --help               mostra questo aiuto\n";

OpzioniAvvio leggiOpzioniAvvio(const QStringList &argomenti)
{
    OpzioniAvvio opzioni;
    const QString kCartella = QStringLiteral("--cartella");
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString &argomento = argomenti.at(i);
        if (argomento == QLatin1String("--help") || argomento == QLatin1String("-h")) {
            opzioni.aiuto = true;
        } else if (argomento == kCartella || argomento.startsWith(kCartella + QLatin1Char('='))) {
            const bool unito = argomento != kCartella;
            if (!unito && i + 1 >= argomenti.size()) {
                opzioni.errore = QStringLiteral("manca la cartella dopo --cartella");
                return opzioni;
            }
            const QString valore = unito ? argomento.mid(kCartella.size() + 1) : argomenti.at(++i);
            if (valore.isEmpty()) {
                opzioni.errore = QStringLiteral("la cartella dopo --cartella è vuota");
                return opzioni;
            }
            // Relative to the working folder of the start, fixed once.
            opzioni.cartella = QDir::cleanPath(QFileInfo(valore).absoluteFilePath());
        } else {
            opzioni.errore = QStringLiteral("argomento sconosciuto: ") + argomento;
            return opzioni;
        }
    }
    return opzioni;
}

QString preparaCartellaApplicazione(const QString &cartella)
{
    const QFileInfo informazioni(cartella);
    if ((informazioni.exists() && !informazioni.isDir()) || !QDir().mkpath(cartella))
        return QStringLiteral("Impossibile creare la cartella dei dati:\r\n") + QDir::toNativeSeparators(cartella);

    const QString archivio = QDir(cartella).filePath(Cartelle::kDepositoPassword);
    if (!QFileInfo::exists(archivio)) {
        QSaveFile file(archivio);
        const QByteArray contenuto = archivioPasswordIniziale();
        if (!Durevole::apri(file) || file.write(contenuto) != contenuto.size() || !Durevole::conferma(file))
            return QStringLiteral("Impossibile scrivere l'archivio delle password:\r\n")
                   + QDir::toNativeSeparators(archivio);
    }
    impostaCartellaApplicazione(cartella);
    return {};
}
