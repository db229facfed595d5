#pragma once

#include "FotoPronta.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture control: holds one photo and shows it scaled to fit, proportions
// kept. A photo held as JPEG bytes is decoded only at the size shown (the
// decoder then skips most of its work) and at full size only when the whole
// picture is asked for; the shown copy is made once per photo and size, so
// later repaints cost nothing.
class RiquadroFoto : public QWidget
{
    Q_OBJECT

public:
    explicit RiquadroFoto(QWidget *padre = nullptr);

    // A picture with no file behind it (a placeholder, a captured frame).
    void setImmagine(const QImage &immagine);
    // A photo; false, and nothing changes, when it cannot be shown.
    bool setFoto(Foto::FotoCartolina foto);

    // The same in two steps (FotoPronta::prepara at pixelMostrati(), then
    // mostra), so that the decoding can run beside another frame's.
    QSize pixelMostrati() const;
    bool mostra(FotoPronta pronta);

    // The photo as held, for saving it without encoding it again.
    Foto::FotoCartolina &foto() { return foto_; }
    const Foto::FotoCartolina &foto() const { return foto_; }
    // The whole picture at its own pixel size.
    QImage immagine() const;

Q_SIGNALS:
    void clic();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    Foto::FotoCartolina foto_;
    mutable QImage intera_; // the JPEG decoded at full size, once asked for
    QPixmap ridotta_;       // scaled to the current size; null until needed
};
