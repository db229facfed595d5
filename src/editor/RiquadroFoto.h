#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture control: holds one bitmap at its own pixel size and shows it
// scaled to fit, proportions kept. The scaled copy is made once per picture and
// size, so a large photo costs nothing on later repaints.
class RiquadroFoto : public QWidget
{
    Q_OBJECT

public:
    explicit RiquadroFoto(QWidget *padre = nullptr);

    void setImmagine(const QImage &immagine);
    const QImage &immagine() const { return immagine_; }

Q_SIGNALS:
    void clic();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    QImage immagine_;
    QPixmap ridotta_; // scaled to the current size; null until needed
};
