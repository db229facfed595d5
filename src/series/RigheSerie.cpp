#include "RigheSerie.h"

#include "search/RigaRiepilogo.h"

namespace {

constexpr int kLarghezzaRiga = 150;

QString numero(qint64 n, int larghezza)
{
    return QString::number(n).rightJustified(larghezza);
}

// The runs after "Mancano: ", broken after a comma where a line is full.
QStringList righeMancanti(const QString &mancanti)
{
    const QString rientro(4, u' ');
    QStringList righe;
    QString riga = rientro + QStringLiteral("Mancano: ");
    for (const QString &parte : mancanti.split(QStringLiteral(", "))) {
        const bool prima = riga.endsWith(u' ');
        if (!prima && riga.size() + 2 + parte.size() > kLarghezzaRiga) {
            righe.append(riga + u',');
            riga = rientro + QString(9, u' ');
        } else if (!prima) {
            riga += QStringLiteral(", ");
        }
        riga += parte;
    }
    righe.append(riga);
    return righe;
}

} // namespace

QStringList righeSerie(const std::vector<SerieTrovata> &serie, const std::vector<Completezza> &completezze)
{
    // 40 + 2 + 30 + 2 + 9 + 2 + 7 + 2 + 7 + 2 + 8 + 2 + 11 = 124 characters.
    QStringList righe{QStringLiteral("%1  %2  Possedute   Dal n.    Al n.  Mancanti  Completezza")
                          .arg(colonnaFissa(QStringLiteral("Editore"), 40), colonnaFissa(QStringLiteral("Serie"), 30))};
    for (std::size_t i = 0; i < serie.size() && i < completezze.size(); ++i) {
        const SerieTrovata &s = serie[i];
        const Completezza &c = completezze[i];
        righe.append(QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                         .arg(colonnaFissa(s.editore, 40), colonnaFissa(s.serie, 30), numero(c.possedute, 9),
                              numero(c.intervallo.da, 7), numero(c.intervallo.a, 7), numero(c.mancanti, 8),
                              testoPercento(c).rightJustified(11)));
        if (!c.buchi.empty())
            righe.append(righeMancanti(testoIntervalli(c.buchi)));
    }
    return righe;
}

QStringList righeCercate(const QList<Cercata> &cercate)
{
    // 30 + 2 + 20 + 2 + 10 + 2 + 44 + 2 + 12 + 2 + 24 = 150 characters.
    QStringList righe{QStringLiteral("%1  %2  %3  %4  %5  Nota")
                          .arg(colonnaFissa(QStringLiteral("Editore"), 30), colonnaFissa(QStringLiteral("Serie"), 20),
                               colonnaFissa(QStringLiteral("Numero"), 10), colonnaFissa(QStringLiteral("Titolo"), 44),
                               colonnaFissa(QStringLiteral("Prezzo max"), 12))};
    for (const Cercata &c : cercate)
        if (c.trovata == 0)
            righe.append(QStringLiteral("%1  %2  %3  %4  %5  %6")
                             .arg(colonnaFissa(c.editore, 30), colonnaFissa(c.serie, 20), colonnaFissa(c.numero, 10),
                                  colonnaFissa(c.titolo, 44), colonnaFissa(c.prezzoMassimo, 12), c.nota.left(24))
                             .trimmed());
    return righe;
}
