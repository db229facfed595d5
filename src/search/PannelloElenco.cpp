/*
 * Lays out the result panel at fixed positions inside its window, binds its list to a ModelloRighe
 * and offers selection helpers over that list. The constructor gives the list extended selection
 * and a context menu whose one action is enabled only while lines are selected, and makes the
 * panel the event filter of the find box and of the list's viewport. trova builds on
 * rigaSelezionata and selezionaRiga: the search starts from the selected line, and a hit becomes
 * the only selected, current line, scrolled into view. selezionaRighe rebuilds the selection from
 * trimmed byte lines, and eventFilter turns Return in the find box into a focus move and the
 * list's double-clicks into doppioClic.
 */
#include "PannelloElenco.h"

#include "ModelloRighe.h"
#include "StileElenchi.h"
#include "TrovaInElenco.h"

#include "desktop/Messaggi.h"
#include "store/Codifica1252.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"

#include <QAction>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

const QRect kPosizione(14, 15, 833, 529);

// A click on the empty part of the list keeps the selected line, as on a list
// box, so that a double-click there still opens it.
class ListaRighe : public QListView
{
public:
    using QListView::QListView;

protected:
    // Qt asks this on each click. An invalid index is a click on the empty part below the last
    // line. NoUpdate leaves the selection as it is there, instead of taking the base class's
    // answer.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &indice, const QEvent *evento) const override
    {
        if (!indice.isValid())
            return QItemSelectionModel::NoUpdate;
        return QListView::selectionCommand(indice, evento);
    }
};

} // namespace

PannelloElenco::PannelloElenco(QWidget *finestra, const QString &banner, bool conConteggio)
    : QFrame(finestra)
    , imgBanner(creaControllo<QLabel>(this, "imgBanner"))
    , imgIstruzioni(creaIstruzioni(
          this, "imgIstruzioniTrova",
          QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
                         "premere il pulsante Trova.<br>Per spostarsi sulla voce successiva contenente la "
                         "stessa chiave di ricerca, fare di nuovo clic su Trova."),
          QRect(16, 70, 801, 46)))
    , icoTrova(creaControllo<QLabel>(this, "icoTrova"))
    , txtTrova(creaControllo<QLineEdit>(this, "txtTrova"))
    , btnTrova(creaPulsante(this, "btnTrova", QStringLiteral("Trova"), QRect(712, 124, 105, 30)))
    , lstRecords(creaControllo<ListaRighe>(this, "lstRecords"))
    , lblDoppioClic(creaControllo<QLabel>(this, "lblDoppioClic"))
    , btnChiudi(creaPulsante(this, "btnChiudi", QStringLiteral("Chiudi"), QRect(16, 485, 100, 30)))
    , btnStampa(creaPulsante(this, "btnStampa", QStringLiteral("Stampa"), QRect(717, 485, 100, 30)))
    , btnModificaSelezione(creaPulsante(this, "btnModificaSelezione",
                                        QStringLiteral("Modifica le schede selezionate..."), QRect(465, 485, 246, 30)))
    , btnFogliContatto(
          creaPulsante(this, "btnFogliContatto", QStringLiteral("Fogli di contatto..."), QRect(309, 485, 150, 30)))
    , actLeggiSelezionate(new QAction(QStringLiteral("Leggi le cartoline selezionate"), this))
    , modello(new ModelloRighe(this))
{
    setObjectName(QStringLiteral("panContainer"));
    setGeometry(kPosizione);
    setStyleSheet(QStringLiteral("QFrame#panContainer { background: white; border: 1px solid #4682B4; "
                                 "border-radius: 6px; }"));

    imgBanner->setGeometry(1, 1, 831, 62);
    imgBanner->setPixmap(pixmapDaSvg(banner, imgBanner->size()));

    icoTrova->setGeometry(16, 123, 32, 32);
    icoTrova->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/ricerca_lente.svg"), icoTrova->size()));
    txtTrova->setGeometry(56, 125, 593, 28);
    txtTrova->setFont(carattereElenchi("Verdana", 12));
    // With this filter, eventFilter sees Return before the line edit handles it.
    txtTrova->installEventFilter(this);

    lstRecords->setGeometry(16, 164, 801, 273);
    lstRecords->setModel(modello);
    lstRecords->setFont(ModelloRighe::carattere());
    lstRecords->setUniformItemSizes(true); // every line has the same height and width
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Shift, Ctrl and Ctrl+A choose many lines, for a change of many records at once.
    lstRecords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->horizontalScrollBar()->setSingleStep(10);
    lstRecords->setStyleSheet(QStringLiteral("QListView { background: white; color: black; }"));
    // Mouse events reach the viewport, not the view itself, so the double-click filter has to sit
    // on the viewport.
    lstRecords->viewport()->installEventFilter(this);
    actLeggiSelezionate->setObjectName(QStringLiteral("actLeggiSelezionate"));
    actLeggiSelezionate->setEnabled(false);
    lstRecords->addAction(actLeggiSelezionate);
    lstRecords->setContextMenuPolicy(Qt::ActionsContextMenu);
    // This must come after setModel, because setModel gives the view a new selection model. A
    // later setModel would leave this connection on the old selection model.
    connect(lstRecords->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { actLeggiSelezionate->setEnabled(lstRecords->selectionModel()->hasSelection()); });

    lblDoppioClic->setGeometry(16, 442, 801, 24);
    lblDoppioClic->setAlignment(Qt::AlignCenter);
    lblDoppioClic->setFont(carattereElenchi("Verdana", 10));
    lblDoppioClic->setStyleSheet(QStringLiteral("color: #D00000;"));
    lblDoppioClic->setText(QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda"));

    // lblTrovate exists only when conConteggio is true. Otherwise it stays null, so any use of it
    // must check first.
    if (conConteggio) {
        lblTrovate = creaControllo<QLabel>(this, "lblTrovate");
        lblTrovate->setGeometry(122, 485, 181, 30);
        lblTrovate->setWordWrap(true);
        lblTrovate->setAlignment(Qt::AlignCenter);
        lblTrovate->setFont(carattereElenchi("Verdana", 10));
        lblTrovate->setStyleSheet(QStringLiteral("color: #008B8B;"));
    }

    // The tab order follows the screen from left to right along the bottom row: Chiudi (x 16),
    // contact sheets (309), change selection (465), Stampa (717).
    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnChiudi);
    setTabOrder(btnChiudi, btnFogliContatto);
    setTabOrder(btnFogliContatto, btnModificaSelezione);
    setTabOrder(btnModificaSelezione, btnStampa);
}

