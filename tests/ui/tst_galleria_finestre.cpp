// The browse and duplicates windows offscreen on a small catalogue with
// photos: order, filter and back photos, the groups of doubles and the pairs
// set apart, the ten nearest records to a chosen photo, and the double-click
// into the editor.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "gallery/Doppioni.h"
#include "gallery/ModelloMiniature.h"
#include "gallery/NonDoppioni.h"
#include "gallery/ServizioMiniature.h"
#include "gallery/Sfoglia.h"
#include "scan/WebCam.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"
#include "support/ClicVeri.h"
#include "support/SorgenteFinta.h"
#include "support/SupportoFinestre.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

using namespace CartolineSintetiche;

namespace {

// One catalogue record of the test, given as title, publisher, series, year and front picture.
struct Voce {
    const char *titolo;
    const char *editore;
    const char *serie;
    const char *anno;
    int foto; // seed of the front picture; 0 none, -1 a file that is no picture
    // Record 4 uses Modifica::Tutte on seed 1: a changed copy of record 1's picture, the double
    // that the duplicates window must find.
    Modifica modifica = Modifica::Nessuna;
};

// 14 records: 4 is record 1 photographed again, 6 and 7 agree in their fields
// (7's differ in case and blanks only) and have no photo, 8's photo is damaged.
const Voce kVoci[] = {
    {"Saluti da Como", "Brunner", "A", "1910", 1},
    {"Rapallo, il porto", "Alterocca", "", "1925", 2},
    {"COMO di sera", "Brunner", "B", "1912", 3},
    {"Lago di Como (doppione)", "Brunner", "A", "1911", 1, Modifica::Tutte},
    {"Assisi", "Alinari", "", "1930", 5},
    {"Taormina", "Crupi", "C", "1905", 0},
    {" taormina ", "CRUPI", "c", "1905", 0},
    {"Bormio", "", "", "1920", -1},
    {"Amalfi", "", "", "1931", 9},
    {"Trento", "", "", "1932", 10},
    {"Orvieto", "", "", "1933", 11},
    {"Siena", "", "", "1934", 12},
    {"Lucca", "", "", "1935", 13},
    {"Pisa", "", "", "1936", 14},
};
// 14 records, at positions 1 to 14.
constexpr int kSchede = int(std::size(kVoci));

// Builds one record of exactly kDimensioneScheda bytes. init writes them back to back, so the
// record at row i sits at position i + 1; the browse test checks this.
QByteArray record(const Voce &v)
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, QString::fromUtf8(v.titolo));
    s.impostaCampo(Campo::Editore, QString::fromUtf8(v.editore));
    s.impostaCampo(Campo::Serie, QString::fromUtf8(v.serie));
    s.impostaCampo(Campo::Anno, QString::fromUtf8(v.anno));
    return QByteArray(s.dati(), kDimensioneScheda);
}

// The path of a position's photo file in the folder given by preparaCartellaFoto, for the
// catalogue "Galleria". init writes the photos there before the windows look for them.
QString percorsoFoto(qint64 posizione, LatoFoto lato)
{
    return Foto::percorsoFoto(Foto::preparaCartellaFoto(), QStringLiteral("Galleria"), QString::number(posizione),
                              lato);
}

// The positions held in UserRole by the child rows of top-level row gruppo, in order. gruppo must
// be an existing top-level row.
QList<qint64> posizioniFigli(const QStandardItemModel &modello, int gruppo)
{
    QList<qint64> posizioni;
    const QStandardItem *capo = modello.item(gruppo);
    for (int r = 0; r < capo->rowCount(); ++r)
        posizioni.append(capo->child(r)->data(Qt::UserRole).toLongLong());
    return posizioni;
}

} // namespace

