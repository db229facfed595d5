#pragma once

#include "FigureCollezione.h"

#include <QString>

#include <array>

// The charts of a collection: what each counts, how it is titled, and
// the name its controls and printed objects carry ("Decenni": grdDecenni,
// graDecenni, txtGruppiDecenni...).
enum class Figura { Decenni, Tipologie, Editori, Stati, Rarita, Viaggiate, Spedizioni, Rotte, Partenze };

struct DescrizioneFigura {
    Figura figura;
    const char *nome;
    QString titolo;   // the chart's title
    QString colonna;  // the heading of the table's first column
    bool cronologica; // rows in time order, drawn as upright bars
    QList<Gruppo> FigureCollezione::*gruppi;
};

inline constexpr std::size_t kNumeroFigure = 9;
extern const std::array<DescrizioneFigura, kNumeroFigure> kFigure;

// Bars shown at most in a chart of groups by number: the rest join "altri"
// (the table lists them all). Decades are all shown, in time order.
inline constexpr qsizetype kBarreMassime = 16;
