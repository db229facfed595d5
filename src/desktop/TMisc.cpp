#include "TMisc.h"

#include "ComandoShell.h"

#include <QDesktopServices>

namespace {

struct StatoProva {
    bool attivo = false;
    QStringList aperti;
};

StatoProva &prova()
{
    static StatoProva stato;
    return stato;
}

} // namespace

void TMisc::Open(const QString &sCommand)
{
    if (prova().attivo) {
        prova().aperti.append(sCommand);
        return;
    }
    const QUrl url = urlDaComando(sCommand);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void TMisc::Prova::attiva()
{
    prova().attivo = true;
}
void TMisc::Prova::disattiva()
{
    prova() = StatoProva{};
}
QStringList TMisc::Prova::aperti()
{
    return prova().aperti;
}
