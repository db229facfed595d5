// Every window of the program opens its own help topic: by the help icon of
// the windows that have one, and by F1 in any window; the help window moves to any topic.
#include "access/Password.h"
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "backup/Backup.h"
#include "changes/ModificaMultipla.h"
#include "changes/Storico.h"
#include "gallery/Doppioni.h"
#include "gallery/Sfoglia.h"
#include "help/Guida.h"
#include "help/GuidaFinestre.h"
#include "help/TestiGuida.h"
#include "import/Importa.h"
#include "map/Mappa.h"
#include "publish/FogliContatto.h"
#include "publish/GalleriaWeb.h"
#include "publish/ListaScambi.h"
#include "scan/Scanner.h"
#include "scan/WebCam.h"
#include "series/Cercate.h"
#include "series/Serie.h"
#include "stats/Statistiche.h"
#include "support/SupportoProve.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Every window class declared in the sources: a window that lands without a topic fails below.
QSet<QString> finestreNeiSorgenti()
{
    static const QRegularExpression dichiarazione(QStringLiteral("\\bclass\\s+(Tfrm\\w+)\\s*:\\s*public"));
    QSet<QString> finestre;
    QDirIterator it(QStringLiteral(VESTALURIA_SORGENTI), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString testo = QString::fromUtf8(leggiFile(it.next()));
        for (auto m = dichiarazione.globalMatch(testo); m.hasNext();)
            finestre.insert(m.next().captured(1));
    }
    return finestre;
}

// Opens the help of a window with the given action and reads the help window that appears.
struct GuidaVista {
    QString titolo;
    QWidget *proprietario = nullptr;
    QString argomentoScelto; // the topic list's current entry
};

GuidaVista guidaAperta(const std::function<void()> &azione)
{
    GuidaVista vista;
    QTimer::singleShot(0, [&] {
        auto *guida = qobject_cast<TfrmGuida *>(QApplication::activeModalWidget());
        if (!guida)
            return;
        vista.titolo = guida->lblTitolo->text();
        vista.proprietario = guida->parentWidget();
        vista.argomentoScelto = guida->cboArgomenti->currentText();
        guida->btnChiudi->click();
    });
    azione();
    return vista;
}

} // namespace

