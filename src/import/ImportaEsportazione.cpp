#include "ImportaEsportazione.h"

#include "ImportaFoglio.h"

#include "store/Codifica1252.h"

#include <QHash>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// Position of a tag that starts with `inizio` ("<tr", "</td") at or after `da`,
// matched without case; -1 when there is none.
qsizetype cercaTag(const QByteArray &minuscolo, QByteArrayView inizio, qsizetype da, qsizetype fine)
{
    while (true) {
        const qsizetype i = minuscolo.indexOf(inizio, da);
        if (i < 0 || i >= fine)
            return -1;
        const qsizetype dopo = i + inizio.size();
        // "<tr" must not match "<track": the name ends at a blank, ">" or "/".
        if (dopo >= minuscolo.size() || minuscolo[dopo] == '>' || minuscolo[dopo] == '/'
            || uchar(minuscolo[dopo]) <= 32)
            return i;
        da = dopo;
    }
}

} // namespace

namespace ImportaEsportazione {

QString decodificaEntita(const QString &testo)
{
    if (!testo.contains(u'&'))
        return testo;
    static const QHash<QString, QChar> nomi = {
        {u"amp"_s, u'&'}, {u"lt"_s, u'<'}, {u"gt"_s, u'>'}, {u"quot"_s, u'"'}, {u"apos"_s, u'\''}, {u"nbsp"_s, u' '},
    };
    QString risultato;
    risultato.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const qsizetype fine = testo.at(i) == u'&' ? testo.indexOf(u';', i) : -1;
        if (fine < 0 || fine - i > 10) {
            risultato += testo.at(i);
            continue;
        }
        const QString nome = testo.mid(i + 1, fine - i - 1);
        bool ok = false;
        uint codice = 0;
        if (nome.startsWith(u"#x"_s, Qt::CaseInsensitive))
            codice = nome.mid(2).toUInt(&ok, 16);
        else if (nome.startsWith(u'#'))
            codice = nome.mid(1).toUInt(&ok, 10);
        if (ok && codice > 0 && codice <= 0x10FFFF && (codice < 0xD800 || codice > 0xDFFF)) {
            const char32_t carattere = codice;
            risultato += QString::fromUcs4(&carattere, 1);
        } else if (nomi.contains(nome)) {
            risultato += nomi.value(nome);
        } else {
            risultato += testo.at(i);
            continue;
        }
        i = fine;
    }
    return risultato;
}

Foglio leggi(QByteArrayView dati)
{
    const QByteArray minuscolo = dati.toByteArray().toLower();
    const qsizetype inizioTabella = minuscolo.indexOf("<table");
    const qsizetype fineTabella = [&] {
        const qsizetype i = minuscolo.indexOf("</table", std::max<qsizetype>(0, inizioTabella));
        return i < 0 ? minuscolo.size() : i;
    }();
    const qsizetype charset = minuscolo.indexOf("charset=");
    const bool utf8 =
        charset >= 0 && charset < std::max<qsizetype>(inizioTabella, 0)
        && (minuscolo.mid(charset + 8, 6).startsWith("utf-8") || minuscolo.mid(charset + 8, 6).startsWith("\"utf-8"));
    const auto decodifica = [&](qsizetype da, qsizetype a) {
        const QByteArrayView byte = dati.sliced(da, a - da);
        return decodificaEntita(utf8 ? QString::fromUtf8(byte)
                                     : Codifica1252::decodifica(byte.data(), int(byte.size())));
    };

    Foglio foglio;
    if (inizioTabella < 0)
        throw ErroreImportazione(ImportaFoglio::messaggioNonFoglio());
    int numero = 0;
    qsizetype riga = cercaTag(minuscolo, "<tr", inizioTabella, fineTabella);
    while (riga >= 0 && numero < kRigheMassime) {
        const qsizetype prossima = cercaTag(minuscolo, "<tr", riga + 3, fineTabella);
        const qsizetype chiusura = cercaTag(minuscolo, "</tr", riga + 3, fineTabella);
        const qsizetype fineRiga = chiusura >= 0 && (prossima < 0 || chiusura < prossima) ? chiusura
                                   : prossima < 0                                         ? fineTabella
                                                                                          : prossima;
        QStringList celle;
        qsizetype cella = cercaTag(minuscolo, "<td", riga, fineRiga);
        while (cella >= 0 && celle.size() < kColonneMassime) {
            const qsizetype testo = minuscolo.indexOf('>', cella);
            if (testo < 0 || testo >= fineRiga)
                break;
            qsizetype fineCella = cercaTag(minuscolo, "</td", testo + 1, fineRiga);
            const qsizetype prossimaCella = cercaTag(minuscolo, "<td", testo + 1, fineRiga);
            if (fineCella < 0 || (prossimaCella >= 0 && prossimaCella < fineCella))
                fineCella = prossimaCella >= 0 ? prossimaCella : fineRiga;
            celle.append(decodifica(testo + 1, fineCella));
            cella = prossimaCella;
        }
        foglio.aggiungiRiga(++numero, celle);
        riga = prossima;
    }
    return foglio;
}

} // namespace ImportaEsportazione
