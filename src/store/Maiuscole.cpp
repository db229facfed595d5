#include "Maiuscole.h"

QString maiuscoleAZ(QString testo)
{
    for (QChar &c : testo)
        c = QChar(maiuscolaAZ(c.unicode()));
    return testo;
}

QString minuscoleAZ(QString testo)
{
    for (QChar &c : testo)
        c = QChar(minuscolaAZ(c.unicode()));
    return testo;
}

QString chiaveNome(const QString &testo)
{
    QString chiave;
    chiave.reserve(testo.size());
    bool bianco = false;
    for (const QChar c : testo) {
        if (c.isLetterOrNumber()) {
            if (bianco && !chiave.isEmpty())
                chiave += u' ';
            bianco = false;
            chiave += QChar(maiuscolaAZ(c.unicode()));
        } else {
            bianco = true; // a sign separates words as a blank does
        }
    }
    return chiave;
}
