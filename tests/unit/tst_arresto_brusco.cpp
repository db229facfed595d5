// A writer killed with SIGKILL at random moments, 200 times (or as many as
// VESTALURIA_ARRESTI says): a child process (this executable run with --scrivi)
// appends and overwrites records, changes many records at once, replaces a
// photo, rewrites the password store and the want list beside the catalogue in a loop, announcing each operation
// before it starts and when it ends. After each kill the test opens the
// catalogue as the program does (which completes or discards an overwrite's
// journal) and checks that every record is intact byte for byte and the one
// being overwritten is the old or the new one, never a mix, that a change of
// many records is there as a whole or not at all, with the history agreeing, that the count is the old one or the old
// one plus one, that a torn tail is ignored and later overwritten, that the file lists normally, that the photo and the
// password store hold their old or their new content, and that the new file of a write killed before its rename is gone
// once the folder has been written again.
#include "access/DepositoPassword.h"
#include "search/FiltriRicerca.h"
#include "search/ScansioneArchivio.h"
#include "series/ListaCercate.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/FileCatalogo.h"
#include "store/FileStorico.h"
#include "store/Foto.h"
#include "store/Giornale.h"
#include "store/ScritturaLotto.h"

#include "support/SupportoProve.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

const char *const kArgomentoScrittore = "--scrivi";
constexpr int kArrestiPredefiniti = 200;
const QString kNomeCatalogo = QStringLiteral("Prova");

QString percorsoCatalogo()
{
    return Cartelle::percorsoCatalogo(kNomeCatalogo);
}

QString percorsoFoto()
{
    return Foto::percorsoFoto(Foto::preparaCartellaFoto(), kNomeCatalogo, QStringLiteral("1"), LatoFoto::Fronte);
}

// Every byte of the record of a position and a generation is determined: each
// field is filled to its capacity, so a mix of two records is always visible.
TSchedaCartolina schedaDi(qint64 posizione, qint64 generazione)
{
    TSchedaCartolina scheda;
    for (const DefinizioneCampo &d : kCampiScheda) {
        const QString motivo = QStringLiteral("%1/%2/%3;").arg(posizione).arg(generazione).arg(d.nome);
        scheda.impostaCampo(d.campo, motivo.repeated(d.capacita / int(motivo.size()) + 1).left(d.capacita));
    }
    return scheda;
}

QByteArray byteDi(const TSchedaCartolina &scheda)
{
    return QByteArray(scheda.dati(), kDimensioneScheda);
}

// Two photos that differ in size and colour, so that either is recognised.
QImage fotoDi(int quale)
{
    QImage immagine(quale == 0 ? QSize(64, 48) : QSize(48, 64), QImage::Format_RGB32);
    immagine.fill(quale == 0 ? Qt::red : Qt::blue);
    return immagine;
}

// A want list of a size and texts of its own for each generation.
QList<Cercata> cercateDi(qint64 generazione)
{
    QList<Cercata> cercate;
    for (qint64 i = 0; i < 40 + generazione % 60; ++i)
        cercate.append({QStringLiteral("Ed. Traldi - Milano"), QStringLiteral("Serie %1").arg(generazione),
                        QString::number(i + 1), QStringLiteral("Veduta %1/%2").arg(generazione).arg(i),
                        QStringLiteral("%1,00").arg(generazione % 90), QStringLiteral("nota %1").arg(generazione),
                        i % 3 == 0 ? generazione : 0});
    return cercate;
}

QString valorePassword(qint64 generazione)
{
    return QStringLiteral("%1").arg(generazione, 8, 16, QLatin1Char('0')).toUpper();
}

void annuncia(const QByteArray &riga)
{
    // Unbuffered, so that the parent sees every line written before the kill.
    const QByteArray conFine = riga + '\n';
    [[maybe_unused]] const auto scritti = ::write(STDOUT_FILENO, conFine.constData(), std::size_t(conFine.size()));
}

