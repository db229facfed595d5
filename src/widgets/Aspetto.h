#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

inline const QColor kBluAcciaio = QColor(0x46, 0x82, 0xB4); // steel blue

// What a window looks like before any control is placed on it: its caption,
// client size, how it is shown and its vertical background gradient.
struct AspettoFinestra {
    QString titolo;
    QSize area;                   // client area; the design size of a maximised window
    bool massimizzata = false;    // shown maximised, resizable frame
    QColor alto = kBluAcciaio;    // gradient colour at the top
    QColor basso = Qt::white;     // gradient colour at the bottom
    bool formatiProcesso = false; // the creation handler sets the process-wide formats
};

// Sets caption, size, frame and title-bar buttons, and runs the formats rule.
void applicaAspetto(QWidget *finestra, const AspettoFinestra &aspetto);

// Paints the background gradient over the whole window.
void dipingiSfondo(QWidget *finestra, const AspettoFinestra &aspetto);

// Prepares a window for showing: maximised, or centred on its screen.
void preparaMostra(QWidget *finestra, const AspettoFinestra &aspetto);
