// Saving the shown record: overwrite in place, or append a new one.
#include "Cartoline.h"

#include "FotoScheda.h"
#include "Obbligatori.h"
#include "RaccogliScheda.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"
#include "store/ScritturaLotto.h"
#include "widgets/AperturaFinestre.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <utility>

namespace {
const QString kInserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kModificata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kFotoNonScritte =
    QStringLiteral("Attenzione: la scheda è stata salvata, ma non è stato possibile scrivere le foto del fronte e del "
                   "retro della cartolina nella cartella Foto_Cartoline.\r\n\r\n"
                   "Le foto sono rimaste nella scheda: salvare di nuovo la scheda per riprovare.");
} // namespace

void TfrmCartoline::cmdSalvaClick()
{
    // Leaving the field being edited runs its exit behaviour before anything
    // is read; the value field is normalised here as well, because a window
    // that is not active receives no focus events.
    const bool lasciaValore = focusWidget() == txtValore;
    btnFocus->setFocus();
    if (lasciaValore)
        txtValoreExit();

    const ContenutoScheda contenuto = contenutoEditor(*this);
    if (const CampoObbligatorio *mancante = primoObbligatorioVuoto(contenuto)) {
        Messaggi::avviso(this, mancante->messaggio);
        edit(mancante->campo)->setFocus();
        return;
    }

    const TSchedaCartolina scheda = RaccogliScheda(*this);
    bool nuova = false;
    try {
        const CatalogoAperto::Posizione posizione = catalogo_.posizione();
        Archivio archivio = ApriArchivio(catalogo_.percorso());
        // A record beyond the end (the file was shortened meanwhile) is
        // appended rather than written past the end, which would leave a gap
        // of empty records.
        if (posizione && *posizione <= archivio.NumeroSchede()) {
            // Through the journal with its history lines: a field whose length
            // and text bytes did not change keeps its stored bytes, so only changed fields
            // are written and recorded, and an undo gives back the very bytes.
            ScritturaLotto::scrivi(
                archivio, {*posizione}, FileStorico::Tipo::Salvataggio, 0,
                [&scheda](qint64, TSchedaCartolina &memorizzata) {
                    for (const DefinizioneCampo &d : kCampiScheda) {
                        const auto lunghezza = std::size_t(quint8(scheda.dati()[d.offset]));
                        if (std::memcmp(memorizzata.dati() + d.offset, scheda.dati() + d.offset, lunghezza + 1) != 0)
                            std::memcpy(memorizzata.dati() + d.offset, scheda.dati() + d.offset,
                                        std::size_t(d.capacita) + 1);
                    }
                });
        } else {
            const qint64 aggiunta = archivio.AccodaScheda(scheda);
            catalogo_.mostra(aggiunta);
            FileStorico::accoda(archivio.percorso(), FileStorico::Tipo::Salvataggio, {aggiunta});
            nuova = true;
        }
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    const bool fotoScritte = subSalvaFoto(*this);
    if (fotoScritte)
        aperture_.coppiaAcquisitaSalvata();
    Messaggi::informazione(this, nuova ? kInserita : kModificata);
    if (!fotoScritte)
        Messaggi::avviso(this, kFotoNonScritte);
    if (azioneAlSalvataggio && catalogo_.posizione()) {
        const auto azione = std::exchange(azioneAlSalvataggio, {});
        if (!azione(*catalogo_.posizione()))
            Messaggi::avviso(this, QStringLiteral("La scheda è salvata, ma il luogo proposto non è stato scritto nel "
                                                  "file dei luoghi dell'archivio."));
    }
    if (aperture_.schedaSalvata && catalogo_.posizione())
        aperture_.schedaSalvata(this, *catalogo_.posizione(), scheda);
}
