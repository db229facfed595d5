#include "Accesso.h"

#include "Crypt.h"
#include "store/Maiuscole.h"

#include "store/Codifica1252.h"

#include <algorithm>

namespace Accesso {

QString formaMemorizzata(const QString &digitata)
{
    return taglia(maiuscoleAZ(digitata));
}

std::optional<QString> passwordMemorizzata(const QString &valore)
{
    const std::optional<QString> decifrata = Crypt::Decrypt(valore);
    if (!decifrata)
        return std::nullopt;
    return taglia(*decifrata);
}

bool memorizzabile(const QString &password)
{
    return std::all_of(password.cbegin(), password.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace Accesso
