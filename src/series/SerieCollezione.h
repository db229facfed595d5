#pragma once

#include "store/Interruzione.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The series of a collection: its cards grouped by publisher (compared by
// chiaveNome()) and by the prefix or letter of their number (chiaveSerie()),
// with the numbers owned, the range they should cover and what is missing.

struct Intervallo {
    qint64 da = 0;
    qint64 a = 0;
    qint64 quanti() const { return a - da + 1; }
    bool operator==(const Intervallo &) const = default;
};

struct NumeroCartolina;

struct SerieTrovata {
    QString chiaveEditore;
    QString chiaveSerie;
    QString editore;               // as most of its cards spell it (the first such card's spelling on a tie)
    QString serie;                 // the prefix likewise; empty for plain numbers
    std::vector<qint64> numeri;    // owned, each once, ascending
    std::vector<qint64> posizioni; // of the cards, in file order

    QString chiave() const { return chiaveEditore + u'\t' + chiaveSerie; }
};

// Collects cards one at a time; serie() gives the series ordered by
// publisher, then series, A to Z.
class RaccoltaSerie
{
public:
    // A card with neither a publisher nor a series prefix belongs to no series.
    void aggiungi(qint64 posizione, const QString &editore, const QString &campoSerie);
    // The same from the stored bytes of the two fields: each spelling of a
    // publisher with a prefix is read once, then only the number is.
    void aggiungiByte(qint64 posizione, QByteArrayView editore, QByteArrayView campoSerie);
    std::vector<SerieTrovata> serie() const;
    // Adds the cards another collection gathered from later in the file.
    void unisci(const RaccoltaSerie &dopo);

private:
    // The spellings of the publisher or of the prefix in one series, in the
    // order they came, and how many cards use each.
    struct Grafie {
        QHash<QString, std::size_t> posto;
        std::vector<QString> testi;
        std::vector<qint64> carte;
        std::size_t indice(const QString &testo);
        QString piuUsata() const;
    };
    struct Gruppo {
        Grafie editori;
        Grafie serie;
    };
    // What a publisher's bytes with a prefix's bytes come to: the series and
    // the two spellings, or no series (serie < 0).
    struct Scorciatoia {
        qsizetype serie = -1;
        std::size_t editore = 0;
        std::size_t prefisso = 0;
    };

    // The series of the two keys, new when not seen yet; null when both are empty.
    std::optional<std::size_t> posto(const QString &editore, const NumeroCartolina &letto);
    void conta(std::size_t serie, qint64 posizione, qint64 numero, std::size_t editore, std::size_t prefisso);

    std::vector<SerieTrovata> serie_;
    std::vector<Gruppo> grafie_;
    QHash<QString, std::size_t> indice_;
    QHash<QString, QString> chiaviEditori_; // the publisher as written -> its key
    QHash<QByteArray, Scorciatoia> scorciatoie_;
    QByteArray chiaveScorciatoia_; // reused from card to card
};

// Every series of the catalogue, reading its records once. Stops early, with
// what it has, once `interruzione` is raised. Throws ErroreIO.
std::vector<SerieTrovata> serieDelCatalogo(const QString &percorsoCatalogo, const Avanzamento &avanzamento = {},
                                           const Interruzione &interruzione = {});

struct Completezza {
    Intervallo intervallo; // the one given, or from the lowest to the highest number owned
    qint64 possedute = 0;  // owned numbers inside the range
    qint64 mancanti = 0;
    std::vector<Intervallo> buchi; // the missing numbers as runs
    double percento() const
    {
        return intervallo.quanti() > 0 ? 100.0 * double(possedute) / double(intervallo.quanti()) : 0;
    }
};

Completezza completezza(const std::vector<qint64> &numeri, std::optional<Intervallo> scelto = std::nullopt);

// "12-15, 18, 40-57".
QString testoIntervalli(const std::vector<Intervallo> &intervalli);

// "87,5 %": one decimal, never 100 while a number is missing.
QString testoPercento(const Completezza &c);
