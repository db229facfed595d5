// The editor's commands that open another window: each makes a fresh instance
// owned by the editor, fills it, shows it modally and discards it.
#include "Cartoline.h"

#include "AllegaCartella.h"
#include "FotoScheda.h"
#include "MostraScheda.h"
#include "NomeAllegato.h"

#include "desktop/Messaggi.h"
#include "help/Guida.h"
#include "help/TestiGuida.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {
// The same tag goes to the search window and into the attachment window's memory label.
const QString kApertura = QStringLiteral("cartoline");
} // namespace

void TfrmCartoline::cmdTrovaClick()
{
    aperture_.trovaCartoline(this, kApertura);
}

void TfrmCartoline::cmdCercaDisponibiliClick()
{
    aperture_.inVendita(this);
}

void TfrmCartoline::cmdSfogliaClick()
{
    aperture_.sfoglia(this);
}

void TfrmCartoline::cmdDoppioniClick()
{
    aperture_.doppioni(this);
}

void TfrmCartoline::cmdFileClick()
{
    // The editor is the window's parent, and the unique_ptr destroys the window as soon as the
    // modal show returns, so nothing of it outlives one click.
    const auto finestra = std::make_unique<TfrmAllegaCartella>(*this, this);
    finestra->lblMemory->setText(kApertura);
    // A name from the record is only a name: one holding a path shows its last part.
    finestra->txtFile01->setText(nomeAllegato(lblFile01->text()));
    finestra->txtFile02->setText(nomeAllegato(lblFile02->text()));
    finestra->txtFile03->setText(nomeAllegato(lblFile03->text()));
    finestra->txtDesc01->setText(taglia(lblDesc01->text()));
    finestra->txtDesc02->setText(taglia(lblDesc02->text()));
    finestra->txtDesc03->setText(taglia(lblDesc03->text()));
    finestra->mostraModale();
}

void TfrmCartoline::cmdAnteprimaClick()
{
    aperture_.anteprimaCartolina(this);
}

void TfrmCartoline::cmdStampaClick()
{
    aperture_.stampaCartolina(this);
}

void TfrmCartoline::cmdEsportaClick()
{
    aperture_.expCartoline(this);
}

void TfrmCartoline::cmdImportaClick()
{
    aperture_.importa(this);
}

void TfrmCartoline::cmdSlideShowClick()
{
    aperture_.slideshow(this);
}

void TfrmCartoline::cmdStatisticheClick()
{
    aperture_.statistiche(this);
}

void TfrmCartoline::cmdStoricoClick()
{
    const CatalogoAperto::Posizione posizione = catalogo_.posizione();
    // A record not yet saved has no position, so there is no history to open for it.
    if (!posizione) {
        Messaggi::informazione(this, QStringLiteral("La scheda corrente non è ancora stata salvata in archivio: "
                                                    "non ha uno storico."));
        return;
    }
    aperture_.storico(this, *posizione);
}

void TfrmCartoline::cmdAnnullaModificaClick()
{
    // When nothing was undone, the fields on screen are left untouched.
    if (!aperture_.annullaUltimaModifica(this))
        return;
    // The shown record may be one of those taken back: it is read again.
    try {
        const CatalogoAperto::Posizione posizione = catalogo_.posizione();
        // The archive is reopened from its path so that its record count reflects the undo just
        // made.
        Archivio archivio = ApriArchivio(catalogo_.percorso());
        // A position beyond the count leaves the fields as they are: with 10 records, an undo that
        // leaves 9 makes position 10 fail this test.
        if (!posizione || *posizione > archivio.NumeroSchede())
            return;
        // The record at the same position is read again and replaces the fields on screen.
        MostraScheda(*this, archivio.LeggiScheda(*posizione));
    } catch (const ErroreIO &) {
        // On a read error only the message is shown, and the photos are not reloaded.
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    // Reached only after a successful reread, so the photos match the record just shown.
    subCaricaFoto(*this);
}

void TfrmCartoline::cmdGalleriaWebClick()
{
    aperture_.galleriaWeb(this);
}

void TfrmCartoline::cmdMappaClick()
{
    aperture_.mappa(this);
}

void TfrmCartoline::cmdSerieClick()
{
    aperture_.serie(this);
}

void TfrmCartoline::cmdCercateClick()
{
    aperture_.cercate(this);
}

void TfrmCartoline::cmdLeggiClick()
{
    aperture_.leggiCartolina(this);
}

void TfrmCartoline::cmdGuidaClick()
{
    // Opens the help at the editor's topic rather than at a topic chosen by the command.
    mostraArgomentoGuida(this, argomentoEditor());
}
