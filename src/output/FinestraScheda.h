#pragma once

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

class CatalogoAperto;
class QFrame;
class QLabel;
class QPushButton;
class RiquadroFoto;
class TfrmCartoline;

// What the record sheet's preview and print windows share: their look, their
// own copy of the sheet's template, the photo holders, and the filling of the
// sheet from the editor. Each window adds its pictures and its engine call.
class FinestraScheda : public FinestraDialogo
{
    Q_OBJECT

public:
    struct Testi {
        QString titolo;
        QString pulsante;
        QString fallimento;
    };

    QFrame *shpSfondo;
    QPushButton *btnAnnulla;
    QPushButton *btnStampa;
    RiquadroFoto *imgLogo; // hidden: the editor's front photo
    RiquadroFoto *imgTemp; // hidden: the placeholder used when that photo cannot be copied
    Report repDocumento;

    void btnStampaClick();
    void btnAnnullaClick();

protected:
    FinestraScheda(const Testi &testi, CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre);

    // A decorative picture on the white background.
    QLabel *aggiungiImmagine(const char *nome, const QString &risorsa, const QRect &posizione);
    // The engine call after preparing: preview or print.
    virtual void eseguiReport() = 0;

    void showEvent(QShowEvent *evento) override;

private:
    void FormShow();
    QString fallimento_;
    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
};
