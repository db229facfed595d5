#include "IndirizzoLuogo.h"

#include "Gazzettiere.h"
#include "TitoloLuogo.h"

#include <QSet>
#include <QStringList>

#include <optional>

#include <algorithm>

namespace {

// A town read from the last words of an address with no separator is at least this large.
constexpr qint64 kAbitantiCoda = 20000;

// Words that open the part of an address that is a street, or a person or
// firm the card was addressed to: no town is read from such a part.
constexpr const char16_t *kAperture[] = {
    u"via",      u"v",       u"viale",     u"vle",      u"corso",    u"c so",    u"piazza",   u"p za",
    u"pza",      u"piazzale", u"vicolo",   u"largo",    u"lungomare", u"lungarno", u"lungotevere", u"contrada",
    u"c da",     u"str",       u"salita",   u"calle",    u"fondamenta",
    u"rue",      u"avenue",  u"boulevard", u"strasse",  u"straße",   u"street",  u"road",     u"casella",
    u"cas",      u"fermo",   u"sig",       u"sigg",     u"sig ra",   u"sig na",  u"sigra",    u"signor",
    u"signora",  u"signorina", u"spett",   u"spettabile", u"egr",    u"egregio", u"gent",     u"gentile",
    u"gent ma",  u"gentilissima", u"gentmo", u"ill",    u"ill mo",   u"illustrissimo", u"preg", u"pregiatissimo",
    u"dott",     u"dr",      u"prof",      u"avv",      u"ing",      u"rag",     u"geom",     u"cav",
    u"comm",     u"on",      u"rev",       u"don",      u"suor",     u"famiglia", u"fam",     u"ditta",
    u"presso",   u"c o",     u"co",        u"alla",     u"al",       u"alle",    u"ai",       u"albergo",
    u"hotel",    u"pensione", u"collegio", u"istituto", u"ospedale", u"caserma", u"ufficio",  u"mr",
    u"mrs",      u"miss",    u"mme",       u"mlle",     u"m",        u"herrn",   u"frau",     u"fraulein",
};

// Parts that name a region or a country rather than a town, and hints in
// brackets that are regions, not provinces.
constexpr const char16_t *kRegioniEPaesi[] = {
    u"italia", u"italy", u"italie", u"italien", u"regno d italia", u"piemonte", u"lombardia", u"veneto",
    u"liguria", u"emilia", u"romagna", u"emilia romagna", u"toscana", u"umbria", u"marche", u"lazio",
    u"abruzzo", u"abruzzi", u"molise", u"campania", u"puglia", u"puglie", u"basilicata", u"lucania",
    u"calabria", u"sicilia", u"sardegna", u"friuli", u"venezia giulia", u"friuli venezia giulia", u"trentino",
    u"alto adige", u"trentino alto adige", u"venezia tridentina", u"valle d aosta", u"francia", u"france",
    u"svizzera", u"suisse", u"schweiz", u"germania", u"deutschland", u"austria", u"osterreich", u"belgio",
    u"inghilterra", u"england", u"spagna", u"argentina", u"brasile", u"brasil", u"uruguay", u"america",
    u"stati uniti", u"u s a", u"usa", u"s u", u"tunisia", u"egitto", u"libia", u"eritrea", u"somalia",
};

// The words of a postmark that name its kind, not its town.
constexpr const char16_t *kParoleTimbro[] = {
    u"annullo", u"annulli", u"timbro", u"timbri", u"bollo", u"a", u"doppio", u"cerchio", u"tondo", u"riquadrato",
    u"meccanico", u"frazionario", u"targhetta", u"guller", u"muto", u"numerale", u"lineare", u"ottagonale",
    u"illeggibile", u"nessuno", u"assente", u"di", u"del", u"da", u"con", u"e", u"ferroviario", u"ambulante",
    u"posta", u"poste", u"postale", u"militare", u"data", u"d", u"arrivo", u"partenza",
};

template <std::size_t N>
QSet<QString> insieme(const char16_t *const (&parole)[N])
{
    QSet<QString> s;
    for (const char16_t *p : parole)
        s.insert(chiaveLuogo(QStringView(p)));
    return s;
}

// Words that name a post office or a station rather than a town: "ROMA
// FERROVIA", "Napoli Centro". A name made only of them is no town, and one
// they follow is the town of an office.
constexpr const char16_t *kUffici[] = {
    u"ferrovia", u"ferroviario", u"ferroviaria", u"stazione", u"scalo", u"centro", u"centrale", u"succursale",
    u"succ", u"porto", u"arrivi", u"partenze", u"distribuzione", u"ambulante", u"borsa", u"corrispondenze",
};

bool apreStradaOPersona(const QStringList &parole)
{
    static const QSet<QString> aperture = insieme(kAperture);
    if (parole.isEmpty())
        return false;
    if (aperture.contains(parole[0]))
        return true;
    return parole.size() >= 2 && aperture.contains(parole[0] + u' ' + parole[1]);
}

bool regioneOPaese(const QString &chiave)
{
    static const QSet<QString> nomi = insieme(kRegioniEPaesi);
    return nomi.contains(chiave);
}

bool cifre(const QString &parola)
{
    return !parola.isEmpty() && std::all_of(parola.begin(), parola.end(), [](QChar c) { return c.isDigit(); });
}

// A postal code: five digits, or the country's letter before them ("I 20100" folds to two words).
bool codicePostale(const QString &parola)
{
    return parola.size() == 5 && cifre(parola);
}

bool conCifre(const QString &parola)
{
    return std::any_of(parola.begin(), parola.end(), [](QChar c) { return c.isDigit(); });
}

// A name read from the back of a card. A title names the sights people travel
// to, and the largest of several places of one name is the one it means; a
// letter goes wherever someone lives, the hamlet as well: there the largest is
// only a likely reading.
Scelta conIndizio(const QString &nome, const QString &indizio)
{
    const QString chiaveIndizio = chiaveLuogo(indizio);
    Scelta s = risolviNome(nome, regioneOPaese(chiaveIndizio) ? QString() : indizio);
    s.incerto = s.indice >= 0 && (s.incerto || s.omonimi);
    return s;
}

// What one part of an address says: a town, nothing (a street, a person, a
// country: it is passed over), or an unknown text.
enum class Esito { Luogo, Saltata, Ignota };

// The folded words of a part of an address, its postal code left out:
// "I-20100 Milano", "20100 Milano", "Torino 10100".
QStringList paroleSenzaCodice(const QString &testo)
{
    QStringList parole = chiaveLuogo(testo).split(u' ', Qt::SkipEmptyParts);
    if (parole.size() >= 2 && parole[0] == u"i" && codicePostale(parole[1]))
        parole.remove(0, 2);
    parole.removeIf([](const QString &p) { return codicePostale(p); });
    return parole;
}

Esito leggiParte(const ParteTesto &parte, Scelta &scelta)
{
    const QStringList parole = paroleSenzaCodice(parte.testo);
    if (parole.isEmpty())
        return Esito::Saltata;
    const QString chiave = parole.join(u' ');
    if (regioneOPaese(chiave))
        return Esito::Saltata;
    if (std::any_of(parole.begin(), parole.end(), conCifre)) {
        // "Via Roma 3 Firenze": the words after the last number may be the town.
        qsizetype ultimo = parole.size() - 1;
        while (ultimo >= 0 && !conCifre(parole[ultimo]))
            --ultimo;
        const QStringList dopo = parole.mid(ultimo + 1);
        if (!dopo.isEmpty()) {
            scelta = conIndizio(dopo.join(u' '), parte.indizio);
            if (scelta.indice >= 0) {
                scelta.incerto = true;
                return Esito::Luogo;
            }
        }
        return Esito::Saltata;
    }
    if (apreStradaOPersona(parole)) {
        // "Piazza Armerina" is a town, "Piazza Duomo" a square: a place only
        // where the gazetteer names one so, and then a guess.
        scelta = conIndizio(chiave, parte.indizio);
        scelta.incerto = scelta.indice >= 0;
        return scelta.indice >= 0 ? Esito::Luogo : Esito::Saltata;
    }
    scelta = conIndizio(chiave, parte.indizio);
    if (scelta.indice >= 0 || scelta.ambiguo)
        return Esito::Luogo;
    return Esito::Ignota;
}

// A name in two languages joined by a dash, "Racines - Ratschings", that the
// split at the dash cut in two: the place of the two parts read as one name.
Scelta dueLingue(const ParteTesto &prima, const ParteTesto &seconda)
{
    if (!seconda.dopoTrattino || !prima.indizio.isEmpty())
        return {};
    const QStringList prime = paroleSenzaCodice(prima.testo);
    const QString dopo = paroleSenzaCodice(seconda.testo).join(u' ');
    if (dopo.isEmpty())
        return {};
    // The first name may end a part with no separator before it, "Via Roma 3
    // Racines - Ratschings": its last words, as a guess.
    for (qsizetype n = prime.size(); n >= 1; n = std::min<qsizetype>(n - 1, 3)) {
        const QString nome = prime.last(n).join(u' ') + u' ' + dopo;
        if (Gazzettiere::istanza().conChiave(nome).empty())
            continue;
        Scelta s = conIndizio(nome, seconda.indizio);
        s.incerto = s.indice >= 0 && (s.incerto || n < prime.size());
        return s;
    }
    return {};
}

} // namespace

