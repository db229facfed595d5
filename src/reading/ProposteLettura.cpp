#include "ProposteLettura.h"

#include "EditoriNoti.h"

#include "series/NumeroCartolina.h"
#include "series/SerieCollezione.h"
#include "store/Maiuscole.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The least confidence of a line for each kind of proposal, tuned on the
// labelled cards: a place or a publisher must also match what is known, so
// their lines may be read less surely than a bare number or date.
constexpr int kFiduciaLuogo = 55;
constexpr int kFiduciaEditore = 45;
constexpr int kFiduciaNumero = 60;
constexpr int kFiduciaData = 70;

QString conProvincia(const Luogo &l)
{
    return l.provincia.isEmpty() ? l.nome : l.nome + QStringLiteral(" (") + l.provincia + u')';
}

int numeroRomano(const QString &r)
{
    static const QStringList mesi = {u"I"_qs,   u"II"_qs, u"III"_qs, u"IV"_qs, u"V"_qs,  u"VI"_qs,
                                     u"VII"_qs, u"VIII"_qs, u"IX"_qs, u"X"_qs,  u"XI"_qs, u"XII"_qs};
    return int(mesi.indexOf(r.toUpper())) + 1;
}

} // namespace

QString nomeCampoProposta(CampoProposta campo)
{
    switch (campo) {
    case CampoProposta::Titolo:
        return QStringLiteral("Titolo");
    case CampoProposta::Localita:
        return QStringLiteral("Località");
    case CampoProposta::Editore:
        return QStringLiteral("Editore");
    case CampoProposta::Serie:
        return QStringLiteral("Serie");
    case CampoProposta::DataSpedizione:
        return QStringLiteral("Data spedizione");
    }
    return {};
}

QString titoloPulito(const QString &riga)
{
    QString t = riga.simplified();
    // A dash of any length, or a tilde or underline read for one, with a blank
    // on at least one side: a hyphen inside a name ("Sant-Angelo") stays.
    static const QRegularExpression trattino(
        QStringLiteral("(?<=\\S)(?:\\s+[-–—_~=]+\\s*|\\s*[-–—_~=]+\\s+)(?=\\S)"));
    t.replace(trattino, QStringLiteral(" - "));
    // Marks at the ends that a caption does not print: bars, quotes, dashes, a
    // full stop the reader saw in a speck.
    static const QRegularExpression testa(QStringLiteral("^[^\\p{L}\\p{N}(]+"));
    static const QRegularExpression coda(QStringLiteral("[^\\p{L}\\p{N})]+$"));
    t.remove(testa);
    t.remove(coda);
    // A lone small letter before the first word, which a caption never
    // starts with: a speck of the picture read as "i".
    static const QRegularExpression letteraSola(QStringLiteral("^\\p{Ll}\\s+(?=\\p{Lu})"));
    t.remove(letteraSola);
    // Single marks standing alone between words ("Roma | Foro").
    static const QRegularExpression soli(QStringLiteral("(?<=\\s)[|¦!:;,.'`]+(?=\\s)"));
    t.remove(soli);
    return t.simplified();
}

std::optional<QString> numeroNellaRiga(const QString &riga)
{
    // "N.", "N°", "No.", "Nr." or "n." and the number after it, a series letter perhaps.
    static const QRegularExpression numero(
        QStringLiteral("(?:^|[^\\p{L}])[Nn](?:[oOrR°º]|\\s*[.,:°º])?\\s*[.,:°º]?\\s*(\\d{1,6})(?:\\s*/\\s*([A-Za-z]))?(?!\\d)"));
    const QRegularExpressionMatch m = numero.match(riga);
    if (!m.hasMatch())
        return std::nullopt;
    QString testo = QStringLiteral("N. ") + m.captured(1);
    if (m.hasCaptured(2))
        testo += u'/' + m.captured(2).toUpper();
    const auto letto = leggiNumero(testo);
    if (!letto)
        return std::nullopt;
    return testo;
}

std::optional<QDate> dataNellaRiga(const QString &riga)
{
    static const QRegularExpression data(
        QStringLiteral("(?<!\\d)(\\d{1,2})\\s*[./-]\\s*(\\d{1,2}|[IVXivx]{1,4})\\s*[./-]\\s*(\\d{4}|\\d{2})(?!\\d)"));
    for (auto it = data.globalMatch(riga); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int giorno = m.captured(1).toInt();
        bool cifre = false;
        int mese = m.captured(2).toInt(&cifre);
        if (!cifre)
            mese = numeroRomano(m.captured(2));
        int anno = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            anno += 1900;
        const QDate d(anno, mese, giorno);
        if (d.isValid() && anno >= 1880 && anno <= 1999)
            return d;
    }
    return std::nullopt;
}

