#include "ElencoRighe.h"

#include "OrdinaRighe.h"

#include "store/Codifica1252.h"

#include <cstring>
#include <stdexcept>

namespace {

// A record's line is kept as six length bytes, then the six fields' bytes cut
// to their columns; the value is kept as it is.
constexpr int kLarghezze[6] = {
    RigaRiepilogo::kLarghezzaTitolo,  RigaRiepilogo::kLarghezzaTipologia,
    RigaRiepilogo::kLarghezzaAnno,    RigaRiepilogo::kLarghezzaPersona,
    RigaRiepilogo::kLarghezzaPersona, RigaRiepilogo::kLunghezzaMassima - RigaRiepilogo::kParteFissa};
constexpr qsizetype kMassimoScheda =
    6 + kLarghezze[0] + kLarghezze[1] + kLarghezze[2] + kLarghezze[3] + kLarghezze[4] + kLarghezze[5];
// A line kept whole: its length in four bytes, then its bytes.
constexpr qsizetype kIntestazioneIntera = 4;
// A buffer stays below what a 31-bit offset reaches.
constexpr qsizetype kMassimoBuffer = qsizetype(1) << 31;

qsizetype scriviScheda(char *p, const char *record)
{
    const CampiRiga campi = campiRiga(record);
    char *dati = p + 6;
    for (std::size_t i = 0; i < campi.size(); ++i) {
        const auto n = std::min<qsizetype>(campi[i].size(), kLarghezze[i]);
        p[i] = char(n);
        std::memcpy(dati, campi[i].data(), std::size_t(n));
        dati += n;
    }
    return dati - p;
}

CampiRiga leggiScheda(const char *p)
{
    CampiRiga campi;
    const char *dati = p + 6;
    for (std::size_t i = 0; i < campi.size(); ++i) {
        const auto n = qsizetype(static_cast<unsigned char>(p[i]));
        campi[i] = QByteArrayView(dati, n);
        dati += n;
    }
    return campi;
}

} // namespace

ElencoRighe::ElencoRighe(const QStringList &righe)
{
    for (const QString &riga : righe)
        append(Codifica1252::codifica(riga));
}

void ElencoRighe::riserva(qsizetype schede)
{
    // Address space only: the pages that no line reaches are never touched.
    QByteArray &testo = bufferConSpazio(false, 0);
    testo.reserve(std::min(kMassimoBuffer, testo.size() + schede * kMassimoScheda));
}

QByteArray &ElencoRighe::bufferConSpazio(bool intere, qsizetype byte)
{
    if (testi_.empty() || testi_.back().intere != intere || testi_.back().byte.size() + byte > kMassimoBuffer)
        testi_.push_back({{}, intere});
    return testi_.back().byte;
}

void ElencoRighe::aggiungiVoce(qsizetype byte)
{
    const qsizetype inizio = testi_.back().byte.size() - byte;
    voci_.push_back(Voce(testi_.size() - 1) << 32 | Voce(inizio));
}

const char *ElencoRighe::inizio(Voce v) const
{
    return testi_[std::size_t(v >> 32)].byte.constData() + (v & 0xFFFFFFFFu);
}

void ElencoRighe::append(QByteArrayView riga)
{
    if (riga.size() > kMassimoBuffer - kIntestazioneIntera)
        throw std::length_error("riga troppo lunga");
    QByteArray &testo = bufferConSpazio(true, kIntestazioneIntera + riga.size());
    const auto lunghezza = quint32(riga.size());
    testo.append(reinterpret_cast<const char *>(&lunghezza), kIntestazioneIntera);
    testo.append(riga);
    aggiungiVoce(kIntestazioneIntera + riga.size());
}

void ElencoRighe::aggiungiScheda(const char *record)
{
    QByteArray &testo = bufferConSpazio(false, kMassimoScheda);
    const qsizetype prima = testo.size();
    testo.resize(prima + kMassimoScheda); // beyond the reserve only now and then
    const qsizetype scritti = scriviScheda(testo.data() + prima, record);
    testo.resize(prima + scritti);
    aggiungiVoce(scritti);
}

void ElencoRighe::togliUltima()
{
    const Voce v = voci_.back();
    voci_.pop_back();
    testi_[std::size_t(v >> 32)].byte.resize(qsizetype(v & 0xFFFFFFFFu));
}

void ElencoRighe::accoda(ElencoRighe &&altre)
{
    const Voce primoBuffer = Voce(testi_.size()) << 32;
    voci_.reserve(voci_.size() + altre.voci_.size());
    for (const Voce v : altre.voci_)
        voci_.push_back(v + primoBuffer);
    for (Testo &testo : altre.testi_)
        testi_.push_back(std::move(testo));
    altre.voci_.clear();
    altre.testi_.clear();
}

QByteArrayView ElencoRighe::byte(qsizetype indice, SpazioRiga &spazio) const
{
    return rigaDi(voci_[std::size_t(indice)], spazio, RigaRiepilogo::kLunghezzaMassima);
}

QByteArrayView ElencoRighe::rigaDi(Voce v, SpazioRiga &spazio, qsizetype fino) const
{
    const char *p = inizio(v);
    if (testi_[std::size_t(v >> 32)].intere) {
        quint32 lunghezza;
        std::memcpy(&lunghezza, p, sizeof lunghezza);
        return QByteArrayView(p + kIntestazioneIntera, lunghezza);
    }
    return QByteArrayView(spazio.data(), scriviRigaRiepilogo(spazio.data(), leggiScheda(p), fino));
}
QString ElencoRighe::at(qsizetype indice) const
{
    SpazioRiga spazio;
    const QByteArrayView riga = byte(indice, spazio);
    return Codifica1252::decodifica(riga.data(), int(riga.size()));
}

void ElencoRighe::ordina()
{
    // Lines equal in the order keep their order: it is that of their places in the buffers.
    const RigheDaOrdinare righe{[this](Voce v, SpazioRiga &spazio, qsizetype fino) { return rigaDi(v, spazio, fino); },
                                [this](Voce v) { return static_cast<const void *>(inizio(v)); }};
    ordinaRighe(voci_, righe);
}

QStringList ElencoRighe::toStringList() const
{
    QStringList righe;
    righe.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        righe.append(at(i));
    return righe;
}
