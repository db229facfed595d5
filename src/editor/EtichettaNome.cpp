/*
 * Paints the label's text through the style, elided on the right to the contents width, so text()
 * keeps the whole name while only the painted copy is shortened.
 */
#include "EtichettaNome.h"

#include <QPainter>
#include <QStyle>

EtichettaNome::EtichettaNome(QWidget *padre)
    : QLabel(padre)
{}

QString EtichettaNome::testoMostrato() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void EtichettaNome::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    style()->drawItemText(&pittore, contentsRect(), int(alignment()), palette(), isEnabled(), testoMostrato(),
                          foregroundRole());
}
