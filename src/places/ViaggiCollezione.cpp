#include "ViaggiCollezione.h"

#include "DataViaggio.h"
#include "Gazzettiere.h"
#include "IndirizzoLuogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/LetturaParallela.h"
#include "store/SchedaCartolina.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// What was read from a text of the code page, kept by its bytes: a
// collection repeats its addresses, postmarks and dates, so most records are
// settled without decoding a field. Emptied when it grows large.
template <typename Valore>
class LettiPerByte
{
public:
    template <typename Leggi>
    const Valore &letto(QByteArrayView byte, Leggi leggi)
    {
        const std::string_view chiave(byte.data(), std::size_t(byte.size()));
        const auto it = visti_.find(chiave);
        if (it != visti_.end())
            return it->second;
        if (visti_.size() >= kMassimo)
            visti_.clear();
        Valore v = leggi(Codifica1252::decodifica(byte.data(), int(byte.size())));
        return visti_.emplace(std::string(chiave), std::move(v)).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr std::size_t kMassimo = 100000;
    std::unordered_map<std::string, Valore, Hash, std::equal_to<>> visti_;
};

bool spazio(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0';
}

bool trattino(char c)
{
    return c == '-' || c == '\x96' || c == '\x97'; // hyphen, en and em dash in the code page
}

// The last part of an address on its stored bytes, where partiDelTesto()
// starts it, its blanks and a postal code at its start left out: "Via Roma 3,
// 20100 Milano" gives "Milano". Most addresses end in their town, and the
// towns repeat where the streets do not. Empty when a dash with a space
// beside it starts the part: it may end a name in two languages.
QByteArrayView ultimaParte(QByteArrayView t)
{
    qsizetype inizio = 0;
    bool dopoTrattino = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ',' || c == ';' || c == '/' || c == '\n') {
            inizio = i + 1;
            dopoTrattino = false;
        } else if (trattino(c)) {
            qsizetype j = i;
            while (j < t.size() && trattino(t[j]))
                ++j;
            if ((i > 0 && spazio(t[i - 1])) || (j < t.size() && spazio(t[j]))) {
                inizio = j;
                dopoTrattino = true;
            }
            i = j - 1;
        }
    }
    if (dopoTrattino)
        return {};
    t = t.sliced(inizio);
    while (!t.isEmpty() && spazio(t.front()))
        t = t.sliced(1);
    while (!t.isEmpty() && spazio(t.back()))
        t.chop(1);
    // The reading leaves out every postal code of a part: one at the start goes here.
    if (t.size() > 6 && std::all_of(t.begin(), t.begin() + 5, [](char c) { return c >= '0' && c <= '9'; })
        && spazio(t[5]))
        t = t.sliced(6);
    return t;
}

// An address read through its last part when that names the town, whole otherwise.
class LettoreIndirizzi
{
public:
    Scelta scelta(QByteArrayView byte)
    {
        if (byte.isEmpty())
            return {};
        if (const QByteArrayView ultimaByte = ultimaParte(byte); !ultimaByte.isEmpty()) {
            const std::optional<Scelta> &ultima =
                ultime_.letto(ultimaByte, [](const QString &t) { return sceltaDellUltimaParte(t); });
            if (ultima)
                return *ultima;
        }
        return interi_.letto(byte, [](const QString &t) { return sceltaDellIndirizzo(t); });
    }

private:
    LettiPerByte<std::optional<Scelta>> ultime_;
    LettiPerByte<Scelta> interi_;
};

