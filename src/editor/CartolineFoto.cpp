// The photo buttons of the editor: load, webcam, save a copy, clear, zoom.
#include "Cartoline.h"

#include "RiquadroFoto.h"
#include "WebCam.h"
#include "Zoom.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "store/Durevole.h"
#include "store/Foto.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QSaveFile>

namespace {

const DialoghiFile::Richiesta kApriFoto{
    .titolo = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."),
    .filtro = QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)"),
    .nomeProposto = {},
    .estensione = {},
};

const DialoghiFile::Richiesta kSalvaFoto{
    .titolo = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."),
    .filtro = QStringLiteral("File Jpeg (*.jpg)"),
    .nomeProposto = QStringLiteral("Foto.jpg"),
    .estensione = QStringLiteral("jpg"),
};

const QString kCopiaNonScritta =
    QStringLiteral("Attenzione: non è stato possibile salvare la foto nel file selezionato.\r\n\r\n"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella scelta e che il nome del file "
                   "termini con un'estensione di immagine, ad esempio .jpg.");

// Writes a picture in the format its file name's extension designates.
bool scriviImmagine(const QImage &immagine, const QString &percorso)
{
    const QByteArray formato = QFileInfo(percorso).suffix().toLower().toLatin1();
    if (formato == "jpg" || formato == "jpeg")
        return Foto::scriviJpeg(immagine, percorso);
    if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato))
        return false;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, formato);
    if (!scrittore.write(immagine)) {
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

} // namespace

void TfrmCartoline::btnCaricaFotoClick(LatoFoto lato)
{
    const QString percorso = DialoghiFile::apri(this, kApriFoto);
    if (percorso.isEmpty())
        return;
    const QImage foto = Foto::decodifica(percorso);
    riquadro(lato)->setImmagine(foto.isNull() ? segnaposto(lato)->immagine() : foto);
}

void TfrmCartoline::btnAcquisisciFotoClick(LatoFoto lato)
{
    const QString apertura = lato == LatoFoto::Fronte ? QStringLiteral("foto01") : QStringLiteral("foto02");
    eseguiDialogo<TfrmWebCam>(this, [&apertura](auto &finestra) {
        if constexpr (requires { finestra.lblMemory->setText(apertura); })
            finestra.lblMemory->setText(apertura);
    });
}

void TfrmCartoline::btnSalvaFotoClick(LatoFoto lato)
{
    const QString percorso = DialoghiFile::salva(this, kSalvaFoto);
    if (percorso.isEmpty())
        return;
    // The photo stays in its frame whatever happens: a failed copy only warns.
    if (!scriviImmagine(riquadro(lato)->immagine(), percorso))
        Messaggi::avviso(this, kCopiaNonScritta);
}

void TfrmCartoline::btnCancFotoClick(LatoFoto lato)
{
    riquadro(lato)->setImmagine(segnaposto(lato)->immagine());
}

void TfrmCartoline::btnZoomFotoClick(LatoFoto lato)
{
    eseguiDialogo<TfrmZoom>(this,
                            [this, lato](TfrmZoom &zoom) { zoom.imgFoto->setImmagine(riquadro(lato)->immagine()); });
}
