#pragma once

#include <QLabel>

#include <functional>

// A label or picture used as a command: hand cursor, and signals for the mouse
// button going down, coming up, and a completed click.
class EtichettaCliccabile : public QLabel
{
    Q_OBJECT

public:
    explicit EtichettaCliccabile(QWidget *padre = nullptr);

Q_SIGNALS:
    void premuto();
    void rilasciato();
    void clic();

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
};

inline const QColor kColoreLink = QColor(0x00, 0x00, 0x8B);        // dark blue
inline const QColor kColoreLinkPremuto = QColor(0xFF, 0xA5, 0x00); // orange

// Makes a link of a text and its icon: the text is dark blue, orange while a
// mouse button is held on either, dark blue again on release and on click,
// and a click on either runs the action.
void collegaLink(EtichettaCliccabile *testo, EtichettaCliccabile *icona, std::function<void()> azione);
