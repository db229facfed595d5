#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Renders a picture of the resources that names the maker: the marks
// {{PRODUTTORE}}, {{SITO}} and {{EMAIL}} in its text become the maker's name,
// web address and e-mail address, so that these live in one place only.
QPixmap pixmapConProduttore(const QString &risorsa, QSize dimensione);
