// Every reader fed its worst cases through the windows that use it: the user
// gets one clear message (or none, where a photo falls back to its placeholder)
// and no byte already stored is lost.
#include "access/DepositoPassword.h"
#include "access/Password.h"
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "catalogues/CreaCatalogo.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "store/MessaggiArchivio.h"
#include "support/SupportoFinestre.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Texts the windows are expected to show, compared whole, including their line breaks.
const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kInserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kPasswordErrata = QStringLiteral("Attenzione: password errata.");
const QString kErroreLetturaPassword =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                   "Si consiglia di reinstallare il software.");
const QString kNomeNonValido = QStringLiteral(
    "Attenzione: il nome dell'archivio di cartoline indicato non è valido: non può contenere le barre / e \\ "
    "né essere \".\" oppure \"..\".\r\n\r\nInserire un nome diverso.");
const QString kErroreCreazione =
    QStringLiteral("Attenzione: non è stato possibile creare il file dell'archivio di cartoline.\r\n\r\n"
                   "Il nome potrebbe essere troppo lungo o non ammesso dal sistema, oppure la cartella del programma "
                   "potrebbe essere protetta da scrittura.");
const QString kCreato =
    QStringLiteral("Il file relativo al nuovo archivio di cartoline è stato creato con successo.\r\n\r\n"
                   "E' ora possibile visualizzarlo nell'elenco degli archivi esistenti.");

// Returns the texts shown since the last call and clears the log, so each check sees only the
// messages from the step just before it.
QStringList testiMostrati()
{
    QStringList testi;
    for (const Messaggi::Prova::Mostrato &m : Messaggi::Prova::mostrati())
        testi.append(m.testo);
    Messaggi::Prova::azzera();
    return testi;
}

// One record with only its title set, in its stored byte form.
QByteArray schedaTitolata(const QString &titolo)
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, titolo);
    return QByteArray(scheda.dati(), kDimensioneScheda);
}

// A record whose every length byte says 255, far beyond each field's capacity.
QByteArray schedaLunghezze255()
{
    // Every byte is set to 'L' first, then each field's length byte; read back, the title is
    // expected as 120 'L's, cut to what the field holds.
    QByteArray byte(kDimensioneScheda, 'L');
    for (const DefinizioneCampo &d : kCampiScheda)
        byte[d.offset] = char(0xFF);
    return byte;
}

// What fileCatalogo places at the catalogue path: a regular file, a folder or a named pipe,
// carried as an int in the data table.
enum class Tipo { File, Cartella, Fifo };

// A solid dark green image of the given size, encoded as JPEG in memory.
QByteArray jpeg(QSize dimensione)
{
    QImage immagine(dimensione, QImage::Format_RGB32);
    immagine.fill(Qt::darkGreen);
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG");
    return byte;
}

// A valid JPEG whose frame header declares 65535 x 65535 pixels: four billion
// pixels, sixteen gigabytes once decoded.
QByteArray bombaJpeg()
{
    QByteArray byte = jpeg(QSize(16, 16));
    // 0xFF 0xC0 marks the baseline frame header. Two length bytes and one precision byte follow
    // it, so the four bytes from offset 5 are the height and width, each then set to 65535.
    const qsizetype sof = byte.indexOf(QByteArrayLiteral("\xFF\xC0"));
    byte.replace(sof + 5, 4, QByteArrayLiteral("\xFF\xFF\xFF\xFF"));
    return byte;
}

} // namespace