void PannelloElenco::trova(QString &ultimoTesto)
{
    // An empty list gets a message and no search at all.
    if (modello->rowCount() == 0) {
        Messaggi::semplice(window(), QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    // The search starts from the selected line, or from -1 when there is none. A negative result
    // leaves the selection untouched.
    const int riga = trovaInElenco(modello->righe(), rigaSelezionata(), txtTrova->text(), ultimoTesto);
    if (riga >= 0)
        selezionaRiga(riga);
}

int PannelloElenco::rigaSelezionata() const
{
    const QItemSelectionModel *selezione = lstRecords->selectionModel();
    // The current line counts only while it is also selected. After a Ctrl-click that deselects a
    // line, that line stays current but is no longer selected.
    if (selezione->currentIndex().isValid() && selezione->isSelected(selezione->currentIndex()))
        return selezione->currentIndex().row();
    const QModelIndexList selezionate = selezione->selectedIndexes();
    return selezionate.isEmpty() ? -1 : selezionate.first().row();
}

QStringList PannelloElenco::righeSelezionate() const
{
    QList<int> righe;
    // Ranges come in the order they were selected, so the rows are collected and then sorted. For
    // example, row 7 and then a Ctrl+Shift choice of rows 2 to 3 gather as 7, 2, 3 and are
    // returned as 2, 3, 7.
    for (const QItemSelectionRange &intervallo : lstRecords->selectionModel()->selection()) {
        for (int r = intervallo.top(); r <= intervallo.bottom(); ++r)
            righe.append(r);
    }
    std::sort(righe.begin(), righe.end());
    QStringList testi;
    testi.reserve(righe.size());
    for (int r : righe)
        testi.append(modello->righe().at(r));
    return testi;
}

void PannelloElenco::selezionaRiga(int riga)
{
    const QModelIndex indice = modello->index(riga);
    // ClearAndSelect makes this line both current and the only one selected, so rigaSelezionata
    // then returns it.
    lstRecords->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
    lstRecords->scrollTo(indice);
}

void PannelloElenco::selezionaRighe(const QSet<QByteArray> &righe)
{
    QItemSelection selezione;
    SpazioRiga spazio;
    int inizio = -1;
    const int quante = int(modello->righe().size());
    // Runs of chosen lines become one range each; the loop passes the end once to close the last.
    for (int r = 0; r <= quante; ++r) {
        bool scelta = false;
        if (r < quante) {
            // The view may point into `spazio`, which is reused for each row, so the lookup is
            // done before the next row. fromRawData wraps the bytes for the lookup without copying
            // them.
            const QByteArrayView riga = taglia(modello->righe().byte(r, spazio));
            scelta = righe.contains(QByteArray::fromRawData(riga.data(), riga.size()));
        }
        // Example: with six lines and rows 1, 2 and 4 chosen, r=1 opens a run, r=3 closes it as
        // 1..2, r=4 opens another, and r=5 closes it as 4..4.
        if (scelta && inizio < 0)
            inizio = r;
        if (!scelta && inizio >= 0) {
            selezione.select(modello->index(inizio), modello->index(r - 1));
            inizio = -1;
        }
    }
    QItemSelectionModel *modelloSelezione = lstRecords->selectionModel();
    // An empty selection here clears every line that was selected before.
    modelloSelezione->select(selezione, QItemSelectionModel::ClearAndSelect);
    // NoUpdate makes the first chosen line current without changing the selection just set.
    if (!selezione.isEmpty())
        modelloSelezione->setCurrentIndex(selezione.first().topLeft(), QItemSelectionModel::NoUpdate);
}

bool PannelloElenco::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Returning true keeps the key from reaching the line edit.
    if (oggetto == txtTrova && evento->type() == QEvent::KeyPress) {
        // Return moves to "Trova" without starting the find.
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            btnTrova->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (oggetto == lstRecords->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        // Only the primary button opens a record; other buttons' double-clicks do nothing.
        if (static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton)
            Q_EMIT doppioClic();
        // Double-clicks are consumed whatever the button, so the view itself never acts on them.
        return true;
    }
    return QFrame::eventFilter(oggetto, evento);
}
