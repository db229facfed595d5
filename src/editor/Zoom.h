#pragma once

#include "widgets/FinestraDialogo.h"

class RiquadroFoto;

// The zoom window: one photo enlarged to the screen, closed by a click on the
// photo or on its panel.
class TfrmZoom : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmZoom(QWidget *padre = nullptr);

    QWidget *panContainer;
    RiquadroFoto *imgFoto;

    // The area of the panel and the photo: the screen less the margins.
    static QSize areaFoto(QSize schermo);

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void centra();
};
