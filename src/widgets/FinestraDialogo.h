#pragma once

#include "Aspetto.h"

#include <QDialog>

#include <memory>

// A dialog: the window that needs it creates a fresh instance owned by itself,
// shows it modally and destroys it when it closes.
class FinestraDialogo : public QDialog
{
    Q_OBJECT

public:
    explicit FinestraDialogo(const AspettoFinestra &aspetto, QWidget *padre = nullptr);

    // Shows the dialog modally; returns when it closes.
    int mostraModale();
    // Shows the dialog beside its opener, which stays usable; the dialog
    // destroys itself once closed.
    void mostraAccanto();
    const AspettoFinestra &aspetto() const { return aspetto_; }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    AspettoFinestra aspetto_;
};

// Creates a fresh dialog owned by its opener, lets the caller fill it, shows it
// modally and destroys it when the modal loop returns.
template <typename Dialogo, typename Riempi>
int eseguiDialogo(QWidget *proprietario, Riempi &&riempi)
{
    const auto dialogo = std::make_unique<Dialogo>(proprietario);
    riempi(*dialogo);
    return dialogo->mostraModale();
}

template <typename Dialogo>
int eseguiDialogo(QWidget *proprietario)
{
    return eseguiDialogo<Dialogo>(proprietario, [](Dialogo &) {});
}
