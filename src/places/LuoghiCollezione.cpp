#include "LuoghiCollezione.h"

#include "FileLuoghi.h"
#include "Gazzettiere.h"
#include "TitoloLuogo.h"

#include "store/Archivio.h"
#include "store/LetturaParallela.h"
#include "store/Scheda.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <thread>

namespace {

// How a name was matched.
struct Scelta {
    int indice = -1;      // in the gazetteer; -1 none
    bool incerto = false; // a likely guess
    bool ambiguo = false; // several places of that name, none clearly first
};

// The largest of several places of one name is taken for sure when it has ten
// times the people of the next (Roma, not the hamlet of that name), as a guess
// when it has three times as many, and not at all below that.
constexpr double kRapportoSicuro = 10;
constexpr double kRapportoProbabile = 3;
// A place found among the first words of a title with no separator ("ROMA
// Piazza di Spagna") is a guess, and only a town of this size is guessed.
constexpr qint64 kAbitantiInizio = 20000;
// A foreign place smaller than this is only a guess: its name may be an
// Italian word that no Italian place bears.
constexpr qint64 kAbitantiEsteroSicuro = 15000;

Scelta scegliTra(std::vector<int> candidati)
{
    const Gazzettiere &g = Gazzettiere::istanza();
    if (candidati.empty())
        return {};
    // Italian places first: the cards are Italian, and so are most places they show.
    std::vector<int> italiani;
    std::copy_if(candidati.begin(), candidati.end(), std::back_inserter(italiani),
                 [&](int i) { return g.luogo(i).paese == u"IT"; });
    const bool estero = italiani.empty();
    if (!estero)
        candidati = std::move(italiani);
    std::sort(candidati.begin(), candidati.end(),
              [&](int a, int b) { return g.luogo(a).popolazione > g.luogo(b).popolazione; });
    const bool piccolo = estero && g.luogo(candidati[0]).popolazione < kAbitantiEsteroSicuro;
    if (candidati.size() == 1)
        return {candidati[0], piccolo};
    const double primo = double(g.luogo(candidati[0]).popolazione);
    const double secondo = double(std::max<qint64>(g.luogo(candidati[1]).popolazione, 1));
    if (primo >= kRapportoSicuro * secondo)
        return {candidati[0], piccolo};
    if (primo >= kRapportoProbabile * secondo)
        return {candidati[0], true};
    return {-1, false, true};
}

// Keeps the candidates in the province the title gives in brackets, "(CO)" or
// "(Como)", when any is there.
std::vector<int> nellaProvincia(const std::vector<int> &candidati, const QString &indizio)
{
    if (indizio.isEmpty() || candidati.size() < 2)
        return candidati;
    const Gazzettiere &g = Gazzettiere::istanza();
    QStringList province;
    if (indizio.size() == 2 && indizio[0].isLetter() && indizio[1].isLetter()) {
        province.append(indizio.toUpper());
    } else {
        for (int i : g.conChiave(chiaveLuogo(indizio)))
            if (g.luogo(i).paese == u"IT")
                province.append(g.luogo(i).provincia);
    }
    std::vector<int> scelti;
    std::copy_if(candidati.begin(), candidati.end(), std::back_inserter(scelti),
                 [&](int i) { return g.luogo(i).paese == u"IT" && province.contains(g.luogo(i).provincia); });
    return scelti.empty() ? candidati : scelti;
}

// The place a name stands for: an old name through our table, else the gazetteer.
Scelta risolviNome(const QString &nome, const QString &indizio)
{
    const Gazzettiere &g = Gazzettiere::istanza();
    const QString chiave = chiaveLuogo(nome);
    if (chiave.isEmpty() || soggettoComune(chiave))
        return {};
    if (const NomeModerno *moderno = nomeModerno(chiave)) {
        int migliore = -1;
        for (int i : g.conChiave(chiaveLuogo(QStringView(moderno->nome))))
            if (g.luogo(i).paese == QStringView(moderno->paese)
                && (migliore < 0 || g.luogo(i).popolazione > g.luogo(migliore).popolazione))
                migliore = i;
        if (migliore >= 0)
            return {migliore};
    }
    return scegliTra(nellaProvincia(g.conChiave(chiave), indizio));
}

Scelta sceltaDelTitolo(const QString &titolo)
{
    const PartiTitolo parti = partiDelTitolo(titolo);
    if (parti.principale.isEmpty())
        return {};
    const Scelta principale = risolviNome(parti.principale, parti.indizio);
    if (principale.indice >= 0 || principale.ambiguo)
        return principale;
    // The place written later ("Lago di Como - Bellagio"): likely, not sure.
    for (const QString &altra : parti.altre) {
        Scelta s = risolviNome(altra, {});
        if (s.indice >= 0) {
            s.incerto = true;
            return s;
        }
    }
    // A town at the head of a title with no separator ("NAPOLI Via Toledo").
    const QStringList parole = parti.principale.split(u' ', Qt::SkipEmptyParts);
    const Gazzettiere &g = Gazzettiere::istanza();
    for (qsizetype n = std::min<qsizetype>(parole.size() - 1, 4); n >= 1; --n) {
        Scelta s = risolviNome(parole.first(n).join(u' '), {});
        if (s.indice >= 0 && g.luogo(s.indice).popolazione >= kAbitantiInizio) {
            s.incerto = true;
            return s;
        }
    }
    return {};
}

// The titles of one part of the catalogue resolved, each distinct title once.
struct Risolte {
    QVector<LuogoScheda> collocate;
    QVector<qint64> senzaLuogo;
};

Risolte risolviParte(LetturaParallela::Parte parte, const std::atomic_bool *annulla)
{
    constexpr qint64 kPassoAnnulla = 16384;
    const Gazzettiere &g = Gazzettiere::istanza();
    QHash<QByteArray, Scelta> viste;
    Risolte r;
    qint64 lette = 0;
    while (const char *record = parte.prossima()) {
        if (++lette % kPassoAnnulla == 0 && annulla && annulla->load(std::memory_order_relaxed))
            break;
        const QByteArrayView byte = TSchedaCartolina::byteCampoDa(record, Campo::Titolo);
        const QByteArray chiave = byte.toByteArray();
        auto it = viste.constFind(chiave);
        if (it == viste.cend())
            it = viste.insert(chiave, sceltaDelTitolo(TSchedaCartolina::campoDa(record, Campo::Titolo)));
        if (!parte.intatta())
            break; // the next prossima() throws
        if (it->indice >= 0)
            r.collocate.append({parte.posizione(), g.luogo(it->indice), it->incerto, false});
        else
            r.senzaLuogo.append(parte.posizione());
    }
    return r;
}

} // namespace

