#include "LuoghiCollezione.h"

#include "FileLuoghi.h"
#include "Gazzettiere.h"
#include "SceltaLuogo.h"
#include "TitoloLuogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/LetturaParallela.h"
#include "store/SchedaCartolina.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// A place found among the first words of a title with no separator ("ROMA
// Piazza di Spagna") is a guess, and only a town of this size is guessed.
constexpr qint64 kAbitantiInizio = 20000;

// The names already resolved in one reading: a collection names its towns again
// and again. Emptied when it grows large, so that a catalogue of names all
// different costs no more memory than one of few.
class NomiVisti
{
public:
    Scelta risolvi(const QString &nome, const QString &indizio)
    {
        if (!attivo_)
            return risolviNome(nome, indizio);
        const QString chiave = indizio.isEmpty() ? nome : nome + u'\x1f' + indizio;
        const auto it = visti_.constFind(chiave);
        if (it != visti_.cend())
            return *it;
        if (visti_.size() >= kMassimo)
            visti_.clear();
        return *visti_.insert(chiave, risolviNome(nome, indizio));
    }
    static NomiVisti nessuno() { return NomiVisti(false); }
    NomiVisti() = default;

private:
    explicit NomiVisti(bool attivo)
        : attivo_(attivo)
    {}
    static constexpr qsizetype kMassimo = 100000;
    bool attivo_ = true;
    QHash<QString, Scelta> visti_;
};

Scelta sceltaDelTitolo(const QString &titolo, NomiVisti &visti)
{
    const PartiTitolo parti = partiDelTitolo(titolo);
    if (parti.principale.isEmpty())
        return {};
    const Scelta principale = visti.risolvi(parti.principale, parti.indizio);
    if (principale.indice >= 0 || principale.ambiguo)
        return principale;
    // The place written later ("Lago di Como - Bellagio"): likely, not sure.
    for (const QString &altra : parti.altre) {
        Scelta s = visti.risolvi(altra, {});
        if (s.indice >= 0) {
            s.incerto = true;
            return s;
        }
    }
    // A town at the head of a title with no separator ("NAPOLI Via Toledo").
    const QStringList parole = parti.principale.split(u' ', Qt::SkipEmptyParts);
    const Gazzettiere &g = Gazzettiere::istanza();
    for (qsizetype n = std::min<qsizetype>(parole.size() - 1, 4); n >= 1; --n) {
        Scelta s = visti.risolvi(parole.first(n).join(u' '), {});
        if (s.indice >= 0 && g.luogo(s.indice).popolazione >= kAbitantiInizio) {
            s.incerto = true;
            return s;
        }
    }
    return {};
}

// The records of one part of the catalogue as resolved: the gazetteer's index
// of each placed record, so that the places are copied once, at the end.
struct Collocata {
    qint64 posizione;
    int indice;
    bool incerto;
};
struct Risolte {
    std::vector<Collocata> collocate;
    QVector<qint64> senzaLuogo;
};

// The heads of titles already read, by their stored bytes, with the place
// each names: most titles are settled here without being decoded.
class TesteViste
{
public:
    // Null when the head is new.
    const Scelta *trova(std::string_view testa) const
    {
        const auto it = viste_.find(testa);
        return it == viste_.end() ? nullptr : &it->second;
    }
    const Scelta &aggiungi(std::string_view testa, const Scelta &scelta)
    {
        if (viste_.size() >= kMassimo)
            viste_.clear();
        return viste_.emplace(std::string(testa), scelta).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr std::size_t kMassimo = 100000;
    std::unordered_map<std::string, Scelta, Hash, std::equal_to<>> viste_;
};

// The place of one record's title: its head looked up by its bytes first; the
// whole title read only when the head settles nothing.
Scelta sceltaDelRecord(const char *record, TesteViste &teste, NomiVisti &visti)
{
    const QByteArrayView titolo = TSchedaCartolina::byteCampoDa(record, Campo::Titolo);
    const std::string_view testa(titolo.data(), std::size_t(fineTestaByte(titolo)));
    const Scelta *scelta = teste.trova(testa);
    if (!scelta) {
        const PartiTitolo parti = partiDelTitolo(Codifica1252::decodifica(testa.data(), int(testa.size())));
        scelta = &teste.aggiungi(testa, parti.principale.isEmpty() ? Scelta{}
                                                                   : visti.risolvi(parti.principale, parti.indizio));
    }
    if (scelta->indice >= 0 || scelta->ambiguo)
        return *scelta;
    return sceltaDelTitolo(TSchedaCartolina::campoDa(record, Campo::Titolo), visti);
}

Risolte risolviParte(LetturaParallela::Parte parte, const Interruzione &interruzione)
{
    constexpr qint64 kPassoAnnulla = 16384;
    NomiVisti visti;
    TesteViste teste;
    Risolte r;
    r.collocate.reserve(std::size_t(parte.quante()));
    qint64 lette = 0;
    while (const char *record = parte.prossima()) {
        if (++lette % kPassoAnnulla == 0 && interruzione.richiesta())
            break;
        const Scelta scelta = sceltaDelRecord(record, teste, visti);
        if (!parte.intatta())
            break; // the next prossima() throws
        if (scelta.indice >= 0)
            r.collocate.push_back({parte.posizione(), scelta.indice, scelta.incerto});
        else
            r.senzaLuogo.append(parte.posizione());
    }
    return r;
}

} // namespace

