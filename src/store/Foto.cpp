#include "Foto.h"

#include "Cartelle.h"
#include "Codifica1252.h"
#include "Durevole.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// A photo file larger than this is not read at all.
constexpr qint64 kByteMassimiFile = 256LL * 1024 * 1024;

// A JPEG whose data stops before its end-of-image marker decodes into a picture
// with a grey lower part and no error, so it is recognised here: walk the
// segments up to the first scan, then look for the end marker after it.
bool jpegTroncato(const QByteArray &d)
{
    const auto u = [&d](qsizetype i) { return static_cast<unsigned char>(d.at(i)); };
    if (d.size() < 4 || u(0) != 0xFF || u(1) != 0xD8)
        return false; // not a JPEG: left to the decoder
    qsizetype i = 2;
    while (i + 4 <= d.size()) {
        if (u(i) != 0xFF)
            return true;
        const unsigned char marker = u(i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        const qsizetype lunghezza = (qsizetype(u(i + 2)) << 8) | u(i + 3);
        if (marker == 0xDA) // start of scan: the end marker must follow somewhere
            return d.indexOf(QByteArrayLiteral("\xFF\xD9"), i + 2 + lunghezza) < 0;
        i += 2 + lunghezza;
    }
    return true;
}

// Sets a reader on the bytes, recognising the format by content and turning
// the picture upright; false when they declare no size or one over the cap.
bool apriLettore(QBuffer &buffer, QImageReader &lettore)
{
    buffer.open(QIODevice::ReadOnly);
    lettore.setDevice(&buffer);
    lettore.setDecideFormatFromContent(true);
    lettore.setAutoTransform(true);
    const QSize dichiarata = lettore.size();
    return dichiarata.isValid() && qint64(dichiarata.width()) * dichiarata.height() <= Foto::kPixelMassimi;
}

} // namespace

namespace Foto {

QString preparaCartellaFoto()
{
    const QString cartella = Cartelle::percorsoInCartella(Cartelle::kCartellaFoto);
    const bool esisteva = QFileInfo(cartella).isDir();
    if (!QDir().mkpath(cartella))
        return {};
    // A folder made here must outlast a power cut with the photos saved into it.
    if (!esisteva)
        Durevole::sincronizzaCartella(cartellaApplicazione());
    return cartella;
}

QString percorsoFoto(const QString &cartellaFoto, const QString &nomeCatalogo, const QString &posizione, LatoFoto lato)
{
    const QString parte = lato == LatoFoto::Fronte ? QStringLiteral("_Foto_A_") : QStringLiteral("_Foto_B_");
    return cartellaFoto + QLatin1Char('/') + taglia(nomeCatalogo) + parte + taglia(posizione) + QStringLiteral(".jpg");
}

QByteArray leggiFoto(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kByteMassimiFile)
        return {};
    QByteArray dati = file.readAll();
    QBuffer buffer(&dati);
    QImageReader lettore;
    if (jpegTroncato(dati) || !apriLettore(buffer, lettore))
        return {};
    return dati;
}

bool eJpeg(const QByteArray &dati)
{
    return dati.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

QImage decodificaDati(const QByteArray &dati, QSize ridotta)
{
    if (dati.size() > kByteMassimiFile || jpegTroncato(dati))
        return {};
    QBuffer buffer;
    buffer.setData(dati);
    QImageReader lettore;
    if (!apriLettore(buffer, lettore))
        return {};
    const QSize dichiarata = lettore.size();
    if (ridotta.isValid()) {
        // The orientation tag may swap the sides: scale the stored picture so
        // that, once turned, it fits within the requested size.
        const bool ruotata = lettore.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize limite = ruotata ? ridotta.transposed() : ridotta;
        if (dichiarata.width() > limite.width() || dichiarata.height() > limite.height()) {
            lettore.setScaledSize(dichiarata.scaled(limite, Qt::KeepAspectRatio));
            // Below 50 the JPEG decoder shrinks while decoding (by 2, 4 or 8)
            // and smooths only the rest; above, it decodes everything first.
            lettore.setQuality(49);
        }
    }
    return lettore.read();
}

QImage decodifica(const QString &percorso, QSize ridotta)
{
    const QByteArray dati = leggiFoto(percorso);
    return dati.isEmpty() ? QImage() : decodificaDati(dati, ridotta);
}

FotoCartolina fotoDaFile(const QString &percorso)
{
    QByteArray dati = leggiFoto(percorso);
    if (eJpeg(dati))
        return {std::move(dati), {}};
    return {{}, dati.isEmpty() ? QImage() : decodificaDati(dati)};
}

QByteArray codificaJpeg(const QImage &immagine)
{
    if (immagine.isNull())
        return {};
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&buffer, "jpg");
    scrittore.setQuality(kQualitaJpeg);
    return scrittore.write(immagine) ? dati : QByteArray();
}

bool scriviFile(const QByteArray &dati, const QString &percorso)
{
    if (dati.isEmpty())
        return false;
    if (QFile esistente(percorso);
        esistente.size() == dati.size() && esistente.open(QIODevice::ReadOnly) && esistente.readAll() == dati)
        return true;
    QSaveFile file(percorso);
    if (!Durevole::apri(file) || file.write(dati) != dati.size()) {
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

bool scriviJpeg(const QImage &immagine, const QString &percorso)
{
    return scriviFile(codificaJpeg(immagine), percorso);
}

bool scriviFoto(FotoCartolina &foto, const QString &percorso)
{
    if (foto.jpeg.isEmpty())
        foto.jpeg = codificaJpeg(foto.immagine);
    return scriviFile(foto.jpeg, percorso);
}

CoppiaFoto caricaFotoScheda(const QString &nomeCatalogo, const QString &posizione)
{
    const QString cartella = preparaCartellaFoto();
    if (cartella.isEmpty())
        return {};
    return {leggiFoto(percorsoFoto(cartella, nomeCatalogo, posizione, LatoFoto::Fronte)),
            leggiFoto(percorsoFoto(cartella, nomeCatalogo, posizione, LatoFoto::Retro))};
}

bool salvaFotoScheda(const QString &nomeCatalogo, const QString &posizione, FotoCartolina &fronte, FotoCartolina &retro)
{
    const QString cartella = preparaCartellaFoto();
    if (cartella.isEmpty())
        return false;
    const bool fronteScritta = scriviFoto(fronte, percorsoFoto(cartella, nomeCatalogo, posizione, LatoFoto::Fronte));
    const bool retroScritto = scriviFoto(retro, percorsoFoto(cartella, nomeCatalogo, posizione, LatoFoto::Retro));
    return fronteScritta && retroScritto;
}

} // namespace Foto
