/*
 * Adds a bookmark outline to a finished PDF as an incremental update. The last trailer gives the
 * object count, the catalogue and the previous cross-reference offset, and the catalogue leads to
 * the page list. The outline objects, a rewritten catalogue, a cross-reference section and a
 * trailer are then appended after the original bytes, which stay as they were.
 */
#include "SegnalibriPdf.h"

#include <QRegularExpression>

namespace {

// The dictionary of object "numero 0 obj", without its "<<" and ">>"; empty when absent.
QByteArray dizionarioOggetto(const QByteArray &pdf, int numero)
{
    // Start of text or whitespace before the number keeps numero 2 from matching inside "12 0
    // obj".
    const QRegularExpression inizio(QStringLiteral("(?:^|\\s)%1 0 obj\\s*<<").arg(numero));
    // Latin-1 turns each byte into one character, so offsets in testo are byte offsets in pdf, and
    // the final mid cuts the same span.
    const QString testo = QString::fromLatin1(pdf);
    const QRegularExpressionMatch trovato = inizio.match(testo);
    if (!trovato.hasMatch())
        return {};
    const qsizetype da = trovato.capturedEnd();
    const qsizetype fine = testo.indexOf(QLatin1String("endobj"), da);
    const qsizetype chiusura = fine < 0 ? -1 : testo.lastIndexOf(QLatin1String(">>"), fine);
    if (chiusura < da)
        return {};
    return pdf.mid(da, chiusura - da);
}

// Number N of "/chiave N 0 R", so "/Root 5 0 R" gives 5; 0 when absent, which callers treat as
// missing.
int riferimento(const QByteArray &dizionario, const char *chiave)
{
    const QRegularExpression voce(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(chiave)));
    const QRegularExpressionMatch m = voce.match(QString::fromLatin1(dizionario));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A title as a PDF text string: UTF-16 big-endian with its byte order mark, in hexadecimal.
QByteArray testoPdf(const QString &testo)
{
    // Each UTF-16 unit is written high byte first: "È" (U+00C8) becomes FE FF 00 C8, hence
    // <FEFF00C8>.
    QByteArray byte("\xFE\xFF", 2);
    for (const QChar c : testo) {
        byte.append(char(c.unicode() >> 8));
        byte.append(char(c.unicode() & 0xFF));
    }
    return '<' + byte.toHex().toUpper() + '>';
}

} // namespace

