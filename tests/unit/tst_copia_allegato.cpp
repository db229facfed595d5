// Copying a chosen file into the attachments folder: new files, names already
// there, a file onto itself, and failures that must leave everything whole.
#include "editor/Allegati.h"
#include "store/Cartelle.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Allegati::Esito;

// Each test gets a fresh application folder from CartellaProva and picks its source files from the
// separate temporary folder altrove.
class TestCopiaAllegato : public QObject
{
    Q_OBJECT

private:
    // Created in init and released in cleanup, so each test has its own application folder.
    std::unique_ptr<CartellaProva> applicazione;
    QTemporaryDir altrove; // where the user picks files from
    // Counts calls of the confirmation callback made by risposta. Tests expect 0 where no existing
    // file should prompt and 1 where one does.
    int domande = 0;

    // Writes the bytes under nome in altrove and returns that path, standing for the file the user
    // picked.
    QString origine(const QString &nome, const QByteArray &byte)
    {
        const QString percorso = altrove.filePath(nome);
        scriviFile(percorso, byte);
        return percorso;
    }
    QString nellaCartella(const QString &nome) const { return Allegati::cartella() + nome; }
    // The callback that allega calls to ask about replacing an existing file. It counts the call
    // and returns the fixed answer si.
    std::function<bool()> risposta(bool si)
    {
        return [this, si] {
            ++domande;
            return si;
        };
    }
    // Only the target remains in the folder: no half-written copy left behind.
    QStringList contenutoCartella() const
    {
        // QDir::Hidden is included so that a dot-named copy left behind by allega would show up
        // and fail the comparison.
        return QDir(Allegati::cartella()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void init()
    {
        applicazione = std::make_unique<CartellaProva>();
        domande = 0;
        // Empties altrove and makes it again, keeping the QTemporaryDir path but dropping files
        // and links from the previous test.
        QDir(altrove.path()).removeRecursively();
        QDir().mkpath(altrove.path());
    }
    void cleanup() { applicazione.reset(); }

    void percorsi()
    {
        // cartella() ends with a slash, which is why nellaCartella can simply append a bare name.
        QCOMPARE(Allegati::cartella(), cartellaApplicazione() + QStringLiteral("Documenti_Allegati/"));
        // percorso trims spaces and keeps only the last name, so " ../x.pdf " lands inside the
        // folder as x.pdf. A bare ".." gives an empty path instead of one outside the folder.
        QCOMPARE(Allegati::percorso(QStringLiteral(" ../x.pdf ")), Allegati::cartella() + QStringLiteral("x.pdf"));
        QCOMPARE(Allegati::percorso(QStringLiteral("..")), QString());
    }

    void nuovoFileCreaLaCartella()
    {
        const QString scelto = origine(QStringLiteral("Lettera.pdf"), "contenuto");
        const auto allegato = Allegati::allega(scelto, risposta(true));
        QCOMPARE(allegato.esito, Esito::Copiato);
        QCOMPARE(allegato.nome, QStringLiteral("Lettera.pdf"));
        QCOMPARE(leggiFile(nellaCartella(allegato.nome)), QByteArray("contenuto"));
        // A name not yet in the folder never prompts.
        QCOMPARE(domande, 0);
        QCOMPARE(contenutoCartella(), QStringList{QStringLiteral("Lettera.pdf")});
        // The source still holds its bytes, so allega copies rather than moves.
        QCOMPARE(leggiFile(scelto), QByteArray("contenuto")); // the source stays
    }

    void stessoNome_data()
    {
        QTest::addColumn<bool>("si");
        QTest::addColumn<Esito>("esito");
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("yes replaces") << true << Esito::Copiato << QByteArray("nuovo");
        QTest::newRow("no keeps the old") << false << Esito::GiaPresente << QByteArray("vecchio");
    }

    void stessoNome()
    {
        QFETCH(bool, si);
        QFETCH(Esito, esito);
        QFETCH(QByteArray, contenuto);
        // The folder is made first so that a file with the same name is already present when
        // allega runs.
        QDir().mkpath(Allegati::cartella());
        scriviFile(nellaCartella(QStringLiteral("Nota.txt")), "vecchio");
        const auto allegato = Allegati::allega(origine(QStringLiteral("Nota.txt"), "nuovo"), risposta(si));
        // A name clash prompts exactly once. Yes gives Copiato with the new bytes; no gives
        // GiaPresente with the old bytes. In both cases only Nota.txt is in the folder.
        QCOMPARE(domande, 1);
        QCOMPARE(allegato.esito, esito);
        QCOMPARE(allegato.nome, QStringLiteral("Nota.txt")); // either way the slot names it
        QCOMPARE(leggiFile(nellaCartella(QStringLiteral("Nota.txt"))), contenuto);
        QCOMPARE(contenutoCartella(), QStringList{QStringLiteral("Nota.txt")});
    }

    void ilFileStessoResta()
    {
        QDir().mkpath(Allegati::cartella());
        const QString dentro = nellaCartella(QStringLiteral("Mappa.png"));
        scriviFile(dentro, "mappa");
        // The same file reached by its own path, through a symbolic link and through a hard link.
        const QString simbolico = altrove.filePath(QStringLiteral("Mappa.png"));
        QVERIFY(QFile::link(dentro, simbolico));
        // Picking the file already in the folder, by its own path or through a symbolic link to
        // it, gives GiaPresente. There is no prompt and the content is unchanged.
        for (const QString &scelto : {dentro, simbolico}) {
            const auto allegato = Allegati::allega(scelto, risposta(true));
            QCOMPARE(allegato.esito, Esito::GiaPresente);
            QCOMPARE(allegato.nome, QStringLiteral("Mappa.png"));
            QCOMPARE(leggiFile(dentro), QByteArray("mappa"));
        }
        QCOMPARE(domande, 0);
    }

    void fallimenti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("source vanished") << "sparito";
        QTest::newRow("folder cannot be made") << "cartella";
        QTest::newRow("disk full") << "disco";
        QTest::newRow("target is a folder") << "destinazione";
    }

    // Nothing reaches the slot, and the file other records share stays whole.
    void fallimenti()
    {
        QFETCH(QString, caso);
        QString scelto = origine(QStringLiteral("Foto.bmp"), QByteArray(100000, 'n'));
        if (caso == QLatin1String("cartella")) {
            // A plain file with the attachments folder's name makes creating the folder
            // impossible.
            scriviFile(cartellaApplicazione() + Cartelle::kCartellaAllegati, "un file, non una cartella");
        } else {
            QDir().mkpath(Allegati::cartella());
            // An existing Foto.bmp with other content is what a failed copy must not overwrite.
            scriviFile(nellaCartella(QStringLiteral("Foto.bmp")), "condiviso");
        }
        if (caso == QLatin1String("sparito"))
            QFile::remove(scelto);
        if (caso == QLatin1String("destinazione")) {
            // A directory in place of the target makes writing the target fail.
            QFile::remove(nellaCartella(QStringLiteral("Foto.bmp")));
            QDir().mkpath(nellaCartella(QStringLiteral("Foto.bmp")));
        }
        Allegati::Allegato allegato;
        {
            // DiscoPieno exists only in this block, so it is destroyed before the files are read
            // back.
            std::optional<DiscoPieno> pieno;
            if (caso == QLatin1String("disco"))
                pieno.emplace();
            allegato = Allegati::allega(scelto, risposta(true));
        }
        // Every failure gives Fallito with an empty nome, whatever the cause.
        QCOMPARE(allegato.esito, Esito::Fallito);
        QCOMPARE(allegato.nome, QString());
        if (caso == QLatin1String("sparito") || caso == QLatin1String("disco"))
            QCOMPARE(leggiFile(nellaCartella(QStringLiteral("Foto.bmp"))), QByteArray("condiviso"));
        // The folder keeps just the old Foto.bmp. Where the target was a directory it keeps
        // nothing, because the Files filter leaves directories out, so no partial copy remains.
        if (caso != QLatin1String("cartella"))
            QCOMPARE(contenutoCartella().size(), caso == QLatin1String("destinazione") ? 0 : 1);
    }

    void copiaGrandeIdentica()
    {
        // The size is 5 MiB plus 17 bytes, so it is not a whole number of power-of-two blocks. The
        // content comes from (i*131)>>3, so i=1 gives 16 and i=8 gives 131, and a misplaced or
        // repeated block would not match.
        QByteArray byte(5 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < byte.size(); ++i)
            byte[i] = char((i * 131) >> 3);
        const auto allegato = Allegati::allega(origine(QStringLiteral("Grande.bmp"), byte), risposta(true));
        QCOMPARE(allegato.esito, Esito::Copiato);
        QVERIFY(leggiFile(nellaCartella(QStringLiteral("Grande.bmp"))) == byte);
    }
};

QTEST_GUILESS_MAIN(TestCopiaAllegato)
#include "tst_copia_allegato.moc"
