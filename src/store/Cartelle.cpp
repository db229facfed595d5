#include "Cartelle.h"

#include <QCoreApplication>

namespace {

QString &cartellaImpostata()
{
    static QString cartella;
    return cartella;
}

QString conSeparatore(QString cartella)
{
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

} // namespace

QString cartellaApplicazione()
{
    if (!cartellaImpostata().isEmpty())
        return cartellaImpostata();
    return conSeparatore(QCoreApplication::applicationDirPath());
}

void impostaCartellaApplicazione(const QString &cartella)
{
    cartellaImpostata() = cartella.isEmpty() ? QString() : conSeparatore(cartella);
}

namespace Cartelle {

QString percorsoInCartella(const QString &relativo)
{
    return cartellaApplicazione() + relativo;
}

QString percorsoCatalogo(const QString &nomeCatalogo)
{
    return percorsoInCartella(nomeCatalogo + kEstensioneCatalogo);
}

QString nomeDaFileCatalogo(const QString &nomeFile)
{
    return nomeFile.left(std::max<qsizetype>(0, nomeFile.size() - 4));
}

} // namespace Cartelle
