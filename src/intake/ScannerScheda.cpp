/*
 * Takes scanned cards from the Acquisizioni queue into the record editor Finestre::frmCartoline,
 * as a front photo and a back photo. A single card arrives as a bare image through
 * consegnaFotoScheda. A waiting pair is first offered with offriCoppiaAcquisita, either directly
 * or through offriCoppiaSeSchedaNuova when the record is new and blank; it stays queued until
 * coppiaAcquisitaSalvata sees a saved record that holds its JPEG bytes. Both steps read the
 * queue's current first pair through Acquisizioni::prossima, so the pair that is saved is the one
 * that was offered only while the queue is unchanged in between.
 */
#include "ScannerScheda.h"

#include "ScannerAcquisizioni.h"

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
    // An empty path, or a file that setFoto refuses, leaves the side showing the placeholder's
    // image.
    if (percorso.isEmpty() || !riquadro->setFoto(Foto::fotoDaFile(percorso)))
        riquadro->setImmagine(segnaposto->immagine());
}

// Matches only when a path is given and the side holds JPEG bytes equal to the file's; a side
// filled by consegnaFotoScheda has no JPEG, so it never matches.
bool stessiByte(const RiquadroFoto *riquadro, const QString &percorso)
{
    return !percorso.isEmpty() && !riquadro->foto().jpeg.isEmpty()
           && riquadro->foto().jpeg == Foto::leggiFoto(percorso);
}

} // namespace

void consegnaFotoScheda(const QString &apertura, const QImage &cartolina)
{
    TfrmCartoline *editor = Finestre::frmCartoline;
    // Does nothing without an open editor or with a null image; any apertura other than the two
    // names is ignored.
    if (!editor || cartolina.isNull())
        return;
    if (apertura == QLatin1String("foto01"))
        editor->imgFoto->setFoto({{}, cartolina});
    else if (apertura == QLatin1String("foto02"))
        editor->imgFoto02->setFoto({{}, cartolina});
}

void offriCoppiaSeSchedaNuova()
{
    const TfrmCartoline *editor = Finestre::frmCartoline;
    // A record counts as new only while its position label is blank.
    if (!editor || !editor->lblPosizione->text().trimmed().isEmpty())
        return;
    const auto segnaposto = [](const RiquadroFoto *riquadro, const RiquadroFoto *bianco) {
        // A side is a placeholder when it has no JPEG and shows exactly the blank reference image.
        return riquadro->foto().jpeg.isEmpty() && riquadro->foto().immagine == bianco->immagine();
    };
    if (segnaposto(editor->imgFoto, editor->imgBianco) && segnaposto(editor->imgFoto02, editor->imgBianco02))
        AperturaFinestre::offriCoppiaAcquisita();
}

bool AperturaFinestre::offriCoppiaAcquisita()
{
    TfrmCartoline *editor = Finestre::frmCartoline;
    // The pair is only read here, not taken out; scarta in coppiaAcquisitaSalvata is what removes
    // it.
    const std::optional<Acquisizioni::Coppia> coppia = Acquisizioni::prossima();
    if (!editor || !coppia)
        return false;
    mostraLato(editor->imgFoto, editor->imgBianco, coppia->fronte);
    mostraLato(editor->imgFoto02, editor->imgBianco02, coppia->retro);
    // The pair shown is still queued, so the waiting count includes it.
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
