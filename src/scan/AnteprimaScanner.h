#pragma once

#include "Contorno.h"
#include "SceltaContorni.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>

// The preview of the scanner window: the whole glass scaled to fit, with the
// outline of each card over it, numbered in reading order. The user drags a
// corner of an outline to correct it, drags a rectangle where the finder saw
// no card to outline it by hand (it snaps to the card's straight edges), and
// deletes a wrong outline with Canc or the context menu. The outlines the
// next pass takes are drawn solid, the others dashed. Corners are kept in
// pixels of the preview scan.
class AnteprimaScanner : public QWidget
{
    Q_OBJECT

public:
    explicit AnteprimaScanner(QWidget *padre = nullptr);

    void mostra(const QImage &scansione, const QList<Contorno> &contorni);
    void svuota();

    QSize dimensioneScansione() const { return dimensione_; }
    QList<Contorno> contorni() const { return contorni_; }
    QList<ContornoMostrato> mostrati() const;
    // The outlines the user drew or corrected.
    QList<Contorno> corretti() const;

    // How many cards the next pass takes (0: none, the whole glass is taken),
    // and which outlines those are, as indices.
    void impostaQuante(int quante);
    QList<int> presi() const;

    int selezionato() const { return selezionato_; }
    void eliminaContorno(int indice);

    // Where a point of the preview scan is drawn in the widget.
    QPointF suSchermo(QPointF punto) const;
    // Where the handle of an outline's corner is drawn: a little inside the
    // corner, so that two outlines meeting there show a handle each.
    QPointF maniglia(int contorno, int angolo) const;

Q_SIGNALS:
    // An outline was drawn, moved or deleted.
    void contorniCambiati();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;

private:
    struct Presa {
        int contorno;
        int angolo;
        QPointF scarto; // from the mouse to the corner, on the screen
    };
    QRectF areaImmagine() const;
    QPointF dalloSchermo(QPointF punto) const;
    std::optional<Presa> presaVicina(QPointF schermo) const;
    int contornoSotto(QPointF schermo) const;
    void concludiDisegno();
    void riordina();

    QImage scansione_;
    QPixmap ridotta_; // the scan at the shown size, made once per scan and size
    QSize dimensione_;
    QList<Contorno> contorni_;
    QList<bool> corretto_;
    int quante_ = 1;
    int selezionato_ = -1;
    std::optional<Presa> presa_;
    std::optional<QPointF> inizioRettangolo_; // in pixels of the scan
    QPointF inizioSulloSchermo_;
    int disegnato_ = -1; // the outline being drawn as a rectangle
};
