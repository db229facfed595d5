#pragma once

#include "Aspetto.h"

#include <QWidget>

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
