#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// Finding the likely doubles of a collection: records whose front photos have
// near hashes, or whose title, publisher, series and year agree.

struct VoceDoppioni {
    qint64 posizione = 0;            // 1-based, in the catalogue file
    std::optional<quint64> impronta; // none: no readable front photo
    QString chiaveCampi;             // see chiaveCampi(); empty takes no part
};

struct GruppoDoppioni {
    std::vector<qint64> posizioni;     // file order
    std::optional<int> distanzaMinima; // the nearest pair's hash distance, when hashes joined any
    bool campiUguali = false;          // some of its records agree in their fields
    // What orders the groups: 0 when fields agree, else the nearest distance.
    int distanzaPerOrdine() const { return campiUguali ? 0 : distanzaMinima.value_or(0); }
};

// Title, publisher, series and year trimmed and folded A to Z, joined. Empty
// when the title is empty: records without a title are not doubles of each
// other by their fields alone.
QString chiaveCampi(const QString &titolo, const QString &editore, const QString &serie, const QString &anno);

// Highest threshold the grouping accepts (and the window offers).
inline constexpr int kSogliaMassima = 16;

// The window's threshold at first. Measured on generated postcards with
// rescaled, recompressed, cropped, brightened and slightly rotated copies
// (bench/qualita_doppioni, two sets of 300): at 12 the pairs found have a
// precision of 0.998 and a recall of 0.953 and 0.961.
inline constexpr int kSogliaPredefinita = 12;

// Groups of two or more records joined by a hash distance up to `soglia` or
// by equal field keys, transitively; best first: nearest pair, then larger
// groups, then file order. Equal hashes are joined at once; the others are
// looked up through six parts of 9 or 11 bits (multi-index hashing), never all pairs,
// on every core when they are many.
std::vector<GruppoDoppioni> raggruppaDoppioni(const std::vector<VoceDoppioni> &voci, int soglia);

struct Vicino {
    qint64 posizione = 0;
    int distanza = 0;
};

// The `quanti` records whose hash is nearest to `impronta`, nearest first,
// file order among equals. Records without a hash take no part.
std::vector<Vicino> piuVicini(const std::vector<VoceDoppioni> &voci, quint64 impronta, int quanti = 10);
