// The seams through which tests reach modal windows, the printer and the camera.
#include "desktop/Camera.h"
#include "desktop/DialoghiFile.h"
#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "support/SupportoProve.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>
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

// Waits on the job's thread, telling progress now and then, until the window
// thread has seen `fatto` or for at most five seconds.
void attendiDalLavoro(const std::atomic_bool &fatto, const Avanzamento &avanzamento)
{
    QElapsedTimer tempo;
    tempo.start();
    for (qint64 passo = 1; !fatto && tempo.elapsed() < 5000; ++passo) {
        avanzamento(std::min<qint64>(passo, 9), 10);
        QThread::msleep(10);
    }
}

// Watches the paints of one widget and of the labels of progress windows.
class Pitture : public QObject
{
public:
    explicit Pitture(QWidget *osservato)
        : osservato_(osservato)
    {
        qApp->installEventFilter(this);
    }
    ~Pitture() override { qApp->removeEventFilter(this); }

    std::atomic_bool osservatoDipinto = false;
    bool avanzamentoVisibileAllaPittura = false;
    std::atomic_bool testoDipinto = false; // a progress window painted "Passo 1 di 10"

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Paint)
            return false;
        if (oggetto == osservato_ && !osservatoDipinto) {
            const auto *finestra = osservato_->findChild<QProgressDialog *>();
            avanzamentoVisibileAllaPittura = finestra && finestra->isVisible();
            osservatoDipinto = true;
        }
        auto *etichetta = qobject_cast<QLabel *>(oggetto);
        if (etichetta && qobject_cast<QProgressDialog *>(etichetta->window())
            && etichetta->text() == QStringLiteral("Passo 1 di 10"))
            testoDipinto = true;
        return false;
    }

private:
    QWidget *osservato_;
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
        FinestraAvanzamento::Prova::disattiva();
    }

    // A progress window paints its job's text as soon as it appears, while the
    // job goes on.
    void avanzamentoDipintoAppenaAppare()
    {
        FinestraAvanzamento::Prova::senzaRitardo();
        QWidget padre;
        padre.resize(500, 300);
        padre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        Pitture pitture(&padre);
        const bool completo = eseguiConAvanzamento(
            &padre, QStringLiteral("Prova"), QStringLiteral("Inizio..."), 10, 1000,
            [](qint64 fatte, qint64 totale) { return QStringLiteral("Passo %1 di %2").arg(fatte).arg(totale); },
            [&](const Avanzamento &avanzamento, const Interruzione &) {
                avanzamento(1, 10);
                attendiDalLavoro(pitture.testoDipinto, [](qint64, qint64) {});
            });
        QVERIFY(completo);
        QVERIFY(pitture.testoDipinto);
        QVERIFY(!padre.findChild<QProgressDialog *>());
    }

    // The question answered just before a long job leaves the screen at once:
    // the window beneath paints while the job runs, long before the progress
    // window's delay has passed.
    void rispostaSparitaPrimaDellAvanzamento()
    {
        QWidget padre;
        padre.resize(500, 300);
        auto *domanda = new QLabel(QStringLiteral("Si vogliono aggiungere 3 schede all'archivio?"), &padre);
        domanda->setGeometry(50, 50, 400, 200);
        padre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        QTest::qWait(50);
        Pitture pitture(&padre);
        domanda->hide();
        eseguiConAvanzamento(
            &padre, QStringLiteral("Prova"), QStringLiteral("Inizio..."), 10, 1000,
            [](qint64 fatte, qint64 totale) { return QStringLiteral("Passo %1 di %2").arg(fatte).arg(totale); },
            [&](const Avanzamento &avanzamento, const Interruzione &) {
                attendiDalLavoro(pitture.osservatoDipinto, avanzamento);
            });
        QVERIFY(pitture.osservatoDipinto);
        QVERIFY(!pitture.avanzamentoVisibileAllaPittura);
    }

    // "Annulla" raises the job's token; the job's exception reaches the caller.
    void avanzamentoAnnullaEdEccezione()
    {
        FinestraAvanzamento::Prova::senzaRitardo();
        QWidget padre;
        padre.show();
        std::atomic_bool visto = false;
        QTimer controllo;
        connect(&controllo, &QTimer::timeout, this, [&] {
            if (auto *finestra = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                QTest::mouseClick(finestra->findChild<QPushButton *>(), Qt::LeftButton);
                controllo.stop();
            }
        });
        controllo.start(10);
        const bool completo = eseguiConAvanzamento(
            &padre, QStringLiteral("Prova"), {}, 10, 0, [](qint64, qint64) { return QString(); },
            [&](const Avanzamento &, const Interruzione &interruzione) {
                QElapsedTimer tempo;
                tempo.start();
                while (!interruzione.richiesta() && tempo.elapsed() < 5000)
                    QThread::msleep(5);
                visto = interruzione.richiesta();
            });
        QVERIFY(!completo);
        QVERIFY(visto);
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            eseguiConAvanzamento(&padre, {}, {}, 1, 1000, {}, [](const Avanzamento &, const Interruzione &) {
                throw std::runtime_error("guasto");
            }));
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
