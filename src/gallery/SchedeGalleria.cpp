#include "SchedeGalleria.h"

#include "store/Archivio.h"

namespace {

template <typename Funzione>
void perOgniScheda(const QString &percorsoArchivio, Funzione &&funzione)
{
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    while (const char *record = lettura.prossima())
        funzione(record);
}

} // namespace

QStringList leggiTitoli(const QString &percorsoArchivio)
{
    QStringList titoli;
    perOgniScheda(percorsoArchivio,
                  [&](const char *record) { titoli.append(TSchedaCartolina::campoDa(record, Campo::Titolo)); });
    return titoli;
}

std::vector<SchedaDoppioni> leggiSchedeDoppioni(const QString &percorsoArchivio)
{
    std::vector<SchedaDoppioni> schede;
    perOgniScheda(percorsoArchivio, [&](const char *record) {
        SchedaDoppioni s;
        s.titolo = TSchedaCartolina::campoDa(record, Campo::Titolo);
        s.editore = TSchedaCartolina::campoDa(record, Campo::Editore);
        s.anno = TSchedaCartolina::campoDa(record, Campo::Anno);
        s.chiave = chiaveCampi(s.titolo, s.editore, TSchedaCartolina::campoDa(record, Campo::Serie), s.anno);
        schede.push_back(std::move(s));
    });
    return schede;
}
