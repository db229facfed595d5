// The photo buttons of the editor: load, webcam, scanner, save a copy, clear, zoom.
#include "Cartoline.h"

#include "RiquadroFoto.h"
#include "SalvaCopiaFoto.h"
#include "Zoom.h"

#include "desktop/DialoghiFile.h"
#include "store/Foto.h"
#include "widgets/AperturaFinestre.h"

#include <QLabel>

namespace {

const DialoghiFile::Richiesta kApriFoto{
    .titolo = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."),
    .filtro = QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)"),
    .nomeProposto = {},
    .estensione = {},
};

} // namespace

void TfrmCartoline::btnCaricaFotoClick(LatoFoto lato)
{
    const QString percorso = DialoghiFile::apri(this, kApriFoto);
    if (percorso.isEmpty())
        return;
    if (!riquadro(lato)->setFoto(Foto::fotoDaFile(percorso)))
        riquadro(lato)->setImmagine(segnaposto(lato)->immagine());
}

namespace {
QString aperturaFoto(LatoFoto lato)
{
    return lato == LatoFoto::Fronte ? QStringLiteral("foto01") : QStringLiteral("foto02");
}
} // namespace

void TfrmCartoline::btnAcquisisciFotoClick(LatoFoto lato)
{
    aperture_.webCam(this, aperturaFoto(lato));
}

void TfrmCartoline::cmdScannerClick(LatoFoto lato)
{
    aperture_.scanner(this, aperturaFoto(lato));
}

void TfrmCartoline::btnSalvaFotoClick(LatoFoto lato)
{
    salvaCopiaFoto(this, riquadro(lato)->foto());
}

void TfrmCartoline::btnCancFotoClick(LatoFoto lato)
{
    riquadro(lato)->setImmagine(segnaposto(lato)->immagine());
}

void TfrmCartoline::btnZoomFotoClick(LatoFoto lato)
{
    eseguiDialogo<TfrmZoom>(this, [this, lato](TfrmZoom &zoom) { zoom.imgFoto->setFoto(riquadro(lato)->foto()); });
}
