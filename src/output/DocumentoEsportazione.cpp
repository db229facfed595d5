#include "DocumentoEsportazione.h"

#include "store/Codifica1252.h"
#include "store/Durevole.h"

#include <QIODevice>
#include <QSaveFile>

#include <array>
#include <cstring>

namespace {

// The pieces of the document, in the order they are written, with nothing
// between them.
constexpr std::array<const char *, 28> kTesta = {
    R"(<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:x="urn:schemas-microsoft-com:office:excel" )"
    R"(xmlns="http://www.w3.org/TR/REC-html40">)",
    "<head>",
    R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)",
    "<!--[if gte mso 9]><xml>",
    "<x:ExcelWorkbook>",
    "<x:ExcelWorksheets>",
    "<x:ExcelWorksheet>",
    "<x:Name>Archivio Cartoline</x:Name>",
    "<x:WorksheetOptions>",
    "<x:Selected/>",
    "<x:Panes>",
    "<x:Pane>",
    "<x:Number>1</x:Number>",
    "<x:ActiveRow>3</x:ActiveRow>",
    "</x:Pane>",
    "</x:Panes>",
    "<x:ProtectContents>False</x:ProtectContents>",
    "<x:ProtectObjects>False</x:ProtectObjects>",
    "<x:ProtectScenarios>False</x:ProtectScenarios>",
    "</x:WorksheetOptions>",
    "</x:ExcelWorksheet>",
    "</x:ExcelWorksheets>",
    "</x:ExcelWorkbook>",
    "</xml><![endif]-->",
    "</head>",
    "<body>",
    "<table x:str>",
    "<tr>",
};

// The header row's cells: width in the file and caption.
struct Intestazione {
    int larghezza;
    const char16_t *testo;
};
constexpr std::array<Intestazione, DocumentoEsportazione::kCampiEsportati> kIntestazioni = {{
    {300, u"Titolo cartolina"},
    {250, u"Tipologia"},
    {300, u"Editore"},
    {250, u"Serie"},
    {400, u"Descrizione immagine"},
    {200, u"Anno emissione"},
    {250, u"Valore stimato"},
    {300, u"Dimensioni"},
    {400, u"Carta e colori"},
    {250, u"Rarità"},
    {300, u"Nome mittente"},
    {400, u"Indirizzo mittente"},
    {300, u"Nome destinatario"},
    {400, u"Indirizzo destinatario"},
    {450, u"Testo messaggio"},
    {200, u"Data spedizione"},
    {300, u"Francobollo"},
    {300, u"Timbro postale"},
    {250, u"Stato conservazione"},
    {300, u"Luogo conservazione"},
    {400, u"Note"},
    {200, u"In vendita"},
}};
constexpr const char *kInizioIntestazione = R"(<td style="text-align: left; font-weight: bold;" width=)";
constexpr QByteArrayView kFineCella = "</td>";
constexpr QByteArrayView kInizioRiga = "<tr>";
constexpr QByteArrayView kFineRiga = "</tr>";
constexpr QByteArrayView kInizioCella = R"(<td style="text-align: left;">)";
constexpr std::array<const char *, 3> kCoda = {"</table>", "</body>", "</html>"};

// Everything before the first data row, built once.
QByteArray testaDocumento()
{
    QByteArray testa;
    for (const char *pezzo : kTesta)
        testa += pezzo;
    for (const Intestazione &intestazione : kIntestazioni) {
        testa += kInizioIntestazione;
        testa += QByteArray::number(intestazione.larghezza);
        testa += '>';
        testa += Codifica1252::codifica(QString::fromUtf16(intestazione.testo));
        testa.append(kFineCella);
    }
    testa.append(kFineRiga);
    return testa;
}

// Collects the document in a buffer and hands it to the device in large
// writes. Rows are copied with memcpy into room reserved beforehand: the
// export of a large catalogue is mostly copying.
class Scrittore
{
public:
    explicit Scrittore(QIODevice &uscita)
        : uscita_(uscita)
        , buffer_(kSoglia + kMargine, Qt::Uninitialized)
        , posto_(buffer_.data())
    {}

