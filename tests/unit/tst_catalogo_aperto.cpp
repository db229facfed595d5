// The open catalogue: from a catalogue with record 2 shown and records 1 and 3
// picked, each change gives the signals of what really changed, in order, and
// leaves the state the windows then read.
#include "store/CatalogoAperto.h"

#include <QTest>

namespace {

// "apri <path>|<name>", "chiudi", "mostra <n>" or "mostra -" for none, "seleziona <n,n,...>".
void esegui(CatalogoAperto &catalogo, const QString &passo)
{
    // section splits at the first space only. The argument keeps everything after it, including
    // padding, so padded paths and names reach apri unchanged.
    const QString comando = passo.section(QLatin1Char(' '), 0, 0);
    const QString argomento = passo.section(QLatin1Char(' '), 1);
    if (comando == QLatin1String("apri")) {
        // The path is the text before the first '|', and the name is everything after it.
        catalogo.apri(argomento.section(QLatin1Char('|'), 0, 0), argomento.section(QLatin1Char('|'), 1));
    } else if (comando == QLatin1String("chiudi")) {
        catalogo.chiudi();
    } else if (comando == QLatin1String("mostra")) {
        // "-" becomes an empty Posizione, the state with no saved record shown. Any other text
        // goes through toLongLong.
        catalogo.mostra(argomento == QLatin1String("-") ? CatalogoAperto::Posizione{} : argomento.toLongLong());
    } else {
        // Any command that is not apri, chiudi or mostra is treated as seleziona. An empty
        // argument gives an empty vector, because SkipEmptyParts drops the empty piece.
        std::vector<qint64> posizioni;
        for (const QString &p : argomento.split(QLatin1Char(','), Qt::SkipEmptyParts))
            posizioni.push_back(p.toLongLong());
        catalogo.seleziona(posizioni);
    }
}

} // namespace

class TestCatalogoAperto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cambiamenti_data()
    {
        QTest::addColumn<QStringList>("passi");
        // The letters are recorded in emission order, so the expected list checks both which
        // signals fire and their sequence.
        QTest::addColumn<QStringList>("segnali"); // c: catalogue, p: position, s: selection
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("posizione"); // "-" for none
        QTest::addColumn<QString>("selezione");

        const QString p = QStringLiteral("/c/Viaggi.dbc");
        QTest::newRow("stesso catalogo, nulla cambia")
            << QStringList{"apri /c/Viaggi.dbc|Viaggi"} << QStringList{} << p << "Viaggi"
            << "2"
            << "1,3";
        // The path and name are trimmed of spaces and tabs before comparing, so this padded call
        // counts as the same catalogue and emits nothing.
        QTest::newRow("stesso catalogo tra spazi, nulla cambia")
            << QStringList{"apri  /c/Viaggi.dbc \t|Viaggi "} << QStringList{} << p << "Viaggi"
            << "2"
            << "1,3";
        // The same file under a new name emits only c. The record shown and the picks are kept
        // because the file is unchanged.
        QTest::newRow("solo il nome, posizione e scelta restano")
            << QStringList{"apri /c/Viaggi.dbc|Gite"} << QStringList{"c"} << p << "Gite"
            << "2"
            << "1,3";
        // A different file resets the position to none and empties the selection, emitting c, p
        // and s in that order.
        QTest::newRow("altro file: nessuna scheda, nessuna scelta")
            << QStringList{"apri /c/Gite.dbc|Gite"} << QStringList{"c", "p", "s"} << "/c/Gite.dbc"
            << "Gite"
            << "-"
            << "";
        QTest::newRow("chiuso") << QStringList{"chiudi"} << QStringList{"c", "p", "s"} << ""
                                << ""
                                << "-"
                                << "";
        // A second chiudi on an already closed catalogue emits nothing more.
        QTest::newRow("chiuso due volte") << QStringList{"chiudi", "chiudi"} << QStringList{"c", "p", "s"} << ""
                                          << ""
                                          << "-"
                                          << "";
        QTest::newRow("altra scheda") << QStringList{"mostra 5"} << QStringList{"p"} << p << "Viaggi"
                                      << "5"
                                      << "1,3";
        QTest::newRow("stessa scheda") << QStringList{"mostra 2"} << QStringList{} << p << "Viaggi"
                                       << "2"
                                       << "1,3";
        // The first "mostra -" changes 2 to none. The second finds nothing to change, so only one
        // p is emitted.
        QTest::newRow("scheda nuova, due volte")
            << QStringList{"mostra -", "mostra -"} << QStringList{"p"} << p << "Viaggi"
            << "-"
            << "1,3";
        // Going from none to 7 is a real change, so each step emits p.
        QTest::newRow("nuova, poi salvata in fondo")
            << QStringList{"mostra -", "mostra 7"} << QStringList{"p", "p"} << p << "Viaggi"
            << "7"
            << "1,3";
        QTest::newRow("stessa scelta") << QStringList{"seleziona 1,3"} << QStringList{} << p << "Viaggi"
                                       << "2"
                                       << "1,3";
        // Selection order counts: 3,1 differs from 1,3, emits s and is kept in the order given.
        QTest::newRow("scelta in altro ordine") << QStringList{"seleziona 3,1"} << QStringList{"s"} << p << "Viaggi"
                                                << "2"
                                                << "3,1";
        // The trailing space leaves an empty argument, so the selection is cleared and s is
        // emitted.
        QTest::newRow("scelta vuotata") << QStringList{"seleziona "} << QStringList{"s"} << p << "Viaggi"
                                        << "2"
                                        << "";
    }

    void cambiamenti()
    {
        QFETCH(QStringList, passi);
        QFETCH(QStringList, segnali);
        QFETCH(QString, percorso);
        QFETCH(QString, nome);
        QFETCH(QString, posizione);
        QFETCH(QString, selezione);

        CatalogoAperto catalogo;
        // The starting state is built before the signals are connected, so only the steps' own
        // changes are recorded.
        catalogo.apri(QStringLiteral("/c/Viaggi.dbc"), QStringLiteral("Viaggi"));
        catalogo.mostra(2);
        catalogo.seleziona({1, 3});

        QStringList dati;
        connect(&catalogo, &CatalogoAperto::catalogoCambiato, this, [&] { dati.append(QStringLiteral("c")); });
        connect(&catalogo, &CatalogoAperto::posizioneCambiata, this, [&] { dati.append(QStringLiteral("p")); });
        connect(&catalogo, &CatalogoAperto::selezioneCambiata, this, [&] { dati.append(QStringLiteral("s")); });
        for (const QString &passo : passi)
            esegui(catalogo, passo);

        QCOMPARE(dati, segnali);
        QCOMPARE(catalogo.percorso(), percorso);
        QCOMPARE(catalogo.nome(), nome);
        // An empty position is shown as "-" to match the table's encoding.
        QCOMPARE(catalogo.posizione() ? QString::number(*catalogo.posizione()) : QStringLiteral("-"), posizione);
        QStringList scelte;
        for (qint64 p : catalogo.selezione())
            scelte.append(QString::number(p));
        QCOMPARE(scelte.join(QLatin1Char(',')), selezione);
    }
};

QTEST_GUILESS_MAIN(TestCatalogoAperto)
#include "tst_catalogo_aperto.moc"