std::optional<Luogo> luogoDelTitolo(const QString &titolo, bool *incerto)
{
    NomiVisti nessuno = NomiVisti::nessuno();
    const Scelta s = sceltaDelTitolo(titolo, nessuno);
    if (incerto)
        *incerto = s.incerto;
    if (s.indice < 0)
        return std::nullopt;
    return Gazzettiere::istanza().luogo(s.indice);
}

QVector<Luogo> cercaLuoghi(const QString &testo, int quanti)
{
    const Gazzettiere &g = Gazzettiere::istanza();
    std::vector<std::pair<int, bool>> trovati = g.conInizio(chiaveLuogo(testo));
    const auto rango = [&](const std::pair<int, bool> &t) {
        return std::make_tuple(!t.second, g.luogo(t.first).paese != u"IT", -g.luogo(t.first).popolazione);
    };
    std::sort(trovati.begin(), trovati.end(), [&](const auto &a, const auto &b) { return rango(a) < rango(b); });
    QVector<Luogo> luoghi;
    for (std::size_t i = 0; i < trovati.size() && luoghi.size() < quanti; ++i)
        luoghi.append(g.luogo(trovati[i].first));
    return luoghi;
}

QVector<Luogo> luoghiPossibili(const QString &titolo, int quanti)
{
    const PartiTitolo parti = partiDelTitolo(titolo);
    QVector<Luogo> luoghi = cercaLuoghi(parti.principale, quanti);
    for (qsizetype i = 0; luoghi.isEmpty() && i < parti.altre.size(); ++i)
        luoghi = cercaLuoghi(parti.altre[i], quanti);
    return luoghi;
}

EsitoLuoghi risolviLuoghi(const QString &percorsoCatalogo, const Interruzione &interruzione)
{
    Gazzettiere::istanza(); // loaded here, not by both threads waiting on each other
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaParallela lettura(archivio);
    const std::array<Risolte, 2> meta = leggiAMeta(lettura, [&interruzione](LetturaParallela::Parte parte) {
        return risolviParte(std::move(parte), interruzione);
    });
    const Risolte &prima = meta[0];
    const Risolte &seconda = meta[1];

    // The user's choices take the place of what the titles say; both lists are
    // in file order, so they are merged in one pass.
    const QHash<qint64, Luogo> scelte = FileLuoghi::leggi(percorsoCatalogo);
    std::vector<qint64> posizioniScelte;
    for (auto it = scelte.cbegin(); it != scelte.cend(); ++it)
        if (it.key() <= lettura.totale())
            posizioniScelte.push_back(it.key());
    std::sort(posizioniScelte.begin(), posizioniScelte.end());

    const Gazzettiere &g = Gazzettiere::istanza();
    EsitoLuoghi esito;
    esito.collocate.reserve(qsizetype(prima.collocate.size() + seconda.collocate.size() + posizioniScelte.size()));
    auto scelta = posizioniScelte.cbegin();
    const auto aggiungiScelteFino = [&](qint64 posizione) {
        for (; scelta != posizioniScelte.cend() && *scelta <= posizione; ++scelta)
            esito.collocate.append({*scelta, scelte.value(*scelta), false, true});
    };
    for (const std::vector<Collocata> *parte : {&prima.collocate, &seconda.collocate})
        for (const Collocata &c : *parte) {
            aggiungiScelteFino(c.posizione);
            if (!scelte.contains(c.posizione))
                esito.collocate.append({c.posizione, g.luogo(c.indice), c.incerto, false});
        }
    aggiungiScelteFino(lettura.totale());
    esito.senzaLuogo.reserve(prima.senzaLuogo.size() + seconda.senzaLuogo.size());
    for (const QVector<qint64> *parte : {&prima.senzaLuogo, &seconda.senzaLuogo})
        for (qint64 p : *parte)
            if (!scelte.contains(p))
                esito.senzaLuogo.append(p);
    return esito;
}

bool fissaLuogo(const QString &percorsoCatalogo, qint64 posizione, const Luogo &luogo)
{
    if (posizione <= 0)
        return false;
    QHash<qint64, Luogo> scelte = FileLuoghi::leggi(percorsoCatalogo);
    scelte.insert(posizione, luogo);
    return FileLuoghi::salva(percorsoCatalogo, scelte);
}

bool dimenticaLuogo(const QString &percorsoCatalogo, qint64 posizione)
{
    QHash<qint64, Luogo> scelte = FileLuoghi::leggi(percorsoCatalogo);
    if (!scelte.remove(posizione))
        return true;
    return FileLuoghi::salva(percorsoCatalogo, scelte);
}
