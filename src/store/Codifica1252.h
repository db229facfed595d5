#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Conversion between the Unicode text of the windows and the Windows-1252 code
// page of the catalogue files, driven by a table so that no locale or ICU data
// is needed. A character that Windows-1252 cannot represent becomes '?'.
namespace Codifica1252 {

QString decodifica(const char *byte, int lunghezza);
inline QString decodifica(const QByteArray &byte)
{
    return decodifica(byte.constData(), int(byte.size()));
}

// Encodes at most maxByte characters (one byte each); -1 encodes the whole text.
QByteArray codifica(const QString &testo, int maxByte = -1);

} // namespace Codifica1252

// Removes every leading and trailing character whose code is 32 or less.
QString taglia(const QString &testo);

// The same on code-page bytes: the code page maps the bytes 0 to 32 to
// themselves and no other byte below 33, so the result matches the decoded text's.
QByteArrayView taglia(QByteArrayView byte);
