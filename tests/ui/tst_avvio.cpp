// The start screen with its pictures, and the information and splash windows.
#include "access/Password.h"
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "catalogues/ApriCatalogo.h"
#include "catalogues/CreaCatalogo.h"
#include "desktop/TMisc.h"
#include "help/Guida.h"
#include "help/Produttore.h"
#include "help/TestiGuida.h"
#include "home/Avvio.h"
#include "home/Info.h"
#include "home/Splash.h"
#include "support/SupportoProve.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

class TestAvvio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        // Made first and dropped last in cleanup, so it outlasts the application started below.
        cartella = std::make_unique<CartellaProva>();
        // Switched on before the program starts, so what the start screen opens is listed by
        // TMisc::Prova::aperti(), which the tests compare.
        TMisc::Prova::attiva();
        Applicazione::avvia();
        avvio = Finestre::frmAvvio;
        Finestre::frmPassword->accessoConsentito();
        QVERIFY(QTest::qWaitForWindowExposed(avvio));
    }

    void cleanup()
    {
        // A failed check can leave a modal window open; each is closed in turn, re-reading the
        // active one, until none remains, and only then is the application ended.
        while (QWidget *modale = QApplication::activeModalWidget())
            modale->close();
        Applicazione::termina();
        TMisc::Prova::disattiva();
        cartella.reset();
    }

    void immaginiCliccabiliConManina()
    {
        // Exactly eight clickable labels: adding or removing one on the start screen changes this
        // count.
        const QList<EtichettaCliccabile *> immagini = avvio->findChildren<EtichettaCliccabile *>();
        QCOMPARE(immagini.size(), 8);
        // Images and buttons alike, ten widgets in all, must show the hand cursor.
        const std::initializer_list<QWidget *> comandi = {
            avvio->imgInfo,  avvio->imgGuida, avvio->imgApp01,     avvio->btnApp01, avvio->imgApp02,
            avvio->btnApp02, avvio->imgSito,  avvio->imgCopyright, avvio->imgEsci,  avvio->cmdBackup};
        for (QWidget *w : comandi)
            QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
        const std::initializer_list<QLabel *> immaginiDisegnate = {
            avvio->imgInfo,     avvio->imgGuida,       avvio->imgApp01, avvio->imgApp02,
            avvio->imgSito,     avvio->imgCopyright,   avvio->imgEsci,  avvio->icoIcona,
            avvio->icoTitolo01, avvio->imgSottotitolo, avvio->cmdBackup};
        // Eleven labels must carry a picture; the object name in the failure message tells which
        // one lacks it.
        for (QLabel *l : immaginiDisegnate)
            QVERIFY2(!l->pixmap().isNull(), qPrintable(l->objectName()));
        QCOMPARE(avvio->btnApp01->text(), QStringLiteral("CREA NUOVO ARCHIVIO"));
        QCOMPARE(avvio->btnApp02->text(), QStringLiteral("APRI ARCHIVIO ESISTENTE"));
    }

    // Both the image and the button of each area must lead to the same window, given by its object
    // name.
    void areeDiLavoro_data()
    {
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("finestra");
        QTest::newRow("immagine crea") << QStringLiteral("imgApp01") << QStringLiteral("TfrmCreaCatalogo");
        QTest::newRow("pulsante crea") << QStringLiteral("btnApp01") << QStringLiteral("TfrmCreaCatalogo");
        QTest::newRow("immagine apri") << QStringLiteral("imgApp02") << QStringLiteral("TfrmApriCatalogo");
        QTest::newRow("pulsante apri") << QStringLiteral("btnApp02") << QStringLiteral("TfrmApriCatalogo");
    }

    void areeDiLavoro()
    {
        QFETCH(QString, controllo);
        QFETCH(QString, finestra);
        auto *w = avvio->findChild<QWidget *>(controllo);
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
        // After the click only the new window may be visible: the start screen is hidden and
        // nothing else shows, e.g. clicking btnApp02 leaves exactly {TfrmApriCatalogo}.
        QStringList visibili;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible())
                visibili.append(t->objectName());
        QCOMPARE(visibili, QStringList{finestra});
    }

    void guidaDellAvvio()
    {
        QString titolo;
        QString testo;
        // QCOMPARE inside the lambda only leaves the lambda, so the values are copied out and
        // compared after the click returns, where a failure ends the test; if no modal window
        // opened they stay empty and the comparisons below fail.
        dopoApertura([&](QWidget *modale) {
            auto *guida = qobject_cast<TfrmGuida *>(modale);
            QVERIFY(guida);
            QCOMPARE(guida->parentWidget(), avvio);
            titolo = guida->lblTitolo->text();
            testo = guida->testo();
        });
        QTest::mouseClick(avvio->imgGuida, Qt::LeftButton);
        QCOMPARE(titolo, QStringLiteral("Uno sguardo a Vestaluria Pro"));
        // The shown text must match the start topic exactly, and counting its 21 blank-line breaks
        // catches paragraphs that run together.
        QCOMPARE(testo, testoArgomento(argomentoAvvio()));
        QCOMPARE(testo.count(QStringLiteral("\r\n\r\n")), 21);
    }

    void sitoDelProduttore()
    {
        QTest::mouseClick(avvio->imgSito, Qt::LeftButton);
        // Exactly one entry, the site, and the start screen stays visible after it.
        QCOMPARE(TMisc::Prova::aperti(), QStringList{kSitoProduttore});
        QVERIFY(kSitoProduttore.startsWith(QLatin1String("https://")));
        QVERIFY(avvio->isVisible());
    }

    void uscitaDallIcona()
    {
        QTest::mouseClick(avvio->imgEsci, Qt::LeftButton);
        QCOMPARE(Applicazione::terminiRichiesti(), 1);
    }

    void informazioni()
    {
        // Two passes, so a window opened after a closed one is checked too; vista stays null if no
        // modal window appeared.
        for (int volta = 0; volta < 2; ++volta) {
            QObject *vista = nullptr;
            dopoApertura([&](QWidget *modale) {
                auto *info = qobject_cast<TfrmInfo *>(modale);
                QVERIFY(info);
                vista = info;
                QCOMPARE(info->parentWidget(), avvio);
                // Centred on the screen.
                const QPoint scarto = info->frameGeometry().center() - info->screen()->availableGeometry().center();
                // A two-pixel tolerance absorbs rounding when frame and screen sizes differ by an
                // odd amount.
                QVERIFY2(std::abs(scarto.x()) <= 2 && std::abs(scarto.y()) <= 2,
                         qPrintable(QStringLiteral("%1,%2").arg(scarto.x()).arg(scarto.y())));
                QCOMPARE(info->lnkWeb->text(), kEmailProduttore);
                // The data sources are credited whole, clear of the button.
                QLabel *fonti = info->lblFonti;
                QVERIFY(fonti->text().contains(u"GeoNames") && fonti->text().contains(u"Natural Earth"));
                // The text's extent when wrapped within the label's own rectangle; if it is taller
                // or wider than the contents rectangle, part of the credit is cut off.
                const QRect serve =
                    fonti->fontMetrics().boundingRect(fonti->contentsRect(), Qt::TextWordWrap, fonti->text());
                QVERIFY2(fonti->contentsRect().contains(serve),
                         qPrintable(QStringLiteral("%1x%2").arg(serve.width()).arg(serve.height())));
                QVERIFY(!fonti->geometry().intersects(info->btnChiudi->geometry()));
                provaLink(info->lnkWeb, info->imgEmail);
                // Closed through its own button; dopoApertura then finds it hidden and does not
                // close it again.
                info->btnChiudi->click();
            });
            QTest::mouseClick(avvio->imgInfo, Qt::LeftButton);
            QVERIFY(vista);
            // Destroyed on closing: every showing gets a fresh window.
            QVERIFY(avvio->findChildren<TfrmInfo *>().isEmpty());
        }
        const QString mail = QStringLiteral("\"mailto:") + kEmailProduttore + QLatin1Char('"');
        // Each pass clicks the address text and its icon once each in provaLink, so two passes
        // leave four identical mailto entries, the address wrapped in double quotes.
        QCOMPARE(TMisc::Prova::aperti(), QStringList(4, mail));
    }

    void splash()
    {
        // A start screen smaller than the screen and off its centre shows where the splash goes.
        avvio->setWindowState(Qt::WindowNoState);
        // The centre of this geometry is near (490, 410), away from the screen's centre, so a
        // splash centred on the screen instead of on the start screen fails the check below.
        avvio->setGeometry(40, 60, 900, 700);
        bool visto = false;
        dopoApertura([&](QWidget *modale) {
            auto *splash = qobject_cast<TfrmSplash *>(modale);
            QVERIFY(splash);
            visto = true;
            QCOMPARE(splash->windowTitle(), kTitoloSplash);
            QVERIFY(splash->windowTitle().contains(kNomeProduttore));
            const QPoint scarto = splash->frameGeometry().center() - avvio->frameGeometry().center();
            QVERIFY2(std::abs(scarto.x()) <= 2 && std::abs(scarto.y()) <= 2,
                     qPrintable(QStringLiteral("%1,%2").arg(scarto.x()).arg(scarto.y())));
            QCOMPARE(splash->imgLogo->size(), QSize(625, 380));
            provaLink(splash->lnkWeb, splash->imgWeb);
            splash->btnChiudi->click();
        });
        QTest::mouseClick(avvio->imgCopyright, Qt::LeftButton);
        QVERIFY(visto);
        QVERIFY(avvio->findChildren<TfrmSplash *>().isEmpty());
        // One press-and-release on the text and one on the icon: two entries for the site.
        QCOMPARE(TMisc::Prova::aperti(), QStringList(2, kSitoProduttore));
    }

