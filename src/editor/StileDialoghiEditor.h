#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The look shared by the dialogs the editor opens for attachments and the
// webcam: Verdana buttons with a hand cursor, framed boxes and edits.
void applicaStileDialoghiEditor(QWidget *finestra);

// A button with its documented name and text at its place.
QPushButton *creaPulsanteDialogo(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione);

// A bold caption whose top-left corner is at posizione.
QLabel *creaDidascalia(QWidget *padre, const char *nome, const QString &testo, QPoint posizione);
