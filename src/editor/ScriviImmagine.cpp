#include "ScriviImmagine.h"

#include "store/Foto.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

bool scriviImmagine(const QImage &immagine, const QString &percorso)
{
    const QByteArray formato = QFileInfo(percorso).suffix().toLower().toLatin1();
    if (formato == "jpg" || formato == "jpeg")
        return Foto::scriviJpeg(immagine, percorso);
    if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato))
        return false;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, formato);
    if (!scrittore.write(immagine)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString conEstensione(const QString &percorso, const QString &estensione)
{
    if (percorso.isEmpty() || !QFileInfo(percorso).suffix().isEmpty())
        return percorso;
    return percorso + QLatin1Char('.') + estensione;
}
