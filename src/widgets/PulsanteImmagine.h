#pragma once

#include <QColor>

class QPushButton;

// A button drawn as a picture: a rounded gradient plate in the given colour
// with its label in white capitals, and a hand cursor.
void stilePulsanteImmagine(QPushButton *pulsante, const QColor &colore);

inline const QColor kPulsanteBlu = QColor(0x1F, 0x5A, 0x96);
inline const QColor kPulsanteVerde = QColor(0x2E, 0x7D, 0x32);
inline const QColor kPulsanteGrigio = QColor(0x5F, 0x6B, 0x78);
inline const QColor kPulsanteRosso = QColor(0xB7, 0x1C, 0x1C);
