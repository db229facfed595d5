// The backup window and the automatic backups: the folder and its change,
// a backup of every catalogue, the versions listed, restore and its refusals,
// a backup when the editor closes a changed catalogue and at the program's end.
#include "app/Finestre.h"
#include "backup/Backup.h"
#include "backup/ImpostazioniBackup.h"
#include "backup/ServizioBackup.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/RichiestaTesto.h"
#include "editor/Cartoline.h"
#include "home/Avvio.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "support/ClicVeri.h"
#include "support/SupportoFinestre.h"
#include "backup/BackupAutomatico.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// Kept with \r\n breaks; the check against the real message box compares it with every \r removed.
const QString kNomeUsato =
    QStringLiteral("Attenzione: il nome dell'archivio di cartoline indicato è già stato utilizzato in precedenza."
                   "\r\n\r\nInserire un nome diverso per l'archivio ripristinato.");
const QString kSelezionaVersione =
    QStringLiteral("Attenzione: selezionare dall'elenco la versione da ripristinare prima di premere il pulsante "
                   "Ripristina.");

// Only the title is set; every other field keeps the value of a default-built record.
TSchedaCartolina schedaCon(const QString &titolo)
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, titolo);
    return scheda;
}

// Appends one record to the named catalogue; the archive is a local, so it goes out of scope
// before the function returns.
void aggiungi(const QString &catalogo, const QString &titolo)
{
    Archivio archivio = ApriArchivio(Cartelle::percorsoCatalogo(catalogo));
    archivio.AccodaScheda(schedaCon(titolo));
}

QStringList versioniSuDisco(const QString &catalogo)
{
    // ImpostazioniBackup::cartella() ends with a separator, which this concatenation relies on;
    // each version is a .dbc file in a subfolder named after the catalogue.
    return QDir(ImpostazioniBackup::cartella() + catalogo).entryList({QStringLiteral("*.dbc")}, QDir::Files);
}

void attendiBackup()
{
    // The backup runs off this thread; the wait gives up after 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!servizioBackup().inCorso(), 30000);
    // The worker's last signals are delivered on this thread.
    QCoreApplication::processEvents();
}

} // namespace

