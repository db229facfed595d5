// Two processes appending to one catalogue at the same time: every record is
// stored once, none is overwritten. The test runs copies of its own executable
// as the writers.
#include "store/Archivio.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

// When a child process receives this as its first of three arguments, main runs it as a writer
// instead of running the tests.
const char *const kArgomentoScrittore = "--accoda";
// With three writers the catalogue must end with 3 x 2000 = 6000 records.
constexpr int kSchedePerProcesso = 2000;

QString segnaleVia(const QString &percorso)
{
    // The start signal is an empty file named after the catalogue plus ".via"; its existence
    // releases every waiting writer at once.
    return percorso + QStringLiteral(".via");
}

// A writer: says it is ready, waits for the start signal so that all writers
// run together, then appends its records one save at a time, opening the file
// for each as the editor does.
int scrittore(const QString &percorso, const QString &nome)
{
    // The parent's waitForReadyRead waits for this line; the flush matters because stdout to a
    // pipe is buffered and would otherwise hold it back.
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    while (!QFile::exists(segnaleVia(percorso)))
        QThread::usleep(200);
    try {
        for (int i = 0; i < kSchedePerProcesso; ++i) {
            TSchedaCartolina scheda;
            scheda.impostaCampo(Campo::Titolo, QStringLiteral("%1-%2").arg(nome).arg(i));
            // The catalogue is opened again for every record, so the writers contend on every
            // single save.
            Archivio archivio = ApriArchivio(percorso);
            archivio.AccodaScheda(scheda);
        }
    } catch (const ErroreIO &errore) {
        // An I/O error ends the writer with exit code 1, which the parent's exit-code check
        // reports.
        qCritical("%s", errore.what());
        return 1;
    }
    return 0;
}

} // namespace

class TestAccodamentoConcorrente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nessunaSchedaPersa()
    {
        QTemporaryDir cartella;
        const QString percorso = cartella.filePath(QStringLiteral("Condiviso.dbc"));
        const QStringList nomi = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        std::vector<std::unique_ptr<QProcess>> processi;
        for (const QString &nome : nomi) {
            auto processo = std::make_unique<QProcess>();
            // Errors go straight to the test's own output, while stdout stays a pipe carrying the
            // ready line.
            processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            processo->start(QCoreApplication::applicationFilePath(),
                            {QString::fromLatin1(kArgomentoScrittore), percorso, nome});
            processi.push_back(std::move(processo));
        }
        for (auto &processo : processi)
            QVERIFY(processo->waitForReadyRead(30000));
        // The signal is created only after all three writers are ready, so all of them start
        // appending together.
        QFile via(segnaleVia(percorso));
        QVERIFY(via.open(QIODevice::WriteOnly));
        via.close();
        for (auto &processo : processi) {
            QVERIFY(processo->waitForFinished(120000));
            QCOMPARE(processo->exitStatus(), QProcess::NormalExit);
            QCOMPARE(processo->exitCode(), 0);
        }

        Archivio archivio = ApriArchivio(percorso);
        // Each title is then counted: value() returns 0 for a title that is missing, so both lost
        // and duplicated records fail.
        QCOMPARE(archivio.NumeroSchede(), qint64(nomi.size() * kSchedePerProcesso));
        QHash<QString, int> conteggio;
        LetturaSequenziale lettura(archivio);
        while (const char *record = lettura.prossima())
            ++conteggio[TSchedaCartolina::campoDa(record, Campo::Titolo)];
        for (const QString &nome : nomi) {
            for (int i = 0; i < kSchedePerProcesso; ++i) {
                const QString titolo = QStringLiteral("%1-%2").arg(nome).arg(i);
                if (conteggio.value(titolo) != 1)
                    QFAIL(qPrintable(QStringLiteral("%1 presente %2 volte").arg(titolo).arg(conteggio.value(titolo))));
            }
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication applicazione(argc, argv);
    // Exactly three arguments with the writer flag select writer mode; any other command line runs
    // the test normally.
    if (argc == 4 && std::strcmp(argv[1], kArgomentoScrittore) == 0)
        return scrittore(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestAccodamentoConcorrente prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_accodamento_concorrente.moc"
