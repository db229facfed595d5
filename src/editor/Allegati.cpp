#include "Allegati.h"

#include "NomeAllegato.h"

#include "store/Cartelle.h"
#include "store/CopiaDurevole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path percorsoDiSistema(const QString &percorso)
{
    return std::filesystem::path(QFile::encodeName(percorso).toStdString());
}

} // namespace

namespace Allegati {

QString cartella()
{
    return Cartelle::percorsoInCartella(Cartelle::kCartellaAllegati + QLatin1Char('/'));
}

QString percorso(const QString &nome)
{
    const QString sicuro = nomeAllegato(nome);
    return sicuro.isEmpty() ? QString() : cartella() + sicuro;
}

bool stessoFile(const QString &primo, const QString &secondo)
{
    std::error_code errore;
    return std::filesystem::equivalent(percorsoDiSistema(primo), percorsoDiSistema(secondo), errore) && !errore;
}

bool copiaSostituendo(const QString &sorgente, const QString &destinazione)
{
    return CopiaDurevole::copia(sorgente, destinazione);
}

Allegato allega(const QString &sorgente, const std::function<bool()> &sostituire)
{
    const QString nome = nomeAllegato(QFileInfo(sorgente).fileName());
    if (nome.isEmpty() || !QFileInfo(sorgente).isFile() || !QDir().mkpath(cartella()))
        return {{}, Esito::Fallito};
    const QString destinazione = cartella() + nome;
    if (QFileInfo::exists(destinazione)) {
        // Copying a file onto itself would only risk it.
        if (stessoFile(sorgente, destinazione) || !sostituire())
            return {nome, Esito::GiaPresente};
    }
    if (!copiaSostituendo(sorgente, destinazione))
        return {{}, Esito::Fallito};
    return {nome, Esito::Copiato};
}

} // namespace Allegati
