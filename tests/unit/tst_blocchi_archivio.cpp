// Readers and writers of one catalogue never overlap: a save waits while a
// record or a sequential reading is being read, and a reading waits while a
// record is being written. Each side opens the file on its own, as two copies
// of the application do (locks belong to each opening of the file, so two
// threads of this process stand for two processes).
#include "store/Archivio.h"
#include "support/SupportoProve.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a thread that is not blocked to finish its one record.
constexpr auto kAttesa = 300ms;

TSchedaCartolina scheda(const QString &titolo)
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, titolo);
    return s;
}

// Appends one record from another thread with its own opening of the file.
class AccodaAltrove
{
public:
    explicit AccodaAltrove(const QString &percorso)
        : filo_([this, percorso] {
            Archivio archivio = ApriArchivio(percorso);
            posizione_ = archivio.AccodaScheda(scheda(QStringLiteral("altrove")));
            fatto_ = true;
        })
    {}
    ~AccodaAltrove() { attendi(); }
    bool fatto() const { return fatto_; }
    qint64 posizione() const { return posizione_; }
    void attendi()
    {
        if (filo_.joinable())
            filo_.join();
    }

private:
    std::atomic<bool> fatto_ = false;
    std::atomic<qint64> posizione_ = 0;
    std::thread filo_;
};

} // namespace

class TestBlocchiArchivio : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir cartella;
    QString percorso;

private Q_SLOTS:
    void init()
    {
        percorso = cartella.filePath(QStringLiteral("Condiviso.dbc"));
        QByteArray byte;
        for (int i = 1; i <= 600; ++i)
            byte += QByteArray(scheda(QString::number(i)).dati(), kDimensioneScheda);
        QVERIFY(scriviFile(percorso, byte));
    }

    void ilSalvataggioAttendeLaLetturaSequenziale()
    {
        // Declared first, so that a failed check ends the reading before waiting for the writer.
        std::optional<AccodaAltrove> scrittore;
        Archivio archivio = ApriArchivio(percorso);
        LetturaSequenziale lettura(archivio, 256);
        QVERIFY(lettura.prossima());
        scrittore.emplace(percorso);
        std::this_thread::sleep_for(kAttesa);
        QVERIFY(!scrittore->fatto());
        // The reading still sees exactly the records counted when it began.
        qint64 lette = 1;
        while (lettura.prossima())
            ++lette;
        QCOMPARE(lette, qint64(600));
        // The end of the reading lets the save go, before the reading object goes away.
        scrittore->attendi();
        QCOMPARE(scrittore->posizione(), qint64(601));
    }

    void unaScritturaNellaStessaAperturaNonRilasciaLaLettura()
    {
        std::optional<AccodaAltrove> scrittore;
        Archivio archivio = ApriArchivio(percorso);
        LetturaSequenziale lettura(archivio);
        QVERIFY(lettura.prossima());
        // A record read and one written through the reading's own opening of
        // the file: the reading keeps its shared lock afterwards.
        QCOMPARE(archivio.LeggiScheda(3).campo(Campo::Titolo), QStringLiteral("3"));
        archivio.ScriviScheda(3, scheda(QStringLiteral("tre")));
        scrittore.emplace(percorso);
        std::this_thread::sleep_for(kAttesa);
        QVERIFY(!scrittore->fatto());
        while (lettura.prossima()) {
        }
        scrittore->attendi();
        QCOMPARE(scrittore->posizione(), qint64(601));
    }

    void laLetturaAttendeLaScrittura()
    {
        // Another opening holds the write lock, as a save in progress does.
        QFile altro(percorso);
        QVERIFY(altro.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(altro.handle(), LOCK_EX), 0);
        std::atomic<bool> letta = false;
        std::atomic<bool> sequenzialeIniziata = false;
        std::thread lettore([&] {
            Archivio archivio = ApriArchivio(percorso);
            archivio.LeggiScheda(1);
            letta = true;
            LetturaSequenziale lettura(archivio);
            sequenzialeIniziata = true;
        });
        std::this_thread::sleep_for(kAttesa);
        QVERIFY(!letta);
        QCOMPARE(::flock(altro.handle(), LOCK_UN), 0);
        lettore.join();
        QVERIFY(letta && sequenzialeIniziata);
    }
};

QTEST_GUILESS_MAIN(TestBlocchiArchivio)
#include "tst_blocchi_archivio.moc"
