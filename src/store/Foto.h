#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

enum class LatoFoto { Fronte, Retro };

namespace Foto {

// Largest picture decoded, in pixels: far above any camera's, far below what
// would exhaust memory when a file declares an absurd size.
inline constexpr qint64 kPixelMassimi = 64LL * 1024 * 1024;

// Application folder + "Foto_Cartoline", created with any missing parents.
// Returns an empty text when the folder cannot be created.
QString preparaCartellaFoto();

// Photo file of a record: <folder>/<name>_Foto_A_<position>.jpg (B for the
// back), with name and position trimmed.
QString percorsoFoto(const QString &cartellaFoto, const QString &nomeCatalogo, const QString &posizione, LatoFoto lato);

// Decodes a picture recognised by its content, upright according to its
// orientation tag. With a non-empty ridotta it decodes at most that size,
// proportions kept. A missing, damaged, truncated or oversized file gives a null image.
QImage decodifica(const QString &percorso, QSize ridotta = {});

// The same for the bytes of a file already read.
QImage decodificaDati(QByteArray dati, QSize ridotta = {});

// Writes a picture as JPEG at its own pixel size, replacing the file only once
// the new one is complete. False when it could not be written.
bool scriviJpeg(const QImage &immagine, const QString &percorso);

struct CoppiaFoto {
    QImage fronte;
    QImage retro;
};

// Loads the photos of a record. Each side is loaded on its own: a side whose
// file is missing or unreadable gets its placeholder, the other keeps its photo.
CoppiaFoto caricaFotoScheda(const QString &nomeCatalogo, const QString &posizione, const QImage &segnapostoFronte,
                            const QImage &segnapostoRetro);

// Writes both photos of a record; true only when both files were written.
bool salvaFotoScheda(const QString &nomeCatalogo, const QString &posizione, const QImage &fronte, const QImage &retro);

} // namespace Foto