QByteArray conSegnalibri(const QByteArray &pdf, const QList<SegnalibroPdf> &segnalibri)
{
    // The last trailer: the size of the object table, the catalogue, the information.
    const qsizetype posTrailer = pdf.lastIndexOf("trailer");
    const qsizetype posStartxref = pdf.lastIndexOf("startxref");
    if (posTrailer < 0 || posStartxref < posTrailer || segnalibri.isEmpty())
        return {};
    const QByteArray trailer = pdf.mid(posTrailer, posStartxref - posTrailer);
    static const QRegularExpression dimensione(QStringLiteral("/Size\\s+(\\d+)"));
    const QRegularExpressionMatch mDimensione = dimensione.match(QString::fromLatin1(trailer));
    const int radice = riferimento(trailer, "Root");
    const int informazioni = riferimento(trailer, "Info");
    bool ok = false;
    // Skips the 9 letters of "startxref" and reads the offset on the next line, which the new
    // trailer gives as /Prev.
    const qint64 xrefPrecedente = pdf.mid(posStartxref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!mDimensione.hasMatch() || radice <= 0 || !ok)
        return {};
    const int primoNuovo = mDimensione.captured(1).toInt();

    // The pages, in order, from a flat page tree.
    const QByteArray catalogo = dizionarioOggetto(pdf, radice);
    const QByteArray pagine = dizionarioOggetto(pdf, riferimento(catalogo, "Pages"));
    static const QRegularExpression figli(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    const QRegularExpressionMatch mFigli = figli.match(QString::fromLatin1(pagine));
    if (catalogo.isEmpty() || catalogo.contains("/Outlines") || !mFigli.hasMatch())
        return {};
    QList<int> oggettiPagina;
    static const QRegularExpression rif(QStringLiteral("(\\d+)\\s+0\\s+R"));
    // Each reference in /Kids counts as a page, so pagina k selects the k-th reference.
    for (auto it = rif.globalMatch(mFigli.captured(1)); it.hasNext();)
        oggettiPagina.append(it.next().captured(1).toInt());

    // New objects: the outline's root, one item per bookmark, the catalogue again with the outline.
    const int numeroRadiceSegnalibri = primoNuovo;
    const int n = int(segnalibri.size());
    // The leading newline keeps the first new object off the line of the original %%EOF.
    QByteArray aggiunta = "\n";
    QList<QPair<int, qint64>> posizioni;
    auto scrivi = [&](int numero, const QByteArray &dizionario) {
        // Offsets count from the start of the result: the original length plus what is already
        // appended.
        posizioni.append({numero, pdf.size() + aggiunta.size()});
        aggiunta += QByteArray::number(numero) + " 0 obj\n<<\n" + dizionario + ">>\nendobj\n";
    };
    scrivi(numeroRadiceSegnalibri, "/Type /Outlines\n/First " + QByteArray::number(primoNuovo + 1) + " 0 R\n/Last "
                                       + QByteArray::number(primoNuovo + n) + " 0 R\n/Count " + QByteArray::number(n)
                                       + "\n");
    for (int i = 0; i < n; ++i) {
        const SegnalibroPdf &s = segnalibri[i];
        if (s.pagina < 0 || s.pagina >= oggettiPagina.size())
            return {};
        QByteArray voce = "/Title " + testoPdf(s.titolo) + "\n/Parent " + QByteArray::number(numeroRadiceSegnalibri)
                          + " 0 R\n/Dest [" + QByteArray::number(oggettiPagina[s.pagina]) + " 0 R /Fit]\n";
        // With primoNuovo 20 and three bookmarks, the items are objects 21 to 23 under root 20;
        // item i 1 is object 22, with /Prev 21 and /Next 23.
        if (i > 0)
            voce += "/Prev " + QByteArray::number(primoNuovo + i) + " 0 R\n";
        if (i + 1 < n)
            voce += "/Next " + QByteArray::number(primoNuovo + i + 2) + " 0 R\n";
        scrivi(primoNuovo + 1 + i, voce);
    }
    QByteArray nuovoCatalogo =
        catalogo.trimmed() + "\n/Outlines " + QByteArray::number(numeroRadiceSegnalibri) + " 0 R\n";
    if (!catalogo.contains("/PageMode"))
        nuovoCatalogo += "/PageMode /UseOutlines\n";
    // The catalogue keeps its number, so the newer xref entry makes readers take this copy with
    // /Outlines.
    scrivi(radice, nuovoCatalogo);

    // The cross-reference section of the update: one subsection per run of numbers.
    const qint64 posXref = pdf.size() + aggiunta.size();
    std::sort(posizioni.begin(), posizioni.end());
    aggiunta += "xref\n";
    for (qsizetype i = 0; i < posizioni.size();) {
        qsizetype j = i + 1;
        // Groups consecutive numbers: catalogue 1 and new objects 20 to 23 give subsections "1 1"
        // and "20 4".
        while (j < posizioni.size() && posizioni[j].first == posizioni[j - 1].first + 1)
            ++j;
        aggiunta += QByteArray::number(posizioni[i].first) + ' ' + QByteArray::number(j - i) + '\n';
        for (; i < j; ++i)
            aggiunta += QByteArray::number(posizioni[i].second).rightJustified(10, '0') + " 00000 n \n";
    }
    // One past the highest object number: 24 in the example.
    aggiunta += "trailer\n<<\n/Size " + QByteArray::number(primoNuovo + n + 1) + "\n/Root " + QByteArray::number(radice)
                + " 0 R\n";
    if (informazioni > 0)
        aggiunta += "/Info " + QByteArray::number(informazioni) + " 0 R\n";
    aggiunta +=
        "/Prev " + QByteArray::number(xrefPrecedente) + "\n>>\nstartxref\n" + QByteArray::number(posXref) + "\n%%EOF\n";
    return pdf + aggiunta;
}
