/*
 * Turns the rows of an imported Foglio into records by the column mapping. converti inverts the
 * mapping to one column per destination, leaves out a row with no title, applies the value, year
 * and for-sale rules, stores each text field through memorizza and resolves photo names against
 * the file's folder; warnings are built only when a list is given. convertiRighe runs converti
 * over blocks of rows on several workers, each row writing only its own slot, then hands records
 * and warnings on in row order on the calling thread.
 */
#include "ImportaRegole.h"

#include "ImportaFoglio.h"
#include "ImportaMappatura.h"

#include "editor/Valore.h"
#include "store/Codifica1252.h"
#include "store/Foto.h"
#include "store/InParallelo.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

using namespace Qt::StringLiterals;

// Cells arrive with line breaks and tabs already made blanks (Foglio).
QString testoCella(const QStringList &celle, int colonna)
{
    // A row can hold fewer cells than the header (the ODS reader keeps no trailing empty cells); a
    // missing cell reads as empty.
    return colonna < celle.size() ? taglia(celle[colonna]) : QString();
}

void avvisa(QStringList *avvisi, int numero, const QString &testo)
{
    if (avvisi)
        avvisi->append(u"Riga %1: %2"_s.arg(numero).arg(testo));
}

// Stores one text field, telling what the code page or the capacity changed.
void memorizza(TSchedaCartolina &scheda, Campo campo, const QString &testo, int numero, QStringList *avvisi)
{
    // Without a warning list the field is stored from the text directly.
    if (!avvisi) {
        scheda.impostaCampo(campo, testo);
        return;
    }
    // Encoded once, for the warnings and for the record.
    const QByteArray codificato = Codifica1252::codifica(testo);
    const auto nome = [campo] { return ImportaMappatura::nomeDestinazione(int(campo)); };
    // The encoding writes "?" for a character outside the code page, so more "?" than the text had
    // means a replacement: "a→b" encodes to "a?b", 1 against 0.
    if (codificato.count('?') > testo.count(u'?'))
        avvisa(avvisi, numero,
               u"in «%1» i caratteri non rappresentabili sono stati sostituiti da \"?\"."_s.arg(nome()));
    const int capacita = definizione(campo).capacita;
    // Code page 1252 is one byte per character, so the byte count is the character count the
    // warning quotes.
    if (codificato.size() > capacita)
        avvisa(avvisi, numero, u"«%1» è stato troncato a %2 caratteri."_s.arg(nome()).arg(capacita));
    scheda.impostaCampoCodificato(campo, codificato);
}

QString percorsoFoto(const QString &cartellaFile, const QString &nome, int lato, int numero, QStringList *avvisi)
{
    if (nome.isEmpty())
        return {};
    // Relative names resolve against the imported file's folder; QDir::filePath keeps an absolute
    // name as it is.
    const QString percorso = QDir(cartellaFile).filePath(nome);
    const QString colonna = ImportaMappatura::nomeDestinazione(ImportaMappatura::kFotoFronte + lato);
    if (!QFileInfo(percorso).isFile()) {
        avvisa(avvisi, numero, u"il file «%1» di «%2» non esiste, foto non importata."_s.arg(nome, colonna));
        return {};
    }
    if (!ImportaRegole::fotoLeggibile(percorso)) {
        avvisa(avvisi, numero,
               u"il file «%1» di «%2» non è un'immagine leggibile, foto non importata."_s.arg(nome, colonna));
        return {};
    }
    return percorso;
}

} // namespace

