#pragma once

#include "SecondoSguardo.h"
#include "TrattiLocali.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class NonDoppioni;
class VerdettiDoppioni;

// Finding the likely doubles of a collection. The hashes of the front photos
// and the words of their local features propose pairs. A pair of near hashes
// is confirmed by the second look at the thumbnails, or, when the features
// have nothing to say about it (smooth pictures with few corners), by the
// thumbnails aligned by their grey levels; any proposed pair whose
// local features agree on one transform is confirmed too once the thumbnails,
// laid over each other by that transform, agree in their content. A group has
// a reference card and holds only cards confirmed as doubles of it: a card is
// never joined because a third one lies between the two. Records whose title,
// publisher, series and year agree make groups of their own.

struct VoceDoppioni {
    qint64 posizione = 0;            // 1-based, in the catalogue file
    std::optional<quint64> impronta; // none: no readable front photo
    QString chiaveCampi;             // see chiaveCampi(); empty takes no part
    // The second look's copy of the thumbnail; without one on either side the
    // hash alone decides.
    const SecondoSguardo::Descrittore *descrittore = nullptr;
    // The words of the front photo's features (ParoleVisive): they propose
    // pairs that the hash misses. None: the hash alone proposes.
    const std::vector<quint32> *parole = nullptr;
    // The features themselves, wanted only for the entries proposed.
    const TrattiLocali::Tratti *tratti = nullptr;
    // What the photo's verdicts were made on (versioneDoppioni()); 0: its
    // pairs are always judged again.
    quint64 versione = 0;
};

struct MembroDoppioni {
    qint64 posizione = 0;
    int somiglianza = 100; // to the group's reference, in %; the reference itself 100
};

struct GruppoDoppioni {
    enum class Motivo { Immagine, Campi };
    Motivo motivo = Motivo::Immagine;
    std::vector<MembroDoppioni> membri; // the reference first, then the most similar first
    // The weakest member's similarity to the reference (pictures only).
    int somiglianzaMinima() const;
    std::vector<qint64> posizioni() const;
};

// Title, series and year trimmed and folded A to Z, the publisher by its
// chiaveNome() (case, spacing and punctuation folded), joined. Empty
// when the title is empty: records without a title are not doubles of each
// other by their fields alone.
QString chiaveCampi(const QString &titolo, const QString &editore, const QString &serie, const QString &anno);

// Highest hash threshold the grouping accepts (and the window offers).
inline constexpr int kSogliaMassima = 16;

// The window's hash threshold at first: how many of the 64 bits may differ
// for a pair to be looked at again. Wide enough that the changed copies of
// the labelled sets reach the second look (bench/qualita_doppioni).
inline constexpr int kSogliaPredefinita = 12;

// A pair of entries (indices into the list, a < b) whose hashes lie within the
// threshold.
struct Candidata {
    quint32 a = 0;
    quint32 b = 0;
    int distanza = 0;
};

// Every pair of entries whose hashes are within `soglia`, found through six
// parts of 9 or 11 bits (multi-index hashing), never all pairs, on every core
// when they are many. Ordered by a, then b.
std::vector<Candidata> candidate(const std::vector<VoceDoppioni> &voci, int soglia);

// The word proposals a grouping looks at, at most: a few per card, so that
// a collection of many copies keeps its pairs (a fixed 4,000 cut 300 true
// pairs of the 1,040 cards cut from real photos), but never more than
// kProposteParoleTetto. Each costs up to a millisecond or so of matching and
// may read two cards' features: a large catalogue keeps the pairs of highest
// score, so that its grouping stays bounded. On 20,000 generated cards (one
// in 20 a copy) the words propose 40,449 pairs, 789 of them true: the 12,000
// of highest score hold 742, the 20,000 765 (bench/bench_galleria).
inline constexpr std::size_t kProposteParoleMinime = 4000;
inline constexpr std::size_t kProposteParolePerVoce = 8;
inline constexpr std::size_t kProposteParoleTetto = 12000;
std::size_t proposteParoleMassime(std::size_t voci);

