// The publishing windows offscreen: the web gallery from the editor's tool,
// with a folder that cannot be written; the contact sheets saved as PDF and
// printed through the printer seam; the exchange list's count.
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "editor/Cartoline.h"
#include "gallery/Doppioni.h"
#include "publish/FogliContatto.h"
#include "publish/GalleriaWeb.h"
#include "publish/ListaScambi.h"
#include "support/SupportoFinestre.h"
#include "support/SupportoPdf.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

namespace {

QByteArray catalogo(int quante)
{
    QByteArray byte;
    for (int i = 1; i <= quante; ++i) {
        TSchedaCartolina s;
        s.impostaCampo(Campo::Titolo, QStringLiteral("Ponte %1").arg(i));
        s.impostaCampo(Campo::Valore, QStringLiteral("%1,00").arg(i));
        s.impostaCampo(Campo::InVendita, i == 5 ? kInVenditaSi : kInVenditaNo);
        byte += QByteArray(s.dati(), kDimensioneScheda);
    }
    return byte;
}

} // namespace

class TestPubblica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Ponti"));
        editor = Finestre::frmCartoline;
        QVERIFY(scriviFile(percorso, catalogo(30)));
        const QString foto = applicazione->percorso(QStringLiteral("Foto_Cartoline"));
        QVERIFY(QDir().mkpath(foto));
        QImage fronte(900, 600, QImage::Format_RGB32);
        fronte.fill(QColor(40, 90, 160));
        QVERIFY(fronte.save(foto + QStringLiteral("/Ponti_Foto_A_1.jpg")));
    }

    void cleanup()
    {
        Stampante::Prova::disattiva();
        applicazione.reset();
    }

    void galleriaDallEditor()
    {
        const QString cartella = applicazione->percorso(QStringLiteral("web"));
        editor->show();
        QList<Messaggi::Prova::Mostrato> mostrati;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmGalleriaWeb *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            QCOMPARE(finestra->windowTitle(), QStringLiteral(" Galleria web"));
            QVERIFY(finestra->chkNascondiIndirizzo->isChecked());
            // First a folder beneath a file: the warning, nothing written.
            finestra->txtCartella->setText(percorso + QStringLiteral("/web"));
            QTest::mouseClick(finestra->btnCrea, Qt::LeftButton);
            finestra->txtCartella->setText(cartella);
            Messaggi::Prova::accodaRisposta(false); // do not open the browser
            QTest::mouseClick(finestra->btnCrea, Qt::LeftButton);
            mostrati = Messaggi::Prova::mostrati();
            finestra->btnChiudi->click();
        });
        QTest::mouseClick(editor->cmdGalleriaWeb, Qt::LeftButton);
        QCOMPARE(mostrati.size(), 2);
        QVERIFY(mostrati[0].testo.startsWith(u"Impossibile scrivere nella cartella:"));
        QVERIFY(mostrati[1].testo.contains(u"La galleria di 30 cartoline è pronta."));
        const QDir dir(cartella);
        QVERIFY(dir.exists(QStringLiteral("index.html")));
        QVERIFY(dir.exists(QStringLiteral("cartolina-30.html")));
        QVERIFY(dir.exists(QStringLiteral("foto/1-fronte.jpg")));
    }

    void fogliContattoInPdfEStampati()
    {
        TfrmFogliContatto finestra(editor);
        finestra.impostaSchede({3, 1, 2, 99}); // 99 lies past the end
        finestra.show();
        QCOMPARE(finestra.lblConteggio->text(), QStringLiteral("3 cartoline, 1 pagina"));
        finestra.chkValore->setChecked(true);
        finestra.cmbImpaginazione->setCurrentIndex(0);

        const QString pdf = applicazione->percorso(QStringLiteral("fogli.pdf"));
        DialoghiFile::Prova::accodaPercorso(pdf);
        QTest::mouseClick(finestra.btnPdf, Qt::LeftButton);
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        const QString testo = SupportoPdf::testo(pdf);
        // In the order given, with their values.
        QVERIFY(testo.indexOf(u"Ponte 3") < testo.indexOf(u"Ponte 1"));
        QVERIFY(testo.contains(u"3,00"));

        const QString stampa = applicazione->percorso(QStringLiteral("stampa.pdf"));
        Stampante::Prova::stampaSuPdf(stampa);
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        QCOMPARE(SupportoPdf::testo(stampa), testo);
    }

    // One copy kept per group, ticked like a radio button; the kept one leads its group.
    void doppioniCopiaTenuta()
    {
        const QString foto = applicazione->percorso(QStringLiteral("Foto_Cartoline/Ponti_Foto_A_"));
        QVERIFY(QFile::copy(foto + QStringLiteral("1.jpg"), foto + QStringLiteral("2.jpg")));
        TfrmDoppioni finestra(editor);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        QCOMPARE(finestra.gruppiConTenuta(), (QList<QList<qint64>>{{1, 2}}));
        QStandardItem *capo = finestra.modelloGruppi()->item(0);
        capo->child(1)->setCheckState(Qt::Checked);
        QCOMPARE(capo->child(0)->checkState(), Qt::Unchecked);
        capo->child(1)->setCheckState(Qt::Unchecked); // cannot be left without a kept copy
        QCOMPARE(capo->child(1)->checkState(), Qt::Checked);
        QCOMPARE(finestra.gruppiConTenuta(), (QList<QList<qint64>>{{2, 1}}));

        QString conteggio;
        QTimer::singleShot(0, [&] {
            auto *scambi = qobject_cast<TfrmListaScambi *>(QApplication::activeModalWidget());
            QVERIFY(scambi);
            conteggio = scambi->lblConteggio->text();
            scambi->btnChiudi->click();
        });
        QTest::mouseClick(finestra.btnListaScambi, Qt::LeftButton);
        QVERIFY(conteggio.startsWith(u"Cartoline da scambiare: 1 "));
    }

    void listaScambiConteggio()
    {
        TfrmListaScambi finestra(editor);
        finestra.impostaGruppi({{1, 2, 3}, {4, 6}});
        finestra.show();
        QVERIFY(finestra.lblConteggio->text().startsWith(u"Cartoline da scambiare: 3 "));
        QTest::mouseClick(finestra.chkAncheInVendita, Qt::LeftButton);
        QVERIFY(finestra.lblConteggio->text().startsWith(u"Cartoline da scambiare: 4 "));
        const QString stampa = applicazione->percorso(QStringLiteral("scambi.pdf"));
        Stampante::Prova::stampaSuPdf(stampa);
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        const QString testo = SupportoPdf::testo(stampa);
        QVERIFY(testo.contains(u"Lista scambi e cartoline in vendita"));
        for (const char *titolo : {"Ponte 2", "Ponte 3", "Ponte 6", "Ponte 5"})
            QVERIFY2(testo.contains(QLatin1String(titolo)), titolo);
        QVERIFY(!testo.contains(u"Ponte 1 ") && !testo.contains(u"Ponte 4"));
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
};

QTEST_MAIN(TestPubblica)
#include "tst_pubblica.moc"
