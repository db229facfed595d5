// Clicks go through the window system here, where modal windows block them.
#define QTEST_QPA_MOUSE_HANDLING
#include "ClicVeri.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

RisposteConClic::RisposteConClic(QList<Risposta> risposte)
    : risposte_(std::move(risposte))
{
    // The timer polls every 10 ms for a visible message box and keeps running for the object's
    // whole life, so boxes that open at any later point are still found.
    ricerca_.setInterval(10);
    connect(&ricerca_, &QTimer::timeout, this, &RisposteConClic::cerca);
    ricerca_.start();
}

void RisposteConClic::cerca()
{
    // Only one box is handled at a time: while one waits for its click, polls do nothing. Once the
    // answers run out, later boxes are left open.
    if (inAttesa_ || risposte_.isEmpty())
        return;
    for (QWidget *finestra : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(finestra);
        if (!box || !box->isVisible())
            continue;
        inAttesa_ = box;
        testi_.append(box->text());
        // Answers are used in list order, one for each box seen, whatever the box says.
        const Risposta risposta = risposte_.takeFirst();
        // The box may close on its own during the wait; the QPointer is then null, the click is
        // skipped, and inAttesa_ is still cleared.
        QPointer<QMessageBox> guardia(box);
        QTimer::singleShot(risposta.attesaMs, this, [this, guardia, risposta] {
            if (guardia)
                rispondi(guardia, risposta);
            inAttesa_ = nullptr;
        });
        return;
    }
}

void RisposteConClic::rispondi(QMessageBox *box, Risposta risposta)
{
    QWidget *attiva = QApplication::activeModalWidget();
    if (attiva && attiva != box)
        ++sopra_;
    QPointer<QMessageBox> guardia(box);
    QTest::mouseClick(box->button(risposta.pulsante), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The click was sent and its events processed, so a box still visible means something blocked
    // the click.
    if (guardia && guardia->isVisible()) {
        ++bloccate_;
        // What blocks the box goes first, then the box itself.
        while (QWidget *modale = QApplication::activeModalWidget()) {
            if (modale == guardia)
                break;
            modale->hide();
        }
        guardia->done(risposta.pulsante);
    }
}

void muoviMouseVero(QWidget *widget, QPoint punto)
{
    QTest::mouseMove(widget, punto);
    QApplication::processEvents();
}
