#pragma once

#include <QByteArray>
#include <QFrame>
#include <QSet>
#include <QString>

class ModelloRighe;
class QLabel;
class QLineEdit;
class QAction;
class QListView;
class QPushButton;

// The result panel shared by the search window and the for-sale list: banner,
// instruction, find box with "Trova", the list of summary lines, the
// double-click hint and the buttons "Chiudi" and "Stampa" (and, for the
// search, the count line between them), the button that changes the selected
// lines' records at once and the one that prints them as contact sheets.
class PannelloElenco : public QFrame
{
    Q_OBJECT

public:
    PannelloElenco(QWidget *finestra, const QString &banner, bool conConteggio);

    QLabel *imgBanner;
    QLabel *imgIstruzioni;
    QLabel *icoTrova;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    QListView *lstRecords;
    QLabel *lblDoppioClic;
    QPushButton *btnChiudi;
    QPushButton *btnStampa;
    QPushButton *btnModificaSelezione;
    QPushButton *btnFogliContatto;
    QLabel *lblTrovate = nullptr; // only with the count line
    // The list's menu: "Leggi le cartoline selezionate", while lines are selected.
    QAction *actLeggiSelezionate;
    ModelloRighe *modello;

    // Find-in-list with the window's own last find text.
    void trova(QString &ultimoTesto);

    // The line that the last click or key made current, when selected; else
    // the first selected line, or -1.
    int rigaSelezionata() const;
    // Every selected line, in list order.
    QStringList righeSelezionate() const;
    void selezionaRiga(int riga);
    // Selects every line that is one of `righe` (trimmed code-page bytes), the
    // first of them current, without scrolling the list.
    void selezionaRighe(const QSet<QByteArray> &righe);

Q_SIGNALS:
    // A double-click of the primary button anywhere on the list, as on a list
    // box: the selected line is what counts.
    void doppioClic();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
