#include "ComposizioneScansione.h"

#include "store/Foto.h"

#include <algorithm>
#include <cstring>

namespace {

using Formato = ParametriFotogramma::Formato;

// Bytes a scan may hold: the pixel cap in RGB at 16 bits a sample.
constexpr qint64 kByteMassimi = Foto::kPixelMassimi * 6;

bool monocanale(Formato formato)
{
    return formato != Formato::Rgb;
}

// Bytes that one line of the frame needs at least.
qint64 byteNecessari(const ParametriFotogramma &p)
{
    const qint64 campioni = qint64(p.pixelPerRiga) * (p.formato == Formato::Rgb ? 3 : 1);
    return p.profondita == 1 ? (campioni + 7) / 8 : campioni * (p.profondita / 8);
}

// Sample number i of a line, scaled to 8 bits. One-bit samples are ink: 1 is black.
int campione(const uchar *riga, qint64 i, int profondita)
{
    switch (profondita) {
    case 1:
        return (riga[i / 8] >> (7 - i % 8)) & 1 ? 0 : 255;
    case 16: {
        quint16 valore;
        std::memcpy(&valore, riga + 2 * i, 2); // the scanner library sends the host's byte order
        return valore >> 8;
    }
    default:
        return riga[i];
    }
}

} // namespace

bool ComposizioneScansione::iniziaFotogramma(const ParametriFotogramma &p)
{
    const bool profonditaValida = p.profondita == 1 || p.profondita == 8 || p.profondita == 16;
    if (!profonditaValida || p.pixelPerRiga <= 0 || p.righe < -1 || p.righe == 0 || p.bytePerRiga <= 0
        || p.bytePerRiga < byteNecessari(p))
        return false;
    if (p.righe > 0
        && (qint64(p.pixelPerRiga) * p.righe > Foto::kPixelMassimi || qint64(p.bytePerRiga) * p.righe > kByteMassimi))
        return false;
    // The three frames of a three-pass scan paint one picture: same size, one
    // colour each. A grey or RGB frame starts a picture of its own.
    if (monocanale(p.formato) && p.formato != Formato::Grigio && !immagine_.isNull()) {
        if (immagine_.width() != p.pixelPerRiga || (p.righe > 0 && immagine_.height() != p.righe))
            return false;
    } else {
        immagine_ = QImage();
    }
    parametri_ = p;
    dati_.clear();
    if (p.righe > 0)
        dati_.reserve(qsizetype(qint64(p.bytePerRiga) * p.righe));
    aperto_ = true;
    return true;
}

qint64 ComposizioneScansione::attesi() const
{
    return parametri_.righe > 0 ? qint64(parametri_.bytePerRiga) * parametri_.righe : 0;
}

void ComposizioneScansione::aggiungi(const char *dati, qsizetype quanti)
{
    if (!aperto_ || quanti <= 0)
        return;
    // Lines of unknown number stop at the caps.
    const qint64 massimo =
        attesi() > 0 ? attesi()
                     : std::min(kByteMassimi, Foto::kPixelMassimi / parametri_.pixelPerRiga * parametri_.bytePerRiga);
    const qint64 spazio = massimo - dati_.size();
    dati_.append(dati, qsizetype(std::clamp<qint64>(quanti, 0, std::max<qint64>(spazio, 0))));
}

bool ComposizioneScansione::chiudiFotogramma()
{
    if (!aperto_)
        return true;
    aperto_ = false;
    componi();
    dati_.clear();
    return parametri_.ultimo;
}

void ComposizioneScansione::componi()
{
    const ParametriFotogramma &p = parametri_;
    const int righe = int(dati_.size() / p.bytePerRiga);
    const bool canaleSingolo = p.formato == Formato::Rosso || p.formato == Formato::Verde || p.formato == Formato::Blu;
    if (righe == 0) {
        if (!canaleSingolo)
            immagine_ = QImage();
        return;
    }
    if (immagine_.isNull() || !canaleSingolo) {
        immagine_ = QImage(p.pixelPerRiga, righe, QImage::Format_RGB32);
        immagine_.fill(Qt::black);
    }
    const int altezza = std::min(righe, immagine_.height());
    const auto *byte = reinterpret_cast<const uchar *>(dati_.constData());
    for (int y = 0; y < altezza; ++y) {
        const uchar *riga = byte + qint64(y) * p.bytePerRiga;
        auto *pixel = reinterpret_cast<QRgb *>(immagine_.scanLine(y));
        for (int x = 0; x < p.pixelPerRiga; ++x) {
            switch (p.formato) {
            case Formato::Grigio: {
                const int g = campione(riga, x, p.profondita);
                pixel[x] = qRgb(g, g, g);
                break;
            }
            case Formato::Rgb:
                pixel[x] =
                    qRgb(campione(riga, 3 * qint64(x), p.profondita), campione(riga, 3 * qint64(x) + 1, p.profondita),
                         campione(riga, 3 * qint64(x) + 2, p.profondita));
                break;
            case Formato::Rosso:
                pixel[x] = qRgb(campione(riga, x, p.profondita), qGreen(pixel[x]), qBlue(pixel[x]));
                break;
            case Formato::Verde:
                pixel[x] = qRgb(qRed(pixel[x]), campione(riga, x, p.profondita), qBlue(pixel[x]));
                break;
            case Formato::Blu:
                pixel[x] = qRgb(qRed(pixel[x]), qGreen(pixel[x]), campione(riga, x, p.profondita));
                break;
            }
        }
    }
}
