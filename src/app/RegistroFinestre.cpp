#include "RegistroFinestre.h"

#include "Finestre.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "catalogues/ApriCatalogo.h"
#include "catalogues/CreaCatalogo.h"
#include "changes/AnnullaModifica.h"
#include "changes/Storico.h"
#include "editor/Cartoline.h"
#include "gallery/Doppioni.h"
#include "gallery/Sfoglia.h"
#include "home/Avvio.h"
#include "import/Importa.h"
#include "map/Mappa.h"
#include "output/AnteprimaCartolina.h"
#include "output/ExpCartoline.h"
#include "output/Slideshow_Euro_01.h"
#include "output/StampaCartolina.h"
#include "publish/FogliContatto.h"
#include "publish/GalleriaWeb.h"
#include "publish/ListaScambi.h"
#include "reading/Proposte.h"
#include "reading/ProposteSchede.h"
#include "scan/ConsegnaScheda.h"
#include "scan/Scanner.h"
#include "scan/WebCam.h"
#include "search/InVendita.h"
#include "search/TrovaCartoline.h"
#include "series/AvvisoCercate.h"
#include "series/Cercate.h"
#include "series/Serie.h"
#include "stats/Statistiche.h"
#include "store/CatalogoAperto.h"
#include "widgets/AperturaFinestre.h"

#include <QImage>
#include <QLabel>

#include <memory>

namespace {

// A fresh window owned by the caller, shown modally, destroyed once it closes.
template <typename Dialogo>
void mostraModale(std::unique_ptr<Dialogo> dialogo)
{
    dialogo->mostraModale();
}

// A window whose hidden tag says who opened it.
template <typename Dialogo>
void mostraModale(std::unique_ptr<Dialogo> dialogo, const QString &apertura)
{
    dialogo->lblMemory->setText(apertura);
    dialogo->mostraModale();
}

TfrmCartoline &editor()
{
    return *Finestre::frmCartoline;
}

FinestraShell *shell(AperturaFinestre::Shell quale)
{
    using Shell = AperturaFinestre::Shell;
    switch (quale) {
    case Shell::Password:
        return Finestre::frmPassword;
    case Shell::Avvio:
        return Finestre::frmAvvio;
    case Shell::CambiaPassword:
        return Finestre::frmCambiaPassword;
    case Shell::CreaCatalogo:
        return Finestre::frmCreaCatalogo;
    case Shell::ApriCatalogo:
        return Finestre::frmApriCatalogo;
    case Shell::Cartoline:
        return Finestre::frmCartoline;
    }
    return nullptr;
}

} // namespace

void compilaRegistroFinestre(AperturaFinestre &r, CatalogoAperto &c)
{
    r.shell = shell;
    r.trovaCartoline = [&](QWidget *p, const QString &apertura) {
        mostraModale(std::make_unique<TfrmTrovaCartoline>(c, editor(), r, p), apertura);
    };
    r.inVendita = [&](QWidget *p) { mostraModale(std::make_unique<TfrmInVendita>(c, editor(), r, p)); };
    r.anteprimaCartolina = [&](QWidget *p) { mostraModale(std::make_unique<TfrmAnteprimaCartolina>(c, editor(), p)); };
    r.stampaCartolina = [&](QWidget *p) { mostraModale(std::make_unique<TfrmStampaCartolina>(c, editor(), p)); };
    r.expCartoline = [&](QWidget *p) { mostraModale(std::make_unique<TfrmExpCartoline>(c, p)); };
    r.slideshow = [&](QWidget *p) { mostraModale(std::make_unique<TfrmSlideshow_Euro_01>(c, p)); };
    r.importa = [&](QWidget *p) { mostraModale(std::make_unique<TfrmImporta>(c, editor(), p)); };
    r.webCam = [](QWidget *p, const QString &apertura) {
        mostraModale(std::make_unique<TfrmWebCam>(editor(), p), apertura);
    };
    r.scanner = [](QWidget *p, const QString &apertura) {
        mostraModale(std::make_unique<TfrmScanner>(editor(), p), apertura);
    };
    r.offriCoppiaAcquisita = [] { return offriCoppiaAcquisita(editor()); };
    r.coppiaAcquisitaSalvata = [] { scartaCoppiaSalvata(editor()); };
    r.sfoglia = [&](QWidget *p) { mostraModale(std::make_unique<TfrmSfoglia>(c, editor(), r, p)); };
    r.sfogliaSchede = [&](QWidget *p, const std::vector<qint64> &posizioni, const QString &titolo) {
        auto finestra = std::make_unique<TfrmSfoglia>(c, editor(), r, p);
        finestra->impostaSchede(posizioni, titolo);
        mostraModale(std::move(finestra));
    };
    r.doppioni = [&](QWidget *p) { mostraModale(std::make_unique<TfrmDoppioni>(c, editor(), r, p)); };
    r.fotoDaWebcam = [](QWidget *p) { return TfrmWebCam::fotoDaCercare(editor(), p); };
    r.statistiche = [&](QWidget *p) { mostraModale(std::make_unique<TfrmStatistiche>(c, p)); };
    r.storico = [&](QWidget *p, qint64 posizione) {
        auto finestra = std::make_unique<TfrmStorico>(p);
        finestra->carica(c.percorso(), posizione);
        mostraModale(std::move(finestra));
    };
    r.annullaUltimaModifica = [&](QWidget *p) { return chiediAnnullaUltimaModifica(p, c.percorso()); };
    r.fogliContatto = [&](QWidget *p, const QList<qint64> &posizioni, const QString &elenco) {
        auto finestra = std::make_unique<TfrmFogliContatto>(c, p);
        finestra->impostaSchede(posizioni, elenco);
        mostraModale(std::move(finestra));
    };
    r.listaScambi = [&](QWidget *p, const QList<QList<qint64>> &gruppi) {
        auto finestra = std::make_unique<TfrmListaScambi>(c, p);
        finestra->impostaGruppi(gruppi);
        mostraModale(std::move(finestra));
    };
    r.galleriaWeb = [&](QWidget *p) { mostraModale(std::make_unique<TfrmGalleriaWeb>(c, p)); };
    r.mappa = [&](QWidget *p) { mostraModale(std::make_unique<TfrmMappa>(c, r, p)); };
    r.serie = [&](QWidget *p) { mostraModale(std::make_unique<TfrmSerie>(c, p)); };
    r.cercate = [&](QWidget *p) { mostraModale(std::make_unique<TfrmCercate>(c, p)); };
    r.leggiCartolina = [&](QWidget *p) { mostraModale(std::make_unique<TfrmProposte>(c, editor(), p)); };
    r.leggiSchede = [&](QWidget *p, const std::vector<qint64> &posizioni,
                        std::function<void(const std::vector<qint64> &)> scritte) {
        // Beside its opener, which stays usable, and gone with it.
        auto *finestra = new TfrmProposteSchede(c, editor(), posizioni, p);
        finestra->scritte = std::move(scritte);
        finestra->mostraAccanto();
    };
    r.schedaSalvata = [&](QWidget *p, qint64 posizione, const TSchedaCartolina &scheda) {
        segnaCercateTrovate(p, c.percorso(), posizione, scheda);
    };
}
