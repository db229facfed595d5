#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// The checksums of the stored files, in one place. Each store keeps the one
// it was first written with, because its files on users' disks carry it:
// - CRC-32 (that of zip and gzip): a backup version's manifest and the
//   mirror's index. A version is checked against its manifest on restore,
//   over hundreds of megabytes, so the fastest one there is;
// - CRC-64 (ECMA): the journal of a change of many records, tens of
//   megabytes written before the change: it finds a journal cut short;
// - SHA-256: the journal of one record, and of a change as older releases
//   wrote it (still replayed after an upgrade);
// - FNV-1a (64 bits): the thumbnails' store, its index and each thumbnail,
//   read in small pieces where a call into a library costs more than the sum.
// The CRCs use the processor's carry-less multiplication (Intel's storage
// library); all are stored little-endian, as their fixed size.
namespace Somme {

// CRC-32 of no bytes: the start of a running sum.
constexpr quint32 kCrc32Iniziale = 0;
quint32 crc32(quint32 crc, const void *byte, qint64 quanti);
// The same, as stored: 4 bytes.
QByteArray crc32Scritto(QByteArrayView byte);

// The CRC-64 as stored: 8 bytes.
QByteArray crc64Scritto(QByteArrayView byte);

// The SHA-256 as stored: 32 bytes.
QByteArray sha256Scritto(QByteArrayView byte);

// FNV-1a over 64 bits: the offset basis and the prime of its definition.
constexpr quint64 kFnvBase = 14695981039346656037ULL;
constexpr quint64 kFnvPrimo = 1099511628211ULL;
constexpr quint64 fnv1a64(const char *dati, qsizetype lunghezza)
{
    quint64 h = kFnvBase;
    for (qsizetype i = 0; i < lunghezza; ++i) {
        h ^= quint8(dati[i]);
        h *= kFnvPrimo;
    }
    return h;
}
// The same, as stored: 8 bytes.
QByteArray fnv1a64Scritto(QByteArrayView byte);

} // namespace Somme
