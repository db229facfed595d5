#include "ConsegnaScheda.h"

#include "Acquisizioni.h"

#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "reading/ProposteInAttesa.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"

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

RiquadroFoto *riquadroScheda(TfrmCartoline &editor, const QString &apertura)
{
    if (apertura == QLatin1String("foto01"))
        return editor.imgFoto;
    if (apertura == QLatin1String("foto02"))
        return editor.imgFoto02;
    return nullptr;
}

bool schedaNuova(const TfrmCartoline &editor)
{
    return !editor.catalogo().posizione();
}

bool consegnaFotoScheda(TfrmCartoline &editor, const QString &apertura, FotoPronta cartolina)
{
    RiquadroFoto *riquadro = riquadroScheda(editor, apertura);
    if (!riquadro)
        return true;
    bool conservata = true;
    if (!cartolina.foto.jpeg.isEmpty()) {
        const bool fronte = riquadro == editor.imgFoto;
        const LatoFoto lato = fronte ? LatoFoto::Fronte : LatoFoto::Retro;
        const LatoFoto altroLato = fronte ? LatoFoto::Retro : LatoFoto::Fronte;
        const RiquadroFoto *altro = fronte ? editor.imgFoto02 : editor.imgFoto;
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

void offriCoppiaSeSchedaNuova(TfrmCartoline &editor)
{
    if (!schedaNuova(editor))
        return;
    const auto segnaposto = [](const RiquadroFoto *riquadro, const RiquadroFoto *bianco) {
        return riquadro->foto().jpeg.isEmpty() && riquadro->foto().immagine == bianco->immagine();
    };
    if (segnaposto(editor.imgFoto, editor.imgBianco) && segnaposto(editor.imgFoto02, editor.imgBianco02))
        offriCoppiaAcquisita(editor);
}

bool offriCoppiaAcquisita(TfrmCartoline &editor)
{
    const std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::prossima();
    if (!coppia)
        return false;
    mostraLato(editor.imgFoto, editor.imgBianco, coppia->fronte);
    mostraLato(editor.imgFoto02, editor.imgBianco02, coppia->retro);
    editor.panInfo->setText(QStringLiteral("Foto acquisite dallo scanner: coppia %1 (in attesa: %2).")
                                .arg(coppia->numero)
                                .arg(Acquisizioni::coppie().size()));
    // Its printed text read while the user looks at it.
    ProposteInAttesa::di(editor).leggi(editor.panInfo->text());
    return true;
}

void scartaCoppiaSalvata(const TfrmCartoline &editor)
{
    // Only the record that took a pair's photos uses it up; one saved with
    // other photos leaves it waiting.
    for (const auto &[riquadro, lato] :
         {std::pair{editor.imgFoto, LatoFoto::Fronte}, std::pair{editor.imgFoto02, LatoFoto::Retro}})
        if (const std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::coppiaCon(lato, riquadro->foto().jpeg))
            Acquisizioni::scarta(coppia->numero);
}
