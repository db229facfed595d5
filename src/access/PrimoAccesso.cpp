#include "PrimoAccesso.h"

#include "Crypt.h"
#include "store/Maiuscole.h"

#include "store/Codifica1252.h"

QByteArray archivioPasswordIniziale()
{
    const QString valore = Crypt::Encrypt(taglia(maiuscoleAZ(kPasswordPrimoAccesso)));
    return QByteArrayLiteral("[Accesso]\r\nValore=") + valore.toLatin1() + QByteArrayLiteral("\r\n");
}