std::optional<Luogo> luogoDelTitolo(const QString &titolo, bool *incerto)
{
    const Scelta s = sceltaDelTitolo(titolo);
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

EsitoLuoghi risolviLuoghi(const QString &percorsoCatalogo, const std::atomic_bool *annulla)
{
    Gazzettiere::istanza(); // loaded here, not by both threads waiting on each other
    // Read in two halves at once, as the search reads a long file.
    constexpr qint64 kSchedeDueParti = 20000;
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaParallela lettura(archivio);
    const int parti = lettura.totale() >= kSchedeDueParti ? 2 : 1;
    Risolte seconda;
    std::exception_ptr erroreSeconda;
    std::thread altro;
    if (parti == 2)
        altro = std::thread([&] {
            try {
                seconda = risolviParte(lettura.parte(1, 2), annulla);
            } catch (...) {
                erroreSeconda = std::current_exception();
            }
        });
    Risolte prima;
    try {
        prima = risolviParte(lettura.parte(0, parti), annulla);
    } catch (...) {
        if (altro.joinable())
            altro.join();
        throw;
    }
    if (altro.joinable())
        altro.join();
    if (erroreSeconda)
        std::rethrow_exception(erroreSeconda);
    prima.collocate.append(std::move(seconda.collocate));
    prima.senzaLuogo.append(std::move(seconda.senzaLuogo));

    // The user's choices take the place of what the titles say.
    const QHash<qint64, Luogo> scelte = FileLuoghi::leggi(percorsoCatalogo);
    EsitoLuoghi esito;
    if (scelte.isEmpty()) {
        esito.collocate = std::move(prima.collocate);
        esito.senzaLuogo = std::move(prima.senzaLuogo);
        return esito;
    }
    QVector<LuogoScheda> scelteOrdinate;
    for (auto it = scelte.cbegin(); it != scelte.cend(); ++it)
        if (it.key() <= lettura.totale())
            scelteOrdinate.append({it.key(), it.value(), false, true});
    std::sort(scelteOrdinate.begin(), scelteOrdinate.end(),
              [](const LuogoScheda &a, const LuogoScheda &b) { return a.posizione < b.posizione; });
    esito.collocate.reserve(prima.collocate.size() + scelteOrdinate.size());
    // Both in file order: merged, a choice replacing the title's place.
    qsizetype s = 0;
    for (const LuogoScheda &l : prima.collocate) {
        while (s < scelteOrdinate.size() && scelteOrdinate[s].posizione < l.posizione)
            esito.collocate.append(scelteOrdinate[s++]);
        if (s < scelteOrdinate.size() && scelteOrdinate[s].posizione == l.posizione)
            esito.collocate.append(scelteOrdinate[s++]);
        else
            esito.collocate.append(l);
    }
    while (s < scelteOrdinate.size())
        esito.collocate.append(scelteOrdinate[s++]);
    for (qint64 p : prima.senzaLuogo)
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
