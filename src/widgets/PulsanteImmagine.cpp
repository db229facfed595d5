#include "PulsanteImmagine.h"

#include <QPushButton>

void stilePulsanteImmagine(QPushButton *pulsante, const QColor &colore)
{
    const QString chiaro = colore.lighter(135).name();
    const QString base = colore.name();
    const QString scuro = colore.darker(140).name();
    pulsante->setCursor(Qt::PointingHandCursor);
    pulsante->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Verdana"), 12);
    font.setBold(true);
    pulsante->setFont(font);
    pulsante->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: 1px solid %3; border-radius: 8px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }"
                       "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 %1, stop:1 %1); }"
                       "QPushButton:pressed { background: %3; }"
                       "QPushButton:disabled { color: #D0D0D0; background: #9AA3AD; border-color: #8A939D; }")
            .arg(chiaro, base, scuro));
}