namespace ImportaRegole {

QString valore(const QString &testo, bool *importo)
{
    QString pulito = testo;
    // Blanks, the euro sign and no-break spaces go first, so "€ 1 234,50" becomes "1234,50".
    pulito.removeIf([](QChar c) { return c.unicode() <= 32 || c == u'€' || c == u'\u00A0'; });
    const bool punto = pulito.contains(u'.');
    const bool virgola = pulito.contains(u',');
    if (punto && virgola) {
        // With both separators, points group thousands and the comma is decimal: "1.234,50" gives
        // "1234,50".
        pulito.remove(u'.');
    } else if (punto) {
        // A point before one or two final digits is the decimal separator;
        // otherwise points separate thousands.
        static const QRegularExpression decimale(u"^[+-]?[0-9]*\\.[0-9]{1,2}$"_s);
        // "12.50" becomes "12,50"; "1.250" and "1.234.567" lose their points, becoming "1250" and
        // "1234567".
        if (decimale.match(pulito).hasMatch())
            pulito.replace(u'.', u',');
        else
            pulito.remove(u'.');
    }
    static const QRegularExpression cifre(u"^[+-]?([0-9]+,?[0-9]*|,[0-9]+)$"_s);
    // An empty cell counts as an amount; "circa 10" fails the pattern, so importo is false and the
    // empty value is stored.
    const bool eImporto = pulito.isEmpty() || cifre.match(pulito).hasMatch();
    if (importo)
        *importo = eImporto;
    return eImporto ? normalizzaValore(pulito) : normalizzaValore(QString());
}

QString anno(const QString &testo)
{
    // "1905.0" and "1905,00" give "1905"; "1905.5" or "c. 1905" stay as written.
    static const QRegularExpression intero(u"^([0-9]+)(?:[.,]0+)?$"_s);
    const QRegularExpressionMatch corrispondenza = intero.match(testo);
    return corrispondenza.hasMatch() ? corrispondenza.captured(1) : testo;
}

QString inVendita(const QString &testo)
{
    static const QStringList si = {u"sì"_s, u"si"_s, u"x"_s, u"1"_s, u"yes"_s, u"vero"_s, u"true"_s};
    // The entries are lower case because the cell is compared after case folding: "SÌ" folds to
    // "sì".
    return si.contains(testo.toCaseFolded()) ? kInVenditaSi : kInVenditaNo;
}

bool fotoLeggibile(const QString &percorso)
{
    QImageReader lettore(percorso);
    lettore.setDecideFormatFromContent(true);
    const QSize dimensione = lettore.size();
    // The pixel count is multiplied in 64 bits, so huge dimensions cannot overflow int before the
    // comparison.
    return lettore.canRead() && dimensione.isValid() && !dimensione.isEmpty()
           && qint64(dimensione.width()) * dimensione.height() <= Foto::kPixelMassimi;
}

SchedaImportata converti(int numero, const QStringList &celle, const QList<int> &mappatura, const QString &cartellaFile,
                         QStringList *avvisi)
{
    SchedaImportata risultato;
    std::array<int, ImportaMappatura::kDestinazioni> colonne;
    // -1 marks a destination no column feeds; if two columns name one destination, the later
    // column wins.
    colonne.fill(-1);
    for (int colonna = 0; colonna < mappatura.size(); ++colonna) {
        if (mappatura[colonna] >= 0 && mappatura[colonna] < ImportaMappatura::kDestinazioni)
            colonne[std::size_t(mappatura[colonna])] = colonna;
    }
    const auto cella = [&](int destinazione) {
        const int colonna = colonne[std::size_t(destinazione)];
        return colonna < 0 ? QString() : testoCella(celle, colonna);
    };

    // The cell is already trimmed, so a title of blanks alone also leaves the row out.
    if (cella(int(Campo::Titolo)).isEmpty()) {
        avvisa(avvisi, numero, u"manca il titolo, riga non importata."_s);
        return risultato;
    }
    for (int i = 0; i < ImportaMappatura::kCampiTesto; ++i) {
        const auto campo = Campo(i);
        QString testo = cella(i);
        if (campo == Campo::Valore) {
            bool importo = true;
            const QString originale = testo;
            testo = valore(testo, &importo);
            // The warning quotes the cell as written and the value actually stored.
            if (!importo)
                avvisa(avvisi, numero, u"«%1» non è un importo, registrato %2."_s.arg(originale, testo));
        } else if (campo == Campo::Anno) {
            testo = anno(testo);
        } else if (campo == Campo::InVendita) {
            testo = inVendita(testo);
        }
        memorizza(risultato.scheda, campo, testo, numero, avvisi);
    }
    for (int lato = 0; lato < 2; ++lato)
        risultato.foto[std::size_t(lato)] =
            percorsoFoto(cartellaFile, cella(ImportaMappatura::kFotoFronte + lato), lato, numero, avvisi);
    risultato.valida = true;
    return risultato;
}

bool convertiRighe(const Foglio &foglio, const QList<int> &mappatura, const QString &cartellaFile, QStringList *avvisi,
                   const std::function<void(int numero, SchedaImportata &&scheda)> &pronta,
                   const Avanzamento &avanzamento, const Interruzione &interruzione)
{
    // Rows are converted a block at a time on every processor, then handed on
    // in their order, with their warnings, on this thread.
    constexpr int kRighePerBlocco = 1024;
    // Sheets of up to 500 rows (twice kRighePerAvanzamento) run as one part.
    const int parti = foglio.righe() > 2 * kRighePerAvanzamento ? partiPerProcessori(4) : 1;
    std::vector<SchedaImportata> schede;
    std::vector<QStringList> avvisiDelleRighe;
    // Row 0 is the header. Example: 2500 rows give blocks starting at 1, 1025 and 2049, of 1024,
    // 1024 and 451 rows.
    for (int primaRiga = 1; primaRiga < foglio.righe(); primaRiga += kRighePerBlocco) {
        const int quante = std::min(kRighePerBlocco, foglio.righe() - primaRiga);
        schede.assign(std::size_t(quante), {});
        // One warning list per row, so workers never append to a shared list; with no list none is
        // allocated.
        avvisiDelleRighe.assign(avvisi ? std::size_t(quante) : 0, {});
        perOgniElemento(
            parti, quante, 32,
            [&](int, qint64 da, qint64 a) {
                for (qint64 i = da; i < a; ++i) {
                    const int riga = primaRiga + int(i);
                    schede[std::size_t(i)] =
                        converti(foglio.numeroRiga(riga), foglio.celle(riga), mappatura, cartellaFile,
                                 avvisi ? &avvisiDelleRighe[std::size_t(i)] : nullptr);
                }
            },
            interruzione);
        for (int i = 0; i < quante; ++i) {
            const int riga = primaRiga + i;
            // Checked before each row is handed on: rows already given to pronta stay given, and
            // false is returned.
            if (interruzione.richiesta())
                return false;
            // Progress is reported at rows 250, 500, 750 and so on, then once more at the end with
            // the full count.
            if (avanzamento && riga % kRighePerAvanzamento == 0)
                avanzamento(riga, foglio.righe());
            if (avvisi)
                avvisi->append(avvisiDelleRighe[std::size_t(i)]);
            if (schede[std::size_t(i)].valida)
                pronta(foglio.numeroRiga(riga), std::move(schede[std::size_t(i)]));
        }
    }
    if (avanzamento)
        avanzamento(foglio.righe(), foglio.righe());
    return true;
}

} // namespace ImportaRegole
