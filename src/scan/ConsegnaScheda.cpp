#include "ConsegnaScheda.h"

#include "Acquisizioni.h"

#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "store/Foto.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Finestre.h"

#include <QLabel>

namespace {

// A side of a pair: its JPEG bytes, so that saving the record copies them
// rather than encoding the photo again; the placeholder for a side not scanned.
void mostraLato(RiquadroFoto *riquadro, const RiquadroFoto *segnaposto, const QString &percorso)
{
    if (percorso.isEmpty() || !riquadro->setFoto(Foto::fotoDaFile(percorso)))
        riquadro->setImmagine(segnaposto->immagine());
}

} // namespace

RiquadroFoto *riquadroScheda(const QString &apertura)
{
    TfrmCartoline *editor = Finestre::frmCartoline;
    if (!editor)
        return nullptr;
    if (apertura == QLatin1String("foto01"))
        return editor->imgFoto;
    if (apertura == QLatin1String("foto02"))
        return editor->imgFoto02;
    return nullptr;
}

bool schedaNuova()
{
    const TfrmCartoline *editor = Finestre::frmCartoline;
    return editor && editor->lblPosizione->text().trimmed().isEmpty();
}

bool consegnaFotoScheda(const QString &apertura, FotoPronta cartolina)
{
    RiquadroFoto *riquadro = riquadroScheda(apertura);
    if (!riquadro)
        return true;
    bool conservata = true;
    if (!cartolina.foto.jpeg.isEmpty()) {
        const TfrmCartoline *editor = Finestre::frmCartoline;
        const bool fronte = riquadro == editor->imgFoto;
        const LatoFoto lato = fronte ? LatoFoto::Fronte : LatoFoto::Retro;
        const LatoFoto altroLato = fronte ? LatoFoto::Retro : LatoFoto::Fronte;
        const RiquadroFoto *altro = fronte ? editor->imgFoto02 : editor->imgFoto;
        // The pair whose side this card replaces, or whose other side the
        // record already holds: a card scanned again, or the other side of it.
        std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::coppiaCon(lato, riquadro->foto().jpeg);
        if (!coppia)
            coppia = Acquisizioni::coppiaCon(altroLato, altro->foto().jpeg);
        conservata = Acquisizioni::scriviLato(coppia ? coppia->numero : 0, lato, cartolina.foto.jpeg) > 0;
    }
    riquadro->mostra(std::move(cartolina));
    return conservata;
}

void offriCoppiaSeSchedaNuova()
{
    const TfrmCartoline *editor = Finestre::frmCartoline;
    if (!schedaNuova())
        return;
    const auto segnaposto = [](const RiquadroFoto *riquadro, const RiquadroFoto *bianco) {
        return riquadro->foto().jpeg.isEmpty() && riquadro->foto().immagine == bianco->immagine();
    };
    if (segnaposto(editor->imgFoto, editor->imgBianco) && segnaposto(editor->imgFoto02, editor->imgBianco02))
        AperturaFinestre::offriCoppiaAcquisita();
}

bool AperturaFinestre::offriCoppiaAcquisita()
{
    TfrmCartoline *editor = Finestre::frmCartoline;
    const std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::prossima();
    if (!editor || !coppia)
        return false;
    mostraLato(editor->imgFoto, editor->imgBianco, coppia->fronte);
    mostraLato(editor->imgFoto02, editor->imgBianco02, coppia->retro);
    editor->panInfo->setText(QStringLiteral("Foto acquisite dallo scanner: coppia %1 (in attesa: %2).")
                                 .arg(coppia->numero)
                                 .arg(Acquisizioni::coppie().size()));
    return true;
}

void AperturaFinestre::coppiaAcquisitaSalvata()
{
    const TfrmCartoline *editor = Finestre::frmCartoline;
    if (!editor)
        return;
    // Only the record that took a pair's photos uses it up; one saved with
    // other photos leaves it waiting.
    for (const auto &[riquadro, lato] :
         {std::pair{editor->imgFoto, LatoFoto::Fronte}, std::pair{editor->imgFoto02, LatoFoto::Retro}})
        if (const std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::coppiaCon(lato, riquadro->foto().jpeg))
            Acquisizioni::scarta(coppia->numero);
}
