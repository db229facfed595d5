#include "SchedePubblicate.h"

#include "store/Archivio.h"
#include "store/Foto.h"

#include <QHash>

std::vector<SchedaPubblicata> leggiSchedePubblicate(const QString &percorsoCatalogo, const QString &nomeCatalogo,
                                                    const QString &cartellaFoto, const QList<qint64> &posizioni)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    const qint64 totale = archivio.NumeroSchede();
    QList<qint64> scelte = posizioni;
    if (scelte.isEmpty())
        for (qint64 p = 1; p <= totale; ++p)
            scelte.append(p);
    std::vector<SchedaPubblicata> schede;
    schede.reserve(std::size_t(scelte.size()));
    for (const qint64 posizione : scelte) {
        if (posizione < 1 || posizione > totale)
            continue;
        const QString numero = QString::number(posizione);
        schede.push_back({posizione, archivio.LeggiScheda(posizione),
                          Foto::percorsoFoto(cartellaFoto, nomeCatalogo, numero, LatoFoto::Fronte),
                          Foto::percorsoFoto(cartellaFoto, nomeCatalogo, numero, LatoFoto::Retro), std::nullopt});
    }
    return schede;
}

void aggiungiLuoghi(std::vector<SchedaPubblicata> &schede, const QString &percorsoCatalogo)
{
    QHash<qint64, Luogo> sicuri;
    for (const LuogoScheda &l : risolviLuoghi(percorsoCatalogo).collocate)
        if (!l.incerto)
            sicuri.insert(l.posizione, l.luogo);
    for (SchedaPubblicata &s : schede) {
        const auto trovato = sicuri.constFind(s.posizione);
        if (trovato != sicuri.cend())
            s.luogo = *trovato;
    }
}
