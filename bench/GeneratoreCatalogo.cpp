/*
 * Builds postcard records from a seed. Each record's 1-based position is mixed with the seed to
 * start a small generator. That generator's draws then pick texts from fixed tables and numbers
 * from fixed ranges, field by field. compilaScheda fills one record, scheda does so on a fresh
 * record, and generaCatalogo fills records 1 to N in order into blocks that it writes to a file.
 * All fields of a record share one draw sequence in a fixed order, so adding, removing or moving a
 * draw changes every later field and every catalogue produced. catalogoDiProva then finds cached
 * files differing from the generator and rebuilds them.
 */
#include "GeneratoreCatalogo.h"

#include "store/Archivio.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// SplitMix64: tiny, fast, and the same sequence on every compiler and library,
// which the standard distributions do not promise.
class Casuale
{
public:
    // The state is the whole generator: two objects built from the same value give the same draws
    // forever.
    explicit Casuale(quint64 stato)
        : stato_(stato)
    {}

    // Each call advances the state by a fixed constant and scrambles the new value with shifts,
    // XORs and multiplications. Unsigned arithmetic wraps modulo 2^64, so the sequence is
    // identical on every platform.
    quint64 prossimo()
    {
        quint64 z = (stato_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [minimo, massimo].
    int intero(int minimo, int massimo)
    {
        // Maps the top 32 bits of a draw onto the range by multiplying and keeping the high 32
        // bits of the product, with no division. For intero(0, 99), ampiezza is 100, and a top
        // half of 0x80000000 gives (2^31 * 100) >> 32 = 50. The product stays below 2^64 for any
        // ampiezza up to 2^32.
        const quint64 ampiezza = quint64(massimo - minimo) + 1;
        return minimo + int(((prossimo() >> 32) * ampiezza) >> 32);
    }

    // Succeeds on probabilita of the 100 equally likely values 0..99: percento(12) on 0..11,
    // percento(0) never, percento(100) always.
    bool percento(int probabilita) { return intero(0, 99) < probabilita; }

    // Picks one element uniformly; N comes from the array type, so adding entries to a table
    // changes its odds with no other edit.
    template <typename T, std::size_t N>
    const T &scegli(const T (&voci)[N])
    {
        return voci[std::size_t(intero(0, int(N) - 1))];
    }

    // The same pick for a list whose length is known only at run time, used for the places of a
    // city.
    const QString &scegli(const QStringList &voci) { return voci.at(intero(0, int(voci.size()) - 1)); }

private:
    quint64 stato_;
};

// A city with the places its cards may show; the place is drawn from this list, so title,
// description and message name a place of the same city.
struct Localita {
    QString citta;
    QStringList luoghi;
};

// A city is drawn uniformly before its place, so each place of a city with two places is drawn
// more often than each place of a city with eight.
const Localita kLocalita[] = {
    {QStringLiteral("Roma"),
     {QStringLiteral("Il Colosseo"), QStringLiteral("Piazza San Pietro"), QStringLiteral("Fontana di Trevi"),
      QStringLiteral("Il Pantheon"), QStringLiteral("Castel Sant'Angelo"), QStringLiteral("Piazza di Spagna"),
      QStringLiteral("Il Foro Romano"), QStringLiteral("Via Veneto")}},
    {QStringLiteral("Venezia"),
     {QStringLiteral("Canal Grande"), QStringLiteral("Ponte di Rialto"), QStringLiteral("Piazza San Marco"),
      QStringLiteral("Ponte dei Sospiri"), QStringLiteral("Basilica della Salute"),
      QStringLiteral("Riva degli Schiavoni")}},
    {QStringLiteral("Firenze"),
     {QStringLiteral("Ponte Vecchio"), QStringLiteral("Il Duomo"), QStringLiteral("Piazza della Signoria"),
      QStringLiteral("Panorama da Piazzale Michelangelo"), QStringLiteral("Palazzo Pitti"),
      QStringLiteral("Giardino di Boboli")}},
    {QStringLiteral("Napoli"),
     {QStringLiteral("Il Vesuvio"), QStringLiteral("Via Caracciolo"), QStringLiteral("Castel dell'Ovo"),
      QStringLiteral("Galleria Umberto I"), QStringLiteral("Panorama da Posillipo"),
      QStringLiteral("Piazza del Plebiscito")}},
    {QStringLiteral("Milano"),
     {QStringLiteral("Il Duomo"), QStringLiteral("Galleria Vittorio Emanuele"), QStringLiteral("Castello Sforzesco"),
      QStringLiteral("Stazione Centrale"), QStringLiteral("Teatro alla Scala"), QStringLiteral("Arco della Pace")}},
    {QStringLiteral("Torino"),
     {QStringLiteral("La Mole Antonelliana"), QStringLiteral("Piazza Castello"),
      QStringLiteral("Il Po e il Monte dei Cappuccini"), QStringLiteral("Basilica di Superga"),
      QStringLiteral("Via Roma")}},
    {QStringLiteral("Genova"),
     {QStringLiteral("Il Porto"), QStringLiteral("La Lanterna"), QStringLiteral("Via XX Settembre"),
      QStringLiteral("Piazza De Ferrari"), QStringLiteral("Cimitero di Staglieno")}},
    {QStringLiteral("Palermo"),
     {QStringLiteral("La Cattedrale"), QStringLiteral("Teatro Massimo"), QStringLiteral("Monte Pellegrino"),
      QStringLiteral("La Cala"), QStringLiteral("Palazzo dei Normanni")}},
    {QStringLiteral("Bologna"),
     {QStringLiteral("Le Due Torri"), QStringLiteral("Piazza Maggiore"), QStringLiteral("San Luca"),
      QStringLiteral("Fontana del Nettuno")}},
    {QStringLiteral("Pisa"),
     {QStringLiteral("La Torre Pendente"), QStringLiteral("Piazza dei Miracoli"), QStringLiteral("Lungarno")}},
    {QStringLiteral("Siena"),
     {QStringLiteral("Piazza del Campo"), QStringLiteral("Il Palio"), QStringLiteral("Il Duomo"),
      QStringLiteral("Torre del Mangia")}},
    {QStringLiteral("Como"),
     {QStringLiteral("Il Lago"), QStringLiteral("Funicolare per Brunate"), QStringLiteral("Tempio Voltiano"),
      QStringLiteral("Piazza Cavour")}},
    {QStringLiteral("Taormina"),
     {QStringLiteral("Il Teatro Greco"), QStringLiteral("Panorama con l'Etna"), QStringLiteral("Isola Bella")}},
    {QStringLiteral("Capri"),
     {QStringLiteral("I Faraglioni"), QStringLiteral("La Grotta Azzurra"), QStringLiteral("Marina Grande"),
      QStringLiteral("La Piazzetta")}},
    {QStringLiteral("Cortina d'Ampezzo"),
     {QStringLiteral("Le Tofane"), QStringLiteral("Panorama invernale"), QStringLiteral("Corso Italia")}},
    {QStringLiteral("Assisi"),
     {QStringLiteral("Basilica di San Francesco"), QStringLiteral("Santa Maria degli Angeli"),
      QStringLiteral("Rocca Maggiore")}},
    {QStringLiteral("Verona"),
     {QStringLiteral("L'Arena"), QStringLiteral("Casa di Giulietta"), QStringLiteral("Piazza delle Erbe"),
      QStringLiteral("Ponte Pietra")}},
    {QStringLiteral("Trieste"),
     {QStringLiteral("Piazza dell'Unità"), QStringLiteral("Castello di Miramare"), QStringLiteral("Il Molo Audace")}},
    {QStringLiteral("Sanremo"),
     {QStringLiteral("Il Casinò"), QStringLiteral("Corso Imperatrice"), QStringLiteral("La Pigna")}},
    {QStringLiteral("Cefalù"),
     {QStringLiteral("La Cattedrale"), QStringLiteral("Il Lungomare"), QStringLiteral("La Rocca")}},
    {QStringLiteral("Forlì"), {QStringLiteral("Piazza Aurelio Saffi"), QStringLiteral("San Mercuriale")}},
    {QStringLiteral("Rimini"),
     {QStringLiteral("La Spiaggia"), QStringLiteral("Il Grand Hotel"), QStringLiteral("Arco d'Augusto")}},
    {QStringLiteral("Bergamo"),
     {QStringLiteral("Città Alta"), QStringLiteral("Piazza Vecchia"), QStringLiteral("La Funicolare")}},
    {QStringLiteral("Portofino"),
     {QStringLiteral("La Piazzetta"), QStringLiteral("Il Porto"), QStringLiteral("San Giorgio")}},
    {QStringLiteral("Amalfi"), {QStringLiteral("Il Duomo"), QStringLiteral("La Costiera")}},
    {QStringLiteral("Perugia"), {QStringLiteral("Corso Vannucci"), QStringLiteral("Fontana Maggiore")}},
    {QStringLiteral("Bari"),
     {QStringLiteral("Il Lungomare"), QStringLiteral("Basilica di San Nicola"), QStringLiteral("Castello Svevo")}},
    {QStringLiteral("Cagliari"), {QStringLiteral("Bastione di Saint Remy"), QStringLiteral("Il Poetto")}},
    {QStringLiteral("Aosta"), {QStringLiteral("Arco d'Augusto"), QStringLiteral("Il Monte Bianco")}},
    {QStringLiteral("Trento"), {QStringLiteral("Piazza Duomo"), QStringLiteral("Castello del Buonconsiglio")}},
};

// Veduta and Paesaggio appear more than once: they are the common types.
const QString kTipologie[] = {
    QStringLiteral("Veduta"),       QStringLiteral("Veduta"),        QStringLiteral("Veduta"),
    QStringLiteral("Veduta"),       QStringLiteral("Paesaggio"),     QStringLiteral("Paesaggio"),
    QStringLiteral("Paesaggio"),    QStringLiteral("Veduta aerea"),  QStringLiteral("Panorama"),
    QStringLiteral("Monumento"),    QStringLiteral("Chiesa"),        QStringLiteral("Animata"),
    QStringLiteral("Augurale"),     QStringLiteral("Pubblicitaria"), QStringLiteral("Militare"),
    QStringLiteral("Umoristica"),   QStringLiteral("Costumi"),       QStringLiteral("Ferrovie e tram"),
    QStringLiteral("Navi e porti"),
};

const QString kEditori[] = {
    QStringLiteral("Ed. Fratelli Bellandi - Firenze"), QStringLiteral("Tipografia Moretti - Terni"),
    QStringLiteral("Stab. Grafico Lariano - Como"),    QStringLiteral("Ed. Rossi & Figli - Milano"),
    QStringLiteral("Ed. Cartoleria Centrale"),         QStringLiteral("Foto Bruni - Napoli"),
    QStringLiteral("Ed. La Rapida - Torino"),          QStringLiteral("Ed. Sole d'Italia"),
    QStringLiteral("Fotocromo Adriatico - Rimini"),    QStringLiteral("Ed. Libreria Galilei - Pisa"),
    QStringLiteral("Ed. Vedute d'Arte - Roma"),        QStringLiteral("Stamperia Ligure - Genova"),
    QStringLiteral("Ed. Tabaccheria Marchetti"),       QStringLiteral("Ed. Società Cartotecnica Veneta"),
};

const QString kAttivitaVedute[] = {
    QStringLiteral("carrozze a cavalli"),        QStringLiteral("un tram elettrico"),
    QStringLiteral("passanti in abiti d'epoca"), QStringLiteral("barche di pescatori"),
    QStringLiteral("bambini che giocano"),       QStringLiteral("un'automobile d'epoca"),
    QStringLiteral("un venditore ambulante"),    QStringLiteral("soldati in parata"),
};

const QString kDettagliImmagine[] = {
    QStringLiteral("Cielo sereno."),
    QStringLiteral("Cielo nuvoloso."),
    QStringLiteral("Colori vivaci."),
    QStringLiteral("Tonalità seppia."),
    QStringLiteral("Bordo bianco dentellato."),
    QStringLiteral("Sul fronte c'è una dedica a penna."),
    QStringLiteral("Riquadro in rilievo con fregi dorati."),
    QStringLiteral("Veduta presa dall'alto, all'alba."),
};

// The first size appears twice, so it is drawn 2 times in 6.
const QString kDimensioni[] = {
    QStringLiteral("9 x 14 cm"),    QStringLiteral("14 x 9 cm"), QStringLiteral("10,5 x 15 cm"),
    QStringLiteral("15 x 10,5 cm"), QStringLiteral("9 x 14 cm"), QStringLiteral("10 x 15 cm"),
};

const QString kCarte[] = {
    QStringLiteral("Cartoncino opaco, bianco e nero"),
    QStringLiteral("Cartoncino lucido, a colori"),
    QStringLiteral("Bromografia seppia"),
    QStringLiteral("Cromolitografia a otto colori"),
    QStringLiteral("Acquerellata a mano"),
    QStringLiteral("Fotocolor lucido"),
    QStringLiteral("Cartoncino avorio, stampa in blu"),
    QStringLiteral("Collotipia su cartoncino ruvido"),
};

// Repeated entries set the odds: Comune 3 in 8, Non comune 2 in 8, and each rarer grade 1 in 8.
const QString kRarita[] = {
    QStringLiteral("Comune"),     QStringLiteral("Comune"), QStringLiteral("Comune"),     QStringLiteral("Non comune"),
    QStringLiteral("Non comune"), QStringLiteral("Rara"),   QStringLiteral("Molto rara"), QStringLiteral("Rarissima"),
};

const QString kNomiMaschili[] = {
    QStringLiteral("Giuseppe"),  QStringLiteral("Giovanni"), QStringLiteral("Antonio"), QStringLiteral("Luigi"),
    QStringLiteral("Francesco"), QStringLiteral("Niccolò"),  QStringLiteral("Ettore"),  QStringLiteral("Carlo"),
    QStringLiteral("Umberto"),   QStringLiteral("Vittorio"), QStringLiteral("Pietro"),  QStringLiteral("Aldo"),
};

const QString kNomiFemminili[] = {
    QStringLiteral("Maria"),      QStringLiteral("Anna"),   QStringLiteral("Teresa"), QStringLiteral("Caterina"),
    QStringLiteral("Giuseppina"), QStringLiteral("Rosa"),   QStringLiteral("Lucia"),  QStringLiteral("Elena"),
    QStringLiteral("Adelaide"),   QStringLiteral("Bianca"), QStringLiteral("Ester"),  QStringLiteral("Gemma"),
};

const QString kCognomi[] = {
    QStringLiteral("Rossi"),   QStringLiteral("Bianchi"),  QStringLiteral("Ferrari"),   QStringLiteral("Esposito"),
    QStringLiteral("Romano"),  QStringLiteral("Colombo"),  QStringLiteral("Ricci"),     QStringLiteral("Marino"),
    QStringLiteral("Greco"),   QStringLiteral("Bruno"),    QStringLiteral("Gallo"),     QStringLiteral("Conti"),
    QStringLiteral("De Luca"), QStringLiteral("D'Amico"),  QStringLiteral("Dell'Orto"), QStringLiteral("Fabbri"),
    QStringLiteral("Mancini"), QStringLiteral("Lombardi"), QStringLiteral("Barbieri"),  QStringLiteral("Santoro"),
};

const QString kVie[] = {
    QStringLiteral("Via Garibaldi"),
    QStringLiteral("Corso Vittorio Emanuele"),
    QStringLiteral("Via Roma"),
    QStringLiteral("Piazza Cavour"),
    QStringLiteral("Via Mazzini"),
    QStringLiteral("Viale della Libertà"),
    QStringLiteral("Via XX Settembre"),
    QStringLiteral("Vicolo Sant'Antonio"),
    QStringLiteral("Via Dante Alighieri"),
    QStringLiteral("Borgo Pinti"),
    QStringLiteral("Via Nazionale"),
    QStringLiteral("Largo Fiera della Pesca"),
};

// Towns of the addresses, small ones too.
const QString kComuni[] = {
    QStringLiteral("Città di Castello"),
    QStringLiteral("Cantù"),
    QStringLiteral("Canicattì"),
    QStringLiteral("Paternò"),
    QStringLiteral("Mogliano Veneto"),
    QStringLiteral("Lecco"),
    QStringLiteral("Asti"),
    QStringLiteral("Viterbo"),
    QStringLiteral("Roma"),
    QStringLiteral("Milano"),
    QStringLiteral("Napoli"),
    QStringLiteral("Torino"),
    QStringLiteral("Firenze"),
    QStringLiteral("Bologna"),
    QStringLiteral("Genova"),
    QStringLiteral("Forlì"),
    QStringLiteral("Cefalù"),
    QStringLiteral("Gorizia"),
};

const QString kSaluti[] = {
    QStringLiteral("Cari saluti da"),       QStringLiteral("Tanti saluti da"),  QStringLiteral("Un caro ricordo da"),
    QStringLiteral("Affettuosi saluti da"), QStringLiteral("Saluti e baci da"),
};

const QString kFrasiMessaggio[] = {
    QStringLiteral("Il tempo è bellissimo e il mare è calmo."),
    QStringLiteral("Qui fa molto caldo, ma la città è splendida."),
    QStringLiteral("Siamo arrivati ieri sera dopo un lungo viaggio in treno."),
    QStringLiteral("Ti penso sempre."),
    QStringLiteral("Non dimenticare di dare da mangiare al gatto!"),
    QStringLiteral("L'albergo è modesto ma pulito, e si mangia benissimo."),
    QStringLiteral("Scrivimi presto, aspetto tue notizie."),
    QStringLiteral("Piove da tre giorni, ma siamo allegri lo stesso."),
};

const QString kChiusure[] = {
    QStringLiteral("Un abbraccio a tutti,"), QStringLiteral("Baci,"),
    QStringLiteral("Con affetto,"),          QStringLiteral("A presto,"),
    QStringLiteral("Saluti cari,"),
};

// Holiday wishes, used for 1 message in 10 and followed by the sender's name.
const QString kAuguri[] = {
    QStringLiteral("Tanti auguri di Buon Natale e felice Anno Nuovo!"),
    QStringLiteral("Buona Pasqua a tutta la famiglia."),
    QStringLiteral("Felice onomastico e mille di questi giorni."),
};

// The last entry is drawn like any stamp, 1 time in 11 for a travelled card; cards that did not
// travel get a fixed text instead of this table.
const QString kFrancobolli[] = {
    QStringLiteral("5 cent. Leoni"),      QStringLiteral("10 cent. Floreale"),
    QStringLiteral("15 cent. Michetti"),  QStringLiteral("20 cent. Vittorio Emanuele III"),
    QStringLiteral("50 cent. Imperiale"), QStringLiteral("L. 1 Imperiale"),
    QStringLiteral("L. 5 Democratica"),   QStringLiteral("L. 20 Italia al lavoro"),
    QStringLiteral("L. 25 Siracusana"),   QStringLiteral("L. 40 Michelangiolesca"),
    QStringLiteral("Asportato"),
};

const QString kAnnulli[] = {
    QStringLiteral("Annullo a doppio cerchio"), QStringLiteral("Annullo tondo riquadrato"),
    QStringLiteral("Annullo meccanico"),        QStringLiteral("Annullo frazionario"),
    QStringLiteral("Annullo a targhetta"),
};

// Buono appears twice, so it is drawn 2 times in 8; only travelled cards use this table.
const QString kStati[] = {
    QStringLiteral("Ottimo"),
    QStringLiteral("Buono"),
    QStringLiteral("Buono"),
    QStringLiteral("Discreto"),
    QStringLiteral("Mediocre"),
    QStringLiteral("Buono, angoli smussati"),
    QStringLiteral("Discreto, piega centrale"),
    QStringLiteral("Leggere macchie di umidità"),
};

// Notes carry the letters of the code page beyond ASCII: accents, €, …, «», “”, –.
const QString kNote[] = {
    QStringLiteral("Acquistata al mercatino di Arezzo per 8 €."),
    QStringLiteral("Più rara nella versione a colori."),
    QStringLiteral("Pagata 15,00 € nel 2004; c'è un piccolo strappo sul bordo."),
    QStringLiteral("Perizia: autentica, valore di mercato circa 40 €."),
    QStringLiteral("Già appartenuta alla collezione di famiglia."),
    QStringLiteral("Francobollo staccato e poi riattaccato… da verificare."),
    QStringLiteral("Dedica «Alla mia cara mamma» sul retro."),
    QStringLiteral("Scambiata con un collezionista di Forlì."),
    QStringLiteral("Timbro poco leggibile; data incerta."),
    QStringLiteral("Offerta ricevuta: 25 €, non accettata."),
    QStringLiteral("Da restaurare – angolo mancante."),
    QStringLiteral("Stampa “fotocolor” molto nitida; è la più bella della serie."),
};

// Cents of a value: 00 appears twice, so a price ends in ,00 two times in five.
const QString kCentesimi[] = {
    QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("50"), QStringLiteral("25"), QStringLiteral("90"),
};

// Decimal text of an int with no grouping or padding, used for every number placed in a field.
QString numero(int n)
{
    return QString::number(n);
}

// The gender, first name and surname are drawn before any branch, so the 5% family form still uses
// up those draws. A title is drawn only when conTitolo is true, and then for 40% of the remaining
// names, matching the drawn gender. These varying draws shift the sequence for every field after
// the call.
QString nomePersona(Casuale &caso, bool conTitolo)
{
    const bool donna = caso.percento(50);
    const QString &nome = donna ? caso.scegli(kNomiFemminili) : caso.scegli(kNomiMaschili);
    const QString &cognome = caso.scegli(kCognomi);
    if (caso.percento(5))
        return QStringLiteral("Famiglia ") + cognome;
    if (conTitolo && caso.percento(40)) {
        static const QString titoliDonna[] = {QStringLiteral("Sig.ra "), QStringLiteral("Gent.ma Sig.na ")};
        static const QString titoliUomo[] = {QStringLiteral("Sig. "), QStringLiteral("Egr. Sig. ")};
        return (donna ? caso.scegli(titoliDonna) : caso.scegli(titoliUomo)) + nome + u' ' + cognome;
    }
    return nome + u' ' + cognome;
}

// Postcodes only from the year they were introduced.
QString indirizzo(Casuale &caso, int anno)
{
    // Street, house number 1..180 and a comma always come first.
    QString testo = caso.scegli(kVie) + u' ' + numero(caso.intero(1, 180)) + QStringLiteral(", ");
    // The postcode joins two draws, 10..98 and 100..999, so it always has five digits: 42 and 137
    // give 42137.
    if (anno >= 1967)
        testo += numero(caso.intero(10, 98)) + numero(caso.intero(100, 999)) + u' ';
    return testo + caso.scegli(kComuni);
}

QString data(Casuale &caso, int anno)
{
    static constexpr int giorniDelMese[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int mese = caso.intero(1, 12);
    // Gregorian leap rule: 1904 is a leap year, while 1900 is not, being divisible by 100 but not
    // by 400. So February draws days 1..29 in 1904 and days 1..28 in 1900; the result looks like
    // 07/02/1904.
    const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
    const int giorno = caso.intero(1, giorniDelMese[mese - 1] + (mese == 2 && bisestile ? 1 : 0));
    return QString::asprintf("%02d/%02d/%04d", giorno, mese, anno);
}

QString valore(Casuale &caso)
{
    // Values 0..69 of fascia (70%) give 0..30 euros, 70..94 (25%) give 30..200, and 95..99 (5%)
    // give 200..2500. For example, fascia 80, euro 45 and cents 50 give 45,50. The bounds 30 and
    // 200 can come from two bands.
    const int fascia = caso.intero(0, 99);
    const int euro = fascia < 70 ? caso.intero(0, 30) : fascia < 95 ? caso.intero(30, 200) : caso.intero(200, 2500);
    return numero(euro) + u',' + caso.scegli(kCentesimi);
}

// Seeds of neighbouring positions give unrelated sequences.
quint64 statoIniziale(quint64 seme, qint64 posizione)
{
    // XORs the seed with the position times a large constant, then takes one generator step. That
    // step spreads the small difference between positions 7 and 8 over all 64 bits, so
    // neighbouring records show no shared pattern.
    Casuale mescola(seme ^ (quint64(posizione) * 0xD6E8FEB86659FD93ULL));
    return mescola.prossimo();
}

} // namespace

namespace GeneratoreCatalogo {

// Draws in a fixed order: city and place, title, type, publisher, series, description, year and
// value, size, paper, rarity, people and addresses, message, date, postal marks, location, note,
// sale flag, attachments. Reordering these lines changes the records of every seed.
void compilaScheda(TSchedaCartolina &scheda, quint64 seme, qint64 posizione)
{
    Casuale caso(statoIniziale(seme, posizione));
    const Localita &localita = caso.scegli(kLocalita);
    const QString &luogo = caso.scegli(localita.luoghi);

    QString titolo;
    // Title shape by a draw in 0..99: below 70 gives city and place, 70..79 a greeting from the
    // city, 80..87 an animated view, 88..92 a night view, 93..99 the city panorama.
    const int forma = caso.intero(0, 99);
    if (forma < 70)
        titolo = localita.citta + QStringLiteral(" - ") + luogo;
    else if (forma < 80)
        titolo = QStringLiteral("Saluti da ") + localita.citta;
    else if (forma < 88)
        titolo = localita.citta + QStringLiteral(" - ") + luogo + QStringLiteral(" (animata)");
    else if (forma < 93)
        titolo = localita.citta + QStringLiteral(" - ") + luogo + QStringLiteral(" - Veduta notturna");
    else
        titolo = localita.citta + QStringLiteral(" - Panorama");
    scheda.impostaCampo(Campo::Titolo, titolo);
    scheda.impostaCampo(Campo::Tipologia, caso.scegli(kTipologie));
    scheda.impostaCampo(Campo::Editore, caso.scegli(kEditori));

    QString serie;
    // A draw of 0..2 gives a lettered series A..H with number 1..120, 3..4 a souvenir series of
    // the city, and 5 a collection number 1..400. A draw of 6..9 leaves the series an empty text,
    // for 4 records in 10; that text is still set like every other field.
    const int tipoSerie = caso.intero(0, 9);
    if (tipoSerie < 3)
        serie = QStringLiteral("Serie ") + QChar(u'A' + caso.intero(0, 7)) + QStringLiteral(" n. ")
                + numero(caso.intero(1, 120));
    else if (tipoSerie < 5)
        serie = QStringLiteral("Ricordo di ") + localita.citta;
    else if (tipoSerie < 6)
        serie = QStringLiteral("Collezione Italia Artistica n. ") + numero(caso.intero(1, 400));
    scheda.impostaCampo(Campo::Serie, serie);

    scheda.impostaCampo(Campo::Descrizione, luogo + QStringLiteral(", ") + localita.citta
                                                + QStringLiteral(". In primo piano ") + caso.scegli(kAttivitaVedute)
                                                + QStringLiteral(". ") + caso.scegli(kDettagliImmagine));

    // The printing year runs 1895..1975. The sending year adds 0..8 and is capped at 1980, so a
    // 1975 card drawn +8 is sent in 1980, not 1983.
    const int anno = caso.intero(1895, 1975);
    scheda.impostaCampo(Campo::Anno, numero(anno));
    scheda.impostaCampo(Campo::Valore, valore(caso));
    scheda.impostaCampo(Campo::Dimensioni, caso.scegli(kDimensioni));
    scheda.impostaCampo(Campo::Carta, caso.scegli(kCarte));
    scheda.impostaCampo(Campo::Rarita, caso.scegli(kRarita));

    // The sender is drawn once and reused at the end of the message, so in both message forms the
    // signature matches the Mittente field.
    const QString mittente = nomePersona(caso, false);
    const int annoSpedizione = std::min(anno + caso.intero(0, 8), 1980);
    scheda.impostaCampo(Campo::Mittente, mittente);
    // Both addresses and the date use the same sending year, so a card carries postcodes on both
    // addresses or on neither. It carries them only when sent from 1967, e.g. printed 1962 and
    // drawn +6.
    scheda.impostaCampo(Campo::IndirizzoMit, indirizzo(caso, annoSpedizione));
    scheda.impostaCampo(Campo::Destinatario, nomePersona(caso, true));
    scheda.impostaCampo(Campo::IndirizzoDes, indirizzo(caso, annoSpedizione));

    QString testo;
    // 1 message in 10 is a holiday wish signed by the sender. The rest greet from the card's city
    // with one sentence, in half of them add a line naming the card's place, and end with a
    // closing and the sender.
    if (caso.percento(10)) {
        testo = caso.scegli(kAuguri) + u' ' + mittente;
    } else {
        testo = caso.scegli(kSaluti) + u' ' + localita.citta + QStringLiteral(". ") + caso.scegli(kFrasiMessaggio);
        if (caso.percento(50))
            testo += QStringLiteral(" Oggi abbiamo visto ") + luogo + QStringLiteral(": una meraviglia!");
        testo += u' ' + caso.scegli(kChiusure) + u' ' + mittente;
    }
    scheda.impostaCampo(Campo::Testo, testo);
    scheda.impostaCampo(Campo::Data, data(caso, annoSpedizione));

    // 85% of cards travelled. Only those draw a stamp, a postmark naming the card's city and a
    // condition; the others get fixed texts and skip these draws.
    const bool viaggiata = caso.percento(85);
    scheda.impostaCampo(Campo::Francobollo, viaggiata ? caso.scegli(kFrancobolli) : QStringLiteral("Assente"));
    scheda.impostaCampo(Campo::Timbro, viaggiata ? caso.scegli(kAnnulli) + QStringLiteral(" - ") + localita.citta
                                                 : QStringLiteral("Nessuno"));
    scheda.impostaCampo(Campo::Stato, viaggiata ? caso.scegli(kStati) : QStringLiteral("Ottimo, non viaggiata"));

    QString collocazione;
    // Four equally likely locations: album 1..40 and page 1..60, box A..L, envelope 1..99 of a
    // binder, or a fixed drawer.
    switch (caso.intero(0, 3)) {
    case 0:
        collocazione = QStringLiteral("Album ") + numero(caso.intero(1, 40)) + QStringLiteral(", pagina ")
                       + numero(caso.intero(1, 60));
        break;
    case 1:
        collocazione = QStringLiteral("Scatola ") + QChar(u'A' + caso.intero(0, 11));
        break;
    case 2:
        collocazione = QStringLiteral("Raccoglitore blu, busta ") + numero(caso.intero(1, 99));
        break;
    default:
        collocazione = QStringLiteral("Cassetto dello scrittoio");
        break;
    }
    scheda.impostaCampo(Campo::Luogo, collocazione);
    // Half the records get a note from the table; the other half get an empty text.
    scheda.impostaCampo(Campo::Note, caso.percento(50) ? caso.scegli(kNote) : QString());
    // One record in three is on sale: only a draw of 0 out of 0..2 picks the yes value.
    scheda.impostaCampo(Campo::InVendita, caso.intero(0, 2) == 0 ? kInVenditaSi : kInVenditaNo);

    // A few records have attachments; the file names are unique per position.
    const int allegati = caso.percento(12) ? (caso.percento(30) ? (caso.percento(25) ? 3 : 2) : 1) : 0;
    // File names embed the position, e.g. certificato_42.pdf for record 42, so no two records
    // share a name.
    const QString n = numero(int(posizione));
    // All six attachment fields are set on every record, with empty texts above the drawn count,
    // so file i and its description are either both present or both empty.
    scheda.impostaCampo(Campo::File01,
                        allegati >= 1 ? QStringLiteral("certificato_") + n + QStringLiteral(".pdf") : QString());
    scheda.impostaCampo(Campo::Desc01, allegati >= 1 ? QStringLiteral("Certificato di autenticità") : QString());
    scheda.impostaCampo(Campo::File02,
                        allegati >= 2 ? QStringLiteral("retro_") + n + QStringLiteral("_dettaglio.jpg") : QString());
    scheda.impostaCampo(Campo::Desc02, allegati >= 2 ? QStringLiteral("Dettaglio del timbro") : QString());
    scheda.impostaCampo(Campo::File03,
                        allegati >= 3 ? QStringLiteral("ricevuta_acquisto_") + n + QStringLiteral(".pdf") : QString());
    scheda.impostaCampo(Campo::Desc03, allegati >= 3 ? QStringLiteral("Ricevuta d'acquisto") : QString());
}

// The record starts fresh, so no bytes of other records remain after its texts. It equals the
// file's record at that position in every field text, which is all catalogoAtteso compares.
TSchedaCartolina scheda(quint64 seme, qint64 posizione)
{
    TSchedaCartolina risultato;
    compilaScheda(risultato, seme, posizione);
    return risultato;
}

void generaCatalogo(const QString &percorso, qint64 numeroSchede, quint64 seme)
{
    // 512 records per write keep the number of write calls low, with a buffer of 512 record sizes.
    constexpr qint64 kSchedePerBlocco = 512;
    QFile file(percorso);
    // Unbuffered because each write already carries a whole block; Truncate drops any longer file
    // that was there before.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ErroreIO(QStringLiteral("apertura %1: %2").arg(percorso, file.errorString()));

    // One record object serves every position, so the bytes past each text carry remains of
    // earlier records. The output still depends only on seed and count, because records are always
    // filled in order 1..N.
    TSchedaCartolina scheda;
    std::vector<char> blocco(std::size_t(kSchedePerBlocco) * kDimensioneScheda);
    // With 1000 records the loop runs for primo 1 (512 records) and primo 513 (1000 - 513 + 1 =
    // 488 records). A count of 0 or less writes nothing and leaves an empty file.
    for (qint64 primo = 1; primo <= numeroSchede; primo += kSchedePerBlocco) {
        const qint64 quante = std::min(kSchedePerBlocco, numeroSchede - primo + 1);
        for (qint64 i = 0; i < quante; ++i) {
            compilaScheda(scheda, seme, primo + i);
            // Copies the record's raw bytes into slot i of the block, i record sizes from its
            // start.
            std::memcpy(blocco.data() + std::size_t(i) * kDimensioneScheda, scheda.dati(), kDimensioneScheda);
        }
        const qint64 byte = quante * kDimensioneScheda;
        // A write that stores fewer bytes than asked counts as a failure and reports the path and
        // Qt's error text.
        if (file.write(blocco.data(), byte) != byte)
            throw ErroreIO(QStringLiteral("scrittura %1: %2").arg(percorso, file.errorString()));
    }
    // The final flush can still fail, so its result is checked like each write.
    if (!file.flush())
        throw ErroreIO(QStringLiteral("scrittura %1: %2").arg(percorso, file.errorString()));
}

} // namespace GeneratoreCatalogo
