#include "DocumentoEsportazione.h"

#include "store/Codifica1252.h"

#include <QIODevice>
#include <QSaveFile>

#include <array>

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
constexpr const char *kFineCella = "</td>";
constexpr const char *kInizioRiga = "<tr>";
constexpr const char *kFineRiga = "</tr>";
constexpr const char *kInizioCella = R"(<td style="text-align: left;">)";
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
        testa += kFineCella;
    }
    testa += kFineRiga;
    return testa;
}

const char *entita(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

// Appends the text with "&", "<" and ">" as entities; every other byte as it is.
void aggiungiConEntita(QByteArray &destinazione, QByteArrayView testo)
{
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (const char *sostituto = entita(testo[i])) {
            destinazione.append(testo.sliced(inizio, i - inizio));
            destinazione += sostituto;
            inizio = i + 1;
        }
    }
    destinazione.append(testo.sliced(inizio));
}

// Collects the document in a buffer and hands it to the device in large writes.
class Scrittore
{
public:
    explicit Scrittore(QIODevice &uscita)
        : uscita_(uscita)
    {
        buffer_.reserve(kSoglia + 4096);
    }

    QByteArray &buffer() { return buffer_; }

    // False once a write has failed.
    bool svuotaSePieno() { return buffer_.size() < kSoglia || svuota(); }
    bool svuota()
    {
        const bool riuscita = uscita_.write(buffer_) == buffer_.size();
        buffer_.clear();
        return riuscita;
    }

private:
    static constexpr qsizetype kSoglia = 256 * 1024;
    QIODevice &uscita_;
    QByteArray buffer_;
};

} // namespace

namespace DocumentoEsportazione {

Esito scrivi(QIODevice &uscita, qint64 righe, const Cella &cella, const Avanzamento &avanzamento)
{
    static const QByteArray testa = testaDocumento();
    Scrittore scrittore(uscita);
    QByteArray &buffer = scrittore.buffer();
    QByteArray appoggio;
    buffer += testa;
    for (qint64 riga = 0; riga < righe; ++riga) {
        if (avanzamento && riga % kRighePerAvanzamento == 0 && !avanzamento(riga))
            return Esito::Annullata;
        buffer += kInizioRiga;
        for (int campo = 0; campo < kCampiEsportati; ++campo) {
            buffer += kInizioCella;
            aggiungiConEntita(buffer, cella(riga, campo, appoggio));
            buffer += kFineCella;
        }
        buffer += kFineRiga;
        if (!scrittore.svuotaSePieno())
            return Esito::Fallita;
    }
    for (const char *pezzo : kCoda)
        buffer += pezzo;
    if (!scrittore.svuota())
        return Esito::Fallita;
    if (avanzamento)
        avanzamento(righe);
    return Esito::Completata;
}

Esito esportaInFile(const QString &percorso, qint64 righe, const Cella &cella, const Avanzamento &avanzamento)
{
    // The new file is written beside the old one and renamed over it on commit;
    // without commit, its destructor removes the new file.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return Esito::Fallita;
    Esito esito = scrivi(file, righe, cella, avanzamento);
    // The last bytes wait in the device's buffer; commit does not report a
    // failure to write them, so they are flushed and checked here.
    if (esito == Esito::Completata && !file.flush())
        esito = Esito::Fallita;
    if (esito != Esito::Completata) {
        file.cancelWriting();
        return esito;
    }
    return file.commit() ? Esito::Completata : Esito::Fallita;
}

} // namespace DocumentoEsportazione
