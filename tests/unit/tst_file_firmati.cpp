// The signed stores read the files that earlier versions wrote (kept in
// fixtures), write them again byte for byte (a change's journal in its newer
// version), and refuse any damaged byte.
#include "backup/IndiceSpecchio.h"
#include "gallery/DepositoMiniature.h"
#include "store/Giornale.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QByteArray fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(QStringLiteral("../fixtures/firmati/") + nome));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the bytes and writes them again; empty when they are not read.
using RiletturaFn = std::function<QByteArray(const QByteArray &)>;

QByteArray indiceMiniature(const QByteArray &byte)
{
    std::vector<VoceIndice> voci;
    qint64 fineDati = 0;
    return leggiIndice(byte, voci, fineDati) ? scriviIndice(voci, fineDati) : QByteArray();
}

QByteArray indiceSpecchio(const QByteArray &byte)
{
    IndiceSpecchio::Indice indice;
    return IndiceSpecchio::daContenuto(byte, indice) ? IndiceSpecchio::contenuto(indice) : QByteArray();
}

QByteArray giornaleScheda(const QByteArray &byte)
{
    Giornale::Voce voce;
    return Giornale::leggi(byte, voce) ? Giornale::contenuto(voce.indice, voce.scheda) : QByteArray();
}

// A change's journal is written in a newer version than this one: the bytes
// count as read when the change they hold, written again, reads back the same.
QByteArray giornaleLotto(const QByteArray &byte)
{
    Giornale::Lotto letto;
    Giornale::Lotto riletto;
    if (!Giornale::leggiLotto(byte, letto) || !Giornale::leggiLotto(Giornale::contenutoLotto(letto), riletto))
        return {};
    const bool uguale = riletto.pezzi == letto.pezzi && riletto.numeroPezzi == letto.numeroPezzi
                        && riletto.suffissoAccodato == letto.suffissoAccodato && riletto.accodaDa == letto.accodaDa
                        && riletto.righe == letto.righe;
    return uguale ? byte : QByteArray();
}

} // namespace

class TestFileFirmati : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatiDiPrima_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<RiletturaFn>("rileggi");
        QTest::newRow("indice delle miniature") << "miniature.indice" << RiletturaFn(indiceMiniature);
        QTest::newRow("indice di uno specchio") << "specchio.indice" << RiletturaFn(indiceSpecchio);
        QTest::newRow("giornale di una scheda") << "scheda.giornale" << RiletturaFn(giornaleScheda);
        QTest::newRow("giornale di un lotto") << "lotto.giornale" << RiletturaFn(giornaleLotto);
    }
    void formatiDiPrima()
    {
        QFETCH(QString, nome);
        QFETCH(RiletturaFn, rileggi);
        const QByteArray byte = fixture(nome);
        QVERIFY(!byte.isEmpty());
        QCOMPARE(rileggi(byte), byte);
        // Any byte changed, in the header, the body or the checksum, and the file is refused.
        for (qsizetype i = 0; i < byte.size(); ++i) {
            QByteArray guasto = byte;
            guasto[i] = char(guasto[i] ^ 0x20);
            QVERIFY2(rileggi(guasto).isEmpty(), qPrintable(QString::number(i)));
        }
        QVERIFY(rileggi(byte.chopped(1)).isEmpty());
    }

    void valoriLetti()
    {
        std::vector<VoceIndice> voci;
        qint64 fineDati = 0;
        QVERIFY(leggiIndice(fixture(QStringLiteral("miniature.indice")), voci, fineDati));
        QCOMPARE(fineDati, 100);
        QCOMPARE(voci.size(), std::size_t(2));
        QCOMPARE(voci[0].miniatura.file.modifica.millisecondi(), 1700000000123);
        QCOMPARE(voci[0].miniatura.teste, (std::vector<quint64>{0x0123456789ABCDEF, 0xFEDCBA9876543210}));
        QCOMPARE(voci[1].lato, LatoFoto::Retro);
        // An index of the version before the local features is refused
        // whole: its store is rebuilt, never read with features missing.
        QVERIFY(!leggiIndice(fixture(QStringLiteral("miniature_v2.indice")), voci, fineDati));

        IndiceSpecchio::Indice specchio;
        QVERIFY(IndiceSpecchio::daContenuto(fixture(QStringLiteral("specchio.indice")), specchio));
        QCOMPARE(specchio.prefisso, QStringLiteral("Prova_"));
        QCOMPARE(specchio.cartellaCopia.cambiamento.nanosecondi, 9);
        QCOMPARE(QByteArray(specchio.nomi[1]), QByteArray("Prova_2_0.jpg"));

        Giornale::Voce voce;
        QVERIFY(Giornale::leggi(fixture(QStringLiteral("scheda.giornale")), voce));
        QCOMPARE(voce.indice, 41);
        QCOMPARE(voce.scheda.campo(Campo::Titolo), QString::fromUtf8("Saluti da Città"));

        Giornale::Lotto lotto;
        QVERIFY(Giornale::leggiLotto(fixture(QStringLiteral("lotto.giornale")), lotto));
        QCOMPARE(lotto.ritocchi().size(), 2);
        QCOMPARE(lotto.ritocchi()[1].offset, 4096);
        QCOMPARE(lotto.righe, QByteArray("riga uno\nriga due\n"));
    }

    // A change's journal left by a crash of the previous release is replayed
    // at the next opening, not discarded: the change it holds is finished.
    void giornaleDiPrimaRiprodotto()
    {
        QTemporaryDir cartella;
        const QString catalogo = cartella.filePath(QStringLiteral("prova.dbc"));
        QFile file(catalogo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(8192, '.')) == 8192);
        QFile storico(catalogo + QStringLiteral(".storico"));
        QVERIFY(storico.open(QIODevice::WriteOnly));
        QVERIFY(storico.write(QByteArray(77, 'v') + "riga mezza") > 0);
        storico.close();
        QFile giornale(Giornale::percorso(catalogo));
        QVERIFY(giornale.open(QIODevice::WriteOnly));
        QVERIFY(giornale.write(fixture(QStringLiteral("lotto.giornale"))) > 0);
        giornale.close();

        Giornale::ripristina(file, catalogo);

        QVERIFY(file.seek(0));
        const QByteArray byte = file.readAll();
        QByteArray atteso(8192, '.');
        atteso.replace(128, 3, "abc");
        atteso.replace(4096, 2, "\x01\x02");
        QCOMPARE(byte, atteso);
        QVERIFY(storico.open(QIODevice::ReadOnly));
        QCOMPARE(storico.readAll(), QByteArray(77, 'v') + "riga uno\nriga due\n");
        QVERIFY(!giornale.exists());
    }
};

QTEST_GUILESS_MAIN(TestFileFirmati)
#include "tst_file_firmati.moc"
