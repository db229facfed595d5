// The record editor driven offscreen: display, navigation, field behaviour,
// saving and the windows it opens.
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/EtichettaNome.h"
#include "editor/RiquadroFoto.h"
#include "help/Guida.h"
#include "help/TestiGuida.h"
#include "home/Avvio.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"
#include "support/ClicVeri.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using Messaggi::Tipo;

namespace {

// The information texts the editor's messages are compared with: empty catalogue, record added,
// record rewritten in place.
const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kInserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kModificata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Writes a catalogue of n records titled "Scheda 1" ... "Scheda n".
void scriviCatalogo(const QString &percorso, int n)
{
    // Removed first so no older record survives; with n = 0 nothing is appended. Odd records are
    // marked for sale with "Sì" and even ones with "No", which navigazione checks against the
    // position.
    QFile::remove(percorso);
    Archivio archivio = ApriArchivio(percorso);
    for (int i = 1; i <= n; ++i) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, QStringLiteral("Scheda %1").arg(i));
        scheda.impostaCampo(Campo::InVendita, i % 2 ? QStringLiteral("Sì") : QStringLiteral("No"));
        archivio.AccodaScheda(scheda);
    }
}

TSchedaCartolina leggiScheda(const QString &percorso, qint64 posizione)
{
    // Positions count from 1: position 1 is the first record.
    Archivio archivio = ApriArchivio(percorso);
    return archivio.LeggiScheda(posizione);
}

QList<QPair<Tipo, QString>> mostrati()
{
    // Messages reduced to type and text pairs, so one QCOMPARE checks the whole sequence and its
    // order.
    QList<QPair<Tipo, QString>> elenco;
    for (const auto &m : Messaggi::Prova::mostrati())
        elenco.append({m.tipo, m.testo});
    return elenco;
}

// Runs an action that opens a modal window and closes that window as soon as
// it shows, handing it to `esamina` first. Returns the window's class name.
QString chiudiModale(const std::function<void()> &azione, const std::function<void(QWidget *)> &esamina = {})
{
    // azione blocks inside the window's modal loop, so a 5 ms timer, which keeps firing in that
    // loop, looks for the active modal window and handles the first one it finds. If none ever
    // opens, the result is an empty string. A window still alive after azione returns gets the
    // prefix "non distrutta: ", so a comparison with the bare class name fails and names it.
    QString classe;
    QPointer<QWidget> aperta;
    QTimer sonda;
    sonda.setInterval(5);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (QWidget *modale = QApplication::activeModalWidget()) {
            sonda.stop();
            aperta = modale;
            classe = QString::fromLatin1(modale->metaObject()->className());
            if (esamina)
                esamina(modale);
            modale->close();
        }
    });
    sonda.start();
    azione();
    sonda.stop();
    // The window was destroyed once its modal loop returned.
    if (aperta)
        return QStringLiteral("non distrutta: ") + classe;
    return classe;
}

} // namespace

