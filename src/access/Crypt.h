#pragma once

#include <QString>

#include <optional>

// The password cipher: a 16-bit running key that advances with each enciphered
// byte; two upper-case hexadecimal digits per character.
namespace Crypt {

QString Encrypt(const QString &testo);

// The inverse of Encrypt; a last odd digit is ignored. Empty when a digit pair
// is not hexadecimal.
std::optional<QString> Decrypt(const QString &esadecimale);

} // namespace Crypt
