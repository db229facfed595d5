#include "DisegnoProduttore.h"

#include "help/Produttore.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QByteArray xml(const QString &testo)
{
    return testo.toHtmlEscaped().toUtf8();
}

} // namespace

QPixmap pixmapConProduttore(const QString &risorsa, QSize dimensione)
{
    QFile file(risorsa);
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    svg.replace("{{PRODUTTORE}}", xml(kNomeProduttore));
    svg.replace("{{SITO}}", xml(kSitoProduttoreVisibile));
    svg.replace("{{EMAIL}}", xml(kEmailProduttore));
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QSvgRenderer disegno(svg);
    QPainter pittore(&immagine);
    disegno.render(&pittore);
    return QPixmap::fromImage(immagine);
}
