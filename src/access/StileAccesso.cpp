#include "StileAccesso.h"

#include "widgets/EvidenziaCampo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void stileEtichettaAccesso(QLabel *etichetta)
{
    QFont font(QStringLiteral("Verdana"), 11);
    font.setBold(true);
    etichetta->setFont(font);
    etichetta->setStyleSheet(QStringLiteral("color: #1B3A5C;"));
}

void campoPassword(QLineEdit *campo, QLabel *rettangolo)
{
    QFont font(QStringLiteral("Verdana"), 14);
    font.setBold(true);
    campo->setFont(font);
    campo->setEchoMode(QLineEdit::Password);
    campo->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #7F9DB9;"
                                        " padding: 0 4px; color: black; }"));
    rettangolo->setStyleSheet(QStringLiteral("background: #FFFF00; border: 1px solid #E0C000;"));
    evidenziaCampo(campo, rettangolo);
}

void stilePulsanteAccesso(QPushButton *pulsante)
{
    QFont font(QStringLiteral("Verdana"), 10);
    font.setBold(true);
    pulsante->setFont(font);
    pulsante->setCursor(Qt::PointingHandCursor);
}
