#include "FileFirmato.h"

#include "Durevole.h"
#include "InParallelo.h"

#include <QSaveFile>

namespace {

// From this size on, the checksum is computed beside the reading of the body.
constexpr qsizetype kFileGrande = 256 * 1024;

bool intestazioneGiusta(const FileFirmato::Formato &formato, QByteArrayView byte)
{
    return byte.size() >= formato.intestazione.size() + formato.lunghezzaSomma && byte.startsWith(formato.intestazione);
}

// The bytes the checksum covers.
QByteArrayView coperti(const FileFirmato::Formato &formato, QByteArrayView byte)
{
    const qsizetype inizio = formato.sommaConIntestazione ? 0 : formato.intestazione.size();
    return byte.sliced(inizio, byte.size() - inizio - formato.lunghezzaSomma);
}

QByteArrayView sommaScritta(const FileFirmato::Formato &formato, QByteArrayView byte)
{
    return byte.last(formato.lunghezzaSomma);
}

QByteArrayView soloCorpo(const FileFirmato::Formato &formato, QByteArrayView byte)
{
    return byte.sliced(formato.intestazione.size(), byte.size() - formato.intestazione.size() - formato.lunghezzaSomma);
}

} // namespace

namespace FileFirmato {

QByteArray inizia(const Formato &formato)
{
    return formato.intestazione;
}

void chiudi(const Formato &formato, QByteArray &byte)
{
    const qsizetype inizio = formato.sommaConIntestazione ? 0 : formato.intestazione.size();
    byte.append(formato.somma(QByteArrayView(byte).sliced(inizio)));
}

std::optional<QByteArrayView> corpo(const Formato &formato, QByteArrayView byte)
{
    if (!intestazioneGiusta(formato, byte) || formato.somma(coperti(formato, byte)) != sommaScritta(formato, byte))
        return std::nullopt;
    return soloCorpo(formato, byte);
}

bool leggi(const Formato &formato, QByteArrayView byte, const std::function<bool(QByteArrayView corpo)> &leggiCorpo)
{
    if (!intestazioneGiusta(formato, byte))
        return false;
    bool integro = false;
    bool letto = false;
    inParallelo(byte.size() >= kFileGrande ? 2 : 1, [&](int parte) {
        if (parte == 1 || byte.size() < kFileGrande)
            integro = formato.somma(coperti(formato, byte)) == sommaScritta(formato, byte);
        if (parte == 0)
            letto = leggiCorpo(soloCorpo(formato, byte));
    });
    return integro && letto;
}

bool scrivi(const QString &percorso, const QByteArray &byte, Scrittura scrittura)
{
    QSaveFile file(percorso);
    if (scrittura == Scrittura::Rapida)
        return file.open(QIODevice::WriteOnly) && file.write(byte) == byte.size() && file.commit();
    if (!Durevole::apri(file) || file.write(byte) != byte.size()) {
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

} // namespace FileFirmato