// Where a grouping spends its time, stage by stage (ms of the clock).
struct TempiDoppioni {
    double impronte = 0;    // pairs of near hashes
    double parole = 0;      // pairs of the features' words
    double lisce = 0;       // pairs of the smooth pictures' rough layout
    double verifica = 0;    // the features' check (and the second look) of every pair
    double contenuto = 0;   // the content laid over and the alignment
    double secondoGiro = 0; // the pairs of two cards confirmed with a third, all checks
    double gruppi = 0;      // the groups made of the confirmed pairs
};

// The pairs to look at: those of the hashes within `soglia`, those of the
// features' words (at most `massimoParole`; 0: proposteParoleMassime() of
// the list) and those of the smooth pictures' rough layout, each once,
// ordered by a, then b. A pair the hashes do not propose carries the
// distance of its hashes (64 without them). `tempi`, if given, receives the
// time of each stage.
std::vector<Candidata> proposte(const std::vector<VoceDoppioni> &voci, int soglia, std::size_t massimoParole = 0,
                                TempiDoppioni *tempi = nullptr);

// What the pairs of proposte() come from, as one number: the hash
// threshold and each entry's position, photo version, hash and what it has
// to propose by. Two lists with one number propose the same pairs.
quint64 impronteProposte(const std::vector<VoceDoppioni> &voci, int soglia);

// Whether a pair is judged by its features: both have enough of them.
bool confrontabili(const VoceDoppioni &a, const VoceDoppioni &b);

// Whether a picture is smooth (sky, calm water, mist): too few words for its
// features to judge it, or a thumbnail of little fine detail, whose words
// come from grain that no copy keeps. Its copies are proposed by their rough
// layout (ProposteLisce) and confirmed by the alignment alone.
bool liscia(const VoceDoppioni &voce);

// The pairs of smooth pictures their rough layout proposes, (a, b) with
// a < b, ordered.
std::vector<std::pair<quint32, quint32>> proposteLisce(const std::vector<VoceDoppioni> &voci);

// Which cards a group may hold besides its reference.
enum class Legame {
    Riferimento, // doubles of the reference
    Tutti,       // doubles of the reference and of every other member
};

struct OpzioniDoppioni {
    int soglia = kSogliaPredefinita;                        // of the hashes
    int sogliaSguardo = SecondoSguardo::kSogliaPredefinita; // of the second look
    Legame legame = Legame::Riferimento;
    const NonDoppioni *esclusi = nullptr; // pairs the user said are not doubles
    // The thumbnail of a record, for the look at the content of the pairs
    // that only the local features confirm: called on the calling thread,
    // once for each record of such a pair. Without it the features confirm
    // nothing and the hashes and the second look decide alone.
    std::function<QImage(qint64 posizione)> miniatura = nullptr;
    // Whether the pairs of near hashes that the features cannot judge are
    // aligned on their thumbnails (given `miniatura`); otherwise the second
    // look decides them alone, a little sooner and less surely.
    bool allinea = true;
    // The pairs proposte() gave for this list and `soglia`, when the caller
    // has made them already: not made again.
    const std::vector<Candidata> *proposte = nullptr;
    // The verdicts of earlier groupings: a pair whose two photos have not
    // changed is not judged again, and every pair judged is recorded; the
    // pairs proposed are taken from them too while the list is as it was.
    VerdettiDoppioni *verdetti = nullptr;
    // Called on the calling thread with the pairs about to be judged (those
    // without a verdict, a few thousand at a time), before they are: the
    // caller reads what they need into its entries (features, the second
    // look's copies), and may drop the features it read for earlier ones.
    std::function<void(const std::vector<Candidata> &coppie)> prepara = nullptr;
};

