#include "ImportaCsv.h"

#include "ImportaFoglio.h"

#include "store/Codifica1252.h"

#include <vector>

namespace {

// Walks the records of delimited text, one cell at a time, as RFC 4180 reads them,
// and forgiving where it is loose: a quote inside an unquoted cell is text, text
// after a closing quote joins the cell, a quote left open runs to the end.
class Scansione
{
public:
    Scansione(QByteArrayView dati, char delimitatore)
        : dati_(dati)
        , delimitatore_(delimitatore)
    {}

    bool fine() const { return i_ >= dati_.size(); }

    // The cells of the next record, as raw bytes.
    void prossimoRecord(std::vector<QByteArray> &celle)
    {
        celle.clear();
        QByteArray cella;
        const qsizetype n = dati_.size();
        while (i_ < n) {
            const char c = dati_[i_];
            if (c == '"' && cella.isEmpty() && !tra_) {
                leggiTraVirgolette(cella);
                continue;
            }
            tra_ = false;
            if (c == delimitatore_) {
                ++i_;
                celle.push_back(std::move(cella));
                cella.clear();
                continue;
            }
            if (c == '\n' || c == '\r') {
                ++i_;
                if (c == '\r' && i_ < n && dati_[i_] == '\n')
                    ++i_;
                break;
            }
            // A run of ordinary bytes joins the cell at once.
            qsizetype fine = i_ + 1;
            while (fine < n && dati_[fine] != delimitatore_ && dati_[fine] != '\n' && dati_[fine] != '\r')
                ++fine;
            cella.append(dati_.sliced(i_, fine - i_));
            i_ = fine;
        }
        celle.push_back(std::move(cella));
        tra_ = false;
    }

private:
    void leggiTraVirgolette(QByteArray &cella)
    {
        ++i_;
        while (i_ < dati_.size()) {
            const qsizetype virgolette = dati_.indexOf('"', i_);
            if (virgolette < 0) {
                cella.append(dati_.sliced(i_));
                i_ = dati_.size();
                break;
            }
            cella.append(dati_.sliced(i_, virgolette - i_));
            i_ = virgolette + 1;
            if (i_ < dati_.size() && dati_[i_] == '"') {
                cella += '"';
                ++i_;
            } else {
                break;
            }
        }
        // A quoted cell may be followed by more text before the delimiter.
        tra_ = true;
    }

    QByteArrayView dati_;
    char delimitatore_;
    qsizetype i_ = 0;
    bool tra_ = false; // just after a closing quote
};

bool rigaVuota(const std::vector<QByteArray> &celle)
{
    for (const QByteArray &cella : celle) {
        for (char c : cella) {
            if (uchar(c) > 32)
                return false;
        }
    }
    return true;
}

} // namespace

namespace ImportaCsv {

bool utf8Valido(QByteArrayView dati)
{
    const auto *p = reinterpret_cast<const uchar *>(dati.data());
    const qsizetype n = dati.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int seguiti = 0;
        uint codice = 0;
        uint minimo = 0;
        if ((c & 0xE0) == 0xC0) {
            seguiti = 1, codice = c & 0x1F, minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            seguiti = 2, codice = c & 0x0F, minimo = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            seguiti = 3, codice = c & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        for (int k = 1; k <= seguiti; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            codice = (codice << 6) | (p[i + k] & 0x3F);
        }
        if (codice < minimo || codice > 0x10FFFF || (codice >= 0xD800 && codice <= 0xDFFF))
            return false;
        i += seguiti + 1;
    }
    return true;
}

char delimitatore(QByteArrayView dati)
{
    // The header is the first record with more than blanks, split by each candidate.
    char scelto = ';';
    qsizetype migliore = 0;
    std::vector<QByteArray> celle;
    for (const char candidato : {';', ',', '\t'}) {
        Scansione scansione(dati, candidato);
        celle.clear();
        while (!scansione.fine()) {
            scansione.prossimoRecord(celle);
            if (!rigaVuota(celle))
                break;
        }
        if (qsizetype(celle.size()) > migliore) {
            migliore = qsizetype(celle.size());
            scelto = candidato;
        }
    }
    return scelto;
}

Foglio leggi(QByteArrayView dati)
{
    if (dati.startsWith("\xEF\xBB\xBF"))
        dati = dati.sliced(3);
    const bool utf8 = utf8Valido(dati);
    Scansione scansione(dati, delimitatore(dati));
    Foglio foglio;
    std::vector<QByteArray> celle;
    int numero = 0;
    while (!scansione.fine()) {
        scansione.prossimoRecord(celle);
        if (++numero > kRigheMassime)
            throw ErroreImportazione(QStringLiteral("Attenzione: il file scelto ha più righe di quante se ne "
                                                    "possano importare (%1).")
                                         .arg(kRigheMassime));
        if (celle.size() > std::size_t(kColonneMassime))
            celle.resize(std::size_t(kColonneMassime));
        if (!utf8) {
            for (QByteArray &cella : celle)
                cella = Codifica1252::decodifica(cella).toUtf8();
        }
        foglio.aggiungiRigaUtf8(numero, celle);
    }
    return foglio;
}

} // namespace ImportaCsv