// The child: writes until it is killed, each operation between "<op> ..." and "OK".
int scrittore(const QString &cartella, qint64 generazione, quint32 seme)
{
    impostaCartellaApplicazione(cartella);
    QRandomGenerator caso(seme);
    annuncia("PRONTO");
    try {
        for (;; ++generazione) {
            const int scelta = int(caso.bounded(13));
            if (scelta == 10 || scelta == 11) {
                Archivio archivio = ApriArchivio(percorsoCatalogo());
                if (archivio.NumeroSchede() == 0)
                    continue;
                std::vector<qint64> posizioni;
                QStringList testo;
                const int quante = 1 + int(caso.bounded(std::min<quint64>(40, quint64(archivio.NumeroSchede()))));
                for (int i = 0; i < quante; ++i) {
                    const qint64 p = 1 + qint64(caso.bounded(quint64(archivio.NumeroSchede())));
                    if (std::find(posizioni.begin(), posizioni.end(), p) == posizioni.end()) {
                        posizioni.push_back(p);
                        testo.append(QString::number(p));
                    }
                }
                annuncia(QStringLiteral("L %1 %2").arg(generazione).arg(testo.join(QLatin1Char(','))).toLatin1());
                ScritturaLotto::scrivi(archivio, posizioni, FileStorico::Tipo::Modifica, 0,
                                       [generazione](qint64 p, TSchedaCartolina &s) { s = schedaDi(p, generazione); });
            } else if (scelta < 4) {
                Archivio archivio = ApriArchivio(percorsoCatalogo());
                const qint64 posizione = archivio.NumeroSchede() + 1;
                annuncia(QStringLiteral("A %1 %2").arg(posizione).arg(generazione).toLatin1());
                archivio.AccodaScheda(schedaDi(posizione, generazione));
            } else if (scelta < 7) {
                Archivio archivio = ApriArchivio(percorsoCatalogo());
                if (archivio.NumeroSchede() == 0)
                    continue;
                const qint64 posizione = 1 + qint64(caso.bounded(quint64(archivio.NumeroSchede())));
                annuncia(QStringLiteral("S %1 %2").arg(posizione).arg(generazione).toLatin1());
                archivio.ScriviScheda(posizione, schedaDi(posizione, generazione));
            } else if (scelta < 9) {
                annuncia(QStringLiteral("I %1").arg(generazione % 2).toLatin1());
                if (!Foto::scriviJpeg(fotoDi(int(generazione % 2)), percorsoFoto()))
                    return 1;
            } else if (scelta == 12) {
                annuncia(QStringLiteral("C %1").arg(generazione).toLatin1());
                if (!ListaCercate::salva(percorsoCatalogo(), cercateDi(generazione)))
                    return 1;
            } else {
                annuncia(QStringLiteral("P %1").arg(generazione).toLatin1());
                if (!DepositoPassword::scriviValore(valorePassword(generazione)))
                    return 1;
            }
            annuncia("OK");
        }
    } catch (const ErroreIO &errore) {
        qCritical("%s", errore.what());
        return 1;
    }
}

struct Operazione {
    char tipo = 0; // A append, S overwrite, L many records at once, I photo, P password, C want list
    qint64 posizione = 0;
    qint64 generazione = 0;
    QList<qint64> posizioni; // of a change of many records
};

Operazione leggiOperazione(const QByteArray &riga)
{
    const QList<QByteArray> parti = riga.split(' ');
    Operazione op;
    op.tipo = parti.value(0).isEmpty() ? char(0) : parti.value(0).at(0);
    if (op.tipo == 'L') {
        op.generazione = parti.value(1).toLongLong();
        for (const QByteArray &p : parti.value(2).split(','))
            op.posizioni.append(p.toLongLong());
    } else if (op.tipo == 'A' || op.tipo == 'S') {
        op.posizione = parti.value(1).toLongLong();
        op.generazione = parti.value(2).toLongLong();
    } else {
        op.generazione = parti.value(1).toLongLong();
    }
    return op;
}

struct Conteggi {
    int code = 0;             // torn tails left by a kill
    int codeAggiunte = 0;     // torn tails added by the test
    int codeSovrascritte = 0; // of both, those an append later wrote over
    bool codaPresente = false;
    int sovrascrittureNuove = 0; // overwrites under way whose record is then the new one
    int lottiNuovi = 0;          // changes of many records under way then found whole
};

