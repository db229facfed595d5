// The signed stores read the files that earlier versions wrote (kept in
// fixtures), write them again byte for byte, and refuse any damaged byte.
#include "backup/IndiceSpecchio.h"
#include "gallery/DepositoMiniature.h"
#include "store/Giornale.h"

#include <QFile>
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

QByteArray giornaleLotto(const QByteArray &byte)
{
    Giornale::Lotto lotto;
    return Giornale::leggiLotto(byte, lotto) ? Giornale::contenutoLotto(lotto) : QByteArray();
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
        QCOMPARE(voci[1].lato, LatoFoto::Retro);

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
        QCOMPARE(lotto.ritocchi.size(), 2);
        QCOMPARE(lotto.ritocchi[1].offset, 4096);
        QCOMPARE(lotto.righe, QByteArray("riga uno\nriga due\n"));
    }
};

QTEST_GUILESS_MAIN(TestFileFirmati)
#include "tst_file_firmati.moc"