    // False once a write has failed.
    bool riserva(qsizetype byte)
    {
        if (occupati() + byte <= kSoglia)
            return true;
        if (!svuota())
            return false;
        if (byte > kSoglia)
            buffer_.resize(byte + kMargine);
        posto_ = buffer_.data();
        return true;
    }

    void copia(QByteArrayView testo)
    {
        std::memcpy(posto_, testo.data(), std::size_t(testo.size()));
        posto_ += testo.size();
    }

    // "&", "<" and ">" as entities; every other byte as it is.
    void copiaConEntita(QByteArrayView testo)
    {
        for (const char c : testo) {
            switch (c) {
            case '&':
                copia("&amp;");
                break;
            case '<':
                copia("&lt;");
                break;
            case '>':
                copia("&gt;");
                break;
            default:
                *posto_++ = c;
            }
        }
    }

    bool svuota()
    {
        const qsizetype byte = occupati();
        posto_ = buffer_.data();
        return uscita_.write(buffer_.constData(), byte) == byte;
    }

private:
    static constexpr qsizetype kSoglia = 256 * 1024;
    static constexpr qsizetype kMargine = 4096;
    qsizetype occupati() const { return posto_ - buffer_.constData(); }

    QIODevice &uscita_;
    QByteArray buffer_;
    char *posto_;
};

// Room for a row in the worst case, where every byte becomes "&amp;".
qsizetype spazioRiga(const DocumentoEsportazione::CelleRiga &celle)
{
    qsizetype testo = 0;
    for (const QByteArrayView cella : celle)
        testo += cella.size();
    return kInizioRiga.size() + kFineRiga.size() + qsizetype(celle.size()) * (kInizioCella.size() + kFineCella.size())
           + 5 * testo;
}

} // namespace

namespace DocumentoEsportazione {

Esito scrivi(QIODevice &uscita, qint64 righe, const Riga &riga, const Avanzamento &avanzamento,
             const Interruzione &interruzione)
{
    static const QByteArray testa = testaDocumento();
    Scrittore scrittore(uscita);
    if (!scrittore.riserva(testa.size()))
        return Esito::Fallita;
    scrittore.copia(testa);
    CelleRiga celle;
    for (qint64 n = 0; n < righe; ++n) {
        if (n % kRighePerAvanzamento == 0) {
            if (avanzamento)
                avanzamento(n, righe);
            if (interruzione.richiesta())
                return Esito::Annullata;
        }
        riga(n, celle);
        if (!scrittore.riserva(spazioRiga(celle)))
            return Esito::Fallita;
        scrittore.copia(kInizioRiga);
        for (const QByteArrayView cella : celle) {
            scrittore.copia(kInizioCella);
            scrittore.copiaConEntita(cella);
            scrittore.copia(kFineCella);
        }
        scrittore.copia(kFineRiga);
    }
    for (const char *pezzo : kCoda) {
        if (!scrittore.riserva(qsizetype(std::strlen(pezzo))))
            return Esito::Fallita;
        scrittore.copia(pezzo);
    }
    if (!scrittore.svuota())
        return Esito::Fallita;
    if (avanzamento)
        avanzamento(righe, righe);
    return Esito::Completata;
}

Esito esportaInFile(const QString &percorso, qint64 righe, const Riga &riga, const Avanzamento &avanzamento,
                    const Interruzione &interruzione)
{
    // The new file is written beside the old one and renamed over it on commit;
    // without commit, its destructor removes the new file.
    QSaveFile file(percorso);
    if (!Durevole::apri(file))
        return Esito::Fallita;
    const Esito esito = scrivi(file, righe, riga, avanzamento, interruzione);
    if (esito != Esito::Completata) {
        file.cancelWriting();
        return esito;
    }
    // Flushed, checked and on the disk before it replaces the old export.
    return Durevole::conferma(file) ? Esito::Completata : Esito::Fallita;
}

} // namespace DocumentoEsportazione