// Each slot starts a new test application in its DiProva dialog mode with two catalogues, Viaggi
// of two records and Alfa of one, then shows the backup window over the start screen. cleanup
// waits for any running backup first, then drops the window before the application that owns its
// parent.
class TestBackupRipristino : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApplicazioneDiProva> app;
    std::unique_ptr<TfrmBackup> finestra;

    // Top rows are catalogues and their children the versions, each version carrying its file path
    // under Qt::UserRole.
    QStandardItemModel *modello() const { return qobject_cast<QStandardItemModel *>(finestra->lstVersioni->model()); }

    void backupOra()
    {
        // The click only starts the backup; waiting here makes every later check see the finished
        // result.
        QTest::mouseClick(finestra->btnBackupOra, Qt::LeftButton);
        attendiBackup();
    }

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }
    void init()
    {
        app = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        aggiungi(QStringLiteral("Viaggi"), QStringLiteral("Roma"));
        aggiungi(QStringLiteral("Viaggi"), QStringLiteral("Siena"));
        aggiungi(QStringLiteral("Alfa"), QStringLiteral("Uno"));
        finestra = std::make_unique<TfrmBackup>(Finestre::frmAvvio);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
    }
    void cleanup()
    {
        attendiBackup();
        finestra.reset();
        app.reset();
    }

    void aspetto()
    {
        QCOMPARE(finestra->windowTitle(), QStringLiteral(" Backup e ripristino"));
        for (const char *nome :
             {"lblCartella", "btnCambiaCartella", "btnBackupOra", "lstVersioni", "btnRipristina", "btnChiudi"})
            QVERIFY2(finestra->findChild<QWidget *>(QString::fromLatin1(nome)), nome);
        // The default folder is Backup/ under the application's folder, shown with native
        // separators.
        QCOMPARE(finestra->lblCartella->text(), QDir::toNativeSeparators(app->percorso(QStringLiteral("Backup/"))));
        QCOMPARE(modello()->rowCount(), 0);
    }

    void backupDiTuttiGliArchivi()
    {
        backupOra();
        // Rows are in name order: Alfa first, though Viaggi was filled first.
        QCOMPARE(modello()->rowCount(), 2);
        QCOMPARE(modello()->item(0)->text(), QStringLiteral("Alfa"));
        QCOMPARE(modello()->item(1)->text(), QStringLiteral("Viaggi"));
        const QStandardItem *versione = modello()->item(1)->child(0);
        // A version reads as its date in dd/MM/yyyy, then the record count with singular and
        // plural: 2 schede here, 1 scheda for Alfa below.
        QVERIFY(versione->text().endsWith(QStringLiteral("  -  2 schede")));
        QVERIFY(versione->text().startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        const QString percorso = versione->data(Qt::UserRole).toString();
        // The backup copy is byte for byte the catalogue as it stood.
        QCOMPARE(leggiFile(percorso), leggiFile(Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"))));
        QVERIFY(modello()->item(0)->child(0)->text().endsWith(QStringLiteral("  -  1 scheda")));

        // A change, a second backup: the newest first.
        aggiungi(QStringLiteral("Viaggi"), QStringLiteral("Pisa"));
        QTest::qWait(1100); // another second, another name
        backupOra();
        // Viaggi now has two versions, and the newest, taken after Pisa was added, reads 3 schede.
        QCOMPARE(modello()->item(1)->rowCount(), 2);
        QVERIFY(modello()->item(1)->child(0)->text().endsWith(QStringLiteral("  -  3 schede")));
        QCOMPARE(finestra->lblStato->text(), QStringLiteral("Backup concluso."));
    }

    void cambiaCartella()
    {
        QTemporaryDir chiavetta;
        // Queues the folder that the next folder dialog returns; nothing is queued for the second
        // click below.
        DialoghiFile::Prova::accodaPercorso(chiavetta.path());
        QTest::mouseClick(finestra->btnCambiaCartella, Qt::LeftButton);
        QCOMPARE(finestra->lblCartella->text(), QDir::toNativeSeparators(chiavetta.path() + QLatin1Char('/')));
        backupOra();
        // The backup lands in a subfolder named after the catalogue inside the new folder.
        QCOMPARE(QDir(chiavetta.path()).entryList({QStringLiteral("Viaggi")}, QDir::Dirs).size(), 1);
        // Cancelled: the folder stays.
        QTest::mouseClick(finestra->btnCambiaCartella, Qt::LeftButton);
        QCOMPARE(ImpostazioniBackup::cartella(), chiavetta.path() + QLatin1Char('/'));
    }

    void ripristino()
    {
        backupOra();
        // First child of Viaggi, the newest version.
        const QModelIndex versione = modello()->item(1)->child(0)->index();
        finestra->lstVersioni->setCurrentIndex(versione);
        // Answers the name request that the restore makes.
        RichiestaTesto::Prova::accodaRisposta(QStringLiteral("Viaggi ripristinati"));
        QTest::mouseClick(finestra->btnRipristina, Qt::LeftButton);
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Messaggi::Tipo::Informazione);
        // The restored catalogue is a copy of the version, which here is identical to the live
        // Viaggi.
        QCOMPARE(leggiFile(Cartelle::percorsoCatalogo(QStringLiteral("Viaggi ripristinati"))),
                 leggiFile(Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"))));
        // Cancelling the name writes nothing and says nothing.
        QTest::mouseClick(finestra->btnRipristina, Qt::LeftButton);
        // Still one: the message list is not reset between the two clicks.
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
    }

    void senzaSelezione()
    {
        backupOra();
        // A catalogue row is not a version: a single warning follows, and no name is asked.
        finestra->lstVersioni->setCurrentIndex(modello()->item(1)->index()); // a catalogue, not a version
        QTest::mouseClick(finestra->btnRipristina, Qt::LeftButton);
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati()[0].testo, kSelezionaVersione);
        QVERIFY(RichiestaTesto::Prova::richieste().isEmpty());
    }

    // The refusal as a user meets it: the real warning box, answered by a click.
    void nomeInUsoRifiutatoConClicVeri()
    {
        // The newest Viaggi version is selected, and Alfa, a name already in use, is queued as the
        // answer.
        backupOra();
        finestra->lstVersioni->setCurrentIndex(modello()->item(1)->child(0)->index());
        // Snapshot of the application's files, to prove the refusal writes none.
        const QStringList prima = QDir(app->percorso()).entryList(QDir::Files);
        RichiestaTesto::Prova::accodaRisposta(QStringLiteral("Alfa"));
        // With the message test mode off, the real warning box appears; RisposteConClic presses
        // its Ok and keeps the texts it saw.
        Messaggi::Prova::disattiva();
        RisposteConClic risposte({{QMessageBox::Ok, 300}});
        QTest::mouseClick(finestra->btnRipristina, Qt::LeftButton);
        QCOMPARE(risposte.testi(), QStringList{QString(kNomeUsato).remove(QLatin1Char('\r'))});
        QCOMPARE(risposte.bloccate(), 0);
        QCOMPARE(QDir(app->percorso()).entryList(QDir::Files), prima);
        // Alfa still holds its single record.
        QCOMPARE(leggiFile(Cartelle::percorsoCatalogo(QStringLiteral("Alfa"))).size(), kDimensioneScheda);
    }

    // Closing the editor backs up a changed catalogue, with the progress in its
    // hint strip, and leaves an unchanged one alone.
    void chiusuraEditor()
    {
        finestra.reset();
        TfrmCartoline *editor = Finestre::frmCartoline;
        // Opening Viaggi in the editor and closing it is what triggers the automatic backup.
        Finestre::catalogo().apri(Cartelle::percorsoCatalogo(QStringLiteral("Viaggi")), QStringLiteral("Viaggi"));
        editor->mostra();
        editor->close();
        attendiBackup();
        // The records added in init make Viaggi count as changed, so the first close backs it up;
        // Alfa, never opened, gets none.
        QCOMPARE(versioniSuDisco(QStringLiteral("Viaggi")).size(), 1);
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Backup dell'archivio Viaggi completato."));
        QVERIFY(versioniSuDisco(QStringLiteral("Alfa")).isEmpty());

        editor->mostra();
        editor->close();
        attendiBackup();
        // Closed again with nothing added: no new version.
        QCOMPARE(versioniSuDisco(QStringLiteral("Viaggi")).size(), 1);

        QTest::qWait(1100);
        aggiungi(QStringLiteral("Viaggi"), QStringLiteral("Pisa"));
        editor->mostra();
        editor->close();
        attendiBackup();
        // After Pisa is added the close makes a second version, and no message box is raised along
        // the way.
        QCOMPARE(versioniSuDisco(QStringLiteral("Viaggi")).size(), 2);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    // At the end the catalogue still open is backed up before the program goes.
    void fineProgramma()
    {
        // Unlike the button, this call finishes the backup before returning: no wait is needed and
        // the file is already there.
        BackupAutomatico::allaFine(Cartelle::percorsoCatalogo(QStringLiteral("Alfa")));
        QVERIFY(!servizioBackup().inCorso());
        QCOMPARE(versioniSuDisco(QStringLiteral("Alfa")).size(), 1);
    }

    // A backup folder that cannot be made: a warning, and nothing lost.
    void backupFallito()
    {
        // A plain file takes the folder's name, so the backup cannot create its folder there.
        QVERIFY(scriviFile(app->percorso(QStringLiteral("NonCartella")), "un file"));
        // The setting accepts the path; the failure comes only when backing up.
        QVERIFY(ImpostazioniBackup::impostaCartella(app->percorso(QStringLiteral("NonCartella"))));
        // Makes the window pick up the new folder.
        finestra->aggiorna();
        backupOra();
        // The warnings arrive from the worker, hence the retrying compare; the first one names
        // Alfa.
        QTRY_COMPARE(Messaggi::Prova::mostrati().size(), 2); // one per catalogue
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Messaggi::Tipo::Avviso);
        QVERIFY(Messaggi::Prova::mostrati()[0].testo.startsWith(
            QStringLiteral("Attenzione: non è stato possibile completare il backup dell'archivio Alfa")));
        // The file in the way is left untouched.
        QCOMPARE(leggiFile(app->percorso(QStringLiteral("NonCartella"))), QByteArray("un file"));
    }

    // The start screen's own command must open the backup window modally; the queued lambda runs
    // inside that modal loop and closes it, so no modal window remains once the click returns.
    void pulsanteDellaSchermataIniziale()
    {
        finestra.reset();
        Finestre::frmAvvio->mostra();
        auto *pulsante = Finestre::frmAvvio->findChild<EtichettaCliccabile *>(QStringLiteral("cmdBackup"));
        QVERIFY(pulsante);
        QVERIFY(pulsante->isVisible());
        QTimer::singleShot(0, [] {
            auto *aperta = qobject_cast<TfrmBackup *>(QApplication::activeModalWidget());
            QVERIFY(aperta);
            aperta->btnChiudi->click();
        });
        QTest::mouseClick(pulsante, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Creates the application object and runs every slot in declaration order.
QTEST_MAIN(TestBackupRipristino)
#include "tst_backup_ripristino.moc"