// What the files must hold: the generation of every record, the photo and the password.
struct Atteso {
    QList<qint64> generazioni; // index = position - 1
    int foto = 0;
    qint64 password = 0;
    qint64 cercate = 0;
    qint64 lotti = 0;          // changes of many records in the history
    QList<qint64> ultimoLotto; // the positions of the last of them

    void applica(const Operazione &op)
    {
        if (op.tipo == 'L') {
            for (qint64 p : op.posizioni)
                generazioni[p - 1] = op.generazione;
            ++lotti;
            ultimoLotto = op.posizioni;
        } else if (op.tipo == 'A')
            generazioni.append(op.generazione);
        else if (op.tipo == 'S')
            generazioni[op.posizione - 1] = op.generazione;
        else if (op.tipo == 'I')
            foto = int(op.generazione);
        else if (op.tipo == 'C')
            cercate = op.generazione;
        else
            password = op.generazione;
    }
};

bool stessaFoto(const QImage &letta, int quale)
{
    const QImage attesa = fotoDi(quale);
    // JPEG is lossy: the size and a clearly dominant colour identify the picture.
    if (letta.size() != attesa.size())
        return false;
    const QColor centro = letta.pixelColor(letta.width() / 2, letta.height() / 2);
    return quale == 0 ? centro.red() > 200 && centro.blue() < 60 : centro.blue() > 200 && centro.red() < 60;
}

} // namespace

class TestArrestoBrusco : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nessunDatoPerso()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString radice = cartella.path() + QLatin1Char('/');
        impostaCartellaApplicazione(radice);
        Atteso atteso;
        QVERIFY(Foto::scriviJpeg(fotoDi(0), percorsoFoto()));
        QVERIFY(DepositoPassword::scriviValore(valorePassword(0)));
        QVERIFY(ListaCercate::salva(percorsoCatalogo(), cercateDi(0)));

        QRandomGenerator caso(20261213);
        qint64 generazione = 1;
        Conteggi conteggi;
        QHash<char, int> interrotte;
        const int arresti = qEnvironmentVariableIsSet("VESTALURIA_ARRESTI")
                                ? qEnvironmentVariableIntValue("VESTALURIA_ARRESTI")
                                : kArrestiPredefiniti;
        for (int arresto = 0; arresto < arresti; ++arresto) {
            // Every 25 kills, a torn tail such as a kill during an append leaves,
            // so that the next append is always seen to write over one.
            const qint64 dimensionePrima = QFileInfo(percorsoCatalogo()).size();
            if (arresto % 25 == 24 && dimensionePrima % kDimensioneScheda == 0) {
                QFile file(percorsoCatalogo());
                QVERIFY(file.open(QIODevice::Append));
                const QByteArray coda = byteDi(schedaDi(0, 0)).left(1 + int(caso.bounded(kDimensioneScheda - 1)));
                QCOMPARE(file.write(coda), qint64(coda.size()));
                conteggi.codaPresente = true;
                ++conteggi.codeAggiunte;
            }

            QProcess figlio;
            figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            figlio.start(QCoreApplication::applicationFilePath(),
                         {QString::fromLatin1(kArgomentoScrittore), radice, QString::number(generazione),
                          QString::number(caso.generate())});
            QVERIFY(figlio.waitForReadyRead(30000));
            QThread::usleep(caso.bounded(20000));
            figlio.kill();
            QVERIFY(figlio.waitForFinished(30000));
            QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);

            const QList<QByteArray> righe = figlio.readAllStandardOutput().split('\n');
            QCOMPARE(righe.value(0), QByteArray("PRONTO"));
            std::optional<Operazione> inCorso;
            int accodate = 0;
            for (const QByteArray &riga : righe.mid(1)) {
                if (riga.isEmpty())
                    continue;
                if (riga == "OK") {
                    QVERIFY(inCorso);
                    atteso.applica(*inCorso);
                    accodate += inCorso->tipo == 'A';
                    generazione = std::max(generazione, inCorso->generazione + 1);
                    inCorso.reset();
                } else {
                    QVERIFY2(!inCorso, riga.constData());
                    inCorso = leggiOperazione(riga);
                }
            }
            if (inCorso) {
                ++interrotte[inCorso->tipo];
                generazione = std::max(generazione, inCorso->generazione + 1);
            }
            verificaArchivio(atteso, inCorso, accodate, conteggi);
            if (QTest::currentTestFailed())
                return;
            verificaFotoPasswordCercate(atteso, inCorso);
            if (QTest::currentTestFailed())
                return;
            verificaAvanzi(radice);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d arresti: %d schede; arresti durante un accodamento %d, una sovrascrittura %d (%d poi con la "
              "scheda nuova), una modifica di più schede %d (%d poi intera), una foto %d, la password %d, le "
              "cartoline cercate %d; %d code a metà lasciate dagli arresti e %d aggiunte, %d poi sovrascritte",
              arresti, int(atteso.generazioni.size()), interrotte.value('A'), interrotte.value('S'),
              conteggi.sovrascrittureNuove, interrotte.value('L'), conteggi.lottiNuovi, interrotte.value('I'),
              interrotte.value('P'), interrotte.value('C'), conteggi.code, conteggi.codeAggiunte,
              conteggi.codeSovrascritte);
        qInfo("al più %d file nuovi incompiuti dopo un arresto", int(avanziVisti_));
        QVERIFY(conteggi.codeSovrascritte > 0);
        impostaCartellaApplicazione({});
    }

