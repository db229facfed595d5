#include "Somme.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <isa-l/crc.h>
#include <isa-l/crc64.h>

namespace {

template <typename T>
QByteArray scritto(T valore)
{
    QByteArray byte(sizeof(T), Qt::Uninitialized);
    qToLittleEndian<T>(valore, byte.data());
    return byte;
}

} // namespace

namespace Somme {

quint32 crc32(quint32 crc, const void *byte, qint64 quanti)
{
    return quint32(::crc32_gzip_refl(crc, static_cast<const unsigned char *>(byte), quint64(quanti)));
}

QByteArray crc32Scritto(QByteArrayView byte)
{
    return scritto(crc32(kCrc32Iniziale, byte.data(), byte.size()));
}

QByteArray crc64Scritto(QByteArrayView byte)
{
    return scritto<quint64>(
        ::crc64_ecma_refl(0, reinterpret_cast<const unsigned char *>(byte.data()), quint64(byte.size())));
}

QByteArray sha256Scritto(QByteArrayView byte)
{
    return QCryptographicHash::hash(byte, QCryptographicHash::Sha256);
}

QByteArray fnv1a64Scritto(QByteArrayView byte)
{
    return scritto(fnv1a64(byte.data(), byte.size()));
}

} // namespace Somme
