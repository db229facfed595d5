#include "TestoHtml.h"

QString testoHtml(const QString &testo)
{
    QString uscita;
    uscita.reserve(testo.size() + testo.size() / 8);
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case '&':
            uscita += QLatin1String("&amp;");
            break;
        case '<':
            uscita += QLatin1String("&lt;");
            break;
        case '>':
            uscita += QLatin1String("&gt;");
            break;
        case '"':
            uscita += QLatin1String("&quot;");
            break;
        case '\'':
            uscita += QLatin1String("&#39;");
            break;
        case '\n':
        case '\t':
            uscita += c;
            break;
        default:
            uscita += (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) ? QChar(u' ') : c;
        }
    }
    return uscita;
}