std::vector<Proposta> proposteDellaCartolina(const std::vector<RigaLetta> &righe, const QStringList &editoriUtente)
{
    std::vector<Proposta> proposte;

    // The caption: the surest front line that names a place.
    const RigaLetta *didascalia = nullptr;
    Luogo luogo;
    for (const RigaLetta &r : righe) {
        if (r.lato != LatoCartolina::Fronte || r.letto.fiducia < kFiduciaLuogo)
            continue;
        if (didascalia && didascalia->letto.fiducia >= r.letto.fiducia)
            continue;
        bool incerto = false;
        const auto l = luogoDelTitolo(titoloPulito(r.letto.testo), &incerto);
        if (l && !incerto) {
            didascalia = &r;
            luogo = *l;
        }
    }
    if (didascalia) {
        const int f = didascalia->letto.fiducia;
        proposte.push_back({CampoProposta::Titolo, titoloPulito(didascalia->letto.testo), didascalia->letto.testo, f, {}});
        proposte.push_back({CampoProposta::Localita, conProvincia(luogo), didascalia->letto.testo, f, luogo});
    }

    // The publisher: the user's spellings first, then the well-known ones.
    const RigaLetta *rigaEditore = nullptr;
    QString editore;
    for (const QStringList *elenco : {&editoriUtente, &editoriNoti()}) {
        for (const RigaLetta &r : righe) {
            if (r.lato != LatoCartolina::Retro || r.letto.fiducia < kFiduciaEditore)
                continue;
            if (rigaEditore && rigaEditore->letto.fiducia >= r.letto.fiducia)
                continue;
            const QString trovato = editoreNellaRiga(r.letto.testo, *elenco);
            if (!trovato.isEmpty()) {
                rigaEditore = &r;
                editore = trovato;
            }
        }
        if (rigaEditore)
            break;
    }
    if (rigaEditore)
        proposte.push_back({CampoProposta::Editore, editore, rigaEditore->letto.testo, rigaEditore->letto.fiducia, {}});

    // The number and the date: the surest back line that gives one.
    const auto migliore = [&](int soglia, auto &&estrai, CampoProposta campo) {
        const RigaLetta *scelta = nullptr;
        QString testo;
        for (const RigaLetta &r : righe) {
            if (r.lato != LatoCartolina::Retro || r.letto.fiducia < soglia)
                continue;
            if (scelta && scelta->letto.fiducia >= r.letto.fiducia)
                continue;
            if (const std::optional<QString> t = estrai(r.letto.testo)) {
                scelta = &r;
                testo = *t;
            }
        }
        if (scelta)
            proposte.push_back({campo, testo, scelta->letto.testo, scelta->letto.fiducia, {}});
    };
    migliore(kFiduciaNumero, numeroNellaRiga, CampoProposta::Serie);
    migliore(
        kFiduciaData,
        [](const QString &t) -> std::optional<QString> {
            const auto d = dataNellaRiga(t);
            return d ? std::optional<QString>(d->toString(QStringLiteral("dd/MM/yyyy"))) : std::nullopt;
        },
        CampoProposta::DataSpedizione);
    return proposte;
}

QStringList editoriDelCatalogo(const QString &percorsoCatalogo, const Interruzione &interruzione)
{
    // The series gather the cards by publisher already, with the spelling most use.
    QHash<QString, std::pair<qint64, QString>> editori; // key -> (cards, spelling)
    for (const SerieTrovata &s : serieDelCatalogo(percorsoCatalogo, {}, interruzione)) {
        if (s.chiaveEditore.isEmpty())
            continue;
        auto &e = editori[s.chiaveEditore];
        if (qint64(s.posizioni.size()) > e.first)
            e.second = s.editore;
        e.first += qint64(s.posizioni.size());
    }
    std::vector<std::pair<qint64, QString>> ordinati;
    for (auto it = editori.cbegin(); it != editori.cend(); ++it)
        ordinati.push_back(it.value());
    std::sort(ordinati.begin(), ordinati.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList elenco;
    for (const auto &e : ordinati)
        elenco.append(e.second);
    return elenco;
}
