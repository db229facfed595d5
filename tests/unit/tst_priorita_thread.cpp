// A thread that works beside the interface gives way to it: its own priority
// drops, the interface thread's stays.
#include "desktop/PrioritaThread.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

int gentilezza()
{
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

} // namespace

class TestPrioritaThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soloIlThreadCheLaChiede()
    {
        const int interfaccia = gentilezza();
        int lavoro = interfaccia;
        int figlio = interfaccia;
        const std::unique_ptr<QThread> thread(QThread::create([&] {
            cediPrecedenzaAllInterfaccia();
            lavoro = gentilezza();
            // A thread it starts afterwards (as OpenCV's own) is just as low.
            const std::unique_ptr<QThread> interno(QThread::create([&] { figlio = gentilezza(); }));
            interno->start();
            interno->wait();
        }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QCOMPARE(lavoro, std::min(interfaccia + 5, 19));
        QCOMPARE(figlio, lavoro);
        QCOMPARE(gentilezza(), interfaccia);
    }
};

QTEST_GUILESS_MAIN(TestPrioritaThread)
#include "tst_priorita_thread.moc"