class TestGuidaFinestre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void cleanup()
    {
        Applicazione::termina();
        while (QWidget *modale = QApplication::activeModalWidget())
            modale->close();
    }

    void argomentoDiOgniFinestra_data()
    {
        QTest::addColumn<QString>("titolo");
        const QString avvio = QStringLiteral("Uno sguardo a Vestaluria Pro");
        const QString catalogo = QStringLiteral("Creazione e apertura archivi");
        const QString editor = QStringLiteral("App Archivio Cartoline");
        const struct {
            const char *finestra;
            QString titolo;
        } righe[] = {
            {"TfrmPassword", avvio},
            {"TfrmCambiaPassword", avvio},
            {"TfrmAvvio", avvio},
            {"TfrmGuida", avvio},
            {"TfrmInfo", avvio},
            {"TfrmSplash", avvio},
            {"TfrmCreaCatalogo", catalogo},
            {"TfrmApriCatalogo", catalogo},
            {"TfrmCartoline", editor},
            {"TfrmAllegaCartella", editor},
            {"TfrmZoom", editor},
            {"TfrmSlideshow_Euro_01", editor},
            {"TfrmInVendita", editor},
            {"TfrmTrovaCartoline", editor},
            {"TfrmAnteprimaCartolina", editor},
            {"TfrmStampaCartolina", editor},
            {"TfrmExpCartoline", QStringLiteral("Esportazione archivio cartoline in Excel")},
            {"TfrmImporta", QStringLiteral("Importazione di schede da un foglio di calcolo")},
            {"TfrmScanner", QStringLiteral("Acquisizione delle cartoline con lo scanner")},
            {"TfrmWebCam", QStringLiteral("Cattura delle foto con la webcam")},
            {"TfrmSfoglia", QStringLiteral("Sfoglia le cartoline e trova i doppioni")},
            {"TfrmDoppioni", QStringLiteral("Sfoglia le cartoline e trova i doppioni")},
            {"TfrmModificaMultipla", QStringLiteral("Modifica di più schede e storico delle modifiche")},
            {"TfrmStorico", QStringLiteral("Modifica di più schede e storico delle modifiche")},
            {"TfrmFogliContatto", QStringLiteral("Fogli di contatto, lista scambi e galleria web")},
            {"TfrmListaScambi", QStringLiteral("Fogli di contatto, lista scambi e galleria web")},
            {"TfrmGalleriaWeb", QStringLiteral("Fogli di contatto, lista scambi e galleria web")},
            {"TfrmBackup", QStringLiteral("Backup e ripristino degli archivi")},
            {"TfrmStatistiche", QStringLiteral("Statistiche della collezione")},
            {"TfrmMappa", QStringLiteral("Mappa della collezione")},
            {"TfrmSerie", QStringLiteral("Serie e cartoline cercate")},
            {"TfrmCercate", QStringLiteral("Serie e cartoline cercate")},
        };
        for (const auto &riga : righe)
            QTest::newRow(riga.finestra) << riga.titolo;
    }

    void argomentoDiOgniFinestra()
    {
        QFETCH(QString, titolo);
        const std::optional<ArgomentoGuida> argomento = argomentoFinestra(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(argomento);
        QCOMPARE(argomento->titolo, titolo);
        QVERIFY(!argomento->paragrafi.isEmpty());
    }

    // The register of windows made at start-up and the windows declared in the
    // sources are exactly the windows that have a topic, and every topic is some window's.
    void registroEArgomentiCoincidono()
    {
        CartellaProva cartella;
        Applicazione::avvia();
        const QStringList registro = Applicazione::finestreCreate();
        Applicazione::termina();
        QCOMPARE(registro.size(), 18);

        QSet<QString> conArgomento;
        QSet<QString> titoliUsati;
        for (const GuidaFinestra &guida : guideFinestre()) {
            conArgomento.insert(QString::fromLatin1(guida.finestra));
            titoliUsati.insert(guida.argomento().titolo);
        }
        const QSet<QString> sorgenti = finestreNeiSorgenti();
        QVERIFY(sorgenti.contains(QStringLiteral("TfrmStatistiche"))); // the scan does find windows
        for (const QString &finestra : registro)
            QVERIFY2(conArgomento.contains(finestra), qPrintable(finestra));
        QCOMPARE(sorgenti, conArgomento);
        for (const ArgomentoGuida &argomento : tuttiGliArgomenti())
            QVERIFY2(titoliUsati.contains(argomento.titolo), qPrintable(argomento.titolo));
    }

    // The added windows each carry the help icon, inside the window, opening their topic.
    void iconaDelleFinestreAggiunte_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("crea");
        QTest::newRow("TfrmImporta") << std::function<QWidget *()>(
            [] { return new TfrmImporta(Finestre::catalogo(), *Finestre::frmCartoline); });
        QTest::newRow("TfrmScanner") << std::function<QWidget *()>(
            [] { return new TfrmScanner(*Finestre::frmCartoline); });
        QTest::newRow("TfrmWebCam") << std::function<QWidget *()>(
            [] { return new TfrmWebCam(*Finestre::frmCartoline); });
        QTest::newRow("TfrmSfoglia") << std::function<QWidget *()>(
            [] { return new TfrmSfoglia(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro()); });
        QTest::newRow("TfrmDoppioni") << std::function<QWidget *()>(
            [] { return new TfrmDoppioni(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro()); });
        QTest::newRow("TfrmModificaMultipla") << std::function<QWidget *()>([] { return new TfrmModificaMultipla; });
        QTest::newRow("TfrmStorico") << std::function<QWidget *()>([] { return new TfrmStorico; });
        QTest::newRow("TfrmFogliContatto")
            << std::function<QWidget *()>([] { return new TfrmFogliContatto(Finestre::catalogo()); });
        QTest::newRow("TfrmListaScambi") << std::function<QWidget *()>(
            [] { return new TfrmListaScambi(Finestre::catalogo()); });
        QTest::newRow("TfrmGalleriaWeb") << std::function<QWidget *()>(
            [] { return new TfrmGalleriaWeb(Finestre::catalogo()); });
        QTest::newRow("TfrmBackup") << std::function<QWidget *()>([] { return new TfrmBackup; });
        QTest::newRow("TfrmStatistiche") << std::function<QWidget *()>(
            [] { return new TfrmStatistiche(Finestre::catalogo()); });
        QTest::newRow("TfrmMappa") << std::function<QWidget *()>(
            [] { return new TfrmMappa(Finestre::catalogo(), Finestre::registro()); });
        QTest::newRow("TfrmSerie") << std::function<QWidget *()>([] { return new TfrmSerie(Finestre::catalogo()); });
        QTest::newRow("TfrmCercate") << std::function<QWidget *()>(
            [] { return new TfrmCercate(Finestre::catalogo()); });
    }

    void iconaDelleFinestreAggiunte()
    {
        QFETCH(std::function<QWidget *()>, crea);
        CartellaProva cartella;
        Applicazione::avvia();
        const std::unique_ptr<QWidget> finestra(crea());
        const auto icone = finestra->findChildren<EtichettaCliccabile *>(QStringLiteral("imgGuida"));
        QCOMPARE(icone.size(), 1);
        EtichettaCliccabile *icona = icone.first();
        // Laid out without showing the window, which would start its work.
        finestra->ensurePolished();
        if (finestra->layout())
            finestra->layout()->activate();
        QCOMPARE(icona->size(), QSize(29, 28));
        const QRect dove(icona->mapTo(finestra.get(), QPoint(0, 0)), icona->size());
        QVERIFY2(QRect(QPoint(0, 0), finestra->size()).contains(dove), qPrintable(QDebug::toString(dove)));
        const QString atteso = argomentoFinestra(QString::fromLatin1(QTest::currentDataTag()))->titolo;
        const GuidaVista vista = guidaAperta([&] { QTest::mouseClick(icona, Qt::LeftButton); });
        QCOMPARE(vista.titolo, atteso);
        QCOMPARE(vista.proprietario, finestra.get());
        QCOMPARE(vista.argomentoScelto, atteso);
    }

    // F1 opens the topic of the window it is pressed in, an original window without an icon too.
    void f1ApreLArgomentoDellaFinestra()
    {
        CartellaProva cartella;
        Applicazione::avvia();
        TfrmBackup backup;
        backup.show();
        QVERIFY(QTest::qWaitForWindowActive(&backup));
        const GuidaVista vista = guidaAperta([&] { QTest::keyClick(&backup, Qt::Key_F1); });
        QCOMPARE(vista.titolo, QStringLiteral("Backup e ripristino degli archivi"));
        QCOMPARE(vista.proprietario, &backup);
        backup.close();

        TfrmPassword *login = Finestre::frmPassword;
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));
        QCOMPARE(guidaAperta([&] { QTest::keyClick(login, Qt::Key_F1); }).titolo,
                 QStringLiteral("Uno sguardo a Vestaluria Pro"));
    }

    // The help window lists every topic in the manual's order; choosing one shows it in place.
    void laGuidaPassaAQualsiasiArgomento()
    {
        TfrmGuida guida;
        guida.mostraArgomento(argomentoAvvio());
        const QList<ArgomentoGuida> argomenti = tuttiGliArgomenti();
        QCOMPARE(guida.cboArgomenti->count(), argomenti.size());
        QCOMPARE(guida.cboArgomenti->currentIndex(), 0);
        guida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guida));
        for (int i = int(argomenti.size()) - 1; i >= 0; --i) {
            QCOMPARE(guida.cboArgomenti->itemText(i), argomenti[i].titolo);
            guida.cboArgomenti->setCurrentIndex(i);
            emit guida.cboArgomenti->activated(i);
            QCOMPARE(guida.lblTitolo->text(), argomenti[i].titolo);
            QCOMPARE(guida.testo(), testoArgomento(argomenti[i]));
        }
        // F1 in the help window shows its own topic there, without a second help window.
        QTest::keyClick(&guida, Qt::Key_F1);
        QCOMPARE(guida.lblTitolo->text(), QStringLiteral("Uno sguardo a Vestaluria Pro"));
        QVERIFY(guida.findChildren<TfrmGuida *>().isEmpty());
    }
};

QTEST_MAIN(TestGuidaFinestre)
#include "tst_guida_finestre.moc"