std::optional<Scelta> sceltaDellUltimaParte(const QString &parte)
{
    const QList<ParteTesto> parti = partiDelTesto(parte, true);
    Scelta scelta;
    if (parti.size() != 1 || leggiParte(parti[0], scelta) != Esito::Luogo)
        return std::nullopt;
    scelta.incerto = scelta.indice >= 0 && scelta.incerto;
    return scelta;
}

Scelta sceltaDellIndirizzo(const QString &indirizzo)
{
    const QList<ParteTesto> parti = partiDelTesto(indirizzo, true);
    bool ignotaDopo = false;
    for (qsizetype i = parti.size() - 1; i >= 0; --i) {
        // "Brennero - Brenner" is the town of both names, not the hamlet Brenner alone.
        Scelta scelta = i > 0 ? dueLingue(parti[i - 1], parti[i]) : Scelta{};
        const Esito esito =
            scelta.indice >= 0 || scelta.ambiguo ? Esito::Luogo : leggiParte(parti[i], scelta);
        switch (esito) {
        case Esito::Luogo:
            scelta.incerto = scelta.indice >= 0 && (scelta.incerto || ignotaDopo);
            return scelta;
        case Esito::Saltata:
            break;
        case Esito::Ignota:
            ignotaDopo = true;
            break;
        }
    }
    // One part with no separator, "Mario Rossi Milano": its last words, as a
    // guess, and only a town large enough that a surname is unlikely to be it.
    if (parti.size() == 1) {
        const QStringList parole = chiaveLuogo(parti[0].testo).split(u' ', Qt::SkipEmptyParts);
        if (!apreStradaOPersona(parole))
            for (qsizetype n = std::min<qsizetype>(parole.size() - 1, 3); n >= 1; --n) {
                Scelta s = conIndizio(parole.last(n).join(u' '), parti[0].indizio);
                if (s.indice >= 0 && Gazzettiere::istanza().luogo(s.indice).popolazione >= kAbitantiCoda) {
                    s.incerto = true;
                    return s;
                }
            }
    }
    return {};
}

