/*
 * Loads a gazetteer of places and finds them by folded names. The constructor parses each
 * tab-separated line into luoghi_. It adds one pair of folded key and place index to chiavi_ for
 * the main name and for each alternate name. The pairs are then sorted and deduplicated, so both
 * lookups are binary searches over one vector. chiaveLuogo does the folding: it decomposes
 * characters, drops marks, lowercases, turns punctuation into single blanks and unifies saint and
 * mount abbreviations. istanza builds one shared instance from the resource file on its first
 * call.
 */
#include "Gazzettiere.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {

// Letters that have no decomposition but a plain Latin reading.
QChar letteraSemplice(QChar c)
{
    // For example, "Łódź" keeps its 'l' once the slash is folded here; the other accents come off
    // as marks.
    switch (c.unicode()) {
    case u'ł':
        return u'l';
    case u'đ':
        return u'd';
    case u'ø':
        return u'o';
    case u'ı':
        return u'i';
    default:
        return c;
    }
}

} // namespace

QString chiaveLuogo(QStringView nome)
{
    // Most names are plain ASCII, which has nothing to decompose.
    const bool ascii = std::all_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x80; });
    // NFKD splits "è" into 'e' plus a combining grave, which the loop below drops as a non-spacing
    // mark.
    const QString scomposto = ascii ? nome.toString() : nome.toString().normalized(QString::NormalizationForm_KD);
    QString piegato;
    piegato.reserve(scomposto.size());
    for (QChar c : scomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            const QChar minuscola = letteraSemplice(c.toLower());
            // Letters that stand for two are spelled out: "Straße" folds to "strasse".
            if (minuscola == u'ß')
                piegato += QStringLiteral("ss");
            else if (minuscola == u'æ')
                piegato += QStringLiteral("ae");
            else if (minuscola == u'œ')
                piegato += QStringLiteral("oe");
            else
                piegato += minuscola;
        } else if (!piegato.isEmpty() && !piegato.endsWith(u' ')) {
            // Punctuation and spaces become one blank, never leading and never doubled:
            // "Sant'Angelo" gives "sant angelo", whose key is "s angelo".
            piegato += u' ';
        }
    }
    // SkipEmptyParts drops the trailing blank left by a name ending in punctuation.
    const QStringList parole = piegato.split(u' ', Qt::SkipEmptyParts);
    QStringList chiave;
    chiave.reserve(parole.size());
    for (qsizetype i = 0; i < parole.size(); ++i) {
        const QString &p = parole[i];
        const QString dopo = i + 1 < parole.size() ? parole[i + 1] : QString();
        if (p == u"s" || p == u"san" || p == u"santa" || p == u"santo" || p == u"sant") {
            chiave += QStringLiteral("s");
            // "S.ta Maria" folds to "s ta maria". The "ta" is consumed, so the key is "s maria",
            // the same as for "Santa Maria".
            if (p == u"s" && (dopo == u"ta" || dopo == u"to"))
                ++i;
        } else if (p == u"m" && dopo == u"te") {
            chiave += QStringLiteral("monte");
            ++i;
        } else if (p == u"mte") {
            chiave += QStringLiteral("monte");
        } else if (p == u"saint" || p == u"sainte" || p == u"sankt" || p == u"ste") {
            // The foreign saint forms join "St." as "st", which stays distinct from the Italian
            // "s".
            chiave += QStringLiteral("st");
        } else {
            chiave += p;
        }
    }
    return chiave.join(u' ');
}

Gazzettiere::Gazzettiere(const QByteArray &testo)
{
    const QString tutto = QString::fromUtf8(testo);
    for (QStringView riga : QStringView(tutto).split(u'\n')) {
        if (riga.isEmpty() || riga.startsWith(u'#'))
            continue;
        const QList<QStringView> c = riga.split(u'\t');
        // Lines with fewer than seven fields are skipped. Numbers that fail to parse become 0.
        if (c.size() < 7)
            continue;
        Luogo l;
        l.nome = c[0].toString();
        l.paese = c[1].toString();
        l.provincia = c[2].toString();
        l.lat = c[3].toDouble();
        l.lon = c[4].toDouble();
        l.popolazione = c[5].toLongLong();
        // The size before push_back is the index the place will have in luoghi_.
        const int indice = int(luoghi_.size());
        chiavi_.emplace_back(chiaveLuogo(l.nome), indice);
        // The seventh field holds '|'-separated alternate names, each a further key to the same
        // index.
        if (!c[6].isEmpty())
            for (QStringView altro : c[6].split(u'|'))
                chiavi_.emplace_back(chiaveLuogo(altro), indice);
        luoghi_.push_back(std::move(l));
    }
    std::sort(chiavi_.begin(), chiavi_.end());
    // unique removes a pair repeated when a main and an alternate name fold alike, such as
    // "Bolzano" and "BOLZANO".
    chiavi_.erase(std::unique(chiavi_.begin(), chiavi_.end()), chiavi_.end());
}

const Gazzettiere &Gazzettiere::istanza()
{
    // A function-local static is initialised once, even when first calls arrive concurrently.
    static const Gazzettiere gazzettiere = [] {
        QFile file(QStringLiteral(":/luoghi/luoghi.tsv"));
        file.open(QIODevice::ReadOnly);
        return Gazzettiere(file.readAll());
    }();
    return gazzettiere;
}

std::vector<int> Gazzettiere::conChiave(const QString &chiave) const
{
    std::vector<int> trovati;
    // Index -1 sorts below every real index, so the search lands on the first pair with this key.
    auto it = std::lower_bound(chiavi_.begin(), chiavi_.end(), std::make_pair(chiave, -1));
    for (; it != chiavi_.end() && it->first == chiave; ++it)
        trovati.push_back(it->second);
    return trovati; // (key, index) pairs are unique, so each index appears once
}

std::vector<std::pair<int, bool>> Gazzettiere::conInizio(const QString &inizio) const
{
    std::vector<std::pair<int, bool>> trovati;
    if (inizio.isEmpty())
        return trovati;
    std::vector<char> visto(luoghi_.size(), 0); // 1 seen as a beginning, 2 as a whole name
    auto it = std::lower_bound(chiavi_.begin(), chiavi_.end(), std::make_pair(inizio, -1));
    // Because the keys are sorted, every key starting with the prefix follows contiguously: "bol"
    // covers "bologna" and "bolzano".
    for (; it != chiavi_.end() && it->first.startsWith(inizio); ++it) {
        char &v = visto[std::size_t(it->second)];
        // max keeps 2 when any of the place's names equals the prefix exactly, even if another
        // name only begins with it.
        v = std::max<char>(v, it->first.size() == inizio.size() ? 2 : 1);
    }
    // Results come in gazetteer index order, not key order, each place once.
    for (std::size_t i = 0; i < visto.size(); ++i)
        if (visto[i])
            trovati.emplace_back(int(i), visto[i] == 2);
    return trovati;
}
