#include "StrisciaSuggerimenti.h"

#include <QEvent>
#include <QLabel>

StrisciaSuggerimenti::StrisciaSuggerimenti(QLabel *striscia, const QHash<QWidget *, QString> &suggerimenti,
                                           QObject *padre)
    : QObject(padre)
    , striscia_(striscia)
{
    for (auto voce = suggerimenti.cbegin(); voce != suggerimenti.cend(); ++voce) {
        suggerimenti_.insert(voce.key(), voce.value());
        voce.key()->setMouseTracking(true);
        voce.key()->installEventFilter(this);
    }
}

bool StrisciaSuggerimenti::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter) {
        const auto suggerimento = suggerimenti_.constFind(oggetto);
        if (suggerimento != suggerimenti_.cend()) {
            striscia_->setText(*suggerimento);
            // A command keeps its own moves, which would otherwise reach the
            // panel behind it and empty the strip again.
            if (!suggerimento->isEmpty() && evento->type() == QEvent::MouseMove)
                return true;
        }
    }
    return QObject::eventFilter(oggetto, evento);
}
