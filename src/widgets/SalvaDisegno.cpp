#include "SalvaDisegno.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace SalvaDisegno {

bool salva(const QString &percorso, const QSize &dimensione, const QString &titolo, const Dipingi &dipingi)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (percorso.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(dimensione);
        svg.setViewBox(QRect(QPoint(), dimensione));
        svg.setResolution(96);
        svg.setTitle(titolo);
        QPainter pittore;
        if (!pittore.begin(&svg))
            return false;
        dipingi(pittore);
        pittore.end();
    } else {
        QImage immagine(dimensione * 2, QImage::Format_RGB32);
        QPainter pittore(&immagine);
        pittore.setRenderHint(QPainter::Antialiasing);
        pittore.scale(2, 2);
        dipingi(pittore);
        pittore.end();
        if (!immagine.save(&file, "PNG"))
            return false;
    }
    return file.commit();
}

} // namespace SalvaDisegno