private:
    // Runs the check on the modal window that the next action opens, then makes
    // sure it is closed.
    void dopoApertura(std::function<void(QWidget *)> verifica)
    {
        // Fires when the next event loop runs, which is the modal loop opened by the caller's
        // click; with no modal window active then, it returns and the check never runs, which the
        // callers detect through their own captured values. verifica is copied into the lambda
        // because the lambda runs after this call has returned.
        QTimer::singleShot(0, this, [verifica] {
            QWidget *modale = QApplication::activeModalWidget();
            if (!modale)
                return;
            verifica(modale);
            // verifica may already have closed the window with its own button.
            if (modale->isVisible())
                modale->close();
        });
    }

    // Dark blue, orange while a button is held on the text or on its icon, dark
    // blue again on release; a click on either opens.
    static void provaLink(EtichettaCliccabile *testo, EtichettaCliccabile *icona)
    {
        // The colour is always read from the text label, also while the icon is held: pressing the
        // icon must colour the text.
        const auto colore = [testo] { return testo->palette().color(QPalette::WindowText); };
        QCOMPARE(colore(), kColoreLink);
        for (EtichettaCliccabile *parte : {testo, icona}) {
            QCOMPARE(parte->cursor().shape(), Qt::PointingHandCursor);
            // Press and release together make one click, so every call adds one opened entry for
            // the text and one for the icon.
            QTest::mousePress(parte, Qt::LeftButton);
            QCOMPARE(colore(), kColoreLinkPremuto);
            QTest::mouseRelease(parte, Qt::LeftButton);
            QCOMPARE(colore(), kColoreLink);
        }
    }

    std::unique_ptr<CartellaProva> cartella;
    // Not owned: taken from Finestre::frmAvvio in each init.
    TfrmAvvio *avvio = nullptr;
};

// Creates the application object and runs the slots; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
