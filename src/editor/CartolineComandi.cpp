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
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const QString kApertura = QStringLiteral("cartoline");
} // namespace

void TfrmCartoline::cmdTrovaClick()
{
    AperturaFinestre::trovaCartoline(this, kApertura);
}

void TfrmCartoline::cmdCercaDisponibiliClick()
{
    AperturaFinestre::inVendita(this);
}

void TfrmCartoline::cmdSfogliaClick()
{
    AperturaFinestre::sfoglia(this);
}

void TfrmCartoline::cmdDoppioniClick()
{
    AperturaFinestre::doppioni(this);
}

void TfrmCartoline::cmdFileClick()
{
    eseguiDialogo<TfrmAllegaCartella>(this, [this](TfrmAllegaCartella &finestra) {
        finestra.lblMemory->setText(kApertura);
        // A name from the record is only a name: one holding a path shows its last part.
        finestra.txtFile01->setText(nomeAllegato(lblFile01->text()));
        finestra.txtFile02->setText(nomeAllegato(lblFile02->text()));
        finestra.txtFile03->setText(nomeAllegato(lblFile03->text()));
        finestra.txtDesc01->setText(taglia(lblDesc01->text()));
        finestra.txtDesc02->setText(taglia(lblDesc02->text()));
        finestra.txtDesc03->setText(taglia(lblDesc03->text()));
    });
}

void TfrmCartoline::cmdAnteprimaClick()
{
    AperturaFinestre::anteprimaCartolina(this);
}

void TfrmCartoline::cmdStampaClick()
{
    AperturaFinestre::stampaCartolina(this);
}

void TfrmCartoline::cmdEsportaClick()
{
    AperturaFinestre::expCartoline(this);
}

void TfrmCartoline::cmdImportaClick()
{
    AperturaFinestre::importa(this);
}

void TfrmCartoline::cmdSlideShowClick()
{
    AperturaFinestre::slideshow(this);
}

void TfrmCartoline::cmdStatisticheClick()
{
    AperturaFinestre::statistiche(this);
}

void TfrmCartoline::cmdStoricoClick()
{
    std::optional<qint64> posizione;
    try {
        posizione = posizioneCorrente();
    } catch (const ErroreIO &) {
    }
    if (!posizione) {
        Messaggi::informazione(this, QStringLiteral("La scheda corrente non è ancora stata salvata in archivio: "
                                                    "non ha uno storico."));
        return;
    }
    AperturaFinestre::storico(this, taglia(lblFile->text()), *posizione);
}

void TfrmCartoline::cmdAnnullaModificaClick()
{
    if (!AperturaFinestre::annullaUltimaModifica(this, taglia(lblFile->text())))
        return;
    // The shown record may be one of those taken back: it is read again.
    try {
        const std::optional<qint64> posizione = posizioneCorrente();
        Archivio archivio = ApriArchivio(taglia(lblFile->text()));
        if (!posizione || *posizione > archivio.NumeroSchede())
            return;
        MostraScheda(*this, archivio.LeggiScheda(*posizione));
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    subCaricaFoto(*this);
}

void TfrmCartoline::cmdGalleriaWebClick()
{
    AperturaFinestre::galleriaWeb(this);
}

void TfrmCartoline::cmdMappaClick()
{
    AperturaFinestre::mappa(this);
}

void TfrmCartoline::cmdGuidaClick()
{
    mostraArgomentoGuida(this, argomentoEditor());
}
