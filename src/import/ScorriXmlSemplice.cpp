#include "ScorriXml.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Byte classes, looked up once per byte in the long runs of text, names and values.
enum Classe : unsigned char {
    kTesto = 1,      // text that needs no second look: ASCII printable but '&', '<' and ']'
    kValore = 2,     // the same inside a quoted value, where ']' is plain
    kInizioNome = 4, // a letter or '_'
    kNome = 8,       // a letter, a digit, '_', '-' or '.'
};

constexpr std::array<unsigned char, 256> kClassi = [] {
    std::array<unsigned char, 256> classi{};
    for (int c = 0x20; c < 0x80; ++c) {
        if (c != '&' && c != '<' && c != ']')
            classi[std::size_t(c)] |= kTesto;
        if (c != '&' && c != '<')
            classi[std::size_t(c)] |= kValore;
        const bool lettera = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (lettera)
            classi[std::size_t(c)] |= kInizioNome;
        if (lettera || (c >= '0' && c <= '9') || c == '-' || c == '.')
            classi[std::size_t(c)] |= kNome;
    }
    return classi;
}();

bool di(char c, Classe classe)
{
    return kClassi[static_cast<unsigned char>(c)] & classe;
}

// The XML that spreadsheet programs write, walked without a general parser:
// UTF-8, elements and attributes with ASCII names, the five predefined
// entities, namespace prefixes declared on the root. Anything else, and
// anything not well-formed, gives up at once; the caller then reads the whole
// document again through expat, which has the last word.
class Scansione
{
public:
    Scansione(QIODevice &dispositivo, GestoreXml &gestore)
        : dispositivo_(dispositivo)
        , gestore_(gestore)
    {}

    bool leggi()
    {
        if (!leggiAncora() || !prologo())
            return false;
        for (;;) {
            if (pos_ == buf_.size() && !leggiAncora())
                return radiceChiusa_;
            const Esito esito = buf_[pos_] == '<' ? marcatura() : testo();
            if (esito == Esito::Fermo)
                return true;
            if (esito == Esito::Fuori)
                return false;
            if (esito == Esito::Incompleto && !leggiAncora())
                return false;
        }
    }

private:
    enum class Esito { Fatto, Incompleto, Fuori, Fermo };

    // Keeps what is not consumed and appends the next block; false at the end.
    bool leggiAncora()
    {
        buf_.erase(0, pos_);
        pos_ = 0;
        constexpr std::size_t kBlocco = 1 << 16;
        const std::size_t prima = buf_.size();
        buf_.resize(prima + kBlocco);
        const qint64 letti = dispositivo_.read(buf_.data() + prima, qint64(kBlocco));
        buf_.resize(prima + std::size_t(std::max<qint64>(letti, 0)));
        return letti > 0;
    }

    static bool spazio(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

    // The declaration forms these programs write; any other goes to expat.
    bool prologo()
    {
        static const std::array<std::string_view, 6> kDichiarazioni = {
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
            R"(<?xml version="1.0" encoding="UTF-8"?>)",
            R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)",
            R"(<?xml version="1.0" encoding="utf-8"?>)",
            R"(<?xml version="1.0" standalone="yes"?>)",
            R"(<?xml version="1.0"?>)",
        };
        if (std::string_view(buf_).substr(0, 2) != "<?")
            return true;
        for (std::string_view d : kDichiarazioni) {
            if (std::string_view(buf_).substr(0, d.size()) == d) {
                pos_ = d.size();
                return true;
            }
        }
        return false;
    }