// The check that confirmed a pair of pictures.
enum class Conferma {
    Sguardo,      // near hashes and the second look
    Allineamento, // near hashes, no word from the features: the thumbnails aligned
    Lisce,        // smooth pictures proposed by their rough layout, the thumbnails aligned
    Tratti,       // the local features' transform and the content laid over
    SecondoGiro,  // as Tratti, between two cards each confirmed with a third
};

struct CoppiaConfermata {
    qint64 a = 0, b = 0; // positions
    Conferma conferma = Conferma::Sguardo;
};

struct RisultatoDoppioni {
    std::vector<GruppoDoppioni> gruppi;   // pictures first, the closest first; then equal fields
    qint64 candidate = 0;                 // pairs the hashes and the words proposed
    qint64 confermate = 0;                // of them, confirmed by the check
    std::vector<CoppiaConfermata> coppie; // the pairs confirmed, and how
    TempiDoppioni tempi;
    bool proposteRiprese = false; // the pairs proposed taken from the stored verdicts
};

// The groups of a collection. A card with more confirmed doubles is taken as
// a reference before one with fewer, so that the card in the middle of a
// chain gathers its neighbours and the two ends are not joined to each other.
RisultatoDoppioni raggruppaDoppioni(const std::vector<VoceDoppioni> &voci, const OpzioniDoppioni &opzioni);

struct Vicino {
    qint64 posizione = 0;
    int distanza = 0;
};

// The `quanti` records whose hash is nearest to `impronta`, nearest first,
// file order among equals. Records without a hash take no part.
std::vector<Vicino> piuVicini(const std::vector<VoceDoppioni> &voci, quint64 impronta, int quanti = 10);

// A photo to look for: its hash, and its features with their words (none
// when it has too few).
struct FotoCercata {
    quint64 impronta = 0;
    TrattiLocali::Tratti tratti;
    std::vector<quint32> parole;
    // The photo itself, for the look at the content of the cards whose
    // features agree with it; none: the features alone decide.
    QImage immagine;
    // The card cut out of the photo and set upright (CartaNellaFoto), when
    // it lies on a plain ground: looked for as the photo is, and of the two
    // answers for each card the surer kept. Cut out, the card meets its
    // thumbnail at one scale and without the table, its hash and words
    // near those of the card itself.
    std::shared_ptr<const FotoCercata> carta;
    // The share of the photo this picture shows: 1 for the photo, the
    // card's for the card cut out of it.
    double quota = 1;
};

// A photo as "Ce l'ho già?" looks for it: its hash, its features (many more
// than a card's, see TrattiLocali::kMassimiRicerca) and their words, and
// the same of the card cut out of it.
FotoCercata fotoCercata(const QImage &foto);

// Records whose features are checked against a photo to look for
// (daConfrontare()).
inline constexpr int kConfrontiFoto = 200;

struct Somigliante {
    qint64 posizione = 0;
    int somiglianza = 0;     // %
    bool confermata = false; // its features agree with the photo's
    bool perTratti = false;  // its features agree on one transform, though its content may not
};

// The entries whose features cercaFoto() needs (`tratti` set), at most
// `quante` for the photo and as many for the card cut out of it: three in
// four those that share most words with it, the rest those of the nearest
// hashes.
std::vector<quint32> daConfrontare(const std::vector<VoceDoppioni> &voci, const FotoCercata &foto, int quante);

// The `quanti` records most like a photo: first those whose features agree
// with it and, laid over it, its content (given `miniatura`, a record's
// thumbnail, and the photo's picture; without, the features alone decide),
// and those of the nearest hashes to the card cut out of it that, aligned
// with it by their grey levels, agree closely in their details;
// then those whose features alone agree and the nearest hashes. The most
// similar first in each part; a card that fills less of the photo than
// another found is a detail of it, and less similar.
std::vector<Somigliante> cercaFoto(const std::vector<VoceDoppioni> &voci, const FotoCercata &foto, int quanti = 10,
                                   const std::function<QImage(qint64 posizione)> &miniatura = nullptr);
