#pragma once

#include "SecondoSguardo.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class NonDoppioni;

// Finding the likely doubles of a collection. The hashes of the front photos
// propose pairs; the second look at the thumbnails confirms them. A group has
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

// Title, publisher, series and year trimmed and folded A to Z, joined. Empty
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
};

struct RisultatoDoppioni {
    std::vector<GruppoDoppioni> gruppi; // pictures first, the closest first; then equal fields
    qint64 candidate = 0;               // pairs the hashes proposed
    qint64 confermate = 0;              // of them, confirmed by the second look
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
