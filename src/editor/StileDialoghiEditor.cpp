/*
 * Gives the editor's dialogs a common look and builds their buttons and captions. The style sheet
 * is set on the window, so it reaches every child. Controls take the special rules through dynamic
 * properties such as didascalia or nomeAllegato, or through the object name shpSfondo.
 */
#include "StileDialoghiEditor.h"

#include "widgets/Controlli.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

void applicaStileDialoghiEditor(QWidget *finestra)
{
    // A rule keyed on a property matches the controls whose property is set to true.
    finestra->setStyleSheet(QStringLiteral(
        "QPushButton { font-family: Verdana; font-size: 9pt; color: #1C3D63; border: 1px solid #4682B4;"
        " border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #D6E4F2); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #BFD6EE); }"
        "QPushButton:pressed { background: #A1C0D9; }"
        "QPushButton:disabled { color: #9AA3AD; border-color: #B8C4D0; background: #EEF1F4; }"
        "QFrame#shpSfondo { background: white; border: 1px solid #A1C0D9; border-radius: 6px; }"
        "QFrame[riquadroAllegato=\"true\"] { border: 1px solid #A1C0D9; border-radius: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F7FAFD, stop:1 #DCE8F4); }"
        "QLabel[didascalia=\"true\"] { font-family: Verdana; font-size: 8pt; font-weight: bold; color: #1C3D63;"
        " background: transparent; }"
        "QLineEdit { border: 1px solid #87A9C9; border-radius: 2px; padding: 0 3px; background: white; color: black;"
        " selection-background-color: #3D7CC9; }"
        "QLineEdit[nomeAllegato=\"true\"] { font-family: Verdana; font-size: 9pt; font-weight: bold; color: #6B6B6B;"
        " background: #F2F2F2; }"
        "QLineEdit[descrizioneAllegato=\"true\"] { font-family: Verdana; font-size: 12pt; font-weight: bold;"
        " padding: 0 3px; }"
        "QFrame[pannelloFoto=\"true\"] { background: #1C2B3A; border: 1px solid #0E1822; border-radius: 4px; }"));
}

QPushButton *creaPulsanteDialogo(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione)
{
    auto *pulsante = creaControllo<QPushButton>(padre, nome);
    pulsante->setText(testo);
    pulsante->setGeometry(posizione);
    pulsante->setCursor(Qt::PointingHandCursor);
    // Without auto-default, Enter in a dialog does not press this button unless it is made the
    // default.
    pulsante->setAutoDefault(false);
    return pulsante;
}

QLabel *creaDidascalia(QWidget *padre, const char *nome, const QString &testo, QPoint posizione)
{
    auto *didascalia = creaControllo<QLabel>(padre, nome);
    // Sets the property that the sheet's QLabel[didascalia="true"] rule matches, which gives the
    // caption its bold font.
    didascalia->setProperty("didascalia", true);
    didascalia->setText(testo);
    // Each caption gets a fixed 400 x 16 box at the given point, so a longer text does not fit.
    didascalia->setGeometry(QRect(posizione, QSize(400, 16)));
    return didascalia;
}
