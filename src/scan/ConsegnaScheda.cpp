#include "ConsegnaScheda.h"

#include "CartellaAcquisizioni.h"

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

bool stessiByte(const RiquadroFoto *riquadro, const QString &percorso)
{
    return !percorso.isEmpty() && !riquadro->foto().jpeg.isEmpty()
           && riquadro->foto().jpeg == Foto::leggiFoto(percorso);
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

void consegnaFotoScheda(const QString &apertura, FotoPronta cartolina)
{
    if (RiquadroFoto *riquadro = riquadroScheda(apertura))
        riquadro->mostra(std::move(cartolina));
}

void offriCoppiaSeSchedaNuova()
{
    const TfrmCartoline *editor = Finestre::frmCartoline;
    if (!editor || !editor->lblPosizione->text().trimmed().isEmpty())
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
    const std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::prossima();
    if (!editor || !coppia)
        return;
    // Only the record that took the pair's photos uses it up; one saved with
    // other photos leaves it waiting.
    if (stessiByte(editor->imgFoto, coppia->fronte) || stessiByte(editor->imgFoto02, coppia->retro))
        Acquisizioni::scarta(coppia->numero);
}
