#include "CatalogoAperto.h"

#include "Codifica1252.h"

void CatalogoAperto::apri(const QString &percorso, const QString &nome)
{
    const QString nuovoPercorso = taglia(percorso);
    const QString nuovoNome = taglia(nome);
    if (nuovoPercorso == percorso_ && nuovoNome == nome_)
        return;
    const bool altroFile = nuovoPercorso != percorso_;
    percorso_ = nuovoPercorso;
    nome_ = nuovoNome;
    emit catalogoCambiato();
    if (altroFile) {
        mostra(std::nullopt);
        seleziona({});
    }
}

void CatalogoAperto::chiudi()
{
    apri({}, {});
}

void CatalogoAperto::mostra(Posizione posizione)
{
    if (posizione == posizione_)
        return;
    posizione_ = posizione;
    emit posizioneCambiata();
}

void CatalogoAperto::seleziona(std::vector<qint64> posizioni)
{
    if (posizioni == selezione_)
        return;
    selezione_ = std::move(posizioni);
    emit selezioneCambiata();
}
