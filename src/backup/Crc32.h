#pragma once

#include <QtGlobal>

#include <isa-l/crc.h>

// The CRC-32 of zip and gzip (the one the manifests of backup versions store),
// computed with the processor's carry-less multiplication where it has it:
// about ten times the speed of a table, which matters for catalogues of hundreds
// of megabytes.
namespace Crc32 {

// The checksum of no bytes: the start of a running checksum.
constexpr quint32 kIniziale = 0;

inline quint32 aggiorna(quint32 crc, const void *byte, qint64 quanti)
{
    return quint32(::crc32_gzip_refl(crc, static_cast<const unsigned char *>(byte), quint64(quanti)));
}

} // namespace Crc32
