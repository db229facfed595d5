#pragma once

#include <QLabel>

// A one-line label that keeps its whole text but, when the text is wider than
// the label, shows its beginning followed by an ellipsis, so that a long
// catalogue name never appears cut on both sides.
class EtichettaNome : public QLabel
{
    Q_OBJECT

public:
    explicit EtichettaNome(QWidget *padre = nullptr);

    // The text as it is drawn in the label's current width.
    QString testoMostrato() const;

protected:
    void paintEvent(QPaintEvent *evento) override;
};
