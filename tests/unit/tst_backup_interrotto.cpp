// Backups killed with SIGKILL at random moments: a child process (this
// executable run with --backup) backs a catalogue up again and again, each time
// after a change, until it is killed. After each kill every version that
// counts agrees with its manifest, and every version that counted before the
// kill still counts, unless the rotation removed it for ten newer ones.
#include "backup/BackupCatalogo.h"
#include "backup/ImpostazioniBackup.h"
#include "backup/VersioniBackup.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "support/SupportoProve.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <cstring>

namespace {

const char *const kArgomentoBackup = "--backup";
constexpr int kArresti = 40;
constexpr int kSchede = 3000; // 10 MB: a copy takes a while

QString percorsoCatalogo()
{
    return Cartelle::percorsoCatalogo(QStringLiteral("Grande"));
}

TSchedaCartolina schedaDi(qint64 n)
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Cartolina %1").arg(n));
    scheda.impostaCampo(Campo::Note, QStringLiteral("nota %1 ").arg(n).repeated(40));
    return scheda;
}

void annuncia(const QByteArray &riga)
{
    // Unbuffered, so that the parent sees every line written before the kill.
    const QByteArray conFine = riga + '\n';
    [[maybe_unused]] const auto scritti = ::write(STDOUT_FILENO, conFine.constData(), std::size_t(conFine.size()));
}

// The child: changes a record and backs up, until killed. Each version gets
// its own second, as a real user's closings do.
int figlio(const QString &cartella, qint64 giro)
{
    impostaCartellaApplicazione(cartella);
    const QString backup = ImpostazioniBackup::cartella();
    QDateTime quando = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(giro * 1000);
    try {
        for (qint64 n = 0;; ++n) {
            Archivio archivio = ApriArchivio(percorsoCatalogo());
            archivio.ScriviScheda(1 + n % kSchede, schedaDi(giro * 100000 + n));
            BackupCatalogo::Controllo controllo;
            controllo.adesso = quando = quando.addSecs(1);
            annuncia("B");
            if (BackupCatalogo::esegui(percorsoCatalogo(), backup, controllo).stato != BackupCatalogo::Stato::Fatto)
                return 1;
            annuncia("F");
        }
    } catch (const ErroreIO &) {
        return 1;
    }
}

} // namespace

class TestBackupInterrotto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versioniSempreIntere()
    {
        CartellaProva cartella;
        {
            Archivio archivio = ApriArchivio(percorsoCatalogo());
            for (qint64 n = 1; n <= kSchede; ++n)
                archivio.AccodaScheda(schedaDi(n));
        }
        const QString versioni = ImpostazioniBackup::cartella() + QStringLiteral("Grande");
        QRandomGenerator caso(20261213);
        QStringList contate;
        int duranteUnBackup = 0;
        for (int giro = 0; giro < kArresti; ++giro) {
            QProcess processo;
            processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            processo.start(QCoreApplication::applicationFilePath(),
                           {QString::fromLatin1(kArgomentoBackup), cartella.percorso(), QString::number(giro)});
            QVERIFY(processo.waitForStarted(30000));
            QThread::msleep(20 + caso.bounded(400));
            processo.kill();
            QVERIFY(processo.waitForFinished(30000));
            QCOMPARE(processo.exitStatus(), QProcess::CrashExit);

            QStringList ora;
            for (const VersioniBackup::Versione &v : VersioniBackup::versioni(versioni)) {
                QVERIFY2(BackupCatalogo::verifica(v), qPrintable(v.percorso));
                ora.append(v.percorso);
            }
            // A version that counted before is gone only when the rotation
            // removed it: ten newer ones are there. (Names sort as their times.)
            for (const QString &prima : contate) {
                const auto nuove = std::count_if(ora.cbegin(), ora.cend(), [&](const QString &v) { return v > prima; });
                QVERIFY2(ora.contains(prima) || nuove >= 10, qPrintable(prima));
            }
            contate = ora;
            const QList<QByteArray> righe = processo.readAllStandardOutput().trimmed().split('\n');
            duranteUnBackup += righe.constLast() == "B";
        }
        qInfo("%d arresti, %d durante un backup, %d versioni al termine", kArresti, duranteUnBackup,
              int(contate.size()));
        QVERIFY(!contate.isEmpty());
        QVERIFY(duranteUnBackup > kArresti / 4);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication applicazione(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kArgomentoBackup) == 0)
        return figlio(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toLongLong());
    TestBackupInterrotto prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_backup_interrotto.moc"
