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
#include "scan/ConsegnaScheda.h"
#include "scan/Scanner.h"
#include "scan/WebCam.h"
#include "search/InVendita.h"
#include "search/TrovaCartoline.h"
#include "stats/Statistiche.h"
#include "store/CatalogoAperto.h"

#include <QImage>
#include <QLabel>

#include <memory>

namespace {

// A fresh window owned by the caller, shown modally, destroyed once it closes.
template <typename Dialogo>
int mostraModale(std::unique_ptr<Dialogo> dialogo)
{
    return dialogo->mostraModale();
}

} // namespace

RegistroFinestre::RegistroFinestre(CatalogoAperto &catalogo)
    : catalogo_(catalogo)
{}

FinestraShell *RegistroFinestre::shell(Shell quale) const
{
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

void RegistroFinestre::trovaCartoline(QWidget *proprietario, const QString &apertura)
{
    auto finestra = std::make_unique<TfrmTrovaCartoline>(catalogo_, *Finestre::frmCartoline, *this, proprietario);
    finestra->lblMemory->setText(apertura);
    mostraModale(std::move(finestra));
}

void RegistroFinestre::inVendita(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmInVendita>(catalogo_, *Finestre::frmCartoline, *this, proprietario));
}

void RegistroFinestre::anteprimaCartolina(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmAnteprimaCartolina>(catalogo_, *Finestre::frmCartoline, proprietario));
}

void RegistroFinestre::stampaCartolina(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmStampaCartolina>(catalogo_, *Finestre::frmCartoline, proprietario));
}

void RegistroFinestre::expCartoline(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmExpCartoline>(catalogo_, proprietario));
}

void RegistroFinestre::slideshow(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmSlideshow_Euro_01>(catalogo_, proprietario));
}

void RegistroFinestre::importa(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmImporta>(catalogo_, *Finestre::frmCartoline, proprietario));
}

void RegistroFinestre::webCam(QWidget *proprietario, const QString &apertura)
{
    auto finestra = std::make_unique<TfrmWebCam>(*Finestre::frmCartoline, proprietario);
    finestra->lblMemory->setText(apertura);
    mostraModale(std::move(finestra));
}

void RegistroFinestre::scanner(QWidget *proprietario, const QString &apertura)
{
    auto finestra = std::make_unique<TfrmScanner>(*Finestre::frmCartoline, proprietario);
    finestra->lblMemory->setText(apertura);
    mostraModale(std::move(finestra));
}

bool RegistroFinestre::offriCoppiaAcquisita()
{
    return Finestre::frmCartoline && ::offriCoppiaAcquisita(*Finestre::frmCartoline);
}

void RegistroFinestre::coppiaAcquisitaSalvata()
{
    if (Finestre::frmCartoline)
        scartaCoppiaSalvata(*Finestre::frmCartoline);
}

void RegistroFinestre::sfoglia(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmSfoglia>(catalogo_, *Finestre::frmCartoline, *this, proprietario));
}

void RegistroFinestre::sfogliaSchede(QWidget *proprietario, const std::vector<qint64> &posizioni, const QString &titolo)
{
    auto finestra = std::make_unique<TfrmSfoglia>(catalogo_, *Finestre::frmCartoline, *this, proprietario);
    finestra->impostaSchede(posizioni, titolo);
    mostraModale(std::move(finestra));
}

void RegistroFinestre::doppioni(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmDoppioni>(catalogo_, *Finestre::frmCartoline, *this, proprietario));
}

QImage RegistroFinestre::fotoDaWebcam(QWidget *proprietario)
{
    return TfrmWebCam::fotoDaCercare(*Finestre::frmCartoline, proprietario);
}

void RegistroFinestre::statistiche(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmStatistiche>(catalogo_, proprietario));
}

void RegistroFinestre::storico(QWidget *proprietario, qint64 posizione)
{
    auto finestra = std::make_unique<TfrmStorico>(proprietario);
    finestra->carica(catalogo_.percorso(), posizione);
    mostraModale(std::move(finestra));
}

bool RegistroFinestre::annullaUltimaModifica(QWidget *proprietario)
{
    return chiediAnnullaUltimaModifica(proprietario, catalogo_.percorso());
}

void RegistroFinestre::fogliContatto(QWidget *proprietario, const QList<qint64> &posizioni, const QString &elenco)
{
    auto finestra = std::make_unique<TfrmFogliContatto>(catalogo_, proprietario);
    finestra->impostaSchede(posizioni, elenco);
    mostraModale(std::move(finestra));
}

void RegistroFinestre::listaScambi(QWidget *proprietario, const QList<QList<qint64>> &gruppi)
{
    auto finestra = std::make_unique<TfrmListaScambi>(catalogo_, proprietario);
    finestra->impostaGruppi(gruppi);
    mostraModale(std::move(finestra));
}

void RegistroFinestre::galleriaWeb(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmGalleriaWeb>(catalogo_, proprietario));
}

void RegistroFinestre::mappa(QWidget *proprietario)
{
    mostraModale(std::make_unique<TfrmMappa>(catalogo_, *this, proprietario));
}
