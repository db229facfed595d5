#include "Ripristino.h"

#include "BackupCatalogo.h"

#include "catalogues/NomeCatalogo.h"
#include "editor/Allegati.h"
#include "editor/NomeAllegato.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"
#include "store/CopiaDurevole.h"
#include "store/FileCatalogo.h"
#include "store/FileStorico.h"
#include "store/Foto.h"
#include "store/SchedaCartolina.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

using Ripristino::Esito;

constexpr Campo kCampiAllegato[] = {Campo::File01, Campo::File02, Campo::File03};

bool esiste(const QString &percorso)
{
    const QFileInfo info(percorso);
    return info.exists() || info.isSymLink();
}

// The names of the attachments that the version's records hold.
QSet<QString> allegatiDi(const QString &percorsoVersione)
{
    QSet<QString> nomi;
    QFile file(percorsoVersione);
    if (!file.open(QIODevice::ReadOnly))
        return nomi;
    QByteArray blocco(256 * kDimensioneScheda, Qt::Uninitialized);
    qint64 letti = 0;
    while ((letti = file.read(blocco.data(), blocco.size())) >= kDimensioneScheda) {
        for (qint64 inizio = 0; inizio + kDimensioneScheda <= letti; inizio += kDimensioneScheda) {
            for (const Campo campo : kCampiAllegato) {
                const QString nome = nomeAllegato(TSchedaCartolina::campoDa(blocco.constData() + inizio, campo));
                if (!nome.isEmpty())
                    nomi.insert(nome);
            }
        }
    }
    return nomi;
}

} // namespace

namespace Ripristino {

Risultato ripristina(const QString &percorsoVersione, const QString &nomeNuovo)
{
    Risultato risultato;
    const QString nome = taglia(nomeNuovo);
    switch (NomeCatalogo::verifica(nome)) {
    case NomeCatalogo::Verifica::Vuoto:
        risultato.esito = Esito::NomeVuoto;
        return risultato;
    case NomeCatalogo::Verifica::NonValido:
        risultato.esito = Esito::NomeNonValido;
        return risultato;
    case NomeCatalogo::Verifica::Valido:
        break;
    }
    risultato.percorso = Cartelle::percorsoCatalogo(nome);
    if (esiste(risultato.percorso)) {
        risultato.esito = Esito::NomeUsato;
        return risultato;
    }

    const QFileInfo infoVersione(percorsoVersione);
    const QDir cartellaCatalogo = infoVersione.absoluteDir();
    VersioniBackup::Versione versione;
    const auto versioni = VersioniBackup::versioni(cartellaCatalogo.path());
    for (const VersioniBackup::Versione &v : versioni) {
        if (QFileInfo(v.percorso) == infoVersione)
            versione = v;
    }
    if (versione.percorso.isEmpty() || !BackupCatalogo::verifica(versione)) {
        risultato.esito = Esito::VersioneDanneggiata;
        return risultato;
    }
    QDir cartellaBackup = cartellaCatalogo;
    cartellaBackup.cdUp();
    const QString nomeOriginale = taglia(cartellaCatalogo.dirName());

    // The photos, under the new name, position by position.
    const QString fotoBackup = cartellaBackup.filePath(Cartelle::kCartellaFoto);
    const QString fotoApplicazione = Foto::preparaCartellaFoto();
    if (fotoApplicazione.isEmpty())
        return risultato;
    for (qint64 posizione = 1; posizione <= versione.manifesto.schede; ++posizione) {
        const QString testo = QString::number(posizione);
        for (const LatoFoto lato : {LatoFoto::Fronte, LatoFoto::Retro}) {
            const QString sorgente = Foto::percorsoFoto(fotoBackup, nomeOriginale, testo, lato);
            if (!QFileInfo::exists(sorgente))
                continue;
            if (!CopiaDurevole::copia(sorgente, Foto::percorsoFoto(fotoApplicazione, nome, testo, lato),
                                      {.sincronizza = false, .conservaData = true}))
                return risultato;
            ++risultato.foto;
        }
    }

    // The attachments that the attachments folder lacks.
    const QString allegatiBackup = cartellaBackup.filePath(Cartelle::kCartellaAllegati) + QLatin1Char('/');
    const QSet<QString> allegati = allegatiDi(versione.percorso);
    if (!allegati.isEmpty() && !QDir().mkpath(Allegati::cartella()))
        return risultato;
    for (const QString &allegato : allegati) {
        const QString destinazione = Allegati::cartella() + allegato;
        if (esiste(destinazione) || !QFileInfo::exists(allegatiBackup + allegato))
            continue;
        if (!CopiaDurevole::copia(allegatiBackup + allegato, destinazione,
                                  {.sincronizza = false, .conservaData = true}))
            return risultato;
        ++risultato.allegati;
    }
    if ((risultato.foto > 0 || risultato.allegati > 0) && !CopiaDurevole::sincronizzaFileSystem(cartellaApplicazione()))
        return risultato;

    // The files beside that version (the pairs set apart, the places, the
    // history to which the restore is added below, the series' ranges, the want
    // list), and none left by an earlier catalogue of the new name.
    const QStringList accanto = FileCatalogo::percorsiAccanto(risultato.percorso);
    const QStringList accantoVersione = FileCatalogo::percorsiAccanto(versione.percorso);
    for (qsizetype k = 0; k < accanto.size(); ++k)
        if (QFileInfo::exists(accantoVersione[k]) ? !CopiaDurevole::copia(accantoVersione[k], accanto[k])
                                                  : QFileInfo::exists(accanto[k]) && !QFile::remove(accanto[k]))
            return risultato;

    // The catalogue last, never over a file that appeared meanwhile.
    if (!CopiaDurevole::copia(versione.percorso, risultato.percorso, {.sovrascrivi = false})) {
        risultato.esito = esiste(risultato.percorso) ? Esito::NomeUsato : Esito::Fallito;
        return risultato;
    }
    risultato.esito = Esito::Fatto;
    // The catalogue is back: a history that cannot be written does not undo that.
    try {
        FileStorico::accoda(risultato.percorso, FileStorico::Tipo::Ripristino, {0});
    } catch (const ErroreIO &) {
    }
    return risultato;
}

} // namespace Ripristino
