// Work off the window thread: results reach the receiver on its own thread,
// in order, never after a cancel nor once the receiver is gone; a loop split
// over threads runs every part and reports its failures.
#include "store/InParallelo.h"
#include "store/LavoroDiFondo.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <semaphore>
#include <set>
#include <stdexcept>
#include <vector>

class TestLavoroDiFondo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consegnaSulThreadDelDestinatarioInOrdine()
    {
        QObject destinatario;
        LavoroDiFondo lavori(1);
        std::vector<int> ricevuti;
        std::set<QThread *> filiDelLavoro;
        for (int k = 0; k < 20; ++k)
            lavori.accoda(
                &destinatario,
                [k, &filiDelLavoro] {
                    filiDelLavoro.insert(QThread::currentThread());
                    return k * 10;
                },
                [&ricevuti, &destinatario](int valore) {
                    QCOMPARE(QThread::currentThread(), destinatario.thread());
                    ricevuti.push_back(valore);
                });
        QTRY_COMPARE(ricevuti.size(), std::size_t(20));
        for (int k = 0; k < 20; ++k)
            QCOMPARE(ricevuti[std::size_t(k)], k * 10);
        // One thread, the same for every job, and not this one.
        QCOMPARE(filiDelLavoro.size(), std::size_t(1));
        QVERIFY(*filiDelLavoro.begin() != QThread::currentThread());
        QVERIFY(!lavori.inCorso());
    }

    void annullaFermaIlLavoroELeConsegne()
    {
        QObject destinatario;
        LavoroDiFondo lavori(1);
        std::binary_semaphore partito(0);
        std::atomic_bool vistoAnnullare = false;
        int consegne = 0;
        // The first job runs until cancelled; the second waits behind it.
        lavori.accoda(
            &destinatario,
            [&](const Interruzione &interruzione) {
                partito.release();
                while (!interruzione.richiesta())
                    QThread::msleep(1);
                vistoAnnullare = true;
                return 1;
            },
            [&](int) { ++consegne; });
        lavori.accoda(
            &destinatario, [] { return 2; }, [&](int) { ++consegne; });
        partito.acquire();
        lavori.annulla();
        lavori.attendi();
        QVERIFY(vistoAnnullare);
        // Jobs queued after the cancel run as usual.
        lavori.accoda(
            &destinatario, [] { return 3; }, [&](int) { consegne += 100; });
        lavori.attendi();
        QCoreApplication::processEvents();
        QCOMPARE(consegne, 100);

        // A result posted just before the cancel is dropped on arrival.
        lavori.accoda(
            &destinatario, [] { return 4; }, [&](int) { ++consegne; });
        lavori.attendi();
        lavori.annulla();
        QCoreApplication::processEvents();
        QCOMPARE(consegne, 100);
    }

    void destinatarioDistruttoPrimaDelRisultato()
    {
        LavoroDiFondo lavori(2);
        std::binary_semaphore via(0);
        bool consegnato = false;
        // Destroyed while the job runs: the job's result goes nowhere.
        auto primo = std::make_unique<QObject>();
        lavori.accoda(
            primo.get(),
            [&] {
                via.acquire();
                return 1;
            },
            [&](int) { consegnato = true; });
        primo.reset();
        via.release();
        lavori.attendi();
        // Destroyed with the result already posted: dropped with its events.
        auto secondo = std::make_unique<QObject>();
        lavori.accoda(
            secondo.get(), [] { return 2; }, [&](int) { consegnato = true; });
        lavori.attendi();
        secondo.reset();
        QCoreApplication::processEvents();
        QVERIFY(!consegnato);
    }

    void piuFiliLavoranoInsieme()
    {
        // Two jobs that each wait for the other can only end on two threads.
        LavoroDiFondo lavori(2);
        std::binary_semaphore a(0), b(0);
        lavori.accoda([&] {
            a.release();
            b.acquire();
        });
        lavori.accoda([&] {
            b.release();
            a.acquire();
        });
        lavori.attendi();
        QVERIFY(!lavori.inCorso());
    }

    void distruzioneAttendeIlLavoroInCorso()
    {
        std::atomic_bool finito = false;
        std::binary_semaphore partito(0);
        {
            LavoroDiFondo lavori(1, [] {});
            lavori.accoda([&](const Interruzione &interruzione) {
                partito.release();
                while (!interruzione.richiesta())
                    QThread::msleep(1);
                finito = true;
            });
            partito.acquire();
        }
        QVERIFY(finito);
    }

    void inParalleloOgniParteUnaVolta_data()
    {
        QTest::addColumn<int>("parti");
        QTest::newRow("nessuna") << 0;
        QTest::newRow("una, su questo thread") << 1;
        QTest::newRow("otto") << 8;
    }
    void inParalleloOgniParteUnaVolta()
    {
        QFETCH(int, parti);
        std::vector<std::atomic_int> volte(std::size_t(std::max(parti, 1)));
        std::atomic<QThread *> primaParte = nullptr;
        inParallelo(parti, [&](int parte) {
            ++volte[std::size_t(parte)];
            if (parte == 0)
                primaParte = QThread::currentThread();
        });
        for (int k = 0; k < parti; ++k)
            QCOMPARE(volte[std::size_t(k)].load(), 1);
        if (parti > 0)
            QCOMPARE(primaParte.load(), QThread::currentThread());
    }

    // Every item taken exactly once, in blocks no larger than asked, the last one short.
    void perOgniElementoUnaVolta_data()
    {
        QTest::addColumn<int>("parti");
        QTest::addColumn<qint64>("quante");
        QTest::addColumn<qint64>("blocco");
        QTest::newRow("nessun elemento") << 4 << qint64(0) << qint64(1);
        QTest::newRow("uno per volta, una parte") << 1 << qint64(7) << qint64(1);
        QTest::newRow("blocchi con resto") << 4 << qint64(1001) << qint64(64);
        QTest::newRow("blocco più grande del totale") << 3 << qint64(5) << qint64(512);
    }
    void perOgniElementoUnaVolta()
    {
        QFETCH(int, parti);
        QFETCH(qint64, quante);
        QFETCH(qint64, blocco);
        std::vector<std::atomic_int> volte(static_cast<std::size_t>(quante));
        std::atomic_bool bloccoTroppoGrande = false;
        perOgniElemento(parti, quante, blocco, [&](int parte, qint64 da, qint64 a) {
            if (a - da > blocco || a <= da || parte < 0 || parte >= parti)
                bloccoTroppoGrande = true;
            for (qint64 i = da; i < a; ++i)
                ++volte[std::size_t(i)];
        });
        QVERIFY(!bloccoTroppoGrande);
        for (const std::atomic_int &v : volte)
            QCOMPARE(v.load(), 1);
    }

    // A raised token leaves the rest untaken; a derived token stops with its
    // parent, and alone without touching the parent.
    void perOgniElementoSiFermaAllInterruzione()
    {
        const Interruzione interruzione;
        std::atomic<qint64> fatte = 0;
        perOgniElemento(
            1, 1000, 10,
            [&](int, qint64 da, qint64 a) {
                fatte += a - da;
                if (fatte >= 30)
                    interruzione.richiedi();
            },
            interruzione);
        QCOMPARE(fatte.load(), 30);

        const Interruzione genitore;
        const Interruzione figlia = genitore.derivata();
        figlia.richiedi();
        QVERIFY(figlia.richiesta() && !genitore.richiesta());
        const Interruzione altra = genitore.derivata();
        genitore.richiedi();
        QVERIFY(altra.richiesta());
    }

    void inParalleloRilanciaIlPrimoErrore()
    {
        std::atomic_int finite = 0;
        try {
            inParallelo(4, [&](int parte) {
                if (parte == 1 || parte == 3)
                    throw std::runtime_error(std::to_string(parte));
                ++finite;
            });
            QFAIL("no exception");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("1"));
        }
        // The other parts ran to their end before it was thrown.
        QCOMPARE(finite.load(), 2);
        QVERIFY(partiPerProcessori(3) >= 1 && partiPerProcessori(3) <= 3);
        QCOMPARE(partiPerProcessori(0), 1);
    }
};

QTEST_GUILESS_MAIN(TestLavoroDiFondo)
#include "tst_lavoro_di_fondo.moc"
