#include "PannelloCentrato.h"

#include <QEvent>

PannelloCentrato::PannelloCentrato(QWidget *finestra, QSize dimensione)
    : QWidget(finestra)
{
    setFixedSize(dimensione);
    finestra->installEventFilter(this);
    centra();
}

bool PannelloCentrato::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == parent() && evento->type() == QEvent::Resize)
        centra();
    return false;
}

void PannelloCentrato::centra()
{
    const QWidget *finestra = parentWidget();
    // A window smaller than the panel keeps the panel's top left corner in view.
    move(std::max(0, (finestra->width() - width()) / 2), std::max(0, (finestra->height() - height()) / 2));
}
