#include "StileLink.h"

#include <QLabel>

void stileLink(QLabel *link)
{
    QFont font(QStringLiteral("Tahoma"), 14);
    font.setUnderline(true);
    link->setFont(font);
}
