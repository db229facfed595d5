#pragma once

#include <QByteArray>
#include <QString>

// The password store: an INI text file in the application folder holding the
// enciphered password as the key "Valore" of the section "Accesso". Each read
// opens the file anew; each write replaces it whole, so that a failed write
// leaves the previous store in force.
namespace DepositoPassword {

inline const QString kSezione = QStringLiteral("Accesso");
inline const QString kChiave = QStringLiteral("Valore");

// A larger file is not a store: it reads as a missing one and is never rewritten.
inline constexpr qint64 kDimensioneMassima = 1024 * 1024;

// Full path of the store in the application folder.
QString percorso();

// The value of the key in the first section holding it; names are compared
// without regard to the case of A to Z. Empty when there is no such key.
QString valoreIni(const QByteArray &contenuto, const QString &sezione, const QString &chiave);

// The same content with the key set to the value: the key's line is rewritten
// in place, or added to the section, or a new section is appended. Every other
// byte, line endings included, is kept as it was.
QByteArray conValoreIni(const QByteArray &contenuto, const QString &sezione, const QString &chiave,
                        const QString &valore);

// The stored value; empty when the store is missing, unreadable, too large or lacks the key.
QString leggiValore();

// Sets the stored value, creating the store if needed. The new content goes to
// a new file that is then renamed over the old one. False when it cannot be written.
bool scriviValore(const QString &valore);

} // namespace DepositoPassword
