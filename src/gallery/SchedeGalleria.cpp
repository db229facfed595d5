#include "SchedeGalleria.h"

#include "store/Archivio.h"
#include "store/LetturaParallela.h"

#include <algorithm>
#include <array>

namespace {

template <typename Funzione>
void perOgniScheda(const QString &percorsoCatalogo, Funzione &&funzione)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaSequenziale lettura(archivio);
    while (const char *record = lettura.prossima())
        funzione(record);
}

} // namespace

QStringList leggiTitoli(const QString &percorsoCatalogo)
{
    // The browse window waits for the titles: a long file is read in two halves at once.
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaParallela lettura(archivio);
    std::array<QStringList, 2> titoli = leggiAMeta(lettura, [](LetturaParallela::Parte parte) {
        QStringList titoli;
        titoli.reserve(qsizetype(parte.quante()));
        while (const char *record = parte.prossima())
            titoli.append(TSchedaCartolina::campoDa(record, Campo::Titolo));
        return titoli;
    });
    titoli[0].append(titoli[1]);
    return titoli[0];
}

qint64 contaSchede(const QString &percorsoCatalogo)
{
    return ApriArchivio(percorsoCatalogo).NumeroSchede();
}

QStringList leggiTitoliDa(const QString &percorsoCatalogo, qint64 prima, qint64 quante)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    const qint64 ultima = std::min(archivio.NumeroSchede(), prima + quante - 1);
    QStringList titoli;
    for (qint64 p = std::max<qint64>(prima, 1); p <= ultima; ++p)
        titoli.append(archivio.LeggiScheda(p).campo(Campo::Titolo));
    return titoli;
}

std::vector<SchedaDoppioni> leggiSchedeDoppioni(const QString &percorsoCatalogo)
{
    std::vector<SchedaDoppioni> schede;
    perOgniScheda(percorsoCatalogo, [&](const char *record) {
        SchedaDoppioni s;
        s.titolo = TSchedaCartolina::campoDa(record, Campo::Titolo);
        s.editore = TSchedaCartolina::campoDa(record, Campo::Editore);
        s.anno = TSchedaCartolina::campoDa(record, Campo::Anno);
        s.serie = TSchedaCartolina::campoDa(record, Campo::Serie);
        s.chiave = chiaveCampi(s.titolo, s.editore, s.serie, s.anno);
        schede.push_back(std::move(s));
    });
    return schede;
}
