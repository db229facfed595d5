#include "WebCam.h"

#include "editor/RiquadroFoto.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

// The webcam window with a tag that no editor frame answers to: "Importa"
// hands the captured frame back here instead of into the editor.
QImage TfrmWebCam::fotoDaCercare(TfrmCartoline &editor, QWidget *proprietario)
{
    QImage foto;
    TfrmWebCam finestra(editor, proprietario);
    finestra.lblMemory->setText(QStringLiteral("cerca"));
    // Until a frame is captured the frame shows a drawing, or the webcam
    // picture when "Cattura" ran without a camera: neither is a photo.
    const QImage disegno = finestra.imgTarget->immagine();
    QObject::connect(finestra.btnImportaFoto, &QPushButton::clicked, &finestra, [&finestra, &foto, disegno] {
        const QImage catturata = finestra.imgTarget->immagine();
        if (catturata != disegno && catturata != finestra.imgBianco->immagine())
            foto = catturata;
    });
    finestra.mostraModale();
    return foto;
}
