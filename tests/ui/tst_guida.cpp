// The help window and the shell-open routine.
#include "desktop/TMisc.h"
#include "help/ArgomentoGuida.h"
#include "help/Guida.h"
#include "support/SupportoProve.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestGuida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }
    void init() { TMisc::Prova::attiva(); }

    void cleanup()
    {
        TMisc::Prova::disattiva();
        // A failed test must not leave a modal window that blocks the next one.
        while (QWidget *modale = QApplication::activeModalWidget())
            modale->close();
    }

    void ogniArgomentoHaIlSuoTitolo()
    {
        QWidget proprietario;
        const ArgomentoGuida primo{QStringLiteral("Creazione e apertura archivi"),
                                   {QStringLiteral("Primo."), QStringLiteral("Secondo.")}};
        const ArgomentoGuida secondo{QStringLiteral("App Archivio Cartoline"), {QStringLiteral("Uno solo.")}};
        for (const ArgomentoGuida &argomento : {primo, secondo}) {
            QString titoloVisto;
            QString testoVisto;
            QObject *guidaVista = nullptr;
            QTimer::singleShot(0, [&] {
                auto *guida = qobject_cast<TfrmGuida *>(QApplication::activeModalWidget());
                QVERIFY(guida);
                guidaVista = guida;
                QCOMPARE(guida->parentWidget(), &proprietario);
                titoloVisto = guida->lblTitolo->text();
                testoVisto = guida->testo();
                QVERIFY(guida->txtGuida->isReadOnly());
                guida->btnChiudi->click();
            });
            mostraArgomentoGuida(&proprietario, argomento);
            QCOMPARE(titoloVisto, argomento.titolo);
            QCOMPARE(testoVisto, testoArgomento(argomento));
            // The window is destroyed when it closes: the next topic gets a fresh one.
            QVERIFY(proprietario.findChildren<TfrmGuida *>().isEmpty());
        }
    }

    void ilLinkApreIlManualeTraVirgolette()
    {
        CartellaProva cartella; // no Guida.pdf in it: opening still shows nothing of ours
        TfrmGuida guida;
        guida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guida));
        const auto colore = [&] { return guida.lnkWeb->palette().color(QPalette::WindowText); };
        QCOMPARE(colore(), kColoreLink);

        QTest::mousePress(guida.imgPDF, Qt::LeftButton);
        QCOMPARE(colore(), kColoreLinkPremuto);
        QTest::mouseRelease(guida.imgPDF, Qt::LeftButton);
        QCOMPARE(colore(), kColoreLink);
        QTest::mouseClick(guida.lnkWeb, Qt::LeftButton);

        const QString atteso = QLatin1Char('"') + cartella.percorso(QStringLiteral("Guida.pdf")) + QLatin1Char('"');
        QCOMPARE(TMisc::Prova::aperti(), (QStringList{atteso, atteso}));
        QVERIFY(guida.isVisible());
    }
};

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