// Each slot gets a new test application with Viaggi loaded into the editor, which is shown and
// active before the slot starts; catalogo holds that catalogue's path. Commands are clickable
// labels found by object name, and messages are read back in order from Messaggi::Prova.
class TestCartoline : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString catalogo;

    // Fills the six fields that a record cannot be saved without.
    void compilaObbligatori(const QString &titolo)
    {
        // Only title, type, year, sender, recipient and date are required; the date is given as
        // dd/mm/yyyy.
        editor->txtTitolo->setText(titolo);
        editor->txtTipologia->setText(QStringLiteral("Veduta"));
        editor->txtAnno->setText(QStringLiteral("1912"));
        editor->txtMittente->setText(QStringLiteral("Giuseppe"));
        editor->txtDestinatario->setText(QStringLiteral("Maria"));
        editor->txtData->setText(QStringLiteral("12/08/1912"));
    }

    // Null when no clickable label has that name; clic turns that into a failure naming it.
    EtichettaCliccabile *comando(const QString &nome) const { return editor->findChild<EtichettaCliccabile *>(nome); }

    void clic(const QString &nome)
    {
        EtichettaCliccabile *c = comando(nome);
        QVERIFY2(c, qPrintable(nome));
        QTest::mouseClick(c, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        catalogo = applicazione->catalogoNellEditor(QStringLiteral("Viaggi"));
        editor = Finestre::frmCartoline;
        editor->mostra();
        editor->activateWindow();
        // The focus checks in the slots need the editor to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(editor));
    }

    void cleanup() { applicazione.reset(); }

    void aperturaSuUnaSchedaNuova()
    {
        QCOMPARE(editor->windowTitle(), QStringLiteral(" Vestaluria Pro - Archivio Cartoline"));
        // The maximum length of each of the 21 edits, by object name; a changed limit must be
        // changed here too.
        const QList<QPair<const char *, int>> capacita = {
            {"txtTitolo", 120},      {"txtTipologia", 50},     {"txtEditore", 50},  {"txtSerie", 50},
            {"txtDescrizione", 250}, {"txtAnno", 4},           {"txtValore", 12},   {"txtDimensioni", 50},
            {"txtCarta", 120},       {"txtRarita", 50},        {"txtMittente", 50}, {"txtIndirizzoMit", 120},
            {"txtDestinatario", 50}, {"txtIndirizzoDes", 120}, {"txtTesto", 250},   {"txtData", 10},
            {"txtFrancobollo", 50},  {"txtTimbro", 50},        {"txtStato", 50},    {"txtLuogo", 50},
            {"txtNote", 250},
        };
        for (const auto &[nome, massimo] : capacita) {
            const auto *campo = editor->findChild<QLineEdit *>(QString::fromLatin1(nome));
            QVERIFY2(campo, nome);
            QCOMPARE(campo->maxLength(), massimo);
            // On a new record every edit is empty except the value, which starts at 0,00.
            QCOMPARE(campo->text(),
                     QString::fromLatin1(nome) == QLatin1String("txtValore") ? QStringLiteral("0,00") : QString());
            QVERIFY(campo->isVisible());
        }
        QVERIFY(editor->lblPosizione->text().isEmpty());
        QVERIFY(!editor->chkInVendita->isChecked());
        // The photo areas show the same image as the hidden blank placeholders.
        QCOMPARE(editor->imgFoto->immagine(), editor->imgBianco->immagine());
        QCOMPARE(editor->imgFoto02->immagine(), editor->imgBianco02->immagine());
        QCOMPARE(QApplication::focusWidget(), editor->txtTitolo);
        for (QWidget *nascosto : std::initializer_list<QWidget *>{
                 editor->lblFile, editor->lblFile01, editor->lblFile02, editor->lblFile03, editor->lblDesc01,
                 editor->lblDesc02, editor->lblDesc03, editor->imgBianco, editor->imgBianco02})
            QVERIFY(!nascosto->isVisible());
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        // Nothing is read or written when the editor opens.
        QVERIFY(!QFile::exists(catalogo));
    }

    void nomeArchivioLungo()
    {
        // qobject_cast fails if lblNome is not the eliding label.
        auto *nome = qobject_cast<EtichettaNome *>(editor->lblNome);
        QVERIFY(nome);
        QCOMPARE(nome->testoMostrato(), QStringLiteral("Viaggi"));
        // Too wide for the bar: its beginning and an ellipsis, while the label
        // keeps the whole name for the windows that read it.
        const QString lungo = QStringLiteral("Cartoline d'epoca della Provincia di Bergamo dal 1900 al 1950, "
                                             "collezione del nonno Giuseppe");
        nome->setText(lungo);
        const QString mostrato = nome->testoMostrato();
        QVERIFY(mostrato.startsWith(QStringLiteral("Cartoline d'epoca")));
        // 0x2026 is the horizontal ellipsis character.
        QVERIFY(mostrato.endsWith(QChar(0x2026)));
        // The shortened text must fit in the label's contents width.
        QVERIFY(nome->fontMetrics().horizontalAdvance(mostrato) <= nome->contentsRect().width());
        QCOMPARE(nome->text(), lungo);
    }

    void stradaTipica()
    {
        // A new record typed from the keyboard, Return moving through the fields.
        QTest::keyClicks(editor->txtTitolo, QStringLiteral("Saluti da Roma"));
        // Return moves the focus on to the type field, so the next keys go to whatever now has the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Veduta"));
        QCOMPARE(editor->txtTipologia->text(), QStringLiteral("Veduta"));
        editor->txtAnno->setText(QStringLiteral("1910"));
        editor->txtMittente->setText(QStringLiteral("Giuseppe"));
        editor->txtDestinatario->setText(QStringLiteral("Maria"));
        editor->txtData->setText(QStringLiteral("ieri"));
        editor->txtNote->setText(QStringLiteral("  angolo piegato  "));
        editor->chkInVendita->setChecked(true);
        // 300 characters in a hidden file label, more than the 250 its stored field holds.
        editor->lblFile02->setText(QString(300, QLatin1Char('f')));

        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Informazione, kInserita}}));
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        // One record is a fixed 3336 bytes, so the file size counts the records.
        QCOMPARE(QFileInfo(catalogo).size(), 3336);
        const TSchedaCartolina salvata = leggiScheda(catalogo, 1);
        QCOMPARE(salvata.campo(Campo::Titolo), QStringLiteral("Saluti da Roma"));
        QCOMPARE(salvata.campo(Campo::Data), QStringLiteral("ieri"));
        QCOMPARE(salvata.campo(Campo::Valore), QStringLiteral("0,00"));
        QCOMPARE(salvata.campo(Campo::Note), QStringLiteral("angolo piegato"));
        QCOMPARE(salvata.campo(Campo::InVendita), QStringLiteral("Sì"));
        // Cut to the field's 250 characters on saving.
        QCOMPARE(salvata.campo(Campo::File02), QString(250, QLatin1Char('f')));
        // The screen keeps what was typed; only the stored copy is trimmed.
        QCOMPARE(editor->txtNote->text(), QStringLiteral("  angolo piegato  "));
        // Photos written for the new position, placeholders since none was loaded.
        QVERIFY(QFile::exists(applicazione->percorso(QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_1.jpg"))));
        QVERIFY(QFile::exists(applicazione->percorso(QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_1.jpg"))));

        // Saving again overwrites the same record.
        Messaggi::Prova::azzera();
        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Informazione, kModificata}}));
        // Still one record's size: the save rewrote position 1 instead of appending.
        QCOMPARE(QFileInfo(catalogo).size(), 3336);

        // A second record, identical but for nothing: no duplicate check.
        clic(QStringLiteral("cmdNuovo"));
        // Nuovo clears the screen to a new record: no position, empty fields, value back to 0,00,
        // box unchecked, file label empty.
        QVERIFY(editor->lblPosizione->text().isEmpty());
        QVERIFY(editor->txtTitolo->text().isEmpty());
        QCOMPARE(editor->txtValore->text(), QStringLiteral("0,00"));
        QVERIFY(!editor->chkInVendita->isChecked());
        QVERIFY(editor->lblFile02->text().isEmpty());
        compilaObbligatori(QStringLiteral("Seconda"));
        clic(QStringLiteral("cmdSalva"));
        // Appended after the first, so it gets position 2.
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));

        // Away and back, then a change saved in place.
        clic(QStringLiteral("cmdPrimo"));
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Saluti da Roma"));
        // Reading back restores the box and the long file name, already cut to 250.
        QVERIFY(editor->chkInVendita->isChecked());
        QCOMPARE(editor->lblFile02->text(), QString(250, QLatin1Char('f')));
        clic(QStringLiteral("cmdAvanti"));
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Seconda"));
        editor->txtTitolo->setText(QStringLiteral("Seconda, corretta"));
        Messaggi::Prova::azzera();
        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Informazione, kModificata}}));
        // Two records, 6672 bytes: the change overwrote record 2 and left record 1 intact.
        QCOMPARE(QFileInfo(catalogo).size(), 2 * 3336);
        QCOMPARE(leggiScheda(catalogo, 2).campo(Campo::Titolo), QStringLiteral("Seconda, corretta"));
        QCOMPARE(leggiScheda(catalogo, 1).campo(Campo::Titolo), QStringLiteral("Saluti da Roma"));
    }

    // Each row fills a catalogue with schede records, sets the shown position (empty for a new,
    // unsaved record), types into the title and clicks one command. attesa is the expected
    // position, mostrata whether a record replaced the typed title, messaggio whether the
    // empty-catalogue message shows. E.g. "oltre la fine, indietro": five records, position 8, and
    // Indietro reads record 5.
    void navigazione_data()
    {
        QTest::addColumn<int>("schede");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("attesa"); // position afterwards
        QTest::addColumn<bool>("mostrata");  // a record was read and shown
        QTest::addColumn<bool>("messaggio"); // the empty-catalogue message

        const QString primo = QStringLiteral("cmdPrimo"), indietro = QStringLiteral("cmdIndietro"),
                      avanti = QStringLiteral("cmdAvanti"), ultimo = QStringLiteral("cmdUltimo");
        QTest::newRow("vuoto, nuova, primo") << 0 << "" << primo << "" << false << true;
        QTest::newRow("vuoto, nuova, indietro") << 0 << "" << indietro << "" << false << true;
        QTest::newRow("vuoto, nuova, avanti") << 0 << "" << avanti << "" << false << true;
        QTest::newRow("vuoto, nuova, ultimo") << 0 << "" << ultimo << "" << false << true;
        // Empty catalogue: Indietro at position 1 stays silent; Primo from 3 warns and keeps 3,
        // while Avanti from 3 warns and clears the position.
        QTest::newRow("vuoto, 1, indietro") << 0 << "1" << indietro << "1" << false << false;
        QTest::newRow("vuoto, 3, primo") << 0 << "3" << primo << "3" << false << true;
        QTest::newRow("vuoto, 3, avanti") << 0 << "3" << avanti << "" << false << true;
        QTest::newRow("nuova, primo") << 5 << "" << primo << "1" << true << false;
        QTest::newRow("nuova, indietro") << 5 << "" << indietro << "1" << true << false;
        QTest::newRow("nuova, avanti") << 5 << "" << avanti << "1" << true << false;
        QTest::newRow("nuova, ultimo") << 5 << "" << ultimo << "5" << true << false;
        QTest::newRow("1, primo") << 5 << "1" << primo << "1" << true << false;
        // Already on the first or last record, Indietro or Avanti reads nothing and the typed
        // title stays.
        QTest::newRow("1, indietro") << 5 << "1" << indietro << "1" << false << false;
        QTest::newRow("1, avanti") << 5 << "1" << avanti << "2" << true << false;
        QTest::newRow("1, ultimo") << 5 << "1" << ultimo << "5" << true << false;
        QTest::newRow("3, indietro") << 5 << "3" << indietro << "2" << true << false;
        QTest::newRow("3, avanti") << 5 << "3" << avanti << "4" << true << false;
        QTest::newRow("5, indietro") << 5 << "5" << indietro << "4" << true << false;
        QTest::newRow("5, avanti") << 5 << "5" << avanti << "5" << false << false;
        QTest::newRow("5, primo") << 5 << "5" << primo << "1" << true << false;
        QTest::newRow("una scheda, avanti") << 1 << "1" << avanti << "1" << false << false;
        QTest::newRow("oltre la fine, indietro") << 5 << "8" << indietro << "5" << true << false;
        QTest::newRow("oltre la fine, avanti") << 5 << "8" << avanti << "8" << false << false;
    }

    void navigazione()
    {
        QFETCH(int, schede);
        QFETCH(QString, posizione);
        QFETCH(QString, comando);
        QFETCH(QString, attesa);
        QFETCH(bool, mostrata);
        QFETCH(bool, messaggio);

        scriviCatalogo(catalogo, schede);
        // An empty string stands for no position, that is a new record.
        Finestre::catalogo().mostra(posizione.isEmpty() ? CatalogoAperto::Posizione{} : posizione.toLongLong());
        // A title that only a record read by the command can replace.
        editor->txtTitolo->setText(QStringLiteral("digitato"));
        clic(comando);

        QCOMPARE(editor->lblPosizione->text(), attesa);
        QCOMPARE(editor->txtTitolo->text(),
                 mostrata ? QStringLiteral("Scheda %1").arg(attesa) : QStringLiteral("digitato"));
        if (mostrata)
            QCOMPARE(editor->chkInVendita->isChecked(), attesa.toInt() % 2 == 1);
        const auto atteso = messaggio ? QList<QPair<Tipo, QString>>{{Tipo::Informazione, kArchivioVuoto}}
                                      : QList<QPair<Tipo, QString>>{};
        QCOMPARE(mostrati(), atteso);
    }

    // A record with no for-sale value leaves the box as it was, checked here, instead of clearing
    // it.
    void marcaSconosciutaLasciaLaCasella()
    {
        QFile::remove(catalogo);
        {
            Archivio archivio = ApriArchivio(catalogo);
            TSchedaCartolina scheda;
            scheda.impostaCampo(Campo::Titolo, QStringLiteral("Senza marca"));
            archivio.AccodaScheda(scheda);
        }
        editor->chkInVendita->setChecked(true);
        clic(QStringLiteral("cmdPrimo"));
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Senza marca"));
        QVERIFY(editor->chkInVendita->isChecked());
    }

    void erroriDiAccesso()
    {
        scriviCatalogo(catalogo, 3);
        clic(QStringLiteral("cmdUltimo"));
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("3"));
        editor->txtTitolo->setText(QStringLiteral("in corso"));

        // A folder where the catalogue should be: it can be neither opened nor created.
        const QString cartellaAlPosto = applicazione->percorso(QStringLiteral("Cartella.dbc"));
        QVERIFY(QDir().mkpath(cartellaAlPosto));
        // Same name, new path: only the file behind the catalogue changes.
        Finestre::catalogo().apri(cartellaAlPosto, Finestre::catalogo().nome());
        Finestre::catalogo().mostra(3);
        const auto erroreIO = QList<QPair<Tipo, QString>>{{Tipo::Errore, messaggioErroreIO()}};
        // Every navigation command fails with the I/O error and keeps the shown position and the
        // typed title.
        for (const char *nome : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"}) {
            Messaggi::Prova::azzera();
            clic(QString::fromLatin1(nome));
            QCOMPARE(mostrati(), erroreIO);
            QCOMPARE(editor->lblPosizione->text(), QStringLiteral("3"));
            QCOMPARE(editor->txtTitolo->text(), QStringLiteral("in corso"));
        }
        // Save: nothing written, the position kept, so a new record stays new.
        compilaObbligatori(QStringLiteral("da salvare"));
        // No position: the save below would append a new record.
        Finestre::catalogo().mostra(std::nullopt);
        Messaggi::Prova::azzera();
        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati(), erroreIO);
        // The failed append gives no position, so the next save still appends.
        QVERIFY(editor->lblPosizione->text().isEmpty());

        // Once the path is right again the same record is appended.
        Finestre::catalogo().apri(catalogo, Finestre::catalogo().nome());
        Messaggi::Prova::azzera();
        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Informazione, kInserita}}));
        // Three records were there, so the append lands at 4.
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("4"));
    }

    void archivioScomparso()
    {
        scriviCatalogo(catalogo, 3);
        clic(QStringLiteral("cmdUltimo"));
        // The catalogue vanishes while the editor stands on position 3.
        QVERIFY(QFile::remove(catalogo));
        clic(QStringLiteral("cmdPrimo"));
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Informazione, kArchivioVuoto}}));
        // Reading recreates the catalogue as an empty file, and the position stays 3.
        QVERIFY(QFile::exists(catalogo));
        QCOMPARE(QFileInfo(catalogo).size(), 0);
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("3"));
        // Saving a record whose position is past the end appends it instead.
        compilaObbligatori(QStringLiteral("ritrovata"));
        Messaggi::Prova::azzera();
        clic(QStringLiteral("cmdSalva"));
        // Position 3 lies past the end of the empty file, so the save appends it as record 1, 3336
        // bytes.
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(QFileInfo(catalogo).size(), 3336);
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Informazione, kInserita}}));
    }

    // One row per required field, with the warning shown when that field is blank.
    void obbligatori_data()
    {
        QTest::addColumn<QString>("vuoto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("titolo") << "txtTitolo"
                                << "Attenzione: per salvare la scheda è necessario indicare il titolo della cartolina.";
        QTest::newRow("tipologia")
            << "txtTipologia"
            << "Attenzione: per salvare la scheda è necessario indicare la tipologia di cartolina.";
        QTest::newRow("anno") << "txtAnno"
                              << "Attenzione: per salvare la scheda è necessario indicare l'anno di emissione della "
                                 "cartolina.";
        QTest::newRow("mittente") << "txtMittente"
                                  << "Attenzione: per salvare la scheda è necessario indicare il nome del mittente.";
        QTest::newRow("destinatario")
            << "txtDestinatario"
            << "Attenzione: per salvare la scheda è necessario indicare il nome del destinatario.";
        QTest::newRow("data") << "txtData"
                              << "Attenzione: per salvare la scheda è necessario indicare la data di spedizione della "
                                 "cartolina nel formato gg/mm/aaaa.";
    }

    void obbligatori()
    {
        QFETCH(QString, vuoto);
        QFETCH(QString, messaggio);
        compilaObbligatori(QStringLiteral("Titolo"));
        auto *campo = editor->findChild<QLineEdit *>(vuoto);
        // Blanks alone count as empty.
        campo->setText(QStringLiteral("   "));
        // The focus starts elsewhere, so its move to the blank field can be seen.
        editor->txtNote->setFocus();
        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati(), (QList<QPair<Tipo, QString>>{{Tipo::Avviso, messaggio}}));
        QCOMPARE(QApplication::focusWidget(), campo);
        QVERIFY(editor->lblPosizione->text().isEmpty());
        // Refused before any access: the catalogue file is not even created.
        QVERIFY(!QFile::exists(catalogo));
    }

    // With every edit cleared only the title warning shows: the checks stop at the first blank
    // field.
    void tuttoVuotoChiedeSoloIlTitolo()
    {
        for (QLineEdit *campo : editor->findChildren<QLineEdit *>())
            campo->clear();
        clic(QStringLiteral("cmdSalva"));
        QCOMPARE(mostrati().size(), 1);
        QVERIFY(mostrati().constFirst().second.contains(QStringLiteral("titolo")));
        QCOMPARE(QApplication::focusWidget(), editor->txtTitolo);
    }

    void campoValore()
    {
        editor->txtValore->setFocus();
        editor->txtValore->clear();
        // Only digits and the comma get through: 1a2.- b,5x leaves 12,5.
        QTest::keyClicks(editor->txtValore, QStringLiteral("1a2.- b,5x"));
        QCOMPARE(editor->txtValore->text(), QStringLiteral("12,5"));
        // Backspace drops the 5, giving 12,; Left moves before the comma and Delete removes it,
        // leaving 12.
        QTest::keyClick(editor->txtValore, Qt::Key_Backspace);
        QTest::keyClick(editor->txtValore, Qt::Key_Left);
        QTest::keyClick(editor->txtValore, Qt::Key_Delete);
        QCOMPARE(editor->txtValore->text(), QStringLiteral("12"));
        // Tab does not leave the field; Return goes on to the size and normalises.
        QTest::keyClick(editor->txtValore, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor->txtValore);
        QTest::keyClick(editor->txtValore, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), editor->txtDimensioni);
        // Leaving the field gives two decimals: 12 becomes 12,00.
        QCOMPARE(editor->txtValore->text(), QStringLiteral("12,00"));

        // Reached with Return, the field's text is selected: typing replaces "0,00".
        editor->txtValore->setText(QStringLiteral("0,00"));
        editor->txtAnno->setFocus();
        // Return from the year lands on the value, the next field.
        QTest::keyClick(editor->txtAnno, Qt::Key_Return);
        QTest::keyClicks(editor->txtValore, QStringLiteral("7,5"));
        QTest::keyClick(editor->txtValore, Qt::Key_Return);
        // 7,5 replaced the selected 0,00 and became 7,50 on leaving.
        QCOMPARE(editor->txtValore->text(), QStringLiteral("7,50"));

        // Erased, or pasted letters, end as 0,00 when the field is left.
        editor->txtValore->setFocus();
        editor->txtValore->setText(QStringLiteral("dodici"));
        editor->txtAnno->setFocus();
        QCOMPARE(editor->txtValore->text(), QStringLiteral("0,00"));

        // Save moves the focus away first, so the stored value is normalised.
        compilaObbligatori(QStringLiteral("Valore"));
        editor->txtValore->setFocus();
        editor->txtValore->setText(QStringLiteral("12,5"));
        clic(QStringLiteral("cmdSalva"));
        // The stored value is 12,50, not the 12,5 on screen at the click.
        QCOMPARE(leggiScheda(catalogo, 1).campo(Campo::Valore), QStringLiteral("12,50"));
        QCOMPARE(editor->txtValore->text(), QStringLiteral("12,50"));
        QVERIFY(QApplication::focusWidget() != editor->txtValore);
    }

    void incollaDalMenuDelCampoValore()
    {
        // Opening the field's context menu does not leave the field: what the
        // menu pastes lands in the text as typed, normalised only on leaving.
        QApplication::clipboard()->setText(QStringLiteral("5"));
        editor->txtValore->setFocus();
        editor->txtValore->setText(QStringLiteral("12"));
        // A mouse context-menu event at (5, 5) opens the edit's standard menu as a popup.
        const QPoint punto(5, 5);
        QContextMenuEvent richiesta(QContextMenuEvent::Mouse, punto, editor->txtValore->mapToGlobal(punto));
        QApplication::sendEvent(editor->txtValore, &richiesta);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(editor->txtValore->text(), QStringLiteral("12"));
        // The menu's paste entry, whatever its language: the one showing the paste keys.
        const QString tastiIncolla = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction *incolla = nullptr;
        for (QAction *azione : menu->actions())
            if (azione->text().endsWith(QLatin1Char('\t') + tastiIncolla))
                incolla = azione;
        QVERIFY(incolla);
        incolla->trigger();
        menu->close();
        // The 5 is pasted at the cursor, which setText left at the end: 12 becomes 125.
        QCOMPARE(editor->txtValore->text(), QStringLiteral("125"));
        editor->txtAnno->setFocus();
        QCOMPARE(editor->txtValore->text(), QStringLiteral("125,00"));
    }

    // A value stored with a dot is shown as stored; normalising happens only when the field is
    // left.
    void valoreMostratoSenzaNormalizzare()
    {
        QFile::remove(catalogo);
        {
            Archivio archivio = ApriArchivio(catalogo);
            TSchedaCartolina scheda;
            scheda.impostaCampo(Campo::Valore, QStringLiteral("12.5"));
            archivio.AccodaScheda(scheda);
        }
        clic(QStringLiteral("cmdPrimo"));
        QCOMPARE(editor->txtValore->text(), QStringLiteral("12.5"));
    }

    void returnEtab()
    {
        // Return goes round all 21 fields, skipping the check box.
        editor->txtTitolo->setFocus();
        QStringList percorso;
        // 21 Returns from the title: step 0 is the type, 6 the size, 19 the notes and 20 back on
        // the title, so the box is never reached.
        for (int i = 0; i < 21; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            percorso.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(percorso.first(), QStringLiteral("txtTipologia"));
        QCOMPARE(percorso.at(6), QStringLiteral("txtDimensioni"));
        QCOMPARE(percorso.at(19), QStringLiteral("txtNote"));
        QCOMPARE(percorso.last(), QStringLiteral("txtTitolo"));
        // Tab from the notes reaches the for-sale box.
        editor->txtNote->setFocus();
        // Tab, unlike Return, follows the ordinary focus chain.
        QTest::keyClick(editor->txtNote, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor->chkInVendita);
    }

    void evidenziazione()
    {
        editor->txtSerie->setFocus();
        QCOMPARE(QApplication::focusWidget(), editor->txtSerie);
        // Grabs the edit and samples mid-height pixels: 6 pixels in from the right edge for the
        // background, and column 0 for the border.
        const auto colore = [](QWidget *campo) {
            const QImage immagine = campo->grab().toImage();
            return std::pair{immagine.pixelColor(immagine.width() - 6, immagine.height() / 2),
                             immagine.pixelColor(0, immagine.height() / 2)};
        };
        const auto [fondoAcceso, bordoAcceso] = colore(editor->txtSerie);
        const auto [fondoSpento, bordoSpento] = colore(editor->txtEditore);
        // The focused edit has a yellow background; the border colour is the same whether focused
        // or not.
        QCOMPARE(fondoAcceso, QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(fondoSpento, QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(bordoAcceso, QColor(0x87, 0xCE, 0xEB));
        QCOMPARE(bordoSpento, QColor(0x87, 0xCE, 0xEB));
        // Only one field is yellow at a time.
        editor->txtEditore->setFocus();
        QCOMPARE(colore(editor->txtSerie).first, QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(colore(editor->txtEditore).first, QColor(0xFF, 0xFF, 0x00));
    }

    void suggerimenti()
    {
        // Synthetic enter and move events, sent straight to the widget without a real pointer.
        const auto entra = [](QWidget *w) {
            QEnterEvent evento(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(w, &evento);
        };
        const auto muovi = [](QWidget *w) {
            QMouseEvent evento(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &evento);
        };
        entra(comando(QStringLiteral("cmdSalva")));
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Salva la scheda in archivio."));
        // Edits and captions leave the strip as it is.
        entra(editor->txtTitolo);
        muovi(editor->txtTitolo);
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Salva la scheda in archivio."));
        muovi(editor);
        // Moving on the editor's own background clears the hint.
        QVERIFY(editor->panInfo->text().isEmpty());
        entra(editor->btnZoomFoto02);
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Visualizza la foto nelle sue dimensioni reali."));
        // Moving over a photo clears it as well.
        muovi(editor->imgFoto);
        QVERIFY(editor->panInfo->text().isEmpty());
        entra(editor->chkInVendita);
        QCOMPARE(editor->panInfo->text(),
                 QStringLiteral("Spunta questa casella per annotare che la cartolina è in vendita."));
        muovi(editor->lblNome);
        QVERIFY(editor->panInfo->text().isEmpty());

        // Every command and photo button has its hint.
        const QList<EtichettaCliccabile *> comandi = editor->findChildren<EtichettaCliccabile *>();
        // 38 clickable labels in the editor, each checked for its own hint.
        QCOMPARE(comandi.size(), 38);
        for (EtichettaCliccabile *c : comandi) {
            // Cleared first, so a hint left by the previous label cannot pass the check.
            editor->panInfo->clear();
            entra(c);
            QVERIFY2(!editor->panInfo->text().isEmpty(), qPrintable(c->objectName()));
            // The strip ends before the tools group: every hint still fits on it.
            QVERIFY2(editor->panInfo->fontMetrics().horizontalAdvance(editor->panInfo->text())
                         <= editor->panInfo->contentsRect().width(),
                     qPrintable(editor->panInfo->text()));
            QCOMPARE(c->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    // A real mouse: it enters a command from the panel behind it and moves on
    // over it; the command's moves must not reach the panel, which would
    // empty the strip again.
    void suggerimentoConIlMouseVero()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        EtichettaCliccabile *salva = comando(QStringLiteral("cmdSalva"));
        QWidget *gruppo = salva->parentWidget();
        // Starts on the group's corner with an empty strip, so the hint below can only come from
        // entering the command.
        muoviMouseVero(gruppo, QPoint(1, 1));
        QVERIFY(editor->panInfo->text().isEmpty());
        const QPoint centro = salva->geometry().center();
        muoviMouseVero(gruppo, centro);
        // A second move within the command must leave its hint in place.
        muoviMouseVero(gruppo, centro + QPoint(2, 1));
        QCOMPARE(editor->panInfo->text(), QStringLiteral("Salva la scheda in archivio."));
        muoviMouseVero(gruppo, QPoint(1, 1));
        QVERIFY(editor->panInfo->text().isEmpty());
    }

    void comandiApronoFinestre_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("classe");
        // When the opened window has an lblMemory label its text must equal this, so an empty tag
        // means an empty label.
        QTest::addColumn<QString>("memoria"); // opener tag, where the window has one
        QTest::newRow("trova") << "cmdTrova"
                               << "TfrmTrovaCartoline"
                               << "cartoline";
        QTest::newRow("in vendita") << "cmdCercaDisponibili"
                                    << "TfrmInVendita"
                                    << "";
        QTest::newRow("allegati") << "cmdFile"
                                  << "TfrmAllegaCartella"
                                  << "cartoline";
        QTest::newRow("anteprima") << "cmdAnteprima"
                                   << "TfrmAnteprimaCartolina"
                                   << "";
        QTest::newRow("stampa") << "cmdStampa"
                                << "TfrmStampaCartolina"
                                << "";
        QTest::newRow("esporta") << "cmdEsporta"
                                 << "TfrmExpCartoline"
                                 << "";
        QTest::newRow("slide show") << "cmdSlideShow"
                                    << "TfrmSlideshow_Euro_01"
                                    << "";
        QTest::newRow("statistiche") << "cmdStatistiche"
                                     << "TfrmStatistiche"
                                     << "";
        QTest::newRow("galleria web") << "cmdGalleriaWeb"
                                      << "TfrmGalleriaWeb"
                                      << "";
        QTest::newRow("mappa") << "cmdMappa"
                               << "TfrmMappa"
                               << "";
        QTest::newRow("serie") << "cmdSerie"
                               << "TfrmSerie"
                               << "";
        QTest::newRow("cercate") << "cmdCercate"
                                 << "TfrmCercate"
                                 << "";
        QTest::newRow("guida") << "cmdGuida"
                               << "TfrmGuida"
                               << "";
        QTest::newRow("webcam fronte") << "btnAcquisisciFoto"
                                       << "TfrmWebCam"
                                       << "foto01";
        QTest::newRow("webcam retro") << "btnAcquisisciFoto02"
                                      << "TfrmWebCam"
                                      << "foto02";
        QTest::newRow("zoom fronte") << "btnZoomFoto"
                                     << "TfrmZoom"
                                     << "";
        QTest::newRow("zoom retro") << "btnZoomFoto02"
                                    << "TfrmZoom"
                                    << "";
    }

    void comandiApronoFinestre()
    {
        QFETCH(QString, comando);
        QFETCH(QString, classe);
        QFETCH(QString, memoria);
        // Two records, so the catalogue is not empty when the windows open.
        scriviCatalogo(catalogo, 2);
        QWidget *proprietario = nullptr;
        QString titolo;
        // Stays assente unless the window has an lblMemory label.
        QString etichetta = QStringLiteral("assente");
        const QString aperta =
            chiudiModale([&] { clic(comando); },
                         [&](QWidget *finestra) {
                             proprietario = finestra->parentWidget();
                             if (auto *guida = qobject_cast<TfrmGuida *>(finestra))
                                 titolo = guida->lblTitolo->text();
                             if (auto *m = finestra->findChild<QLabel *>(QStringLiteral("lblMemory")))
                                 etichetta = m->text();
                         });
        QCOMPARE(aperta, classe);
        // Every window is owned by the editor, and the editor stays visible after it closes.
        QCOMPARE(proprietario, editor);
        if (classe == QLatin1String("TfrmGuida"))
            QCOMPARE(titolo, argomentoEditor().titolo);
        if (etichetta != QLatin1String("assente"))
            QCOMPARE(etichetta, memoria);
        QVERIFY(editor->isVisible());
    }

    void esciTornaAllAvvio()
    {
        // Esci hides the editor and returns to the start screen without asking the program to end.
        clic(QStringLiteral("cmdEsci"));
        QVERIFY(!editor->isVisible());
        QVERIFY(Finestre::frmAvvio->isVisible());
        QCOMPARE(Applicazione::terminiRichiesti(), 0);
    }

    void testiPiuLunghiDeiCampi()
    {
        // Another program wrote length bytes of 255 in every field.
        QByteArray record(3336, 'z');
        // Every byte is z, then each field's length byte, at its offset, is set to the maximum
        // 255.
        for (const DefinizioneCampo &d : kCampiScheda)
            record[d.offset] = char(255);
        QVERIFY(scriviFile(catalogo, record));
        clic(QStringLiteral("cmdPrimo"));
        // Shown text is limited to each field's capacity: 120 for the title, 4 for the year, 250
        // for lblDesc03.
        QCOMPARE(editor->txtTitolo->text(), QString(120, QLatin1Char('z')));
        // Too long for its edit, the title is shown from its beginning.
        QCOMPARE(editor->txtTitolo->cursorPosition(), 0);
        QCOMPARE(editor->txtAnno->text(), QStringLiteral("zzzz"));
        QCOMPARE(editor->lblDesc03->text(), QString(250, QLatin1Char('z')));
        clic(QStringLiteral("cmdSalva"));
        const QByteArray salvato = leggiFile(catalogo);
        QCOMPARE(salvato.size(), 3336);
        for (const DefinizioneCampo &d : kCampiScheda) {
            const int lunghezza = static_cast<unsigned char>(salvato[d.offset]);
            // After the save each length byte is the field's capacity, since every text is full
            // length; the for-sale field holds a two-character answer taken from the box.
            QCOMPARE(lunghezza, d.campo == Campo::InVendita ? 2 : d.capacita);
        }
    }
};

// Creates the application object and runs every slot in declaration order.
QTEST_MAIN(TestCartoline)
#include "tst_cartoline.moc"
