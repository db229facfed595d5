#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// One row of a figure: the group as shown and how many records it holds.
struct Gruppo {
    QString nome;
    qint64 schede = 0;

    bool operator==(const Gruppo &) const = default;
};

inline const QString kNonIndicato = QStringLiteral("non indicato");
inline const QString kAltri = QStringLiteral("altri");

// Counts the texts of one field over a catalogue and groups them as the search
// window compares texts: trimmed, with only the letters A to Z folded. Each
// group is shown in its most frequent spelling, ties going to the spelling met
// first; an empty text counts as the spelling "non indicato".
class GruppiTesto
{
public:
    // The trimmed code-page bytes of one record's field.
    void aggiungi(QByteArrayView testo);

    // The groups, most records first, ties in A-to-Z order.
    QList<Gruppo> gruppi() const;

private:
    struct Grafia {
        qint64 volte = 0;
        qint64 primaVolta = 0; // order of first appearance
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Each distinct spelling once: a catalogue repeats few texts many times,
    // so a record costs one lookup and no allocation.
    std::unordered_map<std::string, Grafia, Hash, std::equal_to<>> grafie_;
};

// Groups after the first `quanti` joined into one group "altri", which comes last.
QList<Gruppo> primiEAltri(const QList<Gruppo> &gruppi, qsizetype quanti);