Scelta sceltaDelTimbro(const QString &timbro)
{
    static const QSet<QString> parole = insieme(kParoleTimbro);
    static const QSet<QString> uffici = insieme(kUffici);
    // The words of the town in each part: those left when the kind of
    // postmark and the dates are taken out.
    QList<QStringList> nomi;
    QStringList indizi;
    QList<bool> dopoTrattino;
    for (const ParteTesto &parte : partiDelTesto(timbro, true)) {
        QStringList p = chiaveLuogo(parte.testo).split(u' ', Qt::SkipEmptyParts);
        const qsizetype primaCifra = std::find_if(p.begin(), p.end(), conCifre) - p.begin();
        p = p.first(primaCifra);
        while (!p.isEmpty() && parole.contains(p.first()))
            p.removeFirst();
        // "Timbro di Firenze del ...": the kind's words after the town go too,
        // those of an office stay ("Scalo Ferroviario" is a hamlet's name).
        while (!p.isEmpty() && parole.contains(p.last()) && !uffici.contains(p.last()))
            p.removeLast();
        nomi.append(p);
        indizi.append(parte.indizio);
        dopoTrattino.append(parte.dopoTrattino);
    }
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        const QStringList &p = nomi[i];
        if (p.isEmpty() || regioneOPaese(p.join(u' ')))
            continue;
        // "Racines - Ratschings": the town's two names on either side of a dash.
        if (i + 1 < nomi.size() && dopoTrattino[i + 1] && !nomi[i + 1].isEmpty() && indizi[i].isEmpty()) {
            const QString unite = p.join(u' ') + u' ' + nomi[i + 1].join(u' ');
            if (!Gazzettiere::istanza().conChiave(unite).empty()) {
                const Scelta s = conIndizio(unite, indizi[i + 1]);
                if (s.indice >= 0 || s.ambiguo)
                    return s;
            }
        }
        Scelta s = conIndizio(p.join(u' '), indizi[i]);
        if (s.indice >= 0 || s.ambiguo)
            return s;
        // "ROMA FERROVIA", "NAPOLI CENTRO": the town and its office, as a
        // guess. What follows the town names an office or the kind of
        // postmark; a name that is itself an office ("Scalo Ferroviario")
        // is no town.
        for (qsizetype n = p.size() - 1; n >= 1; --n) {
            const bool ufficio = std::all_of(p.begin() + n, p.end(), [&](const QString &w) {
                return uffici.contains(w) || parole.contains(w);
            });
            if (!ufficio)
                break;
            if (n == 1 && uffici.contains(p.first()))
                break;
            s = conIndizio(p.first(n).join(u' '), indizi[i]);
            if (s.indice >= 0) {
                s.incerto = true;
                return s;
            }
        }
    }
    return {};
}
