#pragma once

#include "GruppiTesto.h"

#include "store/Interruzione.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The shape of a collection: counts, values and the groups of its charts.
struct FigureCollezione {
    qint64 schede = 0;
    qint64 conFotoFronte = 0;
    qint64 conFotoRetro = 0;
    qint64 inVendita = 0;
    qint64 centesimiTotali = 0;
    qint64 centesimiInVendita = 0;
    QList<Gruppo> decenni; // chronological, "senza anno" last
    QList<Gruppo> tipologie;
    QList<Gruppo> editori; // the 15 most frequent, then "altri"
    QList<Gruppo> stati;
    QList<Gruppo> rarita;
    // The cards' journeys.
    QList<Gruppo> viaggiate;   // "viaggiate", "non viaggiate"
    QList<Gruppo> spedizioni;  // the travelled cards by decade of sending, chronological, "senza data" last
    QList<Gruppo> rotte;       // the ten most frequent routes, "Torino → Roma"
    QList<Gruppo> partenze;    // the ten most frequent places of sending
};

Q_DECLARE_METATYPE(FigureCollezione)

inline const QString kSenzaAnno = QStringLiteral("senza anno");
inline constexpr qsizetype kEditoriMostrati = 15;
inline const QString kSenzaData = QStringLiteral("senza data");
inline constexpr qsizetype kViaggiMostrati = 10;

struct EsitoViaggi;

// The journeys' figures of a reading of the catalogue's journeys.
void aggiungiFigureViaggi(FigureCollezione &figure, const EsitoViaggi &viaggi);

// The six lines of totals, as the window shows them and the page prints them.
QStringList righeTotali(const FigureCollezione &figure);

// Gathers the figures of a catalogue one record at a time, from the record's
// bytes: only the seven fields it needs are looked at, and nothing is decoded
// until the end.
class RaccoltaFigure
{
public:
    void aggiungi(const char *record);
    // The figures so far; photo counts are not the records' business (contaFoto).
    FigureCollezione figure() const;

private:
    qint64 schede_ = 0;
    qint64 inVendita_ = 0;
    qint64 centesimiTotali_ = 0;
    qint64 centesimiInVendita_ = 0;
    std::array<qint64, 1000> perDecennio_{}; // by the first three digits of the year
    qint64 senzaAnno_ = 0;
    GruppiTesto tipologie_;
    GruppiTesto editori_;
    GruppiTesto stati_;
    GruppiTesto rarita_;
};

struct ConteggioFoto {
    qint64 fronte = 0;
    qint64 retro = 0;
};

// How many of the records 1 to `schede` have a front and a back photo file in
// `cartellaFoto`, with one listing of the folder rather than a look-up per record.
ConteggioFoto contaFoto(const QString &cartellaFoto, const QString &nomeCatalogo, qint64 schede);

// Reads the catalogue once, in order, then its journeys, and counts its photo files, telling
// `avanzamento` now and then the records read. Throws ErroreIO when the file
// cannot be read. Once `interruzione` is raised the reading stops early and
// the figures are incomplete.
FigureCollezione calcolaFigure(const QString &percorsoCatalogo, const QString &cartellaFoto,
                               const QString &nomeCatalogo, const Avanzamento &avanzamento = {},
                               const Interruzione &interruzione = {});