private:
    // The new file of a photo or store write killed before its rename is
    // removed by the next write into its folder: at most the last kill's is left.
    void verificaAvanzi(const QString &radice)
    {
        const QStringList foto = QDir(radice + Cartelle::kCartellaFoto)
                                     .entryList(QDir::Files | QDir::Hidden)
                                     .filter(QStringLiteral(".jpg."));
        // The password store and the want list share the application folder.
        const QStringList archivio = QDir(radice).entryList(
            {Cartelle::kDepositoPassword + QStringLiteral(".*"),
             QFileInfo(FileCatalogo::percorsoCercate(percorsoCatalogo())).fileName() + QStringLiteral(".*")},
            QDir::Files | QDir::Hidden);
        QVERIFY2(foto.size() <= 1, qPrintable(foto.join(QLatin1Char(' '))));
        QVERIFY2(archivio.size() <= 1, qPrintable(archivio.join(QLatin1Char(' '))));
        avanziVisti_ = std::max<qsizetype>(avanziVisti_, foto.size() + archivio.size());
    }

    qsizetype avanziVisti_ = 0;

    // The record file against what the completed operations wrote; the
    // operation under way may have happened or not, an overwrite as a whole.
    void verificaArchivio(Atteso &atteso, const std::optional<Operazione> &inCorso, int accodate, Conteggi &conteggi)
    {
        // Opened first, as the program opens it: a journal left by the kill is
        // completed or discarded here.
        try {
            Archivio archivio = ApriArchivio(percorsoCatalogo());
        } catch (const ErroreIO &errore) {
            QFAIL(errore.what());
        }
        QVERIFY(!QFileInfo::exists(Giornale::percorso(percorsoCatalogo())));
        const QByteArray byte = leggiFile(percorsoCatalogo());
        const qint64 schede = byte.size() / kDimensioneScheda;
        if (inCorso && inCorso->tipo == 'A' && schede == atteso.generazioni.size() + 1)
            atteso.applica(*inCorso);
        QCOMPARE(schede, qint64(atteso.generazioni.size()));
        // A change of many records: every one of its records new, or every one old.
        if (inCorso && inCorso->tipo == 'L') {
            int nuove = 0;
            for (qint64 p : inCorso->posizioni)
                nuove += byte.mid((p - 1) * kDimensioneScheda, kDimensioneScheda)
                         == byteDi(schedaDi(p, inCorso->generazione));
            QVERIFY2(nuove == 0 || nuove == inCorso->posizioni.size(),
                     qPrintable(QStringLiteral("%1 schede nuove su %2").arg(nuove).arg(inCorso->posizioni.size())));
            if (nuove > 0) {
                atteso.applica(*inCorso);
                ++conteggi.lottiNuovi;
            }
        }
        // The history holds the changes that are in the file, and no other.
        try {
            QMap<qint64, QSet<qint64>> lotti;
            for (const FileStorico::Voce &v : FileStorico::leggi(percorsoCatalogo()))
                lotti[v.lotto].insert(v.posizione);
            QCOMPARE(qint64(lotti.size()), atteso.lotti);
            if (atteso.lotti > 0)
                QCOMPARE(lotti.last(), QSet<qint64>(atteso.ultimoLotto.cbegin(), atteso.ultimoLotto.cend()));
        } catch (const ErroreIO &errore) {
            QFAIL(errore.what());
        }
        for (qint64 p = 1; p <= schede; ++p) {
            const QByteArray letti = byte.mid((p - 1) * kDimensioneScheda, kDimensioneScheda);
            qint64 &generazione = atteso.generazioni[p - 1];
            if (inCorso && inCorso->tipo == 'S' && inCorso->posizione == p
                && letti == byteDi(schedaDi(p, inCorso->generazione))) {
                generazione = inCorso->generazione;
                ++conteggi.sovrascrittureNuove;
            }
            QVERIFY2(letti == byteDi(schedaDi(p, generazione)),
                     qPrintable(QStringLiteral("scheda %1 né vecchia né nuova").arg(p)));
        }

        // A torn tail counts for nothing (checked above), and the next append writes over it.
        const bool coda = byte.size() % kDimensioneScheda != 0;
        if (accodate > 0 && !(inCorso && inCorso->tipo == 'A'))
            QVERIFY2(!coda, "una coda rimasta dopo un accodamento");
        if (coda && !conteggi.codaPresente)
            ++conteggi.code;
        if (!coda && conteggi.codaPresente)
            ++conteggi.codeSovrascritte;
        conteggi.codaPresente = coda;

        // The program opens and lists the file as it is.
        try {
            const QStringList righe = righeTrovate(percorsoCatalogo(), FiltriRicerca({})).toStringList();
            QCOMPARE(qint64(righe.size()), schede);
            Archivio archivio = ApriArchivio(percorsoCatalogo());
            QCOMPARE(archivio.NumeroSchede(), schede);
            if (schede > 0)
                QCOMPARE(byteDi(archivio.LeggiScheda(schede)),
                         byte.mid((schede - 1) * kDimensioneScheda, kDimensioneScheda));
        } catch (const ErroreIO &errore) {
            QFAIL(errore.what());
        }
    }

    void verificaFotoPasswordCercate(Atteso &atteso, const std::optional<Operazione> &inCorso)
    {
        const QImage foto = Foto::decodifica(percorsoFoto());
        QVERIFY2(!foto.isNull(), "foto illeggibile");
        if (inCorso && inCorso->tipo == 'I' && stessaFoto(foto, int(inCorso->generazione)))
            atteso.foto = int(inCorso->generazione);
        QVERIFY2(stessaFoto(foto, atteso.foto), "foto né vecchia né nuova");

        const QString password = DepositoPassword::leggiValore();
        if (inCorso && inCorso->tipo == 'P' && password == valorePassword(inCorso->generazione))
            atteso.password = inCorso->generazione;
        QCOMPARE(password, valorePassword(atteso.password));

        // The want list is whole, the old one or the new one.
        const QList<Cercata> cercate = ListaCercate::leggi(percorsoCatalogo());
        if (inCorso && inCorso->tipo == 'C' && cercate == cercateDi(inCorso->generazione))
            atteso.cercate = inCorso->generazione;
        QVERIFY2(cercate == cercateDi(atteso.cercate),
                 qPrintable(QStringLiteral("cartoline cercate né vecchie né nuove (%1 righe)").arg(cercate.size())));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication applicazione(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], kArgomentoScrittore) == 0)
        return scrittore(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toLongLong(),
                         QString::fromLocal8Bit(argv[4]).toUInt());
    TestArrestoBrusco prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_arresto_brusco.moc"
