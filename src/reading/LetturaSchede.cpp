/*
 * Links the reading to a catalogue's records. leggiScheda loads one record and its two photos,
 * reads them into proposals and notes whether each target was empty. scriviProposte later writes
 * the accepted ones: fields through one batch write of the archive, places into the separate
 * places file.
 */
#include "LetturaSchede.h"

#include "LetturaCartolina.h"

#include "places/FileLuoghi.h"
#include "store/Archivio.h"
#include "store/Foto.h"
#include "store/ScritturaLotto.h"

namespace {

// The record's field a proposal goes into; none for the place, which goes
// into the places file.
std::optional<Campo> campoDellaScheda(CampoProposta campo)
{
    switch (campo) {
    case CampoProposta::Titolo:
        return Campo::Titolo;
    case CampoProposta::Editore:
        return Campo::Editore;
    case CampoProposta::Serie:
        return Campo::Serie;
    case CampoProposta::DataSpedizione:
        return Campo::Data;
    case CampoProposta::Localita:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

ProposteScheda leggiScheda(const QString &percorsoCatalogo, const QString &nomeCatalogo, qint64 posizione,
                           const QStringList &editoriUtente, const Interruzione &interruzione)
{
    ProposteScheda letta;
    letta.posizione = posizione;
    const TSchedaCartolina scheda = ApriArchivio(percorsoCatalogo).LeggiScheda(posizione);
    letta.titolo = scheda.campo(Campo::Titolo);
    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(nomeCatalogo, QString::number(posizione));
    const QImage fronte = Foto::decodificaDati(foto.fronte);
    const QImage retro = Foto::decodificaDati(foto.retro);
    letta.senzaFoto = fronte.isNull() && retro.isNull();
    // One decodable photo is enough to read. Only when both fail does the record come back with no
    // proposals.
    if (letta.senzaFoto)
        return letta;
    letta.proposte = proposteDellaCartolina(leggiCartolina(fronte, retro, interruzione), editoriUtente);
    // The places file is read once for the whole record, not once per proposal. A place counts as
    // empty when the file has no entry at this position.
    const bool conLuogo = FileLuoghi::leggi(percorsoCatalogo).contains(posizione);
    for (const Proposta &p : letta.proposte) {
        const std::optional<Campo> campo = campoDellaScheda(p.campo);
        letta.campoVuoto.push_back(campo ? scheda.campo(*campo).isEmpty() : !conLuogo);
    }
    return letta;
}

EsitoProposte scriviProposte(const QString &percorsoCatalogo, const std::vector<ProposteAccettate> &accettate)
{
    EsitoProposte esito;
    QHash<qint64, const ProposteAccettate *> perPosizione;
    std::vector<qint64> posizioni;
    QHash<qint64, Luogo> luoghi;
    for (const ProposteAccettate &a : accettate) {
        bool campi = false;
        for (const Proposta &p : a.proposte) {
            if (p.campo == CampoProposta::Localita)
                luoghi.insert(a.posizione, p.luogo);
            else
                campi = true;
        }
        // A record whose accepted proposals are only a place never enters the batch write, so its
        // fields and history stay untouched. If a position brings two places, the later one wins
        // in luoghi.
        if (campi) {
            perPosizione.insert(a.posizione, &a);
            posizioni.push_back(a.posizione);
        }
    }
    if (!posizioni.empty()) {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        esito.schede = ScritturaLotto::scrivi(archivio, posizioni, FileStorico::Tipo::Modifica, 0,
                                              [&](qint64 posizione, TSchedaCartolina &scheda) {
                                                  // perPosizione points into accettate, which outlives
                                                  // this call. The place is skipped here because
                                                  // campoDellaScheda gives it no field.
                                                  for (const Proposta &p : perPosizione.value(posizione)->proposte)
                                                      if (const std::optional<Campo> campo = campoDellaScheda(p.campo))
                                                          scheda.impostaCampo(*campo, p.testo);
                                              })
                           .schede;
    }
    if (!luoghi.isEmpty()) {
        // The stored places are merged with the accepted ones, so the save keeps earlier choices.
        // An accepted place overwrites one already stored at its position.
        QHash<qint64, Luogo> scelte = FileLuoghi::leggi(percorsoCatalogo);
        for (auto it = luoghi.cbegin(); it != luoghi.cend(); ++it)
            scelte.insert(it.key(), it.value());
        esito.luoghiScritti = FileLuoghi::salva(percorsoCatalogo, scelte);
        // Places are counted only when the save succeeded; a failed save leaves zero.
        esito.luoghi = esito.luoghiScritti ? luoghi.size() : 0;
    }
    return esito;
}
