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
    QByteArray &testo = bufferConSpazio(0);
    testo.reserve(std::min(kMassimoBuffer, testo.size() + schede * kMassimoScheda));
}

QByteArray &ElencoRighe::bufferConSpazio(qsizetype byte)
{
    if (testi_.empty() || testi_.back().size() + byte > kMassimoBuffer)
        testi_.emplace_back();
    return testi_.back();
}

void ElencoRighe::aggiungiVoce(bool intera, qsizetype byte)
{
    QByteArray &testo = testi_.back();
    const quint32 buffer = quint32(testi_.size() - 1) | (intera ? kIntera : 0u);
    voci_.push_back({buffer, quint32(testo.size() - byte)});
}

void ElencoRighe::append(QByteArrayView riga)
{
    if (riga.size() > kMassimoBuffer - kIntestazioneIntera)
        throw std::length_error("riga troppo lunga");
    QByteArray &testo = bufferConSpazio(kIntestazioneIntera + riga.size());
    const auto lunghezza = quint32(riga.size());
    testo.append(reinterpret_cast<const char *>(&lunghezza), kIntestazioneIntera);
    testo.append(riga);
    aggiungiVoce(true, kIntestazioneIntera + riga.size());
}

void ElencoRighe::aggiungiScheda(const char *record)
{
    QByteArray &testo = bufferConSpazio(kMassimoScheda);
    const qsizetype prima = testo.size();
    testo.resize(prima + kMassimoScheda); // beyond the reserve only now and then
    const qsizetype scritti = scriviScheda(testo.data() + prima, record);
    testo.resize(prima + scritti);
    aggiungiVoce(false, scritti);
}

void ElencoRighe::togliUltima()
{
    const Voce v = voci_.back();
    voci_.pop_back();
    testi_[v.buffer & ~kIntera].resize(v.inizio);
}

void ElencoRighe::accoda(ElencoRighe &&altre)
{
    const auto primoBuffer = quint32(testi_.size());
    voci_.reserve(voci_.size() + altre.voci_.size());
    for (Voce v : altre.voci_) {
        v.buffer += primoBuffer;
        voci_.push_back(v);
    }
    for (QByteArray &testo : altre.testi_)
        testi_.push_back(std::move(testo));
    altre.voci_.clear();
    altre.testi_.clear();
}

QByteArrayView ElencoRighe::byte(qsizetype indice, SpazioRiga &spazio) const
{
    const Voce &v = voci_[std::size_t(indice)];
    const char *p = testi_[v.buffer & ~kIntera].constData() + v.inizio;
    if (v.buffer & kIntera) {
        quint32 lunghezza;
        std::memcpy(&lunghezza, p, sizeof lunghezza);
        return QByteArrayView(p + kIntestazioneIntera, lunghezza);
    }
    return QByteArrayView(spazio.data(), scriviRigaRiepilogo(spazio.data(), leggiScheda(p)));
}

QString ElencoRighe::at(qsizetype indice) const
{
    SpazioRiga spazio;
    const QByteArrayView riga = byte(indice, spazio);
    return Codifica1252::decodifica(riga.data(), int(riga.size()));
}

void ElencoRighe::ordina()
{
    const std::vector<std::uint32_t> ordine =
        ordineRighe(size(), [this](qsizetype i, SpazioRiga &spazio) { return byte(i, spazio); });
    std::vector<Voce> ordinate;
    ordinate.reserve(voci_.size());
    for (const std::uint32_t i : ordine)
        ordinate.push_back(voci_[i]);
    voci_ = std::move(ordinate);
}

QStringList ElencoRighe::toStringList() const
{
    QStringList righe;
    righe.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        righe.append(at(i));
    return righe;
}