class TestGalleriaFinestre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        // catalogoNellEditor returns the catalogue's file path; the records are written there at
        // the end of init, after the photos.
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        const QString percorso = applicazione->catalogoNellEditor(QStringLiteral("Galleria"));
        editor = Finestre::frmCartoline;
        QByteArray schede;
        for (int i = 0; i < kSchede; ++i) {
            schede += record(kVoci[i]);
            const Voce &v = kVoci[i];
            // A positive seed gives a JPEG at quality 90, a negative one a text file with a .jpg
            // path, and zero no file.
            if (v.foto > 0)
                QVERIFY(modifica(cartolina(quint32(v.foto)), v.modifica)
                            .save(percorsoFoto(i + 1, LatoFoto::Fronte), "JPEG", 90));
            else if (v.foto < 0)
                QVERIFY(scriviFile(percorsoFoto(i + 1, LatoFoto::Fronte), "non una foto"));
        }
        // Record 2 is the only record with a back photo.
        QVERIFY(cartolina(77).save(percorsoFoto(2, LatoFoto::Retro), "JPEG", 90));
        QVERIFY(scriviFile(percorso, schede));
    }

    void cleanup()
    {
        // Drops the webcam source factory set by ceLHoGiaDallaWebcam, so it does not reach later
        // tests.
        Camera::Prova::usaSorgente({});
        applicazione.reset();
    }

    void sfogliaOrdineFiltroRetro()
    {
        TfrmSfoglia finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        QCOMPARE(finestra.windowTitle(), QStringLiteral(" Sfoglia le cartoline"));
        QAbstractItemModel *modello = finestra.lstMiniature->model();
        // Checks the model's consistency through every change that follows, including the filter
        // updates.
        QAbstractItemModelTester tester(modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(modello->rowCount(), kSchede);
        for (int r = 0; r < kSchede; ++r) {
            QCOMPARE(modello->index(r, 0).data(Qt::UserRole).toLongLong(), r + 1);
            // Rows follow catalogue order; the shown title is trimmed, so record 7 reads
            // "taormina".
            QCOMPARE(modello->index(r, 0).data().toString(), QString::fromUtf8(kVoci[r].titolo).trimmed());
        }
        // Placeholders at first, the thumbnails as the workers deliver them.
        ServizioMiniature &servizio = *finestra.servizio();
        // Thumbnails arrive from worker threads, hence the QTRY waits. Record 8 ends Illeggibile,
        // while record 6, without any file, is checked with no wait.
        QTRY_COMPARE(servizio.miniatura(1, LatoFoto::Fronte).stato, ServizioMiniature::Stato::Pronta);
        QTRY_COMPARE(servizio.miniatura(8, LatoFoto::Fronte).stato, ServizioMiniature::Stato::Illeggibile);
        QCOMPARE(servizio.miniatura(6, LatoFoto::Fronte).stato, ServizioMiniature::Stato::SenzaFoto);
        QTRY_VERIFY(finestra.lblStato->text().contains(QStringLiteral("1 foto illeggibile saltata")));
        // The thumbnail itself, centred in the full box (no placeholder).
        const QImage mostrata = modello->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
        const QImage miniatura = servizio.miniatura(1, LatoFoto::Fronte).immagine;
        QCOMPARE(mostrata.size(), kMisuraMiniatura);
        // The offset is half the spare room on each axis: a thumbnail 20 px narrower than the box
        // starts 10 px in.
        const QPoint scarto((kMisuraMiniatura.width() - miniatura.width()) / 2,
                            (kMisuraMiniatura.height() - miniatura.height()) / 2);
        for (const QPoint punto : {QPoint(3, 3), QPoint(miniatura.width() / 2, miniatura.height() / 2)})
            QCOMPARE(QColor(mostrata.pixel(punto + scarto)), QColor(miniatura.pixel(punto)));

        // A to Z folded: "como" finds "Como", "COMO" and "Como", not "Rapallo".
        finestra.txtFiltro->setText(QStringLiteral("como"));
        // Matches positions 1, 3 and 4. Position 2, "Rapallo", is left out, and the status line
        // reads 3 of 14.
        QCOMPARE(modello->rowCount(), 3);
        QCOMPARE(modello->index(1, 0).data(Qt::UserRole).toLongLong(), 3);
        QCOMPARE(modello->index(2, 0).data(Qt::UserRole).toLongLong(), 4);
        QVERIFY(finestra.lblStato->text().startsWith(QStringLiteral("3 cartoline di 14")));
        // "Assisi" does not contain "assisi ", so the filter must ignore the trailing blank for
        // this to find one row.
        finestra.txtFiltro->setText(QStringLiteral("ASSISI "));
        QCOMPARE(modello->rowCount(), 1);
        finestra.txtFiltro->clear();
        QCOMPARE(modello->rowCount(), kSchede);

        // The back side shows only record 2 as Pronta; record 1 has no back file and is SenzaFoto.
        QTest::mouseClick(finestra.chkRetro, Qt::LeftButton);
        QCOMPARE(finestra.modello()->lato(), LatoFoto::Retro);
        QTRY_COMPARE(servizio.miniatura(2, LatoFoto::Retro).stato, ServizioMiniature::Stato::Pronta);
        QCOMPARE(servizio.miniatura(1, LatoFoto::Retro).stato, ServizioMiniature::Stato::SenzaFoto);
    }

    void sfogliaDoppioClicEInvio()
    {
        {
            // Kept in its own block, so this window is destroyed before the second one is made.
            TfrmSfoglia finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
            finestra.resize(1000, 700);
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
            const QModelIndex terza = finestra.lstMiniature->model()->index(2, 0);
            // visualRect is only valid once the view has been laid out after showing.
            QTRY_VERIFY(finestra.lstMiniature->visualRect(terza).isValid()); // laid out after showing
            const QPoint centro = finestra.lstMiniature->visualRect(terza).center();
            // A double-click arrives as a click followed by the double-click event.
            QTest::mouseClick(finestra.lstMiniature->viewport(), Qt::LeftButton, {}, centro);
            // The double-click on the third row accepts the dialog and shows position 3 in the
            // editor.
            QTest::mouseDClick(finestra.lstMiniature->viewport(), Qt::LeftButton, {}, centro);
            QVERIFY(!finestra.isVisible());
            QCOMPARE(finestra.result(), int(QDialog::Accepted));
            QCOMPARE(editor->lblPosizione->text(), QStringLiteral("3"));
            QCOMPARE(editor->txtTitolo->text(), QStringLiteral("COMO di sera"));
        }
        TfrmSfoglia finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        // Only "Pisa", the last record, passes this filter; Return on the current row accepts, as
        // the double-click did.
        finestra.txtFiltro->setText(QStringLiteral("pisa"));
        finestra.lstMiniature->setCurrentIndex(finestra.lstMiniature->model()->index(0, 0));
        QTest::keyClick(finestra.lstMiniature, Qt::Key_Return);
        QVERIFY(!finestra.isVisible());
        QCOMPARE(editor->lblPosizione->text(), QString::number(kSchede));
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Pisa"));
    }

    // A long catalogue: the first screen's titles are read by position before
    // all titles arrive from the worker, and a filter typed meanwhile applies
    // when they do.
    void sfogliaCatalogoLungo()
    {
        // 5003 records; every thousandth is titled "Duomo <p>", so exactly 5 of them (1000 to
        // 5000) contain "duomo".
        constexpr int kLungo = 5003;
        const auto titolo = [](int p) {
            return p % 1000 == 0 ? QStringLiteral("Duomo %1").arg(p) : QStringLiteral("Cartolina %1").arg(p);
        };
        QByteArray byte;
        for (int p = 1; p <= kLungo; ++p) {
            TSchedaCartolina scheda;
            scheda.impostaCampo(Campo::Titolo, titolo(p));
            byte.append(scheda.dati(), kDimensioneScheda);
        }
        // Replaces the catalogue's records with the long list before the window reads them.
        QVERIFY(scriviFile(editor->lblFile->text(), byte));

        TfrmSfoglia finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        ModelloMiniature &modello = *finestra.modello();
        QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // All titles come back through the event loop, which has not run yet.
        QVERIFY(!modello.titoliCompleti());
        // The row count is already known, and the titles below are read by position before
        // titoliCompleti turns true.
        QCOMPARE(modello.rowCount(), kLungo);
        // Row r is position r + 1; the sampled rows span the start, 63 to 65, and the end.
        for (const int r : {0, 1, 63, 64, 65, 4999, kLungo - 1}) {
            QCOMPARE(modello.index(r).data().toString(), titolo(r + 1));
            QCOMPARE(modello.index(r).data(Qt::UserRole).toLongLong(), r + 1);
        }
        finestra.txtFiltro->setText(QStringLiteral("DUOMO"));
        // The filter typed before all titles arrive shows this status line instead of a count.
        QCOMPARE(finestra.lblStato->text(), QStringLiteral("Lettura dei titoli in corso…"));
        QTRY_VERIFY(modello.titoliCompleti());
        QCOMPARE(modello.rowCount(), 5);
        // Once the titles arrive, the filter applies: rows 0 to 4 are positions 1000 to 5000.
        for (int r = 0; r < 5; ++r)
            QCOMPARE(modello.index(r).data(Qt::UserRole).toLongLong(), (r + 1) * 1000);
        QVERIFY(finestra.lblStato->text().startsWith(QStringLiteral("5 cartoline di 5003")));
        finestra.txtFiltro->clear();
        QCOMPARE(modello.rowCount(), kLungo);
        QCOMPARE(modello.index(2999).data().toString(), titolo(3000));
    }

    void doppioniGruppiESoglia()
    {
        TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        QCOMPARE(finestra.windowTitle(), QStringLiteral(" Cartoline doppie"));
        // The groups come from a worker; pronta turns true once they are in the model.
        QTRY_VERIFY(finestra.pronta());
        QAbstractItemModelTester tester(finestra.modelloGruppi(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStandardItemModel &gruppi = *finestra.modelloGruppi();
        QCOMPARE(finestra.treeGruppi->model(), &gruppi);
        // The photographed double, then the records that agree in their fields:
        // each says why, the picture group its weakest similarity, each record its own.
        QCOMPARE(gruppi.rowCount(), 2);
        // Group 0 holds the photographed pair 1 and 4. Group 1 holds 6 and 7, whose fields differ
        // only in case and blanks.
        QCOMPARE(posizioniFigli(gruppi, 0), (QList<qint64>{1, 4}));
        QCOMPARE(posizioniFigli(gruppi, 1), (QList<qint64>{6, 7}));
        // Column 3 of the second member shows its similarity, which must be 86 to 99 followed by "
        // %". The group's header repeats it as the group minimum.
        const QString somiglianza = gruppi.item(0)->child(1, 3)->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^(8[6-9]|9[0-9]) %$")).match(somiglianza).hasMatch(),
                 qPrintable(somiglianza));
        QCOMPARE(gruppi.item(0)->text(),
                 QStringLiteral("Gruppo 1: 2 cartoline, stessa immagine, somiglianza minima %1").arg(somiglianza));
        // The first member is the reference the others are measured against.
        QCOMPARE(gruppi.item(0)->child(0, 3)->text(), QStringLiteral("riferimento"));
        QCOMPARE(gruppi.item(1)->text(), QStringLiteral("Gruppo 2: 2 cartoline, stessi dati"));
        QCOMPARE(gruppi.item(1)->child(1, 3)->text(), QStringLiteral("stessi dati"));
        QCOMPARE(gruppi.item(0)->child(1, 0)->text(), QStringLiteral("Lago di Como (doppione)"));
        QCOMPARE(gruppi.item(0)->child(1, 1)->text(), QStringLiteral("Brunner"));
        QCOMPARE(gruppi.item(0)->child(1, 2)->text(), QStringLiteral("1911"));
        QVERIFY(!gruppi.item(0)->child(0)->icon().isNull());
        // The status line reports the pairs confirmed by local details, record 8's unreadable
        // photo and the two records without photos (6 and 7).
        QVERIFY2(finestra.lblStato->text().contains(
                     QStringLiteral("coppie confermate dal confronto dei particolari: 1 su ")),
                 qPrintable(finestra.lblStato->text()));
        QVERIFY2(finestra.lblStato->text().contains(QStringLiteral("1 foto illeggibile saltata")),
                 qPrintable(finestra.lblStato->text()));
        QVERIFY(finestra.lblStato->text().contains(QStringLiteral("2 senza foto")));

        // The threshold narrows only what the hashes propose: the local
        // features of the photographed double still bring it together.
        finestra.spnSoglia->setValue(0);
        // Threshold 0 keeps the picture group: the local features still bring records 1 and 4
        // together.
        QCOMPARE(gruppi.rowCount(), 2);
        QCOMPARE(posizioniFigli(gruppi, 0), (QList<qint64>{1, 4}));
        finestra.spnSoglia->setValue(12);
        QCOMPARE(gruppi.rowCount(), 2);

        // A double-click on a group does nothing; on a record it shows it.
        finestra.resize(1000, 700);
        // The window must be exposed and laid out before visualRect gives click points.
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        const QModelIndex capo = gruppi.index(0, 0);
        QTRY_VERIFY(finestra.treeGruppi->visualRect(capo).isValid());
        // A real double-click arrives as a click, then the double-click event, on the viewport.
        const auto doppioClic = [&](const QModelIndex &indice) {
            const QPoint centro = finestra.treeGruppi->visualRect(indice).center();
            QTest::mouseClick(finestra.treeGruppi->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(finestra.treeGruppi->viewport(), Qt::LeftButton, {}, centro);
        };
        doppioClic(capo);
        QVERIFY(finestra.isVisible());
        // The second member of group 0 is position 4.
        const QModelIndex figlio = gruppi.index(1, 0, capo);
        doppioClic(figlio);
        QVERIFY(!finestra.isVisible());
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("4"));
        QCOMPARE(editor->txtEditore->text(), QStringLiteral("Brunner"));
    }

    // "Non sono doppioni" with real clicks: a whole group, then one record from
    // its group; the choice is kept beside the catalogue and holds when the
    // window is opened again, as after a restart.
    void nonSonoDoppioniRestano()
    {
        // The chosen pairs are stored in a file whose path derives from the catalogue's path.
        const QString file = NonDoppioni::percorso(editor->lblFile->text());
        {
            TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
            finestra.resize(1000, 700);
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
            QTRY_VERIFY(finestra.pronta());
            const QStandardItemModel &gruppi = *finestra.modelloGruppi();
            QCOMPARE(gruppi.rowCount(), 2);
            // The button stays disabled until a row of the tree is selected.
            QVERIFY(!finestra.btnNonDoppioni->isEnabled());
            const QModelIndex capo = gruppi.index(0, 0);
            QTest::mouseClick(finestra.treeGruppi->viewport(), Qt::LeftButton, {},
                              finestra.treeGruppi->visualRect(capo).center());
            QVERIFY(finestra.btnNonDoppioni->isEnabled());
            // Setting the selected group apart removes it at once, leaving only group 6–7, and
            // writes the file.
            QTest::mouseClick(finestra.btnNonDoppioni, Qt::LeftButton);
            QCOMPARE(gruppi.rowCount(), 1);
            QCOMPARE(posizioniFigli(gruppi, 0), (QList<qint64>{6, 7}));
            QVERIFY(QFile::exists(file));
        }
        {
            // A new window reads the stored choice back, as it would after a restart.
            TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
            finestra.resize(1000, 700);
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
            QTRY_VERIFY(finestra.pronta());
            const QStandardItemModel &gruppi = *finestra.modelloGruppi();
            QCOMPARE(gruppi.rowCount(), 1);
            QCOMPARE(posizioniFigli(gruppi, 0), (QList<qint64>{6, 7}));
            // A wider threshold does not bring back the pair set apart.
            finestra.spnSoglia->setValue(16); // nor at a wider threshold
            QCOMPARE(gruppi.rowCount(), 1);
            // Selecting the second member of group 6–7 and setting it apart removes the pair 6–7,
            // which leaves no group.
            const QModelIndex membro = gruppi.index(1, 0, gruppi.index(0, 0));
            QTest::mouseClick(finestra.treeGruppi->viewport(), Qt::LeftButton, {},
                              finestra.treeGruppi->visualRect(membro).center());
            QTest::mouseClick(finestra.btnNonDoppioni, Qt::LeftButton);
            QCOMPARE(gruppi.rowCount(), 0);
            QVERIFY(finestra.lblStato->text().startsWith(QStringLiteral("0 gruppi di doppioni")));
        }
        const NonDoppioni letti = NonDoppioni::leggi(editor->lblFile->text());
        // Both pairs are stored, and only those two.
        QVERIFY(letti.esclusa(1, 4) && letti.esclusa(6, 7));
        QCOMPARE(letti.quante(), 2);
    }

    // "Ce l'ho già?": a new photo of record 2's card finds it first, and the
    // list stops at ten; a file that is no picture gets a warning.
    void ceLHoGia()
    {
        TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        const QString scattata = applicazione->percorso(QStringLiteral("scattata.jpg"));
        // A changed copy of card 2 saved at quality 60 plays the new photo.
        QVERIFY(modifica(cartolina(2), Modifica::Tutte).save(scattata, "JPEG", 60));
        DialoghiFile::Prova::accodaPercorso(scattata);
        QTest::mouseClick(finestra.btnCercaFoto, Qt::LeftButton);
        // The list holds 10 entries even though more records have photos.
        QCOMPARE(finestra.lstSimili->count(), 10);
        QCOMPARE(finestra.lstSimili->item(0)->data(Qt::UserRole).toLongLong(), 2);
        QVERIFY2(finestra.lstSimili->item(0)->text().startsWith(QStringLiteral("Rapallo, il porto\nsomiglianza ")),
                 qPrintable(finestra.lstSimili->item(0)->text()));
        // The cards whose details agree come first (in bold), the most
        // similar first; then those only alike overall, the most similar first.
        QVERIFY(finestra.lstSimili->item(0)->font().bold());
        // The loop checks the order. Confirmed items (bold) come first; once a plain item appears,
        // no bold one may follow. Within each part similarity never rises, and precedente restarts
        // at 100 where the plain part begins.
        int precedente = 100;
        bool confermate = true;
        for (int i = 0; i < finestra.lstSimili->count(); ++i) {
            const QString testo = finestra.lstSimili->item(i)->text();
            const bool confermata = finestra.lstSimili->item(i)->font().bold();
            QVERIFY(confermate || !confermata);
            if (confermate && !confermata)
                precedente = 100;
            confermate = confermata;
            // Takes the number after "somiglianza " up to the next blank, e.g. "…\nsomiglianza 87
            // %" gives 87.
            const int somiglianza =
                testo.section(QStringLiteral("somiglianza "), 1).section(QLatin1Char(' '), 0, 0).toInt();
            QVERIFY2(testo.endsWith(QStringLiteral(" %")) && somiglianza <= precedente, qPrintable(testo));
            precedente = somiglianza;
        }
        // The card itself: at least 81 %.
        QVERIFY(finestra.lstSimili->item(0)->text().section(QStringLiteral("somiglianza "), 1).chopped(2).toInt()
                >= 81);

        const QString rotta = applicazione->percorso(QStringLiteral("rotta.jpg"));
        // Bytes that begin as a JPEG but hold no image.
        QVERIFY(scriviFile(rotta, "\xFF\xD8\xFF nient'altro"));
        DialoghiFile::Prova::accodaPercorso(rotta);
        // The slot is called directly; the test dialog still answers with the queued path.
        finestra.btnCercaFotoClick();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().first().tipo, Messaggi::Tipo::Avviso);
        // The warning leaves the previous ten results in the list.
        QCOMPARE(finestra.lstSimili->count(), 10); // the previous answer stays

        finestra.lstSimili->scrollToTop();
        // Called directly on the first item; the window closes and the editor shows position 2.
        finestra.lstSimiliDblClick(finestra.lstSimili->item(0));
        QVERIFY(!finestra.isVisible());
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
    }

    // "Ce l'ho già?" from the webcam: the webcam window opens over the
    // duplicates window, a frame of record 2's card is captured and taken, and
    // the nearest records are listed; closed without a capture, it changes nothing.
    void ceLHoGiaDallaWebcam()
    {
        // Set by the factory when the webcam window creates its source, which it then owns. It is
        // set by the time the webcam is switched on.
        SorgenteFinta *sorgente = nullptr; // owned by the webcam window
        Camera::Prova::usaSorgente([&sorgente] {
            auto nuova = std::make_unique<SorgenteFinta>();
            sorgente = nuova.get();
            return nuova;
        });
        TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());

        // Runs the action inside the modal webcam window's own loop, started by the click that
        // opens it. QVERIFY there only leaves the lambda; the failure is still recorded.
        const auto nellaWebcam = [](const std::function<void(TfrmWebCam &)> &azione) {
            QTimer::singleShot(0, [azione] {
                QWidget *aperta = QApplication::activeModalWidget();
                auto *webcam = qobject_cast<TfrmWebCam *>(aperta);
                // Closing any other modal window lets the click return instead of blocking the
                // test.
                if (!webcam && aperta)
                    aperta->close(); // not the webcam: the test goes on and fails
                QVERIFY(webcam);
                azione(*webcam);
            });
        };
        // Closed without a capture: no result and no message.
        nellaWebcam([](TfrmWebCam &webcam) { webcam.btnClose->click(); });
        QTest::mouseClick(finestra.btnCercaWebcam, Qt::LeftButton);
        QCOMPARE(finestra.lstSimili->count(), 0);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());

        const QImage scattata = modifica(cartolina(2), Modifica::Tutte);
        nellaWebcam([&](TfrmWebCam &webcam) {
            QCOMPARE(webcam.lblMemory->text(), QStringLiteral("cerca"));
            // The frame sent by the fake source is captured and taken, then searched like a chosen
            // file.
            webcam.btnAccendi->click();
            QVERIFY(sorgente);
            sorgente->invia(scattata);
            webcam.btnCattura->click();
            webcam.btnImportaFoto->click();
        });
        QTest::mouseClick(finestra.btnCercaWebcam, Qt::LeftButton);
        QCOMPARE(finestra.lstSimili->count(), 10);
        QCOMPARE(finestra.lstSimili->item(0)->data(Qt::UserRole).toLongLong(), 2);
        QVERIFY2(finestra.lstSimili->item(0)->text().startsWith(QStringLiteral("Rapallo, il porto\nsomiglianza ")),
                 qPrintable(finestra.lstSimili->item(0)->text()));
    }

    // The same warning as a user meets it: a real box, answered with a real click.
    void fotoIllegibileConClicVeri()
    {
        TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QTRY_VERIFY(finestra.pronta());
        const QString rotta = applicazione->percorso(QStringLiteral("rotta.png"));
        QVERIFY(scriviFile(rotta, "\x89PNG rotta"));
        DialoghiFile::Prova::accodaPercorso(rotta);
        // Stops recording messages, so a real message box appears.
        Messaggi::Prova::disattiva();
        // Answers the box with a real click on Ok.
        RisposteConClic risposte({{QMessageBox::Ok, 0}});
        QTest::mouseClick(finestra.btnCercaFoto, Qt::LeftButton);
        // Exactly one box is shown, with this text.
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("Impossibile leggere la foto scelta: non è un'immagine valida.")});
        QCOMPARE(risposte.bloccate(), 0);
        // After the warning the window stays open with an empty list.
        QVERIFY(finestra.isVisible());
        QCOMPARE(finestra.lstSimili->count(), 0);
    }

private:
    // Built afresh in init and destroyed in cleanup, like the catalogue and photos it holds.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
};

QTEST_MAIN(TestGalleriaFinestre)
#include "tst_galleria_finestre.moc"
