#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// Renders a vector picture of the resources at a given pixel size.
QImage immagineDaSvg(const QString &risorsa, QSize dimensione);
QPixmap pixmapDaSvg(const QString &risorsa, QSize dimensione);
