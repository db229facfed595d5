#include "CampiEditor.h"

const std::array<CampoEditor, kNumeroCampiTesto> kCampiTesto = {{
    {Campo::Titolo, "txtTitolo"},
    {Campo::Tipologia, "txtTipologia"},
    {Campo::Editore, "txtEditore"},
    {Campo::Serie, "txtSerie"},
    {Campo::Descrizione, "txtDescrizione"},
    {Campo::Anno, "txtAnno"},
    {Campo::Valore, "txtValore"},
    {Campo::Dimensioni, "txtDimensioni"},
    {Campo::Carta, "txtCarta"},
    {Campo::Rarita, "txtRarita"},
    {Campo::Mittente, "txtMittente"},
    {Campo::IndirizzoMit, "txtIndirizzoMit"},
    {Campo::Destinatario, "txtDestinatario"},
    {Campo::IndirizzoDes, "txtIndirizzoDes"},
    {Campo::Testo, "txtTesto"},
    {Campo::Data, "txtData"},
    {Campo::Francobollo, "txtFrancobollo"},
    {Campo::Timbro, "txtTimbro"},
    {Campo::Stato, "txtStato"},
    {Campo::Luogo, "txtLuogo"},
    {Campo::Note, "txtNote"},
}};

namespace {
constexpr std::array<Campo, 3> kFile = {Campo::File01, Campo::File02, Campo::File03};
constexpr std::array<Campo, 3> kDescrizioni = {Campo::Desc01, Campo::Desc02, Campo::Desc03};
} // namespace

int indiceCampoTesto(Campo campo)
{
    // The 21 text fields are the first 21 of the record, in the same order.
    const int indice = int(campo);
    return indice < kNumeroCampiTesto ? indice : -1;
}

ContenutoScheda contenutoDaScheda(const TSchedaCartolina &scheda)
{
    ContenutoScheda contenuto;
    for (std::size_t i = 0; i < kCampiTesto.size(); ++i)
        contenuto.testi[i] = scheda.campo(kCampiTesto[i].campo);
    const QString marca = scheda.campo(Campo::InVendita);
    if (marca == kInVenditaSi)
        contenuto.inVendita = true;
    else if (marca == kInVenditaNo)
        contenuto.inVendita = false;
    for (std::size_t i = 0; i < 3; ++i) {
        contenuto.file[i] = scheda.campo(kFile[i]);
        contenuto.descrizioni[i] = scheda.campo(kDescrizioni[i]);
    }
    return contenuto;
}

TSchedaCartolina schedaDaContenuto(const ContenutoScheda &contenuto)
{
    TSchedaCartolina scheda;
    for (std::size_t i = 0; i < kCampiTesto.size(); ++i)
        scheda.impostaCampo(kCampiTesto[i].campo, contenuto.testi[i]);
    scheda.impostaCampo(Campo::InVendita, contenuto.inVendita.value_or(false) ? kInVenditaSi : kInVenditaNo);
    for (std::size_t i = 0; i < 3; ++i) {
        scheda.impostaCampo(kFile[i], contenuto.file[i]);
        scheda.impostaCampo(kDescrizioni[i], contenuto.descrizioni[i]);
    }
    return scheda;
}

Campo campoSuccessivo(Campo campo)
{
    const int indice = indiceCampoTesto(campo);
    return kCampiTesto[std::size_t((indice + 1) % kNumeroCampiTesto)].campo;
}
