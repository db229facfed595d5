#pragma once

#include <QImage>
#include <QList>
#include <QString>

// A picture of a window for the user manual.
struct FiguraFinestra {
    QString finestra; // the window's class name
    QImage immagine;
};

// Photographs, offscreen, the windows that the manual's chapters show, each as
// it looks at work on a small demonstration catalogue made for the purpose in a
// temporary application folder. The pictures have the pixels of the
// application's device pixel ratio (set QT_SCALE_FACTOR before the application
// object is made, for print resolution). Needs a QApplication; no dialog or
// message box appears.
QList<FiguraFinestra> fotografieFinestre();
