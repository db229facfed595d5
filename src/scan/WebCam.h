#pragma once

#include "widgets/FinestraDialogo.h"

#include <memory>

class TfrmCartoline;
class QFrame;
class QImage;
class QLabel;
class QPushButton;
class RiquadroFoto;
class SorgenteFotogrammi;

// The webcam window: shows the live picture of the system's camera, freezes
// one frame, saves it to a file and imports it into the editor as the front
// ("foto01") or the back ("foto02") photo, as the opener's tag says.
class TfrmWebCam : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmWebCam(TfrmCartoline &editor, QWidget *padre = nullptr);

    // The window for a photo to look for: the frame captured and imported, or
    // a null picture when the user closed the window without one.
    static QImage fotoDaCercare(TfrmCartoline &editor, QWidget *proprietario);
    ~TfrmWebCam() override;

    QFrame *panCamera = nullptr;
    RiquadroFoto *imgCamera = nullptr; // the live frame
    QLabel *lblStatoCamera = nullptr;  // under the live frame: why no frame comes
    QFrame *panTarget = nullptr;
    RiquadroFoto *imgTarget = nullptr; // the captured frame
    RiquadroFoto *imgBianco = nullptr; // hidden: the webcam picture
    QLabel *lblMemory = nullptr;       // hidden: the opener's tag
    std::unique_ptr<SorgenteFotogrammi> camCamera;

    QPushButton *btnAccendi = nullptr;
    QPushButton *btnSpegni = nullptr;
    QPushButton *btnCattura = nullptr;
    QPushButton *btnSalvaFotogramma = nullptr;
    QPushButton *btnImportaFoto = nullptr;
    QPushButton *btnClose = nullptr;

    void btnAccendiClick();
    void btnSpegniClick();
    // Runs on the user-interface thread while the capture thread waits.
    void camCameraSampleBufferReady(const QImage &fotogramma);
    void btnCatturaClick();
    void btnSalvaFotogrammaClick();
    void btnImportaFotoClick();
    void btnCloseClick();

protected:
    void reject() override;

private:
    TfrmCartoline &editor_;

    void mostraStato(const QString &testo); // empty: hides the strip
};
