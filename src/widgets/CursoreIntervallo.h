#pragma once

#include <QWidget>

// A slider with two handles that chooses a span of whole numbers (years):
// each handle is dragged on its own, a press on the groove moves the nearer
// one there, and the arrow keys move the one last used (Page Up and Page
// Down by ten). The span never turns inside out.
class CursoreIntervallo : public QWidget
{
    Q_OBJECT

public:
    explicit CursoreIntervallo(QWidget *padre = nullptr);

    void impostaLimiti(int minimo, int massimo); // the span becomes the whole range
    void impostaIntervallo(int da, int a);
    int minimo() const { return minimo_; }
    int massimo() const { return massimo_; }
    int da() const { return da_; }
    int a() const { return a_; }
    // Where a value lies on the groove, in pixels; for the tests' clicks too.
    QPoint posizioneDi(int valore) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void intervalloCambiato(int da, int a);

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    int valoreA(double x) const;
    void sposta(bool primo, int valore);

    int minimo_ = 0;
    int massimo_ = 0;
    int da_ = 0;
    int a_ = 0;
    bool primoAttivo_ = true; // the handle the keys move
};
