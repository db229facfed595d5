#include "DescrizioneFigure.h"

const std::array<DescrizioneFigura, 5> kFigure = {{
    {Figura::Decenni, "Decenni", QStringLiteral("Schede per decennio di emissione"), QStringLiteral("Decennio"), true,
     &FigureCollezione::decenni},
    {Figura::Tipologie, "Tipologie", QStringLiteral("Schede per tipologia"), QStringLiteral("Tipologia"), false,
     &FigureCollezione::tipologie},
    {Figura::Editori, "Editori", QStringLiteral("Schede per editore (i 15 più presenti)"), QStringLiteral("Editore"),
     false, &FigureCollezione::editori},
    {Figura::Stati, "Stati", QStringLiteral("Schede per stato di conservazione"),
     QStringLiteral("Stato di conservazione"), false, &FigureCollezione::stati},
    {Figura::Rarita, "Rarita", QStringLiteral("Schede per rarità"), QStringLiteral("Rarità"), false,
     &FigureCollezione::rarita},
}};