    // Text up to the next tag: outside the root only blanks.
    Esito testo()
    {
        const std::size_t fine = buf_.find('<', pos_);
        if (fine == std::string::npos)
            return fuoriDallaRadice() ? sparsi(buf_.size()) : Esito::Incompleto;
        if (fuoriDallaRadice())
            return sparsi(fine);
        std::size_t inizio = pos_;
        std::size_t i = pos_;
        while (i < fine) {
            while (i < fine && di(buf_[i], kTesto))
                ++i;
            if (i == fine)
                break;
            const unsigned char c = static_cast<unsigned char>(buf_[i]);
            if (c == '&') {
                const std::size_t puntoVirgola = buf_.find(';', i);
                if (puntoVirgola == std::string::npos || puntoVirgola > fine)
                    return Esito::Fuori;
                const char carattere = entita(std::string_view(buf_).substr(i + 1, puntoVirgola - i - 1));
                if (!carattere)
                    return Esito::Fuori;
                emetti(inizio, i);
                gestore_.testo(std::string_view(&carattere, 1));
                i = inizio = puntoVirgola + 1;
                continue;
            }
            if (c == ']') {
                if (std::string_view(buf_).substr(i, 3) == "]]>")
                    return Esito::Fuori;
                ++i;
                continue;
            }
            if (c == '\t' || c == '\n') {
                ++i;
                continue;
            }
            const std::size_t lunghezza = utf8(i, fine);
            if (lunghezza == 0)
                return Esito::Fuori;
            i += lunghezza;
        }
        emetti(inizio, fine);
        pos_ = fine;
        return Esito::Fatto;
    }

    Esito sparsi(std::size_t fine)
    {
        for (std::size_t i = pos_; i < fine; ++i) {
            if (!spazio(buf_[i]))
                return Esito::Fuori;
        }
        pos_ = fine;
        return Esito::Fatto;
    }

    void emetti(std::size_t da, std::size_t a)
    {
        if (a > da)
            gestore_.testo(std::string_view(buf_).substr(da, a - da));
    }

    static char entita(std::string_view nome)
    {
        if (nome == "amp")
            return '&';
        if (nome == "lt")
            return '<';
        if (nome == "gt")
            return '>';
        if (nome == "quot")
            return '"';
        if (nome == "apos")
            return '\'';
        return 0;
    }

