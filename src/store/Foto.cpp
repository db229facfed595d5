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

QImage decodifica(const QString &percorso, QSize ridotta)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kByteMassimiFile)
        return {};
    return decodificaDati(file.readAll(), ridotta);
}

QImage decodificaDati(QByteArray dati, QSize ridotta)
{
    if (dati.size() > kByteMassimiFile || jpegTroncato(dati))
        return {};
    QBuffer buffer(&dati);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lettore(&buffer);
    lettore.setDecideFormatFromContent(true);
    lettore.setAutoTransform(true);
    const QSize dichiarata = lettore.size();
    if (!dichiarata.isValid() || qint64(dichiarata.width()) * dichiarata.height() > kPixelMassimi)
        return {};
    if (ridotta.isValid()) {
        // The orientation tag may swap the sides: scale the stored picture so
        // that, once turned, it fits within the requested size.
        const bool ruotata = lettore.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize limite = ruotata ? ridotta.transposed() : ridotta;
        if (dichiarata.width() > limite.width() || dichiarata.height() > limite.height())
            lettore.setScaledSize(dichiarata.scaled(limite, Qt::KeepAspectRatio));
    }
    return lettore.read();
}

bool scriviJpeg(const QImage &immagine, const QString &percorso)
{
    if (immagine.isNull())
        return false;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, "jpg");
    scrittore.setQuality(90);
    if (!scrittore.write(immagine)) {
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

CoppiaFoto caricaFotoScheda(const QString &nomeCatalogo, const QString &posizione, const QImage &segnapostoFronte,
                            const QImage &segnapostoRetro)
{
    const QString cartella = preparaCartellaFoto();
    const auto carica = [&](LatoFoto lato, const QImage &segnaposto) {
        if (cartella.isEmpty())
            return segnaposto;
        QImage foto = decodifica(percorsoFoto(cartella, nomeCatalogo, posizione, lato));
        return foto.isNull() ? segnaposto : foto;
    };
    return {carica(LatoFoto::Fronte, segnapostoFronte), carica(LatoFoto::Retro, segnapostoRetro)};
}

bool salvaFotoScheda(const QString &nomeCatalogo, const QString &posizione, const QImage &fronte, const QImage &retro)
{
    const QString cartella = preparaCartellaFoto();
    if (cartella.isEmpty())
        return false;
    const bool fronteScritta = scriviJpeg(fronte, percorsoFoto(cartella, nomeCatalogo, posizione, LatoFoto::Fronte));
    const bool retroScritto = scriviJpeg(retro, percorsoFoto(cartella, nomeCatalogo, posizione, LatoFoto::Retro));
    return fronteScritta && retroScritto;
}

} // namespace Foto
