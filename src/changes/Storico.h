#pragma once

#include "widgets/FinestraDialogo.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The history of one record, newest first: when, what kind of change, which
// field, what it held and what it holds.
class TfrmStorico : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmStorico(QWidget *padre = nullptr);

    // Reads the history of the record; false (with a message shown) when it cannot be read.
    bool carica(const QString &percorsoCatalogo, qint64 posizione);

    QLabel *lblScheda = nullptr;
    QTableWidget *grdStorico = nullptr;
    QPushButton *btnChiudi = nullptr;
};
