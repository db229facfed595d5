#include "SchedaCartolina.h"

#include "Codifica1252.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::array<DefinizioneCampo, kNumeroCampi> costruisciCampi()
{
    struct Voce {
        Campo campo;
        const char *nome;
        int capacita;
    };
    constexpr Voce voci[kNumeroCampi] = {
        {Campo::Titolo, "Titolo", 120},
        {Campo::Tipologia, "Tipologia", 50},
        {Campo::Editore, "Editore", 50},
        {Campo::Serie, "Serie", 50},
        {Campo::Descrizione, "Descrizione", 250},
        {Campo::Anno, "Anno", 4},
        {Campo::Valore, "Valore", 12},
        {Campo::Dimensioni, "Dimensioni", 50},
        {Campo::Carta, "Carta", 120},
        {Campo::Rarita, "Rarita", 50},
        {Campo::Mittente, "Mittente", 50},
        {Campo::IndirizzoMit, "IndirizzoMit", 120},
        {Campo::Destinatario, "Destinatario", 50},
        {Campo::IndirizzoDes, "IndirizzoDes", 120},
        {Campo::Testo, "Testo", 250},
        {Campo::Data, "Data", 10},
        {Campo::Francobollo, "Francobollo", 50},
        {Campo::Timbro, "Timbro", 50},
        {Campo::Stato, "Stato", 50},
        {Campo::Luogo, "Luogo", 50},
        {Campo::Note, "Note", 250},
        {Campo::InVendita, "InVendita", 2},
        {Campo::File01, "File01", 250},
        {Campo::File02, "File02", 250},
        {Campo::File03, "File03", 250},
        {Campo::Desc01, "Desc01", 250},
        {Campo::Desc02, "Desc02", 250},
        {Campo::Desc03, "Desc03", 250},
    };
    std::array<DefinizioneCampo, kNumeroCampi> campi{};
    int offset = 0;
    for (int i = 0; i < kNumeroCampi; ++i) {
        campi[std::size_t(i)] = {voci[i].campo, voci[i].nome, offset, voci[i].capacita};
        offset += voci[i].capacita + 1;
    }
    return campi;
}

constexpr int fineUltimoCampo(const std::array<DefinizioneCampo, kNumeroCampi> &campi)
{
    return campi.back().offset + campi.back().capacita + 1;
}

} // namespace

constexpr std::array<DefinizioneCampo, kNumeroCampi> kCampiCostruiti = costruisciCampi();
static_assert(fineUltimoCampo(kCampiCostruiti) == kDimensioneScheda);
const std::array<DefinizioneCampo, kNumeroCampi> kCampiScheda = kCampiCostruiti;

QByteArrayView TSchedaCartolina::byteCampoDa(const char *record, Campo c)
{
    const DefinizioneCampo &d = kCampiCostruiti[std::size_t(c)];
    const int lunghezza = std::min<int>(static_cast<unsigned char>(record[d.offset]), d.capacita);
    return taglia(QByteArrayView(record + d.offset + 1, lunghezza));
}

QString TSchedaCartolina::campoDa(const char *record, Campo c)
{
    const QByteArrayView byte = byteCampoDa(record, c);
    return Codifica1252::decodifica(byte.data(), int(byte.size()));
}

QString TSchedaCartolina::campo(Campo c) const
{
    return campoDa(byte_.data(), c);
}

void TSchedaCartolina::impostaCampo(Campo c, const QString &testo)
{
    scriviCampo(c, Codifica1252::codifica(taglia(testo), kCampiCostruiti[std::size_t(c)].capacita));
}

void TSchedaCartolina::impostaCampoCodificato(Campo c, QByteArrayView byte)
{
    // One byte a character: trimming and cutting the bytes is trimming and cutting the text.
    const QByteArrayView testo = taglia(byte);
    scriviCampo(c, testo.first(std::min<qsizetype>(testo.size(), kCampiCostruiti[std::size_t(c)].capacita)));
}

void TSchedaCartolina::scriviCampo(Campo c, QByteArrayView byte)
{
    const DefinizioneCampo &d = kCampiCostruiti[std::size_t(c)];
    byte_[std::size_t(d.offset)] = char(byte.size());
    std::memcpy(byte_.data() + d.offset + 1, byte.data(), std::size_t(byte.size()));
}
