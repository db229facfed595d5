#pragma once

#include "store/SchedaCartolina.h"
#include "widgets/FinestraDialogo.h"

#include <QList>

class CatalogoAperto;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The editor's catalogue as a web gallery in a folder: its title, the folder,
// the address it will be served from (for the IIIF manifests and the Dublin
// Core table beside the pages), which fields are published, the back and
// whether its address is hidden; and, in the same folder with the same
// fields, the pocket catalogue for a phone, with tiny thumbnails when asked.
class TfrmGalleriaWeb : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmGalleriaWeb(CatalogoAperto &catalogo, QWidget *padre = nullptr);

    QLineEdit *txtTitoloGalleria = nullptr;
    QLineEdit *txtCartella = nullptr;
    QPushButton *btnSfoglia = nullptr;
    QLineEdit *txtIndirizzoBase = nullptr;
    QListWidget *lstCampi = nullptr;
    QCheckBox *chkRetro = nullptr;
    QCheckBox *chkNascondiIndirizzo = nullptr;
    QCheckBox *chkMiniatureTascabile = nullptr;
    QPushButton *btnTascabile = nullptr;
    QPushButton *btnCrea = nullptr;
    QPushButton *btnChiudi = nullptr;

    void btnSfogliaClick();
    void btnCreaClick();
    void btnTascabileClick();

private:
    QList<Campo> campiScelti() const;

    CatalogoAperto &catalogo_;
};
