// The user manual written from the help topics.
#include "help/ManualePdf.h"
#include "help/TestiGuida.h"
#include "support/SupportoProve.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Text as a reader finds it: ligatures split, every run of blanks and line breaks one space.
QString normalizzato(const QString &testo)
{
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    return testo.normalized(QString::NormalizationForm_KC).replace(spazi, QStringLiteral(" ")).trimmed();
}

} // namespace

class TestManuale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void contieneOgniArgomentoParolaPerParola()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir cartella;
        const QString pdf = cartella.filePath(QStringLiteral("Guida.pdf"));
        QVERIFY(scriviManuale(pdf));
        QVERIFY(leggiFile(pdf).startsWith("%PDF-"));

        QProcess estrai;
        estrai.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(estrai.waitForFinished(30000));
        QCOMPARE(estrai.exitCode(), 0);
        // Page numbers may fall inside a paragraph that runs across pages.
        static const QRegularExpression numeroPagina(QStringLiteral("(?m)^\\s*\\d+\\s*$"));
        const QString testo =
            normalizzato(QString::fromUtf8(estrai.readAllStandardOutput()).replace(numeroPagina, QString()));

        // Every topic starts a page of its own, after the title page.
        const QList<ArgomentoGuida> argomenti = tuttiGliArgomenti();
        QCOMPARE(argomenti.size(), 4);
        qsizetype da = 0;
        for (const ArgomentoGuida &argomento : argomenti) {
            da = testo.indexOf(normalizzato(argomento.titolo + QLatin1Char(' ') + argomento.paragrafi.first()), da);
            QVERIFY2(da >= 0, qPrintable(argomento.titolo));
            for (const QString &paragrafo : argomento.paragrafi) {
                da = testo.indexOf(normalizzato(paragrafo), da);
                QVERIFY2(da >= 0, qPrintable(paragrafo.left(60)));
            }
        }
    }

    void fileNonScrivibile()
    {
        QTemporaryDir cartella;
        QVERIFY(!scriviManuale(cartella.filePath(QStringLiteral("manca/Guida.pdf"))));
    }
};

QTEST_MAIN(TestManuale)
#include "tst_manuale.moc"
