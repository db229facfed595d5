#pragma once

#include <QWidget>

// The content panel of a maximised window: a fixed design size, kept in the
// middle of the window whatever the window's size.
class PannelloCentrato : public QWidget
{
    Q_OBJECT

public:
    PannelloCentrato(QWidget *finestra, QSize dimensione);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void centra();
};