// A text that says "none": no stamp, no postmark.
bool nessuno(QByteArrayView testo)
{
    static const std::array<QByteArrayView, 9> parole = {"nessuno", "nessuna", "assente", "no", "-",
                                                        "non viaggiata", "n.v.", "nv", "senza"};
    for (QByteArrayView p : parole)
        if (testo.compare(p, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool contieneSenzaMaiuscole(QByteArrayView testo, QByteArrayView parola)
{
    for (qsizetype i = 0; i + parola.size() <= testo.size(); ++i)
        if (testo.sliced(i, parola.size()).compare(parola, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether the fields of a record say that the card travelled, as schedaViaggiata() tells.
bool viaggiata(QByteArrayView stato, QByteArrayView timbro, QByteArrayView francobollo, QByteArrayView indirizzoDes,
               QByteArrayView data)
{
    if (stato.size() >= 13 && contieneSenzaMaiuscole(stato, "non viaggiata"))
        return false;
    if ((!timbro.isEmpty() && !nessuno(timbro)) || (!francobollo.isEmpty() && !nessuno(francobollo)))
        return true;
    if (!timbro.isEmpty() || !francobollo.isEmpty())
        return false; // both say none
    return !indirizzoDes.isEmpty() && !data.isEmpty();
}

// One record as read: gazetteer indices, not yet the result's.
struct Letto {
    qint64 posizione;
    int anno;
    int mittente;
    int destinatario;
    bool mittenteIncerto;
    bool destinatarioIncerto;
    bool viaggiata;
};

// What one half of the catalogue read: every record, and the texts of the
// travelled cards' places unknown or guessed, for the list to correct (few:
// kept apart, so that the many records carry no text).
struct LettiParte {
    std::vector<Letto> letti;
    std::vector<PostoDaVerificare> daVerificare; // `forse` still the gazetteer's index
};

QString decodificato(QByteArrayView byte)
{
    return Codifica1252::decodifica(byte.data(), int(byte.size()));
}

struct Lettori {
    LettoreIndirizzi indirizzi; // senders' and recipients' addresses share one store
    LettiPerByte<Scelta> timbri;
    LettiPerByte<int> anni;
};

int annoDi(QByteArrayView byte, LettiPerByte<int> &anni)
{
    if (byte.isEmpty())
        return 0;
    // Most dates hold their year whole ("01/02/1910"): read on the bytes.
    if (const int anno = annoInteroByte(byte))
        return anno;
    return anni.letto(byte, [](const QString &t) { return annoDellaData(t); });
}

Letto leggiRecord(const char *record, qint64 posizione, Lettori &l, std::vector<PostoDaVerificare> &daVerificare)
{
    const QByteArrayView timbro = TSchedaCartolina::byteCampoDa(record, Campo::Timbro);
    const QByteArrayView indirizzoMit = TSchedaCartolina::byteCampoDa(record, Campo::IndirizzoMit);
    const QByteArrayView indirizzoDes = TSchedaCartolina::byteCampoDa(record, Campo::IndirizzoDes);
    const QByteArrayView data = TSchedaCartolina::byteCampoDa(record, Campo::Data);
    Letto r{posizione, 0, -1, -1, false, false,
            viaggiata(TSchedaCartolina::byteCampoDa(record, Campo::Stato), timbro,
                      TSchedaCartolina::byteCampoDa(record, Campo::Francobollo), indirizzoDes, data),
    };
    Scelta mittente = l.indirizzi.scelta(indirizzoMit);
    // The postmark tells where the card was posted when the address does not.
    if (mittente.indice < 0 && !timbro.isEmpty())
        mittente = l.timbri.letto(timbro, [](const QString &t) { return sceltaDelTimbro(t); });
    const Scelta destinatario = l.indirizzi.scelta(indirizzoDes);
    r.mittente = mittente.indice;
    r.mittenteIncerto = mittente.incerto;
    r.destinatario = destinatario.indice;
    r.destinatarioIncerto = destinatario.incerto;
    r.anno = annoDi(data, l.anni);
    if (r.anno == 0)
        r.anno = annoDi(timbro, l.anni);
    if (r.viaggiata && (r.mittente < 0 || r.mittenteIncerto))
        daVerificare.push_back({posizione, FileLuoghi::Ruolo::Mittente,
                                decodificato(indirizzoMit.isEmpty() ? timbro : indirizzoMit), r.mittente});
    if (r.viaggiata && (r.destinatario < 0 || r.destinatarioIncerto))
        daVerificare.push_back({posizione, FileLuoghi::Ruolo::Destinatario, decodificato(indirizzoDes), r.destinatario});
    return r;
}

LettiParte leggiParte(LetturaParallela::Parte parte, const Interruzione &interruzione)
{
    constexpr qint64 kPassoAnnulla = 16384;
    Lettori lettori;
    LettiParte letti;
    letti.letti.reserve(std::size_t(parte.quante()));
    qint64 quante = 0;
    while (const char *record = parte.prossima()) {
        if (++quante % kPassoAnnulla == 0 && interruzione.richiesta())
            break;
        const std::size_t daVerificare = letti.daVerificare.size();
        const Letto r = leggiRecord(record, parte.posizione(), lettori, letti.daVerificare);
        if (!parte.intatta()) {
            letti.daVerificare.resize(daVerificare);
            break; // the next prossima() throws
        }
        letti.letti.push_back(r);
    }
    return letti;
}

// The journey of the record at `posizione`; null when there is none.
ViaggioScheda *schedaIn(EsitoViaggi &esito, qint64 posizione)
{
    const auto it = std::lower_bound(esito.schede.begin(), esito.schede.end(), posizione,
                                     [](const ViaggioScheda &v, qint64 p) { return v.posizione < p; });
    return it != esito.schede.end() && it->posizione == posizione ? &*it : nullptr;
}

// Gives a journey's sender or recipient a place the user chose.
void poni(ViaggioScheda &v, FileLuoghi::Ruolo ruolo, int luogo)
{
    if (ruolo == FileLuoghi::Ruolo::Mittente) {
        v.mittente = luogo;
        v.mittenteIncerto = false;
    } else if (ruolo == FileLuoghi::Ruolo::Destinatario) {
        v.destinatario = luogo;
        v.destinatarioIncerto = false;
    }
}

// The places of the result: the gazetteer's entries named, then the user's own.
class LuoghiNominati
{
public:
    int daGazzettiere(int indice)
    {
        if (indice < 0)
            return -1;
        if (perIndice_.empty())
            perIndice_.assign(std::size_t(Gazzettiere::istanza().quanti()), -1);
        int &nostro = perIndice_[std::size_t(indice)];
        if (nostro < 0) {
            luoghi_.push_back(Gazzettiere::istanza().luogo(indice));
            nostro = int(luoghi_.size()) - 1;
        }
        return nostro;
    }
    int scelto(const Luogo &luogo)
    {
        const QString chiave = QStringLiteral("%1|%2|%3|%4").arg(luogo.nome, luogo.paese).arg(luogo.lat).arg(luogo.lon);
        const auto it = perChiave_.constFind(chiave);
        if (it != perChiave_.cend())
            return *it;
        luoghi_.push_back(luogo);
        return *perChiave_.insert(chiave, int(luoghi_.size()) - 1);
    }
    std::vector<Luogo> prendi() { return std::move(luoghi_); }

private:
    std::vector<Luogo> luoghi_;
    std::vector<int> perIndice_; // by the gazetteer's index, -1 for a place not named yet
    QHash<QString, int> perChiave_;
};

} // namespace

bool schedaViaggiata(const char *record)
{
    return viaggiata(TSchedaCartolina::byteCampoDa(record, Campo::Stato),
                     TSchedaCartolina::byteCampoDa(record, Campo::Timbro),
                     TSchedaCartolina::byteCampoDa(record, Campo::Francobollo),
                     TSchedaCartolina::byteCampoDa(record, Campo::IndirizzoDes),
                     TSchedaCartolina::byteCampoDa(record, Campo::Data));
}

EsitoViaggi risolviViaggi(const QString &percorsoCatalogo, const Interruzione &interruzione)
{
    Gazzettiere::istanza(); // loaded here, not by both threads waiting on each other
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaParallela lettura(archivio);
    const std::array<LettiParte, 2> meta = leggiAMeta(lettura, [&interruzione](LetturaParallela::Parte p) {
        return leggiParte(std::move(p), interruzione);
    });
    const FileLuoghi::Scelte scelte = FileLuoghi::leggiTutte(percorsoCatalogo);

    EsitoViaggi esito;
    LuoghiNominati luoghi;
    esito.schede.reserve(meta[0].letti.size() + meta[1].letti.size());
    for (const LettiParte &parte : meta) {
        for (const Letto &r : parte.letti)
            esito.schede.push_back({r.posizione, r.anno, luoghi.daGazzettiere(r.mittente),
                                    luoghi.daGazzettiere(r.destinatario), r.mittenteIncerto, r.destinatarioIncerto,
                                    r.viaggiata});
        for (const PostoDaVerificare &p : parte.daVerificare)
            esito.daVerificare.push_back({p.posizione, p.ruolo, p.testo, luoghi.daGazzettiere(p.forse)});
    }
    // The user's choices stand for what was read.
    for (const FileLuoghi::Ruolo ruolo : {FileLuoghi::Ruolo::Mittente, FileLuoghi::Ruolo::Destinatario})
        for (auto it = scelte.di(ruolo).cbegin(); it != scelte.di(ruolo).cend(); ++it)
            if (ViaggioScheda *v = schedaIn(esito, it.key()))
                poni(*v, ruolo, luoghi.scelto(*it));
    std::erase_if(esito.daVerificare,
                  [&](const PostoDaVerificare &p) { return scelte.di(p.ruolo).contains(p.posizione); });
    esito.luoghi = luoghi.prendi();
    return esito;
}

void correggiViaggio(EsitoViaggi &esito, qint64 posizione, FileLuoghi::Ruolo ruolo, const Luogo &luogo)
{
    ViaggioScheda *scheda = schedaIn(esito, posizione);
    if (!scheda || ruolo == FileLuoghi::Ruolo::Raffigurato)
        return;
    esito.luoghi.push_back(luogo);
    poni(*scheda, ruolo, int(esito.luoghi.size()) - 1);
    std::erase_if(esito.daVerificare,
                  [&](const PostoDaVerificare &p) { return p.posizione == posizione && p.ruolo == ruolo; });
}

bool fissaLuogoViaggio(const QString &percorsoCatalogo, qint64 posizione, FileLuoghi::Ruolo ruolo, const Luogo &luogo)
{
    if (posizione <= 0 || ruolo == FileLuoghi::Ruolo::Raffigurato)
        return false;
    FileLuoghi::Scelte scelte = FileLuoghi::leggiTutte(percorsoCatalogo);
    scelte.di(ruolo).insert(posizione, luogo);
    return FileLuoghi::salvaTutte(percorsoCatalogo, scelte);
}