    // The length of a well-formed UTF-8 character at i that XML allows; 0 otherwise.
    std::size_t utf8(std::size_t i, std::size_t fine) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(buf_.data());
        const unsigned char c = p[i];
        std::size_t n = 0;
        char32_t codice = 0;
        if (c >= 0xC2 && c <= 0xDF)
            n = 2, codice = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3, codice = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4, codice = c & 0x07;
        else
            return 0;
        if (i + n > fine)
            return 0;
        for (std::size_t k = 1; k < n; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return 0;
            codice = (codice << 6) | (p[i + k] & 0x3F);
        }
        const char32_t minimo = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        if (codice < minimo || codice > 0x10FFFF || (codice >= 0xD800 && codice <= 0xDFFF) || codice == 0xFFFE
            || codice == 0xFFFF)
            return 0;
        return n;
    }

    bool fuoriDallaRadice() const { return inizi_.empty(); }

    static bool inizioNome(char c) { return di(c, kInizioNome); }
    static bool carattereNome(char c) { return di(c, kNome); }

    // A name with at most one prefix at i: its end (the end of the block when
    // it may go on), or npos when it is none of ours; `duePunti` is where the
    // colon is, npos without a prefix.
    std::size_t nome(std::size_t i, std::size_t &duePunti) const
    {
        duePunti = std::string::npos;
        if (i >= buf_.size() || !inizioNome(buf_[i]))
            return std::string::npos;
        ++i;
        for (; i < buf_.size(); ++i) {
            const char c = buf_[i];
            if (carattereNome(c))
                continue;
            if (c != ':')
                return i;
            if (i + 1 >= buf_.size())
                return buf_.size(); // cut at the end of the block: read more
            if (duePunti != std::string::npos || !inizioNome(buf_[i + 1]))
                return std::string::npos;
            duePunti = i;
        }
        return i;
    }

    bool dichiarato(std::string_view prefisso) const
    {
        return std::find(prefissi_.begin(), prefissi_.end(), prefisso) != prefissi_.end();
    }

    Esito marcatura()
    {
        if (pos_ + 1 >= buf_.size())
            return Esito::Incompleto;
        const std::size_t chiusa = buf_.find('>', pos_);
        if (chiusa == std::string::npos)
            return Esito::Incompleto;
        if (buf_[pos_ + 1] == '/')
            return fineElemento(chiusa);
        if (radiceChiusa_ || buf_[pos_ + 1] == '!' || buf_[pos_ + 1] == '?')
            return Esito::Fuori;
        return inizioElemento();
    }

    Esito fineElemento(std::size_t chiusa)
    {
        std::size_t duePunti = 0;
        const std::size_t fine = nome(pos_ + 2, duePunti);
        if (fine == std::string::npos || inizi_.empty())
            return Esito::Fuori;
        for (std::size_t i = fine; i < chiusa; ++i) {
            if (!spazio(buf_[i]))
                return Esito::Fuori;
        }
        const std::string_view aperto = std::string_view(nomi_).substr(inizi_.back());
        if (std::string_view(buf_).substr(pos_ + 2, fine - pos_ - 2) != aperto)
            return Esito::Fuori;
        nomi_.resize(inizi_.back());
        inizi_.pop_back();
        radiceChiusa_ = inizi_.empty();
        pos_ = chiusa + 1;
        gestore_.fine();
        return Esito::Fatto;
    }

    Esito inizioElemento()
    {
        std::size_t duePunti = 0;
        const std::size_t fineNome = nome(pos_ + 1, duePunti);
        if (fineNome == std::string::npos || fineNome >= buf_.size())
            return fineNome == std::string::npos ? Esito::Fuori : Esito::Incompleto;
        const bool radice = inizi_.empty();
        arena_.clear();
        posizioni_.clear();
        std::size_t i = fineNome;
        bool vuoto = false;
        for (;;) {
            const std::size_t primaDegliSpazi = i;
            while (i < buf_.size() && spazio(buf_[i]))
                ++i;
            if (i >= buf_.size())
                return Esito::Incompleto;
            if (buf_[i] == '>')
                break;
            if (buf_[i] == '/') {
                if (i + 1 >= buf_.size())
                    return Esito::Incompleto;
                if (buf_[i + 1] != '>')
                    return Esito::Fuori;
                vuoto = true;
                ++i;
                break;
            }
            if (i == primaDegliSpazi)
                return Esito::Fuori; // no blank before the attribute
            const Esito esito = attributo(i, radice);
            if (esito != Esito::Fatto)
                return esito;
        }
        const std::string_view qualificato = std::string_view(buf_).substr(pos_ + 1, fineNome - pos_ - 1);
        if (duePunti != std::string::npos) {
            const std::string_view prefisso = qualificato.substr(0, duePunti - pos_ - 1);
            if (prefisso == "xml" || prefisso == "xmlns" || !dichiarato(prefisso))
                return Esito::Fuori;
        }
        // The attributes as expat lists them: name, value, ..., null.
        puntatori_.clear();
        for (std::size_t p : posizioni_)
            puntatori_.push_back(arena_.data() + p);
        puntatori_.push_back(nullptr);
        inizi_.push_back(nomi_.size());
        nomi_.append(qualificato);
        pos_ = i + 1;
        gestore_.inizio(nomeLocale(qualificato), puntatori_.data());
        if (gestore_.basta())
            return Esito::Fermo;
        if (vuoto) {
            nomi_.resize(inizi_.back());
            inizi_.pop_back();
            radiceChiusa_ = inizi_.empty();
            gestore_.fine();
        }
        return Esito::Fatto;
    }

    static std::string_view nomeLocale(std::string_view qualificato)
    {
        const std::size_t duePunti = qualificato.find(':');
        return duePunti == std::string_view::npos ? qualificato : qualificato.substr(duePunti + 1);
    }

    // One attribute at i: name, '=', a quoted value without markup, entities or
    // blanks that the parser would rewrite.
    Esito attributo(std::size_t &i, bool radice)
    {
        std::size_t duePunti = 0;
        const std::size_t fineNome = nome(i, duePunti);
        if (fineNome == std::string::npos)
            return Esito::Fuori;
        std::size_t j = fineNome;
        while (j < buf_.size() && spazio(buf_[j]))
            ++j;
        if (j >= buf_.size())
            return Esito::Incompleto;
        if (buf_[j] != '=')
            return Esito::Fuori;
        ++j;
        while (j < buf_.size() && spazio(buf_[j]))
            ++j;
        if (j >= buf_.size())
            return Esito::Incompleto;
        const char virgolette = buf_[j];
        if (virgolette != '"' && virgolette != '\'')
            return Esito::Fuori;
        const std::size_t fineValore = buf_.find(virgolette, j + 1);
        if (fineValore == std::string::npos)
            return Esito::Incompleto;
        for (std::size_t k = j + 1; k < fineValore;) {
            if (di(buf_[k], kValore)) {
                ++k;
                continue;
            }
            // Beyond ASCII a whole character; a control, '<' or '&' is left to expat.
            const std::size_t lunghezza = utf8(k, fineValore);
            if (lunghezza == 0)
                return Esito::Fuori;
            k += lunghezza;
        }
        const std::string_view qualificato = std::string_view(buf_).substr(i, fineNome - i);
        const std::string_view valore = std::string_view(buf_).substr(j + 1, fineValore - j - 1);
        i = fineValore + 1;
        const std::size_t colonna = qualificato.find(':');
        for (std::size_t k = 0; k < posizioni_.size(); k += 2) {
            const std::string_view altro(arena_.data() + posizioni_[k]);
            // Two prefixes may name one namespace: the same local name twice is left to expat.
            if (altro == qualificato
                || (colonna != std::string_view::npos && altro.find(':') != std::string_view::npos
                    && altro.substr(altro.find(':')) == qualificato.substr(colonna)))
                return Esito::Fuori;
        }
        if (qualificato == "xmlns" || qualificato.starts_with("xmlns:")) {
            // Declarations only on the root, and never of the reserved prefixes.
            if (!radice)
                return Esito::Fuori;
            if (colonna != std::string_view::npos) {
                const std::string_view prefisso = qualificato.substr(6);
                if (valore.empty() || prefisso == "xml" || prefisso == "xmlns" || dichiarato(prefisso))
                    return Esito::Fuori;
                prefissi_.emplace_back(prefisso);
            }
            return Esito::Fatto;
        }
        if (colonna != std::string_view::npos) {
            const std::string_view prefisso = qualificato.substr(0, colonna);
            if (prefisso != "xml" && (prefisso == "xmlns" || !dichiarato(prefisso)))
                return Esito::Fuori;
        }
        posizioni_.push_back(arena_.size());
        arena_.append(qualificato).push_back('\0');
        posizioni_.push_back(arena_.size());
        arena_.append(valore).push_back('\0');
        return Esito::Fatto;
    }

    QIODevice &dispositivo_;
    GestoreXml &gestore_;
    std::string buf_;
    std::size_t pos_ = 0;
    std::string nomi_;                 // the names of the open elements, one after the other
    std::vector<std::size_t> inizi_;   // where each starts in nomi_
    std::vector<std::string> prefissi_; // declared on the root
    bool radiceChiusa_ = false;
    std::string arena_;                 // the element's attributes: name, NUL, value, NUL...
    std::vector<std::size_t> posizioni_; // where each name and value starts in arena_
    std::vector<const char *> puntatori_;
};

} // namespace

namespace ScorriXml {

bool leggiSemplice(QIODevice &dispositivo, GestoreXml &gestore)
{
    return Scansione(dispositivo, gestore).leggi();
}

} // namespace ScorriXml
