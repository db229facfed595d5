#include "ElencoRighe.h"

#include "OrdinaRighe.h"

#include "store/Codifica1252.h"

ElencoRighe::ElencoRighe(const QStringList &righe)
{
    for (const QString &riga : righe)
        append(Codifica1252::codifica(riga));
}

QByteArray &ElencoRighe::ultimoBuffer()
{
    if (testi_.empty())
        testi_.emplace_back();
    return testi_.back();
}

void ElencoRighe::riserva(qsizetype byte)
{
    QByteArray &testo = ultimoBuffer();
    testo.reserve(testo.size() + byte);
}

void ElencoRighe::append(QByteArrayView riga)
{
    QByteArray &testo = ultimoBuffer();
    voci_.push_back({quint32(testi_.size() - 1), quint32(riga.size()), testo.size()});
    testo.append(riga);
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

QByteArrayView ElencoRighe::byte(qsizetype indice) const
{
    const Voce &v = voci_[std::size_t(indice)];
    return QByteArrayView(testi_[v.buffer]).sliced(v.inizio, v.lunghezza);
}

QString ElencoRighe::at(qsizetype indice) const
{
    const QByteArrayView riga = byte(indice);
    return Codifica1252::decodifica(riga.data(), int(riga.size()));
}

void ElencoRighe::ordina()
{
    const std::vector<std::uint32_t> ordine = ordineRighe(size(), [this](qsizetype i) { return byte(i); });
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
