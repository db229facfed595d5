#include "ViaggiCollezione.h"

#include "DataViaggio.h"
#include "Gazzettiere.h"
#include "IndirizzoLuogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/LetturaParallela.h"
#include "store/SchedaCartolina.h"

#include <QHash>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// A text of the code page read as a place, kept by its bytes: a collection
// repeats its addresses and postmarks, most records are settled without
// decoding a field. Emptied when it grows large.
class LettiPerByte
{
public:
    template <typename Leggi>
    const Scelta &scelta(QByteArrayView byte, Leggi leggi)
    {
        const std::string_view chiave(byte.data(), std::size_t(byte.size()));
        const auto it = visti_.find(chiave);
        if (it != visti_.end())
            return it->second;
        if (visti_.size() >= kMassimo)
            visti_.clear();
        const Scelta s = byte.isEmpty() ? Scelta{} : leggi(Codifica1252::decodifica(byte.data(), int(byte.size())));
        return visti_.emplace(std::string(chiave), s).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr std::size_t kMassimo = 100000;
    std::unordered_map<std::string, Scelta, Hash, std::equal_to<>> visti_;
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

struct Lettori {
    LettiPerByte indirizzi; // senders' and recipients' addresses share one store
    LettiPerByte timbri;
    QHash<QByteArray, int> anni;
};

int annoDi(QByteArrayView byte, QHash<QByteArray, int> &anni)
{
    if (byte.isEmpty())
        return 0;
    const QByteArray chiave = byte.toByteArray();
    const auto it = anni.constFind(chiave);
    if (it != anni.cend())
        return *it;
    if (anni.size() >= 100000)
        anni.clear();
    return *anni.insert(chiave, annoDellaData(Codifica1252::decodifica(byte.data(), int(byte.size()))));
}

Letto leggiRecord(const char *record, qint64 posizione, Lettori &l)
{
    Letto r{posizione, 0, -1, -1, false, false, schedaViaggiata(record)};
    const QByteArrayView timbro = TSchedaCartolina::byteCampoDa(record, Campo::Timbro);
    Scelta mittente =
        l.indirizzi.scelta(TSchedaCartolina::byteCampoDa(record, Campo::IndirizzoMit), sceltaDellIndirizzo);
    // The postmark tells where the card was posted when the address does not.
    if (mittente.indice < 0)
        mittente = l.timbri.scelta(timbro, sceltaDelTimbro);
    const Scelta &destinatario =
        l.indirizzi.scelta(TSchedaCartolina::byteCampoDa(record, Campo::IndirizzoDes), sceltaDellIndirizzo);
    r.mittente = mittente.indice;
    r.mittenteIncerto = mittente.incerto;
    r.destinatario = destinatario.indice;
    r.destinatarioIncerto = destinatario.incerto;
    r.anno = annoDi(TSchedaCartolina::byteCampoDa(record, Campo::Data), l.anni);
    if (r.anno == 0)
        r.anno = annoDi(timbro, l.anni);
    return r;
}

std::vector<Letto> leggiParte(LetturaParallela::Parte parte, const Interruzione &interruzione)
{
    constexpr qint64 kPassoAnnulla = 16384;
    Lettori lettori;
    std::vector<Letto> letti;
    letti.reserve(std::size_t(parte.quante()));
    qint64 quante = 0;
    while (const char *record = parte.prossima()) {
        if (++quante % kPassoAnnulla == 0 && interruzione.richiesta())
            break;
        const Letto r = leggiRecord(record, parte.posizione(), lettori);
        if (!parte.intatta())
            break; // the next prossima() throws
        letti.push_back(r);
    }
    return letti;
}

// The places of the result: the gazetteer's entries named, then the user's own.
class LuoghiNominati
{
public:
    int daGazzettiere(int indice)
    {
        if (indice < 0)
            return -1;
        const auto it = perIndice_.constFind(indice);
        if (it != perIndice_.cend())
            return *it;
        luoghi_.push_back(Gazzettiere::istanza().luogo(indice));
        return *perIndice_.insert(indice, int(luoghi_.size()) - 1);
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
    QHash<int, int> perIndice_;
    QHash<QString, int> perChiave_;
};

} // namespace

bool schedaViaggiata(const char *record)
{
    const QByteArrayView stato = TSchedaCartolina::byteCampoDa(record, Campo::Stato);
    if (stato.size() >= 13 && stato.toByteArray().toLower().contains("non viaggiata"))
        return false;
    const QByteArrayView timbro = TSchedaCartolina::byteCampoDa(record, Campo::Timbro);
    const QByteArrayView francobollo = TSchedaCartolina::byteCampoDa(record, Campo::Francobollo);
    if ((!timbro.isEmpty() && !nessuno(timbro)) || (!francobollo.isEmpty() && !nessuno(francobollo)))
        return true;
    if (!timbro.isEmpty() || !francobollo.isEmpty())
        return false; // both say none
    return !TSchedaCartolina::byteCampoDa(record, Campo::IndirizzoDes).isEmpty()
           && !TSchedaCartolina::byteCampoDa(record, Campo::Data).isEmpty();
}

EsitoViaggi risolviViaggi(const QString &percorsoCatalogo, const Interruzione &interruzione)
{
    Gazzettiere::istanza(); // loaded here, not by both threads waiting on each other
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaParallela lettura(archivio);
    const std::array<std::vector<Letto>, 2> meta = leggiAMeta(lettura, [&interruzione](LetturaParallela::Parte p) {
        return leggiParte(std::move(p), interruzione);
    });
    const FileLuoghi::Scelte scelte = FileLuoghi::leggiTutte(percorsoCatalogo);

    EsitoViaggi esito;
    LuoghiNominati luoghi;
    esito.schede.reserve(meta[0].size() + meta[1].size());
    for (const std::vector<Letto> &parte : meta)
        for (const Letto &r : parte) {
            ViaggioScheda v{r.posizione, r.anno, luoghi.daGazzettiere(r.mittente), luoghi.daGazzettiere(r.destinatario),
                            r.mittenteIncerto, r.destinatarioIncerto, r.viaggiata};
            if (const auto it = scelte.mittenti.constFind(r.posizione); it != scelte.mittenti.cend()) {
                v.mittente = luoghi.scelto(*it);
                v.mittenteIncerto = false;
            }
            if (const auto it = scelte.destinatari.constFind(r.posizione); it != scelte.destinatari.cend()) {
                v.destinatario = luoghi.scelto(*it);
                v.destinatarioIncerto = false;
            }
            esito.schede.push_back(v);
        }
    esito.luoghi = luoghi.prendi();
    return esito;
}

bool fissaLuogoViaggio(const QString &percorsoCatalogo, qint64 posizione, FileLuoghi::Ruolo ruolo, const Luogo &luogo)
{
    if (posizione <= 0 || ruolo == FileLuoghi::Ruolo::Raffigurato)
        return false;
    FileLuoghi::Scelte scelte = FileLuoghi::leggiTutte(percorsoCatalogo);
    scelte.di(ruolo).insert(posizione, luogo);
    return FileLuoghi::salvaTutte(percorsoCatalogo, scelte);
}
