/*
 * Matches the header cells of an imported sheet to record destinations. A hash built on first use
 * maps each folded name to its destination index: each text field's export header and record name,
 * the editor captions, and the photo headers and record names. A header is looked up after the
 * same colon and euro removal and the same folding, so "valore stimato" finds Valore. automatica
 * gives each destination only to the first column that names it, and assegna keeps that rule when
 * one column is changed.
 */
#include "ImportaMappatura.h"

#include "output/ModelloEsportazione.h"

#include <QHash>

namespace {

using namespace Qt::StringLiterals;

struct NomiFoto {
    const char16_t *intestazione;
    const char *nomeRecord;
};
constexpr NomiFoto kFoto[] = {{u"Foto fronte", "FotoFronte"}, {u"Foto retro", "FotoRetro"}};

// Editor captions that differ from the export headers once the colon and the
// euro sign are gone.
constexpr std::pair<Campo, const char16_t *> kDidascalie[] = {
    {Campo::Valore, u"Valore stimato: €"},
};

// Captions end with a colon and the value's with the euro sign: a header
// is compared without them.
QString senzaDuePuntiNeEuro(QString testo)
{
    return testo.remove(u':').remove(u'€');
}

QHash<QString, int> costruisciNomi()
{
    QHash<QString, int> nomi;
    const auto aggiungi = [&](const QString &nome, int destinazione) {
        // QHash::insert replaces an existing key, so when two names fold alike the one added later
        // decides the destination.
        nomi.insert(ImportaMappatura::piega(senzaDuePuntiNeEuro(nome)), destinazione);
    };
    for (int i = 0; i < ImportaMappatura::kCampiTesto; ++i) {
        aggiungi(ImportaMappatura::nomeDestinazione(i), i);
        aggiungi(QString::fromLatin1(kCampiScheda[std::size_t(i)].nome), i);
    }
    // Captions are added after the headers and record names, so a caption wins over any of them
    // that folds to the same text.
    for (const auto &[campo, didascalia] : kDidascalie)
        aggiungi(QString::fromUtf16(didascalia), int(campo));
    for (int i = 0; i < 2; ++i) {
        aggiungi(QString::fromUtf16(kFoto[i].intestazione), ImportaMappatura::kFotoFronte + i);
        aggiungi(QString::fromLatin1(kFoto[i].nomeRecord), ImportaMappatura::kFotoFronte + i);
    }
    return nomi;
}

} // namespace

namespace ImportaMappatura {

QString nomeDestinazione(int destinazione)
{
    if (destinazione >= 0 && destinazione < kCampiTesto)
        return QString::fromUtf16(kColonne[std::size_t(destinazione) + 1].intestazione);
    if (destinazione == kFotoFronte || destinazione == kFotoRetro)
        return QString::fromUtf16(kFoto[destinazione - kFotoFronte].intestazione);
    return u"(nessuno)"_s;
}

QString piega(const QString &testo)
{
    QString scomposto = testo.trimmed().normalized(QString::NormalizationForm_D);
    // Decomposition splits "à" into "a" plus a combining accent, which is dropped here, so "Città"
    // and "citta" fold alike.
    scomposto.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return scomposto.toCaseFolded();
}

int destinazionePerIntestazione(const QString &intestazione)
{
    // Built on the first call, then only read by every later one.
    static const QHash<QString, int> nomi = costruisciNomi();
    return nomi.value(piega(senzaDuePuntiNeEuro(intestazione)), kNessuno);
}

QList<int> automatica(const QStringList &intestazione)
{
    QList<int> destinazioni;
    QList<bool> prese(kDestinazioni, false);
    for (const QString &cella : intestazione) {
        int destinazione = destinazionePerIntestazione(cella);
        if (destinazione != kNessuno) {
            // Example: headers "Titolo" and " titolo " both fold to the Titolo field and give
            // [Titolo, kNessuno].
            if (prese[destinazione])
                destinazione = kNessuno;
            else
                prese[destinazione] = true;
        }
        destinazioni.append(destinazione);
    }
    return destinazioni;
}

void assegna(QList<int> &mappatura, int colonna, int destinazione)
{
    // Any number of columns may hold kNessuno; a real destination is first taken from every
    // column. Example: [3, -1] with 3 given to column 1 becomes [-1, 3].
    if (destinazione != kNessuno)
        for (int &altra : mappatura)
            if (altra == destinazione)
                altra = kNessuno;
    mappatura[colonna] = destinazione;
}

} // namespace ImportaMappatura
