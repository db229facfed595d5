#include "EtichettaCliccabile.h"

#include <QMouseEvent>

EtichettaCliccabile::EtichettaCliccabile(QWidget *padre)
    : QLabel(padre)
{
    setCursor(Qt::PointingHandCursor);
}

void EtichettaCliccabile::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton)
        Q_EMIT premuto();
    QLabel::mousePressEvent(evento);
}

void EtichettaCliccabile::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        Q_EMIT rilasciato();
        if (rect().contains(evento->position().toPoint()))
            Q_EMIT clic();
    }
    QLabel::mouseReleaseEvent(evento);
}

namespace {

void coloraLink(EtichettaCliccabile *testo, const QColor &colore)
{
    QPalette tavolozza = testo->palette();
    tavolozza.setColor(QPalette::WindowText, colore);
    testo->setPalette(tavolozza);
}

} // namespace

void collegaLink(EtichettaCliccabile *testo, EtichettaCliccabile *icona, std::function<void()> azione)
{
    coloraLink(testo, kColoreLink);
    for (EtichettaCliccabile *parte : {testo, icona}) {
        if (!parte)
            continue;
        QObject::connect(parte, &EtichettaCliccabile::premuto, testo,
                         [testo] { coloraLink(testo, kColoreLinkPremuto); });
        QObject::connect(parte, &EtichettaCliccabile::rilasciato, testo, [testo] { coloraLink(testo, kColoreLink); });
        QObject::connect(parte, &EtichettaCliccabile::clic, testo, [testo, azione] {
            coloraLink(testo, kColoreLink);
            azione();
        });
    }
}
