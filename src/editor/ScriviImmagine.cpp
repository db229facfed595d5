/*
 * Writes a photo in the format its extension names, and adds a default extension to a path that
 * lacks one.
 */
#include "ScriviImmagine.h"

#include "store/Durevole.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

bool scriviImmagine(Foto::FotoCartolina foto, const QString &percorso)
{
    const QByteArray formato = QFileInfo(percorso).suffix().toLower().toLatin1();
    // The JPEG extensions go to Foto::scriviFoto, whatever the photo holds.
    if (formato == "jpg" || formato == "jpeg")
        return Foto::scriviFoto(foto, percorso);
    if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato))
        return false;
    // JPEG bytes are decoded at full size before being written in another format.
    const QImage immagine = foto.jpeg.isEmpty() ? foto.immagine : Foto::decodificaDati(foto.jpeg);
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, formato);
    if (!scrittore.write(immagine)) {
        // Discards the partial file, leaving any existing file untouched.
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

QString conEstensione(const QString &percorso, const QString &estensione)
{
    // A path with an extension, such as "a.png", is returned as it is; with "jpg", "a" becomes
    // "a.jpg".
    if (percorso.isEmpty() || !QFileInfo(percorso).suffix().isEmpty())
        return percorso;
    return percorso + QLatin1Char('.') + estensione;
}
