#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

// Answers the next real message boxes as a user does: each box is held open
// for its time, then its button is clicked with a mouse click that goes
// through the window system. A modal window that has come over the box blocks
// that click, as it blocks a user's, and the box stays open: it is then closed
// by force, with whatever covers it, so that the test goes on and can see it.
class RisposteConClic : public QObject
{
public:
    struct Risposta {
        QMessageBox::StandardButton pulsante;
        int attesaMs = 0; // how long the box stays open before the click
    };

    explicit RisposteConClic(QList<Risposta> risposte);

    QStringList testi() const { return testi_; } // the boxes seen, in order
    int bloccate() const { return bloccate_; }   // clicks that did not close their box
    int sopra() const { return sopra_; }         // times another window was over a box
    bool finite() const { return risposte_.isEmpty(); }

private:
    void cerca();
    void rispondi(QMessageBox *box, Risposta risposta);

    QList<Risposta> risposte_;
    QTimer ricerca_;
    QMessageBox *inAttesa_ = nullptr;
    QStringList testi_;
    int bloccate_ = 0;
    int sopra_ = 0;
};

// Moves the mouse to `punto` of `widget` through the window system, as a
// user's mouse does: the widgets it leaves and enters are told, and the move
// goes to the widget under the mouse, then up to its parents.
void muoviMouseVero(QWidget *widget, QPoint punto);
