#include "DescrizioneFigure.h"

const std::array<DescrizioneFigura, kNumeroFigure> kFigure = {{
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
    {Figura::Viaggiate, "Viaggiate", QStringLiteral("Cartoline viaggiate e non viaggiate"), QStringLiteral("Cartoline"),
     false, &FigureCollezione::viaggiate},
    {Figura::Spedizioni, "Spedizioni", QStringLiteral("Cartoline viaggiate per decennio di spedizione"),
     QStringLiteral("Decennio"), true, &FigureCollezione::spedizioni},
    {Figura::Rotte, "Rotte", QStringLiteral("I dieci percorsi più frequenti"), QStringLiteral("Percorso"), false,
     &FigureCollezione::rotte},
    {Figura::Partenze, "Partenze", QStringLiteral("I dieci luoghi di spedizione più frequenti"),
     QStringLiteral("Luogo di spedizione"), false, &FigureCollezione::partenze},
}};
