/*
 * Fuzzes the stored password: the bytes are read as an INI text, the key's value is decrypted and
 * re-encrypted when possible, then the key is overwritten with a fixed value and read back.
 */
#include "Bersagli.h"

#include "access/Crypt.h"
#include "access/DepositoPassword.h"

#include <QByteArray>

int bersaglioPassword(const std::uint8_t *dati, std::size_t dimensione)
{
    using namespace DepositoPassword;
    const QByteArray contenuto(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    const QString valore = valoreIni(contenuto, kSezione, kChiave);
    if (const std::optional<QString> chiaro = Crypt::Decrypt(valore)) {
        // Each character comes from a pair of digits, so an odd trailing digit is dropped; Encrypt
        // is compared with only the digits used, upper-cased.
        pretendi(chiaro->size() == valore.size() / 2, "un carattere per coppia di cifre");
        pretendi(Crypt::Encrypt(*chiaro) == valore.left(chiaro->size() * 2).toUpper(),
                 "Encrypt di Decrypt ridà le cifre lette");
    }
    // Setting the key and reading it back gives the new value, whatever surrounds it.
    const QString nuovo = QStringLiteral("0A1B2C");
    const QByteArray riscritto = conValoreIni(contenuto, kSezione, kChiave, nuovo);
    pretendi(valoreIni(riscritto, kSezione, kChiave) == nuovo, "il valore scritto si rilegge");
    return 0;
}
