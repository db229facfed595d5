/*
 * Builds the map's data from the placed cards. Cards with the same gazetteer entry become one
 * place, with a projected point and sorted card positions. Cards without a place, and guesses the
 * user has not confirmed, go into one list sorted by position, with titles read from the
 * catalogue. collocaScheda later moves a card into a chosen place and keeps the lists sorted and
 * the collocate counter consistent.
 */
#include "CollezioneMappa.h"

#include "Proiezione.h"

#include "store/Archivio.h"

#include <QHash>

#include <algorithm>

namespace {

// Two cards are at one place when the gazetteer gives them the same entry.
QString chiaveLuogo(const Luogo &l)
{
    // For example nome "Roma", paese "Italia", lat 41.9 and lon 12.5 give
    // "Roma|Italia|41.90000|12.50000". Coordinates are rounded to 5 decimals, so entries that
    // differ only beyond that merge.
    return QStringLiteral("%1|%2|%3|%4").arg(l.nome, l.paese).arg(l.lat, 0, 'f', 5).arg(l.lon, 0, 'f', 5);
}

} // namespace

std::vector<PuntoMappa> CollezioneMappa::punti() const
{
    std::vector<PuntoMappa> risultato;
    risultato.reserve(luoghi.size());
    for (const LuogoMappa &l : luoghi)
        risultato.push_back({l.punto, qint64(l.posizioni.size()), l.incerte, l.luogo.popolazione});
    return risultato;
}

std::vector<qint64> CollezioneMappa::posizioni(const std::vector<int> &scelti) const
{
    std::vector<qint64> tutte;
    // Indices outside luoghi are skipped; an index given twice adds its positions twice.
    for (const int i : scelti)
        if (i >= 0 && std::size_t(i) < luoghi.size())
            tutte.insert(tutte.end(), luoghi[std::size_t(i)].posizioni.begin(), luoghi[std::size_t(i)].posizioni.end());
    std::sort(tutte.begin(), tutte.end());
    return tutte;
}

QString CollezioneMappa::nomeGrappolo(const Grappolo &g) const
{
    // An out-of-range principale gives an empty name.
    if (g.principale < 0 || std::size_t(g.principale) >= luoghi.size())
        return {};
    const QString &nome = luoghi[std::size_t(g.principale)].luogo.nome;
    // For example a group of 3 led by "Lucca" reads "Lucca e dintorni"; a single member, or an
    // empty name, is left as it is.
    return g.membri.size() > 1 && !nome.isEmpty() ? nome + QStringLiteral(" e dintorni") : nome;
}

CollezioneMappa raccogliCollezione(const EsitoLuoghi &esito, const QString &percorsoCatalogo)
{
    CollezioneMappa collezione;
    QHash<QString, int> indice;
    std::vector<SchedaDaCollocare> incerte;
    for (const LuogoScheda &s : esito.collocate) {
        const QString chiave = chiaveLuogo(s.luogo);
        // The index maps each key to its slot, so places keep the order in which they are first
        // seen.
        auto trovato = indice.constFind(chiave);
        if (trovato == indice.constEnd()) {
            trovato = indice.insert(chiave, int(collezione.luoghi.size()));
            collezione.luoghi.push_back({s.luogo, Proiezione::proietta(s.luogo.lat, s.luogo.lon), {}, 0});
        }
        LuogoMappa &luogo = collezione.luoghi[std::size_t(*trovato)];
        luogo.posizioni.push_back(s.posizione);
        ++collezione.collocate;
        // An unconfirmed guess stays counted at its place and is also listed to be placed, with
        // the guess as its hint.
        if (s.incerto && !s.sceltoDallUtente) {
            ++luogo.incerte;
            incerte.push_back({s.posizione, QString(), s.luogo});
        }
    }
    for (const qint64 p : esito.senzaLuogo)
        collezione.daCollocare.push_back({p, QString(), Luogo()});
    collezione.daCollocare.insert(collezione.daCollocare.end(), incerte.begin(), incerte.end());
    std::sort(collezione.daCollocare.begin(), collezione.daCollocare.end(),
              [](const SchedaDaCollocare &a, const SchedaDaCollocare &b) { return a.posizione < b.posizione; });
    // Sorted so that collocaScheda can find and insert positions by binary search.
    for (LuogoMappa &l : collezione.luoghi)
        std::sort(l.posizioni.begin(), l.posizioni.end());

    // The archive is opened only when some title is needed; positions outside 1 to NumeroSchede
    // keep an empty title.
    if (!collezione.daCollocare.empty()) {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        const qint64 schede = archivio.NumeroSchede();
        for (SchedaDaCollocare &s : collezione.daCollocare)
            if (s.posizione >= 1 && s.posizione <= schede)
                s.titolo = archivio.LeggiScheda(s.posizione).campo(Campo::Titolo).trimmed();
    }
    return collezione;
}

int collocaScheda(CollezioneMappa &collezione, qint64 posizione, const Luogo &luogo)
{
    auto &lista = collezione.daCollocare;
    const auto daTogliere = std::find_if(lista.begin(), lista.end(),
                                         [posizione](const SchedaDaCollocare &s) { return s.posizione == posizione; });
    if (daTogliere != lista.end())
        lista.erase(daTogliere);
    // Only the first place holding the position loses it; the counter drops by one, and it rises
    // again below.
    for (LuogoMappa &l : collezione.luoghi) {
        const auto trovata = std::lower_bound(l.posizioni.begin(), l.posizioni.end(), posizione);
        if (trovata != l.posizioni.end() && *trovata == posizione) {
            // Placed here by a guess: the user's choice takes its place.
            l.posizioni.erase(trovata);
            l.incerte = std::max<qint64>(0, l.incerte - 1);
            --collezione.collocate;
            break;
        }
    }
    const QString chiave = chiaveLuogo(luogo);
    int indice = -1;
    // A linear search by key, because the hash used while building is not kept; a place not found
    // is appended.
    for (std::size_t i = 0; i < collezione.luoghi.size() && indice < 0; ++i)
        if (chiaveLuogo(collezione.luoghi[i].luogo) == chiave)
            indice = int(i);
    if (indice < 0) {
        indice = int(collezione.luoghi.size());
        collezione.luoghi.push_back({luogo, Proiezione::proietta(luogo.lat, luogo.lon), {}, 0});
    }
    auto &posizioni = collezione.luoghi[std::size_t(indice)].posizioni;
    // Choosing the same place again removes the position and puts it back, so collocate is
    // unchanged.
    posizioni.insert(std::lower_bound(posizioni.begin(), posizioni.end(), posizione), posizione);
    ++collezione.collocate;
    return indice;
}

QString testoDaCollocare(const SchedaDaCollocare &scheda)
{
    // For example position 12 with no title and a guess of Pisa reads "12. (senza titolo)  (forse
    // Pisa?)".
    const QString titolo = scheda.titolo.isEmpty() ? QStringLiteral("(senza titolo)") : scheda.titolo;
    QString testo = QStringLiteral("%1. %2").arg(scheda.posizione).arg(titolo);
    if (!scheda.forse.nome.isEmpty())
        testo += QStringLiteral("  (forse %1?)").arg(scheda.forse.nome);
    return testo;
}
