/*
 * Counts every distinct byte spelling of a field as records arrive, and builds the groups only
 * when asked. gruppi() folds each spelling into a key with maiuscolaAZ, adds up the records under
 * each key, keeps the winning spelling, decodes it and sorts the groups. primiEAltri then cuts an
 * already sorted list, merging the rest into one "altri" group.
 */
#include "GruppiTesto.h"

#include "search/ConfrontoAZ.h"
#include "store/Codifica1252.h"
#include "store/Maiuscole.h"

#include <algorithm>
#include <map>

void GruppiTesto::aggiungi(QByteArrayView testo)
{
    // The view over the record's bytes lets the transparent hash find a known spelling without
    // building a std::string, so only a spelling never seen before is copied.
    const std::string_view grafia(testo.data(), std::size_t(testo.size()));
    auto trovata = grafie_.find(grafia);
    if (trovata == grafie_.end())
        trovata = grafie_.emplace(std::string(grafia), Grafia{0, qint64(grafie_.size())}).first;
    ++trovata->second.volte;
}

QList<Gruppo> GruppiTesto::gruppi() const
{
    struct Raccolta {
        qint64 schede = 0;
        const std::string *grafia = nullptr; // the most frequent so far
        Grafia migliore;
    };
    std::map<std::string, Raccolta> perChiave;
    // An empty text is shown as kNonIndicato in code-page bytes. A record that literally holds
    // that text therefore falls into the same group.
    const std::string vuota(Codifica1252::codifica(kNonIndicato).toStdString());
    for (const auto &[testo, grafia] : grafie_) {
        const std::string &mostrata = testo.empty() ? vuota : testo;
        std::string chiave = mostrata;
        // Each byte is folded on its own and goes through unsigned char first, so bytes above 127
        // do not become negative values.
        for (char &c : chiave)
            c = char(maiuscolaAZ(char16_t(static_cast<unsigned char>(c))));
        Raccolta &r = perChiave[chiave];
        r.schede += grafia.volte;
        // With "Roma" seen 5 times (first met at 2) and "ROMA" seen 5 times (first met at 0), the
        // counts tie and "ROMA" wins. The group holds 10 records.
        const bool meglio = r.grafia == nullptr || grafia.volte > r.migliore.volte
                            || (grafia.volte == r.migliore.volte && grafia.primaVolta < r.migliore.primaVolta);
        if (meglio) {
            r.grafia = &mostrata;
            r.migliore = grafia;
        }
    }
    QList<Gruppo> risultato;
    risultato.reserve(qsizetype(perChiave.size()));
    for (const auto &[chiave, r] : perChiave)
        risultato.append({Codifica1252::decodifica(r.grafia->data(), int(r.grafia->size())), r.schede});
    // Groups with equal counts follow confrontaAZ order. The sort is stable, so names that
    // confrontaAZ finds equal keep the map's key order.
    std::stable_sort(risultato.begin(), risultato.end(), [](const Gruppo &a, const Gruppo &b) {
        if (a.schede != b.schede)
            return a.schede > b.schede;
        return confrontaAZ(a.nome, b.nome) < 0;
    });
    return risultato;
}

QList<Gruppo> primiEAltri(const QList<Gruppo> &gruppi, qsizetype quanti)
{
    // With 17 groups and quanti 15, the result is the first 15 plus "altri" holding the sum of the
    // last 2. With 15 or fewer, the list comes back unchanged and has no "altri".
    if (gruppi.size() <= quanti)
        return gruppi;
    QList<Gruppo> primi = gruppi.first(quanti);
    Gruppo altri{kAltri, 0};
    for (qsizetype i = quanti; i < gruppi.size(); ++i)
        altri.schede += gruppi[i].schede;
    primi.append(altri);
    return primi;
}
