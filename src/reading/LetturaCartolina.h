#pragma once

#include "LettoreRiga.h"
#include "RigheTesto.h"

#include "store/Interruzione.h"

#include <QImage>

#include <vector>

// One line of a card found and read.
struct RigaLetta {
    LatoCartolina lato = LatoCartolina::Fronte;
    RigaTrovata riga;
    TestoLetto letto;
};

// Finds the lines of both photos of a card (either may be null) and reads each
// alone. Stops between lines once `interruzione` is raised.
std::vector<RigaLetta> leggiCartolina(const QImage &fronte, const QImage &retro,
                                      const Interruzione &interruzione = {});
