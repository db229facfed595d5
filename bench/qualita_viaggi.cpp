// The reading of the journeys' places and dates on labelled sets built here:
// every Italian place of the gazetteer written in each form of address and of
// postmark that collectors copy from a card's back (the streets, people and
// dates around it drawn by the seed), and a date in the forms they write. A
// place read is right, uncertain (flagged, or no place: the card is listed
// for the user), or wrong without the flag; a date is right when its year is.
//
// qualita_viaggi    seeds 1 and 2 tune, seeds 3 and 4 report

#include "places/DataViaggio.h"
#include "places/Gazzettiere.h"
#include "places/IndirizzoLuogo.h"
#include "places/TitoloLuogo.h"
#include "store/SchedaCartolina.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

class Caso
{
public:
    explicit Caso(quint64 seme)
        : stato_(seme)
    {
        // Mixing the first output with the seed shifted into the high half makes the starting
        // state depend on the seed twice, not just on one step past it.
        stato_ = prossimo() ^ (seme << 32); // seeds one apart give unrelated sequences
    }
    // Each call adds a fixed step to the state and scrambles the sum with xor-shifts and
    // multiplications, so a seed always yields the same sequence and every benchmark run can be
    // repeated exactly.
    quint64 prossimo()
    {
        quint64 z = (stato_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns a value in the closed range [da, a] by taking the raw draw modulo the range's width;
    // callers pass a ≥ da, e.g. intero(1, 28) picks one of 28 days.
    int intero(int da, int a) { return da + int(prossimo() % quint64(a - da + 1)); }
    bool percento(int p) { return intero(0, 99) < p; }
    // The list must not be empty; the reference returned points into the caller's list, which here
    // is always one of the constant lists below.
    const QString &scegli(const QStringList &voci) { return voci.at(intero(0, int(voci.size()) - 1)); }

private:
    quint64 stato_;
};

const QStringList kVie = {"Via Garibaldi", "Via Cavour", "Corso Italia", "Viale Trento", "Piazza Duomo",
                          "Via XX Settembre", "Vicolo Stretto", "Largo Augusto", "Via del Corso", "Via Nazionale",
                          "Contrada San Rocco", "P.za Mercato", "V.le Regina Margherita", "C.so Umberto I"};
const QStringList kNomi = {"Giuseppe", "Maria", "Luigi", "Anna", "Carlo", "Teresa", "Pietro", "Rosa", "Enrico"};
const QStringList kCognomi = {"Rossi", "Ferrari", "Esposito", "Colombo", "Ricci", "Marino", "Greco", "Bruno",
                              "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi"};
const QStringList kTitoli = {"Sig.", "Sig.ra", "Egr. Sig.", "Gent.ma Sig.na", "Spett. Ditta", "Preg. Sig.",
                             "Ill.mo Prof.", "Dott.", "Famiglia", "Rev. Don"};
const QStringList kMesi = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                           "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
const QStringList kRomani = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Every Italian place of the gazetteer.
std::vector<int> luoghiItaliani()
{
    const Gazzettiere &g = Gazzettiere::istanza();
    std::vector<int> indici;
    for (int i = 0; i < g.quanti(); ++i)
        if (g.luogo(i).paese == u"IT")
            indici.push_back(i);
    return indici;
}

// These counts must match the switch arms below: indirizzo has cases 0 to 9 plus a default (11
// forms), and timbro has 0 to 2 plus a default (4 forms).
constexpr int kFormeIndirizzo = 11;
constexpr int kFormeTimbro = 4;

QString persona(Caso &caso)
{
    // A title, then a first name half of the time, then a surname, e.g. "Sig. Rossi" or "Dott.
    // Anna Greco".
    return caso.scegli(kTitoli) + u' ' + (caso.percento(50) ? caso.scegli(kNomi) + u' ' : QString())
           + caso.scegli(kCognomi);
}

QString via(Caso &caso)
{
    return caso.scegli(kVie) + u' ' + QString::number(caso.intero(1, 140));
}

QString cap(Caso &caso)
{
    // Two digits from 10 to 98 followed by three from 100 to 999 always make five digits, e.g.
    // "20" + "145" gives "20145".
    return QString::number(caso.intero(10, 98)) + QString::number(caso.intero(100, 999));
}

QString indirizzo(Caso &caso, const Luogo &l, int forma)
{
    // In about 15 cases in 100 the town is written in capitals; the province in brackets is left
    // off when the place has none.
    const QString citta = caso.percento(15) ? l.nome.toUpper() : l.nome;
    const QString pr = l.provincia.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(l.provincia);
    switch (forma) {
    case 0:
        return via(caso) + QStringLiteral(", ") + citta;
    case 1:
        return persona(caso) + QStringLiteral(" - ") + citta + pr;
    case 2:
        return via(caso) + QStringLiteral(", ") + cap(caso) + u' ' + citta;
    case 3:
        return citta;
    case 4:
        return citta + pr;
    case 5:
        return persona(caso) + QStringLiteral(", ") + via(caso) + QStringLiteral(", ") + citta + pr;
    case 6:
        return via(caso) + QStringLiteral(" - ") + citta + QStringLiteral(" - Italia");
    case 7:
        return QStringLiteral("presso ") + caso.scegli(kCognomi) + QStringLiteral(", ") + citta;
    case 8:
        return via(caso) + u' ' + citta;
    case 9:
        return citta + QStringLiteral(", ") + via(caso);
    default:
        // The default is form 10: a full envelope address on three lines, with name, street, then
        // postcode and town.
        return persona(caso) + u'\n' + via(caso) + u'\n' + cap(caso) + u' ' + citta + pr;
    }
}

QString timbro(Caso &caso, const Luogo &l, int anno, int forma)
{
    // Day and month are drawn even for the forms that don't print a date, so the number of draws
    // per postmark stays fixed; the year is cut to two padded digits, e.g. 1905 gives "05".
    const QString data = QStringLiteral("%1.%2.%3").arg(caso.intero(1, 28)).arg(caso.intero(1, 12)).arg(anno % 100, 2, 10, QLatin1Char('0'));
    switch (forma) {
    case 0:
        return l.nome + u' ' + data;
    case 1:
        return QStringLiteral("Annullo tondo - ") + l.nome;
    case 2:
        return l.nome.toUpper() + QStringLiteral(" *") + data + u'*';
    default:
        return QStringLiteral("Timbro di ") + l.nome;
    }
}

// A date as a collector writes it, within the field's ten characters.
QString data(Caso &caso, int anno)
{
    const int g = caso.intero(1, 28), m = caso.intero(1, 12);
    const int aa = anno % 100;
    // Eleven forms: cases 0 to 9 and the default. For example, day 5, month 4 and year 1923 give
    // "05/04/1923", "5.4.23", "apr. 1923", "5.IV.23" or "c. 1923".
    switch (caso.intero(0, 10)) {
    case 0:
        return QString::asprintf("%02d/%02d/%04d", g, m, anno);
    case 1:
        return QString::asprintf("%d.%d.%02d", g, m, aa);
    case 2:
        return QString::asprintf("%d-%d-%04d", g, m, anno);
    case 3:
        return kMesi[m - 1].left(3) + QStringLiteral(". ") + QString::number(anno);
    case 4:
        return QString::number(anno);
    case 5:
        return QStringLiteral("ca. ") + QString::number(anno);
    case 6:
        return QString::number(anno) + u'?';
    case 7:
        return QString::asprintf("%d.", g) + kRomani[m - 1] + QString::asprintf(".%02d", aa);
    case 8:
        return kMesi[m - 1] + u' ' + QString::number(anno); // often longer than the field
    case 9:
        return QString::asprintf("%d/%d/%02d", g, m, aa);
    default:
        return QStringLiteral("c. ") + QString::number(anno);
    }
}

struct Conti {
    int giusti = 0, incerti = 0, nessuno = 0, sbagliati = 0;
    int totale() const { return giusti + incerti + nessuno + sbagliati; }
};

// What a reading was: right, uncertain, no place, or wrong without the flag.
enum class Esito { Giusto, Incerto, Nessuno, Sbagliato };

// Adds one to the counter that matches the outcome, so totale() always equals the number of
// readings added.
void aggiungi(Conti &c, Esito e)
{
    (e == Esito::Giusto ? c.giusti : e == Esito::Incerto ? c.incerti : e == Esito::Nessuno ? c.nessuno : c.sbagliati)++;
}

// The checks run in order: no place, then the uncertainty flag, then the same index or an equal
// place, then an old name that maps to the chosen town's name, then a place of the same country
// within 0.03 of latitude and longitude. Only a reading that passes none of them is counted as
// wrong. The first 12 wrong readings of a seed are kept as examples, with line breaks shown as
// "|".
Esito valuta(const Scelta &s, int vero, QStringList &esempi, const QString &testo)
{
    const Gazzettiere &g = Gazzettiere::istanza();
    if (s.indice < 0)
        return Esito::Nessuno;
    if (s.incerto)
        return Esito::Incerto;
    if (s.indice == vero || g.luogo(s.indice) == g.luogo(vero))
        return Esito::Giusto;
    // An old name read as today's town, as the table of old names means.
    if (const NomeModerno *m = nomeModerno(chiaveLuogo(g.luogo(vero).nome));
        m && g.luogo(s.indice).nome == QStringView(m->nome))
        return Esito::Giusto;
    // One town the gazetteer lists twice ("Rodengo" and "Rodengo - Rodeneck").
    if (g.luogo(s.indice).paese == g.luogo(vero).paese
        && std::hypot(g.luogo(s.indice).lat - g.luogo(vero).lat, g.luogo(s.indice).lon - g.luogo(vero).lon) < 0.03)
        return Esito::Giusto;
    if (esempi.size() < 12)
        esempi.append(QStringLiteral("%1 -> %2 (vero %3 %4)")
                          .arg(QString(testo).replace(u'\n', u'|'), g.luogo(s.indice).nome + u' ' + g.luogo(s.indice).provincia,
                               g.luogo(vero).nome, g.luogo(vero).provincia));
    return Esito::Sbagliato;
}

void stampa(const char *nome, const Conti &c)
{
    // Dividing by at least 1 keeps an empty count from dividing by zero; taking the total as a
    // double makes the percentages fractional.
    const double t = std::max(1, c.totale());
    // The last figure counts right, uncertain and placeless readings together, since all but the
    // unflagged wrong ones are either right or shown to the user.
    std::printf("  %-10s %6d casi: giusti %5.1f %%, incerti %4.1f %%, senza luogo %4.1f %%, sbagliati senza segno "
                "%d (%.2f %%); giusti o segnalati %.1f %%\n",
                nome, c.totale(), 100 * c.giusti / t, 100 * c.incerti / t, 100 * c.nessuno / t, c.sbagliati,
                100 * c.sbagliati / t, 100 * (c.totale() - c.sbagliati) / t);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::vector<int> luoghi = luoghiItaliani();
    const Gazzettiere &g = Gazzettiere::istanza();
    // The stored date field's capacity, used below to keep only the dates that fit the field
    // uncut.
    const int capacitaData = definizione(Campo::Data).capacita;
    std::printf("%zu luoghi italiani del gazzettiere, ognuno in %d forme di indirizzo e %d di timbro\n",
                luoghi.size(), kFormeIndirizzo, kFormeTimbro);
    // Seeds 1 and 2 also print the per-form breakdown used for tuning; seeds 3 and 4 print only
    // the totals.
    for (quint64 seme = 1; seme <= 4; ++seme) {
        Caso caso(seme);
        Conti indirizzi, timbri;
        // Address forms occupy the first kFormeIndirizzo slots and postmark forms the rest, so
        // postmark form f is stored at kFormeIndirizzo + f.
        std::vector<Conti> perForma(kFormeIndirizzo + kFormeTimbro);
        int date = 0, dateGiuste = 0, dateNelCampo = 0, dateNelCampoGiuste = 0;
        QStringList esempi;
        for (const int vero : luoghi) {
            for (int forma = 0; forma < kFormeIndirizzo; ++forma) {
                const QString testo = indirizzo(caso, g.luogo(vero), forma);
                const Scelta s = sceltaDellIndirizzo(testo);
                const Esito e = valuta(s, vero, esempi, testo);
                aggiungi(indirizzi, e);
                aggiungi(perForma[std::size_t(forma)], e);
            }
            // The year is drawn once per place, after its addresses, and shared by the postmarks
            // and the date. Moving any draw changes every later case of that seed.
            const int anno = caso.intero(1890, 1975);
            for (int forma = 0; forma < kFormeTimbro; ++forma) {
                const QString t = timbro(caso, g.luogo(vero), anno, forma);
                const Scelta s = sceltaDelTimbro(t);
                const Esito e = valuta(s, vero, esempi, t);
                aggiungi(timbri, e);
                aggiungi(perForma[std::size_t(kFormeIndirizzo + forma)], e);
            }
            const QString d = data(caso, anno);
            ++date;
            // A date counts as right only when the year read from it equals the drawn year; the
            // day and month are not checked.
            dateGiuste += annoDellaData(d) == anno;
            // As the catalogue stores it: cut to the field.
            if (d.size() <= capacitaData) {
                ++dateNelCampo;
                dateNelCampoGiuste += annoDellaData(d) == anno;
            }
        }
        std::printf("Seme %llu (%s)\n", static_cast<unsigned long long>(seme), seme <= 2 ? "taratura" : "verifica");
        stampa("indirizzi", indirizzi);
        stampa("timbri", timbri);
        std::printf("  %-10s %6d casi: anno giusto %.1f %%; delle %d che stanno nei %d caratteri del campo %.1f %%\n",
                    "date", date, 100.0 * dateGiuste / date, dateNelCampo, capacitaData,
                    100.0 * dateNelCampoGiuste / std::max(1, dateNelCampo));
        if (seme <= 2)
            for (std::size_t f = 0; f < perForma.size(); ++f) {
                // Indices past the address forms are relabelled from 0 as postmark forms, e.g.
                // slot 12 prints as "timbro 1".
                const QByteArray nome = f < kFormeIndirizzo ? QByteArray("indirizzo ") + QByteArray::number(qulonglong(f))
                                                            : QByteArray("timbro ") + QByteArray::number(qulonglong(f - kFormeIndirizzo));
                stampa(nome.constData(), perForma[f]);
            }
        // At most 12 examples per seed, taken from addresses and postmarks alike, in the order
        // they were read.
        for (const QString &e : esempi)
            std::printf("    sbagliato: %s\n", qPrintable(e));
    }
    return 0;
}
