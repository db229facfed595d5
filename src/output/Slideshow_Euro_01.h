#pragma once

#include "widgets/FinestraDialogo.h"

class CatalogoAperto;
class EtichettaCliccabile;
class QLabel;
class QTimer;
class RiquadroFoto;

// The slideshow: the front photos of the catalogue, one after the other.
class TfrmSlideshow_Euro_01 : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmSlideshow_Euro_01(CatalogoAperto &catalogo, QWidget *padre = nullptr);

    QWidget *panContainer;
    RiquadroFoto *imgFoto;
    RiquadroFoto *imgBianco;        // hidden placeholder
    QLabel *lblPosizione;           // hidden: the position shown last
    EtichettaCliccabile *cmdAvanti; // hidden: one step
    QTimer *Timer;

    void cmdAvantiClick();
    void subApriFoto();
    void imgFotoClick();
    void panContainerClick();

    static constexpr int kIntervallo = 6000; // ms between two steps

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

public Q_SLOTS:
    void done(int risultato) override;

private:
    CatalogoAperto &catalogo_;

    void FormShow();
    void adattaCornice();
    void TimerTimer();
    // Shows a message box of the slideshow with the timer stopped meanwhile.
    template <typename Mostra>
    void senzaTimer(Mostra &&mostra);

    QSize areaCornice_; // the screen's size less the margins, once shown
};
