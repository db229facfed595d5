#pragma once

#include <QString>

#include <optional>

// The rules shared by the login and the change-password windows.
namespace Accesso {

// A password as it is compared and stored: the letters a to z turned into A to
// Z (no other letter changes case), then trimmed.
QString formaMemorizzata(const QString &digitata);

// The password held by a store value: deciphered and trimmed. Empty optional
// when the value is not hexadecimal text.
std::optional<QString> passwordMemorizzata(const QString &valore);

// The store keeps one byte per character: only a password made of characters
// U+0000 to U+00FF can be given back by the cipher and ever match at login.
bool memorizzabile(const QString &password);

} // namespace Accesso
