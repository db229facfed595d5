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

// A record's photo: the bytes of its JPEG file when it has one, saved by
// copying them so that a photo is never encoded again; otherwise a picture
// (a placeholder, a webcam frame, a photo read from another format) that is
// encoded once, at kQualitaJpeg, when it is first saved.
struct FotoCartolina {
    QByteArray jpeg;
    QImage immagine;

    bool vuota() const { return jpeg.isEmpty() && immagine.isNull(); }
};

inline constexpr int kQualitaJpeg = 95;

// The bytes of a picture file that can be shown, or empty when the file is
// missing, over the size cap, a JPEG cut before its end, not a picture, or a
// picture over the pixel cap.
QByteArray leggiFoto(const QString &percorso);

// Whether the bytes are a JPEG file.
bool eJpeg(const QByteArray &dati);

// Decodes picture bytes recognised by their content, upright according to
// their orientation tag. With a non-empty ridotta it decodes at most that
// size, proportions kept, and lets the decoder skip the detail it would drop.
// Damaged, truncated or oversized bytes give a null image.
QImage decodificaDati(const QByteArray &dati, QSize ridotta = {});

// The same, from a file.
QImage decodifica(const QString &percorso, QSize ridotta = {});

// A picture file as a record's photo: its bytes when it is a JPEG, its
// decoded picture otherwise; empty when it cannot be shown.
FotoCartolina fotoDaFile(const QString &percorso);

// Encodes a picture as JPEG at kQualitaJpeg; empty for a null picture.
QByteArray codificaJpeg(const QImage &immagine);

// Writes the bytes as the file, replacing it only once the new one is
// complete; a file that already holds exactly these bytes is left alone.
// False when it could not be written.
bool scriviFile(const QByteArray &dati, const QString &percorso);

// Writes a picture as JPEG at its own pixel size, replacing the file only once
// the new one is complete. False when it could not be written.
bool scriviJpeg(const QImage &immagine, const QString &percorso);

// Writes a photo as a JPEG file: its own bytes, or its picture encoded, which
// then keeps the encoded bytes for the next save. False when it could not be written.
bool scriviFoto(FotoCartolina &foto, const QString &percorso);

struct CoppiaFoto {
    QByteArray fronte;
    QByteArray retro;
};

// Reads the photo files of a record. Each side is read on its own: a side
// whose file is missing or unreadable is empty, the other keeps its photo.
CoppiaFoto caricaFotoScheda(const QString &nomeCatalogo, const QString &posizione);

// Writes both photos of a record; true only when both files were written.
bool salvaFotoScheda(const QString &nomeCatalogo, const QString &posizione, FotoCartolina &fronte,
                     FotoCartolina &retro);

} // namespace Foto
