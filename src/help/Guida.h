#pragma once

#include "ArgomentoGuida.h"
#include "widgets/FinestraDialogo.h"

class EtichettaCliccabile;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: shows one help topic and opens the user manual.
class TfrmGuida : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmGuida(QWidget *padre = nullptr);

    QLabel *imgLogo;
    QLabel *lblTitolo;
    // Every topic of the program, in the order of the manual's chapters: choosing one shows it.
    QComboBox *cboArgomenti;
    QPlainTextEdit *txtGuida;
    EtichettaCliccabile *imgPDF;
    EtichettaCliccabile *lnkWeb;
    QPushButton *btnChiudi;

    void mostraArgomento(const ArgomentoGuida &argomento);
    // The topic text as set, paragraphs separated by CR LF CR LF.
    const QString &testo() const { return testo_; }

    void apriManuale();

private:
    QString testo_;
};

// Shows a help topic in a fresh help window owned by the given window.
void mostraArgomentoGuida(QWidget *proprietario, const ArgomentoGuida &argomento);

// Shows the topic of the window's class (of the nearest window that has one).
void mostraGuidaFinestra(QWidget *finestra);
