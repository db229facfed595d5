// The user manual: every help topic word for word, and the manual the build
// makes read back from its PDF: chapters, table of contents, bookmarks, pictures.
#include "help/ManualePdf.h"
#include "help/SegnalibriPdf.h"
#include "help/TestiGuida.h"
#include "support/SupportoProve.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    // A word joiner, which keeps a path on one line, prints as nothing.
    return testo.normalized(QString::NormalizationForm_KC)
        .remove(QChar(0x2060))
        .replace(spazi, QStringLiteral(" "))
        .trimmed();
}

// The standard output of a tool of poppler-utils or qpdf; a test that needs a missing one fails.
QByteArray esegui(const QString &programma, const QStringList &argomenti)
{
    const QString percorso = QStandardPaths::findExecutable(programma);
    if (percorso.isEmpty())
        return QByteArray("manca " + programma.toUtf8());
    QProcess processo;
    processo.start(percorso, argomenti);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return QByteArray("fallito " + programma.toUtf8());
    return processo.readAllStandardOutput();
}

QString testoPagine(const QString &pdf, int da, int a)
{
    return normalizzato(QString::fromUtf8(
        esegui(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), QString::number(da),
                QStringLiteral("-l"), QString::number(a), pdf, QStringLiteral("-")})));
}

} // namespace

class TestManuale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void contieneOgniArgomentoParolaPerParola()
    {
        QTemporaryDir cartella;
        const QString pdf = cartella.filePath(QStringLiteral("Guida.pdf"));
        QVERIFY(scriviManuale(pdf));
        QVERIFY(leggiFile(pdf).startsWith("%PDF-"));

        // Page numbers may fall inside a paragraph that runs across pages.
        static const QRegularExpression numeroPagina(QStringLiteral("(?m)^\\s*\\d+\\s*$"));
        const QString testo = normalizzato(
            QString::fromUtf8(esegui(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}))
                .replace(numeroPagina, QString()));

        // Every topic starts a chapter of its own, after the title page.
        qsizetype da = 0;
        for (const ArgomentoGuida &argomento : tuttiGliArgomenti()) {
            da = testo.indexOf(normalizzato(argomento.titolo + QLatin1Char(' ') + argomento.paragrafi.first()), da);
            QVERIFY2(da >= 0, qPrintable(argomento.titolo));
            for (const QString &paragrafo : argomento.paragrafi) {
                da = testo.indexOf(normalizzato(paragrafo), da);
                QVERIFY2(da >= 0, qPrintable(paragrafo.left(60)));
            }
        }
    }

    // The manual as the build made it, with the pictures of the real windows.
    void ilManualeDellaBuildHaCapitoliSegnalibriEFigure()
    {
        const QString pdf = QStringLiteral(VESTALURIA_MANUALE);
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        QCOMPARE(esegui(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).contains("No syntax or stream"),
                 true);

        // A bookmark per chapter, in order, each on the page where its chapter starts.
        const QJsonObject json =
            QJsonDocument::fromJson(esegui(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf})).object();
        const QJsonArray segnalibri = json.value(QStringLiteral("outlines")).toArray();
        const QList<ArgomentoGuida> argomenti = tuttiGliArgomenti();
        QCOMPARE(segnalibri.size(), argomenti.size());
        const int pagineTotali = json.value(QStringLiteral("pages")).toArray().size();
        QList<int> inizio; // from 1
        for (qsizetype i = 0; i < argomenti.size(); ++i) {
            const QJsonObject s = segnalibri[i].toObject();
            const QString titolo = QStringLiteral("%1. %2").arg(i + 1).arg(argomenti[i].titolo);
            QCOMPARE(s.value(QStringLiteral("title")).toString(), titolo);
            inizio.append(s.value(QStringLiteral("destpageposfrom1")).toInt());
            QVERIFY(inizio[i] > (i == 0 ? 1 : inizio[i - 1]));
            QVERIFY2(testoPagine(pdf, inizio[i], inizio[i]).startsWith(titolo), qPrintable(titolo));
        }
        inizio.append(pagineTotali + 1);

        // The table of contents on the first page gives the same pages.
        const QString indice = testoPagine(pdf, 1, 1);
        for (qsizetype i = 0; i < argomenti.size(); ++i) {
            const QString voce = QStringLiteral("%1. %2 %3").arg(i + 1).arg(argomenti[i].titolo).arg(inizio[i]);
            QVERIFY2(indice.contains(normalizzato(voce)), qPrintable(voce));
        }

        // Pictures: at least one in each chapter, two where the chapter has two windows,
        // and all at print resolution.
        QList<int> figurePerCapitolo(argomenti.size(), 0);
        const QList<QByteArray> righe = esegui(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
        QVERIFY(righe.size() > 2);
        for (const QByteArray &riga : righe.mid(2)) {
            const QList<QByteArray> colonne = riga.simplified().split(' ');
            if (colonne.size() < 14)
                continue;
            const int pagina = colonne[0].toInt();
            QCOMPARE(colonne[2], QByteArray("image"));
            QVERIFY2(colonne[12].toInt() >= 250, riga.constData()); // x-ppi
            for (qsizetype c = 0; c < argomenti.size(); ++c)
                if (pagina >= inizio[c] && pagina < inizio[c + 1])
                    ++figurePerCapitolo[c];
        }
        for (qsizetype c = 0; c < argomenti.size(); ++c) {
            const bool dueFinestre = argomenti[c].titolo == argomentoSfogliaDoppioni().titolo
                                     || argomenti[c].titolo == argomentoModificaStorico().titolo;
            const int attese = dueFinestre ? 2 : 1;
            QVERIFY2(figurePerCapitolo[c] >= attese, qPrintable(argomenti[c].titolo));
        }
    }

    void segnalibriSoloSuUnPdfCheSiLegge_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("pagina");
        QTest::newRow("vuoto") << QByteArray() << 0;
        QTest::newRow("senza trailer") << QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n") << 0;
        QTest::newRow("pagina che non c'è") << QByteArray(
            "%PDF-1.4\n1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n"
            "2 0 obj\n<<\n/Type /Pages\n/Kids [3 0 R]\n/Count 1\n>>\nendobj\n"
            "xref\n0 1\n0000000000 65535 f \ntrailer\n<<\n/Size 4\n/Root 1 0 R\n>>\nstartxref\n9\n%%EOF\n")
                                            << 1;
    }

    void segnalibriSoloSuUnPdfCheSiLegge()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(int, pagina);
        QVERIFY(conSegnalibri(pdf, {{QStringLiteral("Capitolo"), pagina}}).isEmpty());
    }

    void fileNonScrivibile()
    {
        QTemporaryDir cartella;
        QVERIFY(!scriviManuale(cartella.filePath(QStringLiteral("manca/Guida.pdf"))));
    }
};

QTEST_MAIN(TestManuale)
#include "tst_manuale.moc"