class TestIngressiOstili : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    // Path of Viaggi.dbc in the test folder; each test decides what, if anything, is placed there.
    QString catalogo;

    // Opens the path in the shared catalogue under the name Viaggi and shows the editor; call it
    // only after the path holds what the test needs.
    void apriEditor()
    {
        editor = Finestre::frmCartoline;
        Finestre::catalogo().apri(catalogo, QStringLiteral("Viaggi"));
        editor->mostra();
    }

    // Saves a new record titled `titolo`.
    void salvaNuova(const QString &titolo)
    {
        // Starts a new record, sets the title, sets the five other listed fields to x, then saves.
        editor->cmdNuovoClick();
        editor->txtTitolo->setText(titolo);
        for (QLineEdit *campo :
             {editor->txtTipologia, editor->txtAnno, editor->txtMittente, editor->txtDestinatario, editor->txtData})
            campo->setText(QStringLiteral("x"));
        editor->cmdSalvaClick();
    }

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        // Test dialogs are used and no catalogue is created here, so each test places its own.
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        catalogo = applicazione->percorso(QStringLiteral("Viaggi.dbc"));
    }

    void cleanup() { applicazione.reset(); }

    // Browsing to the last record, then saving a new one.
    void fileCatalogo_data()
    {
        // Each case gives what lies at the path, the messages and title after moving to the last
        // record, the messages after saving a new one, and the position shown afterwards, which is
        // empty when the save does not go through.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QStringList>("allUltima");
        QTest::addColumn<QString>("titoloUltima");
        QTest::addColumn<QStringList>("alSalvataggio");
        QTest::addColumn<QString>("posizioneNuova");

        const QStringList nessuno;
        const QStringList erroreIO{messaggioErroreIO()};
        // Lengths beyond capacity read as a full field with no message, and the new record becomes
        // number 2.
        QTest::newRow("lunghezze di 255")
            << int(Tipo::File) << schedaLunghezze255() << nessuno << QString(120, QLatin1Char('L'))
            << QStringList{kInserita} << QStringLiteral("2");
        // Two whole records plus 100 stray bytes: the last record read is Due, and the new one is
        // stored as record 3.
        QTest::newRow("dimensione non multipla")
            << int(Tipo::File)
            << schedaTitolata(QStringLiteral("Uno")) + schedaTitolata(QStringLiteral("Due")) + QByteArray(100, 'x')
            << nessuno << QStringLiteral("Due") << QStringList{kInserita} << QStringLiteral("3");
        // An empty file reports an empty catalogue when browsing, yet still accepts a first
        // record.
        QTest::newRow("file di 0 byte") << int(Tipo::File) << QByteArray() << QStringList{kArchivioVuoto} << QString()
                                        << QStringList{kInserita} << QStringLiteral("1");
        // A folder or a pipe at the path gives the I/O error both times and leaves no position.
        QTest::newRow("cartella") << int(Tipo::Cartella) << QByteArray() << erroreIO << QString() << erroreIO
                                  << QString();
        QTest::newRow("fifo") << int(Tipo::Fifo) << QByteArray() << erroreIO << QString() << erroreIO << QString();
    }

    void fileCatalogo()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, contenuto);
        QFETCH(QStringList, allUltima);
        QFETCH(QString, titoloUltima);
        QFETCH(QStringList, alSalvataggio);
        QFETCH(QString, posizioneNuova);
        if (tipo == int(Tipo::File))
            QVERIFY(scriviFile(catalogo, contenuto));
        else if (tipo == int(Tipo::Cartella))
            QVERIFY(QDir().mkdir(catalogo));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(catalogo).constData(), 0600), 0);
        apriEditor();

        editor->cmdUltimoClick();
        QCOMPARE(testiMostrati(), allUltima);
        QCOMPARE(editor->txtTitolo->text(), titoloUltima);

        salvaNuova(QStringLiteral("Nuova"));
        QCOMPARE(testiMostrati(), alSalvataggio);
        QCOMPARE(editor->lblPosizione->text(), posizioneNuova);
        if (tipo != int(Tipo::File)) {
            // Nothing replaced what was there.
            const QFileInfo info(catalogo);
            // The folder stays a folder, and the pipe still exists without being a regular file.
            QVERIFY(tipo == int(Tipo::Cartella) ? info.isDir() : !info.isFile() && info.exists());
            return;
        }
        // Every whole record stays as it was; the new one follows them, over any torn tail.
        const qint64 intere = contenuto.size() / kDimensioneScheda;
        const QByteArray dopo = leggiFile(catalogo);
        QCOMPARE(dopo.size(), (intere + 1) * kDimensioneScheda);
        QCOMPARE(dopo.left(intere * kDimensioneScheda), contenuto.left(intere * kDimensioneScheda));
        QCOMPARE(TSchedaCartolina::campoDa(dopo.constData() + intere * kDimensioneScheda, Campo::Titolo),
                 QStringLiteral("Nuova"));
    }

    void salvataggioADiscoPieno()
    {
        const QByteArray prima = schedaTitolata(QStringLiteral("Uno"));
        QVERIFY(scriviFile(catalogo, prima));
        apriEditor();
        {
            // The simulated full disk lasts only for this save.
            const DiscoPieno pieno;
            salvaNuova(QStringLiteral("Nuova"));
        }
        QCOMPARE(testiMostrati(), QStringList{messaggioErroreIO()});
        // The failed save leaves no position and the file unchanged byte for byte.
        QVERIFY(editor->lblPosizione->text().isEmpty());
        QCOMPARE(leggiFile(catalogo), prima);
        // With room again the same record is saved.
        editor->cmdSalvaClick();
        // The form kept its values through the failure, so the record is inserted as number 2.
        QCOMPARE(testiMostrati(), QStringList{kInserita});
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
    }

    void cartellaSenzaScrittura()
    {
        if (::geteuid() == 0)
            QSKIP("root writes in any folder: the refusal cannot be seen");
        const QString cartella = applicazione->percorso();
        // The folder loses write permission but keeps read and search.
        QVERIFY(QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        apriEditor();
        salvaNuova(QStringLiteral("Nuova"));
        // Write permission is restored before any check, because a failed QCOMPARE returns at once
        // and would leave the folder locked for cleanup.
        QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(testiMostrati(), QStringList{messaggioErroreIO()});
        QVERIFY(!QFile::exists(catalogo));
    }

    void archivioPassword_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("messaggio");
        // 4096 bytes that cycle through byte values and have no section or key form.
        QByteArray binario;
        for (int i = 0; i < 4096; ++i)
            binario.append(char(i * 37 % 256));
        QTest::newRow("byte a caso") << binario << kPasswordErrata;
        QTest::newRow("chiave con cifre non esadecimali")
            << QByteArray("[Accesso]\r\nValore=\x01\xFFZZ\r\n") << kErroreLetturaPassword;
        QByteArray enorme;
        // Reserves the whole size up front so the appends in the loop do not reallocate.
        enorme.reserve(100 * 1024 * 1024 + 64);
        enorme.append("[Accesso]\r\n");
        const QByteArray riga("Chiave=testo qualsiasi ripetuto\r\n");
        // Adds filler lines up to 100 MiB, then a single Valore line at the very end.
        while (enorme.size() < 100 * 1024 * 1024)
            enorme.append(riga);
        enorme.append("Valore=00\r\n");
        QTest::newRow("100 MB di testo") << enorme << kPasswordErrata;
    }

    void archivioPassword()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, messaggio);
        QVERIFY(scriviFile(DepositoPassword::percorso(), contenuto));
        // Enters a password in the login window. Each case shows its single message, keeps the
        // login open and leaves the password file unchanged.
        TfrmPassword *login = Finestre::frmPassword;
        login->mostra();
        login->txtPassword->setText(QStringLiteral("benvenutissimo"));
        login->cmdOKClick();
        QCOMPARE(testiMostrati(), QStringList{messaggio});
        QVERIFY(login->isVisible());
        QVERIFY(leggiFile(DepositoPassword::percorso()) == contenuto);
    }

    // A damaged front photo: the front frame shows its placeholder, the back
    // its photo, no message, and the file stays as it was.
    void foto_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("troncata") << jpeg(QSize(64, 48)).left(300);
        QTest::newRow("non un'immagine") << QByteArray("testo e non immagine");
        QTest::newRow("vuota") << QByteArray();
        QTest::newRow("bomba di decompressione") << bombaJpeg();
    }

    void foto()
    {
        QFETCH(QByteArray, contenuto);
        QVERIFY(scriviFile(catalogo, schedaTitolata(QStringLiteral("Uno"))));
        // Front and back photo paths for record "1" of Viaggi in the prepared photo folder. The
        // front gets the damaged bytes and the back a valid 40 by 30 JPEG.
        const QString cartella = Foto::preparaCartellaFoto();
        const QString fronte =
            Foto::percorsoFoto(cartella, QStringLiteral("Viaggi"), QStringLiteral("1"), LatoFoto::Fronte);
        QVERIFY(scriviFile(fronte, contenuto));
        QVERIFY(scriviFile(Foto::percorsoFoto(cartella, QStringLiteral("Viaggi"), QStringLiteral("1"), LatoFoto::Retro),
                           jpeg(QSize(40, 30))));
        apriEditor();
        editor->cmdPrimoClick();
        QCOMPARE(testiMostrati(), QStringList());
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Uno"));
        // The front frame shows the same image as the blank placeholder, while the back shows its
        // photo at its real size.
        QCOMPARE(editor->imgFoto->immagine(), editor->imgBianco->immagine());
        QCOMPARE(editor->imgFoto02->immagine().size(), QSize(40, 30));
        // Reading never rewrites the damaged file.
        QCOMPARE(leggiFile(fronte), contenuto);
    }

    // Names pasted into the create window, where typing filters nothing.
    void nomiCatalogo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("file");
        QTest::newRow("barra") << QStringLiteral("a/b") << kNomeNonValido << QString();
        QTest::newRow("..") << QStringLiteral("..") << kNomeNonValido << QString();
        QTest::newRow("risale") << QStringLiteral("../fuori") << kNomeNonValido << QString();
        QTest::newRow("NUL") << QStringLiteral("nome") + QChar(u'\0') + QStringLiteral("coda") << kNomeNonValido
                             << QString();
        // The field keeps 250 characters: 254 bytes with the extension, which the file system takes.
        QTest::newRow("300 lettere") << QString(300, QLatin1Char('n')) << kCreato << QString(250, QLatin1Char('n'));
        // 250 accented letters are 500 bytes: more than a file name may hold.
        QTest::newRow("300 lettere accentate") << QString(300, QChar(u'\u00E8')) << kErroreCreazione << QString();
    }

    void nomiCatalogo()
    {
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        QFETCH(QString, file);
        // The name is set as pasted text in the create window, then Apply is pressed; each case
        // shows exactly one message.
        TfrmCreaCatalogo *crea = Finestre::frmCreaCatalogo;
        crea->mostra();
        crea->txtFile->setText(nome);
        crea->btnApplicaClick();
        QCOMPARE(testiMostrati(), QStringList{messaggio});
        // Nothing but the new catalogue appeared, nowhere else.
        const QStringList attesi = file.isEmpty() ? QStringList() : QStringList{file + QStringLiteral(".dbc")};
        // Hidden entries are counted too, so any stray file would make this comparison fail.
        QCOMPARE(QDir(applicazione->percorso()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 attesi);
        // The name ../fuori must not create a file outside the folder.
        QVERIFY(!QFileInfo::exists(applicazione->percorso(QStringLiteral("../fuori.dbc"))));
    }
};

QTEST_MAIN(TestIngressiOstili)
#include "tst_ingressi_ostili.moc"
