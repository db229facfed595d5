// The seams through which tests reach modal windows, the printer and the camera.
#include "desktop/Avanzamento.h"
#include "desktop/Camera.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "support/SupportoProve.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

namespace {

// A camera that the test feeds by hand.
class SorgenteManuale : public SorgenteFotogrammi
{
public:
    bool disponibile() const override { return true; }
    void accendi() override {}
    void spegni() override {}
};

// The texts of the labels of progress windows, as each was painted.
class PitturaAvanzamento : public QObject
{
public:
    QStringList dipinti;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        auto *etichetta = qobject_cast<QLabel *>(oggetto);
        if (evento->type() == QEvent::Paint && etichetta && qobject_cast<QProgressDialog *>(etichetta->window()))
            dipinti.append(etichetta->text());
        return false;
    }
};

} // namespace

class TestSeams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void cleanup()
    {
        Messaggi::Prova::disattiva();
        DialoghiFile::Prova::disattiva();
        Stampante::Prova::disattiva();
        Camera::Prova::usaSorgente({});
        Avanzamento::Prova::disattiva();
    }

    // A progress window paints its own text as soon as it appears, before the
    // job goes on: until it paints, the screen shows whatever was there, such
    // as the question answered just before.
    void avanzamentoDipintoAppenaAppare()
    {
        Avanzamento::Prova::senzaRitardo();
        QWidget padre;
        padre.resize(500, 300);
        padre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        PitturaAvanzamento pittura;
        qApp->installEventFilter(&pittura);
        bool visibile = false;
        QStringList dipintiAlPrimoPasso;
        eseguiConAvanzamento(&padre, QStringLiteral("Prova"), QStringLiteral("Inizio..."), 10, 1000,
                             [&](const RiferisciAvanzamento &riferisci) {
                                 QVERIFY(riferisci(1, QStringLiteral("Passo 1 di 10")));
                                 const auto *finestra = padre.findChild<QProgressDialog *>();
                                 visibile = finestra && finestra->isVisible();
                                 dipintiAlPrimoPasso = pittura.dipinti;
                             });
        qApp->removeEventFilter(&pittura);
        QVERIFY(visibile);
        QVERIFY(!dipintiAlPrimoPasso.isEmpty());
        QCOMPARE(dipintiAlPrimoPasso.last(), QStringLiteral("Passo 1 di 10"));
    }

    void messaggiRegistratiConLeRisposte()
    {
        Messaggi::Prova::attiva();
        Messaggi::Prova::accodaRisposta(true);
        Messaggi::avviso(nullptr, QStringLiteral("Attenzione: uno."));
        QVERIFY(Messaggi::domanda(nullptr, QStringLiteral("Procedere?")));
        QVERIFY(!Messaggi::domanda(nullptr, QStringLiteral("Ancora?"))); // empty queue: No
        Messaggi::semplice(nullptr, QStringLiteral("Fatto."));
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 4);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Avviso);
        QCOMPARE(mostrati[0].testo, QStringLiteral("Attenzione: uno."));
        QCOMPARE(mostrati[1].tipo, Messaggi::Tipo::Domanda);
        QCOMPARE(mostrati[3].tipo, Messaggi::Tipo::Semplice);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void dialoghiFileInCoda()
    {
        DialoghiFile::Prova::attiva();
        DialoghiFile::Prova::accodaPercorso(QStringLiteral("/tmp/a.jpg"));
        const DialoghiFile::Richiesta richiesta{QStringLiteral("Carica foto"), QStringLiteral("*.jpg"),
                                                QStringLiteral("a.jpg"), QStringLiteral("jpg")};
        QCOMPARE(DialoghiFile::apri(nullptr, richiesta), QStringLiteral("/tmp/a.jpg"));
        QCOMPARE(DialoghiFile::salva(nullptr, richiesta), QString()); // nothing queued: cancel
        QCOMPARE(DialoghiFile::Prova::richieste().size(), 2);
        QCOMPARE(DialoghiFile::Prova::richieste()[0].titolo, QStringLiteral("Carica foto"));
    }

    void laStampaVaSuPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("prova.pdf"));
        Stampante::Prova::stampaSuPdf(pdf);
        QPrinter stampante(QPrinter::HighResolution);
        QVERIFY(Stampante::scegli(stampante, nullptr));
        {
            QPainter pittore(&stampante);
            pittore.drawText(stampante.pageLayout().paintRectPixels(stampante.resolution()),
                             QStringLiteral("Scheda cartolina"));
        }
        QProcess testo;
        testo.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(testo.waitForFinished());
        QVERIFY(QString::fromUtf8(testo.readAllStandardOutput()).contains(QStringLiteral("Scheda cartolina")));
    }

    void fotogrammaConsegnatoAlThreadDellInterfaccia()
    {
        Camera::Prova::usaSorgente([] { return std::make_unique<SorgenteManuale>(); });
        const std::unique_ptr<SorgenteFotogrammi> sorgente = creaSorgenteFotogrammi();
        QThread *threadRicevente = nullptr;
        QSize ricevuta;
        connect(sorgente.get(), &SorgenteFotogrammi::fotogramma, this, [&](const QImage &immagine) {
            threadRicevente = QThread::currentThread();
            ricevuta = immagine.size();
        });
        bool consegnato = false;
        std::thread cattura([&] {
            QImage fotogramma(320, 240, QImage::Format_RGB32);
            fotogramma.fill(Qt::gray);
            sorgente->consegna(fotogramma);
            // consegna() returns only once the interface thread has handled the frame.
            consegnato = ricevuta == QSize(320, 240);
        });
        QTRY_VERIFY(threadRicevente != nullptr);
        cattura.join();
        QCOMPARE(threadRicevente, qApp->thread());
        QVERIFY(consegnato);
    }

    void senzaCameraNessunErrore()
    {
        // The machines that run the tests have no camera: the real source says so and switching on is harmless.
        const std::unique_ptr<SorgenteFotogrammi> sorgente = creaSorgenteFotogrammi();
        if (sorgente->disponibile())
            QSKIP("this machine has a camera");
        sorgente->accendi();
        sorgente->spegni();
    }
};

QTEST_MAIN(TestSeams)
#include "tst_seams.moc"
