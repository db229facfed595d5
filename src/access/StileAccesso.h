#pragma once

class QLabel;
class QLineEdit;
class QPushButton;

// The look shared by the login and the change-password windows.
void stileEtichettaAccesso(QLabel *etichetta);

// A masked password field in bold 14-point Verdana, with its yellow focus
// rectangle behind it, hidden until the field gets the focus.
void campoPassword(QLineEdit *campo, QLabel *rettangolo);

void stilePulsanteAccesso(QPushButton *pulsante);
