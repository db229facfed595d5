#include "NumeroCartolina.h"

#include "store/Maiuscole.h"

#include <array>

namespace {

// The marks that stand for "number" before it, lower case A to Z.
const std::array<QStringView, 13> kSegniNumero = {u"numero", u"num.", u"num", u"n.ro", u"nr.", u"nr", u"no.",
                                                  u"no",     u"n°",   u"nº",  u"n.",   u"n",   u"#"};
// What after a number marks a variant of the same card, not another series.
const std::array<QStringView, 3> kVarianti = {u"bis", u"ter", u"quater"};

bool segnoSeparato(QStringView prima, QStringView segno)
{
    if (prima.size() < segno.size())
        return false;
    QString fine = prima.right(segno.size()).toString();
    if (minuscoleAZ(fine) != segno)
        return false;
    // "Terno" does not end with the mark "no": the mark starts a word.
    const qsizetype inizio = prima.size() - segno.size();
    return inizio == 0 || !prima[inizio - 1].isLetterOrNumber();
}

QStringView senzaSegnoNumero(QStringView prima)
{
    prima = prima.trimmed();
    for (QStringView segno : kSegniNumero)
        if (segnoSeparato(prima, segno))
            return prima.chopped(segno.size());
    return prima;
}

// Blanks and signs that only separate the prefix from the number.
QStringView senzaSeparatori(QStringView testo)
{
    const auto separa = [](QChar c) { return c.isSpace() || c == u',' || c == u':' || c == u'-' || c == u'/'; };
    while (!testo.isEmpty() && separa(testo.front()))
        testo = testo.mid(1);
    while (!testo.isEmpty() && separa(testo.back()))
        testo.chop(1);
    return testo;
}

} // namespace

std::optional<NumeroCartolina> leggiNumero(const QString &campoSerie)
{
    const QStringView testo = QStringView(campoSerie).trimmed();
    qsizetype fine = testo.size();
    while (fine > 0 && !testo[fine - 1].isDigit())
        --fine;
    qsizetype inizio = fine;
    while (inizio > 0 && testo[inizio - 1].isDigit())
        --inizio;
    if (inizio == fine || fine - inizio > 6)
        return std::nullopt;
    bool ok = false;
    const qint64 numero = testo.mid(inizio, fine - inizio).toLongLong(&ok);
    if (!ok || numero < 1 || numero > kNumeroMassimo)
        return std::nullopt;

    // After the number: nothing, a full stop, a series letter or a variant.
    QStringView dopo = senzaSeparatori(testo.mid(fine));
    if (dopo.endsWith(u'.'))
        dopo.chop(1);
    QString lettera;
    if (!dopo.isEmpty()) {
        if (dopo.size() > 6)
            return std::nullopt;
        for (QChar c : dopo)
            if (!c.isLetter())
                return std::nullopt;
        const QString minuscola = minuscoleAZ(dopo.toString());
        bool variante = false;
        for (QStringView v : kVarianti)
            variante = variante || minuscola == v;
        if (!variante) {
            if (dopo.size() > 2)
                return std::nullopt; // "12 Como": a word, not a series letter
            lettera = maiuscoleAZ(dopo.toString());
        }
    }
    const QString prefisso = senzaSeparatori(senzaSegnoNumero(testo.left(inizio))).toString();
    NumeroCartolina letto;
    letto.numero = numero;
    letto.serie = prefisso.isEmpty() ? lettera : lettera.isEmpty() ? prefisso : prefisso + u' ' + lettera;
    return letto;
}

QString chiaveSerie(const QString &serie)
{
    QString chiave = chiaveNome(serie);
    if (chiave == u"SERIE")
        return {};
    if (chiave.startsWith(u"SERIE "))
        chiave.remove(0, 6);
    return chiave;
}
