#pragma once

#include "Aspetto.h"

#include <QDialog>
#include <QWidget>

#include <memory>

// A shell window: made once at start-up, then shown and hidden, never destroyed
// before the end. Closing it runs its close handler and hides it.
class FinestraShell : public QWidget
{
    Q_OBJECT

public:
    explicit FinestraShell(const AspettoFinestra &aspetto, QWidget *padre = nullptr);

    // Shows the window as it is meant to be shown (maximised or centred) and runs its show handler.
    void mostra();
    const AspettoFinestra &aspetto() const { return aspetto_; }

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    AspettoFinestra aspetto_;
};

// A dialog: the window that needs it creates a fresh instance owned by itself,
// shows it modally and destroys it when it closes.
class FinestraDialogo : public QDialog
{
    Q_OBJECT

public:
    explicit FinestraDialogo(const AspettoFinestra &aspetto, QWidget *padre = nullptr);

    // Shows the dialog modally; returns when it closes.
    int mostraModale();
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
