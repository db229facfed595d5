// Backups of a catalogue: the version's name and bytes, its manifest, the
// mirror of photos and attachments, a failing backup folder, and the restore
// of a version as a new catalogue.
#include "backup/BackupCatalogo.h"
#include "backup/ImpostazioniBackup.h"
#include "backup/Ripristino.h"
#include "backup/Specchio.h"
#include "backup/VersioniBackup.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/FileCatalogo.h"
#include "store/FileStorico.h"
#include "store/Foto.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Where one of the files kept beside a catalogue lies.
using PercorsoAccanto = QString (*)(const QString &);
Q_DECLARE_METATYPE(PercorsoAccanto)

namespace {

const QDateTime kAdesso(QDate(2026, 12, 13), QTime(10, 15, 30));

TSchedaCartolina schedaCon(const QString &titolo, const QString &allegato = {})
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, titolo);
    scheda.impostaCampo(Campo::File01, allegato);
    return scheda;
}

QStringList fileIn(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CartellaProva> app;
    QString backup;   // the backup folder, with "/"
    QString catalogo; // Viaggi.dbc

    void aggiungi(const TSchedaCartolina &scheda)
    {
        Archivio archivio = ApriArchivio(catalogo);
        archivio.AccodaScheda(scheda);
    }
    QString foto(const QString &nome, int posizione, LatoFoto lato) const
    {
        return Foto::percorsoFoto(Foto::preparaCartellaFoto(), nome, QString::number(posizione), lato);
    }
    BackupCatalogo::Esito esegui(const QDateTime &quando = kAdesso)
    {
        BackupCatalogo::Controllo controllo;
        controllo.adesso = quando;
        return BackupCatalogo::esegui(catalogo, backup, controllo);
    }

private Q_SLOTS:
    void init()
    {
        app = std::make_unique<CartellaProva>();
        backup = ImpostazioniBackup::cartella();
        catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"));
        aggiungi(schedaCon(QStringLiteral("Roma"), QStringLiteral("lettera.pdf")));
        aggiungi(schedaCon(QStringLiteral("Siena")));
        QVERIFY(scriviFile(foto(QStringLiteral("Viaggi"), 1, LatoFoto::Fronte), "fronte 1"));
        QVERIFY(scriviFile(foto(QStringLiteral("Viaggi"), 1, LatoFoto::Retro), "retro 1"));
        QVERIFY(scriviFile(foto(QStringLiteral("Altro"), 1, LatoFoto::Fronte), "di un altro archivio"));
        QVERIFY(QDir().mkpath(cartellaApplicazione() + Cartelle::kCartellaAllegati));
        QVERIFY(scriviFile(cartellaApplicazione() + QStringLiteral("Documenti_Allegati/lettera.pdf"), "%PDF lettera"));
    }
    void cleanup() { app.reset(); }

    void cartellaPredefinitaEScelta()
    {
        QCOMPARE(ImpostazioniBackup::cartella(), cartellaApplicazione() + QStringLiteral("Backup/"));
        QVERIFY(ImpostazioniBackup::impostaCartella(cartellaApplicazione() + QStringLiteral("Copie")));
        QCOMPARE(ImpostazioniBackup::cartella(), cartellaApplicazione() + QStringLiteral("Copie/"));
        // Inside the application folder the choice is kept relative: the folder stays portable.
        QVERIFY(leggiFile(cartellaApplicazione() + ImpostazioniBackup::kFileImpostazioni).contains("Cartella=Copie"));
        QTemporaryDir chiavetta;
        QVERIFY(ImpostazioniBackup::impostaCartella(chiavetta.path()));
        QCOMPARE(ImpostazioniBackup::cartella(), chiavetta.path() + QLatin1Char('/'));
        QVERIFY(ImpostazioniBackup::impostaCartella({}));
        QCOMPARE(ImpostazioniBackup::cartella(), cartellaApplicazione() + QStringLiteral("Backup/"));
    }

    void versioneEManifesto()
    {
        const BackupCatalogo::Esito esito = esegui();
        QCOMPARE(esito.stato, BackupCatalogo::Stato::Fatto);
        const QString attesa = backup + QStringLiteral("Viaggi/Viaggi 2026-12-13 10.15.30.dbc");
        QCOMPARE(esito.versione, attesa);
        QCOMPARE(leggiFile(attesa), leggiFile(catalogo));
        // Beside the version, its manifest and what the mirrors of photos and attachments found.
        QCOMPARE(fileIn(backup + QStringLiteral("Viaggi")),
                 QStringList({QStringLiteral("Documenti_Allegati.indice"), QStringLiteral("Foto_Cartoline.indice"),
                              QStringLiteral("Viaggi 2026-12-13 10.15.30.dbc"),
                              QStringLiteral("Viaggi 2026-12-13 10.15.30.manifesto")}));
        const QList<VersioniBackup::Versione> versioni = VersioniBackup::versioni(backup + QStringLiteral("Viaggi"));
        QCOMPARE(versioni.size(), 1);
        QCOMPARE(versioni[0].manifesto.schede, 2);
        QVERIFY(BackupCatalogo::verifica(versioni[0]));
        QVERIFY(!BackupCatalogo::cambiato(catalogo, backup));

        // Mirrored: this catalogue's photos and the attachments, nothing else.
        QCOMPARE(fileIn(backup + Cartelle::kCartellaFoto),
                 QStringList({QStringLiteral("Viaggi_Foto_A_1.jpg"), QStringLiteral("Viaggi_Foto_B_1.jpg")}));
        QCOMPARE(leggiFile(backup + QStringLiteral("Documenti_Allegati/lettera.pdf")), QByteArray("%PDF lettera"));
    }

    void secondaVersioneNelloStessoSecondo()
    {
        QVERIFY(!esegui().versione.isEmpty());
        aggiungi(schedaCon(QStringLiteral("Pisa")));
        QVERIFY(BackupCatalogo::cambiato(catalogo, backup));
        QCOMPARE(esegui().versione, backup + QStringLiteral("Viaggi/Viaggi 2026-12-13 10.15.30 2.dbc"));
        aggiungi(schedaCon(QStringLiteral("Lucca")));
        QCOMPARE(esegui().versione, backup + QStringLiteral("Viaggi/Viaggi 2026-12-13 10.15.30 3.dbc"));
        const QList<VersioniBackup::Versione> versioni = VersioniBackup::versioni(backup + QStringLiteral("Viaggi"));
        QCOMPARE(versioni.size(), 3);
        QCOMPARE(versioni[0].manifesto.schede, 4); // newest first
        QCOMPARE(versioni[2].manifesto.schede, 2);
    }

    // Only the names that the backup writes are read as versions.
    void nomiDelleVersioni_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("numero"); // 0: not a version
        QTest::newRow("prima del secondo") << QStringLiteral("Viaggi 2026-12-13 10.15.30.dbc") << 1;
        QTest::newRow("seconda") << QStringLiteral("Viaggi 2026-12-13 10.15.30 2.dbc") << 2;
        QTest::newRow("dodicesima") << QStringLiteral("Viaggi 2026-12-13 10.15.30 12.dbc") << 12;
        QTest::newRow("numero 1 mai scritto") << QStringLiteral("Viaggi 2026-12-13 10.15.30 1.dbc") << 0;
        QTest::newRow("zero davanti") << QStringLiteral("Viaggi 2026-12-13 10.15.30 02.dbc") << 0;
        QTest::newRow("a capo in fondo") << QStringLiteral("Viaggi 2026-12-13 10.15.30.dbc\n") << 0;
        QTest::newRow("altro catalogo") << QStringLiteral("Gite 2026-12-13 10.15.30.dbc") << 0;
        QTest::newRow("ora inesistente") << QStringLiteral("Viaggi 2026-12-13 25.15.30.dbc") << 0;
    }
    void nomiDelleVersioni()
    {
        QFETCH(QString, nome);
        QFETCH(int, numero);
        QDateTime quando;
        int letto = 0;
        const bool versione = VersioniBackup::leggiNome(nome, QStringLiteral("Viaggi"), quando, letto);
        QCOMPARE(versione, numero > 0);
        if (versione) {
            QCOMPARE(letto, numero);
            QCOMPARE(VersioniBackup::nomeVersione(QStringLiteral("Viaggi"), quando, letto), nome);
        }
    }

    // The same bytes as the last version add no version.
    void catalogoInvariato()
    {
        QVERIFY(!esegui().versione.isEmpty());
        const BackupCatalogo::Esito esito = esegui(kAdesso.addSecs(60));
        QCOMPARE(esito.stato, BackupCatalogo::Stato::Fatto);
        QVERIFY(esito.versione.isEmpty());
        QCOMPARE(VersioniBackup::versioni(backup + QStringLiteral("Viaggi")).size(), 1);
    }

    // Only new or changed files are copied; a file deleted from the
    // application folder stays in the backup.
    void specchio()
    {
        QCOMPARE(esegui().fileCopiati, 3);
        QCOMPARE(esegui(kAdesso.addSecs(1)).fileCopiati, 0);

        const QString fronte = foto(QStringLiteral("Viaggi"), 1, LatoFoto::Fronte);
        QVERIFY(scriviFile(fronte, "fronte 1 nuova"));
        QVERIFY(QFile::remove(foto(QStringLiteral("Viaggi"), 1, LatoFoto::Retro)));
        const BackupCatalogo::Esito esito = esegui(kAdesso.addSecs(2));
        QCOMPARE(esito.fileCopiati, 1);
        QCOMPARE(leggiFile(backup + QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_1.jpg")),
                 QByteArray("fronte 1 nuova"));
        QCOMPARE(leggiFile(backup + QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_1.jpg")), QByteArray("retro 1"));
    }

    // Same size, another time: the bytes decide.
    void specchioInDubbio()
    {
        const QString origine = cartellaApplicazione() + QStringLiteral("o");
        const QString copia = cartellaApplicazione() + QStringLiteral("c");
        QVERIFY(QDir().mkpath(origine));
        QVERIFY(scriviFile(origine + QStringLiteral("/uguale"), "12345"));
        QVERIFY(scriviFile(origine + QStringLiteral("/diverso"), "abcde"));
        QCOMPARE(Specchio::specchia(origine, copia).copiati, 2);
        // Touched, and rewritten with other bytes of the same size.
        QFile uguale(origine + QStringLiteral("/uguale"));
        QVERIFY(uguale.open(QIODevice::ReadWrite));
        QVERIFY(uguale.setFileTime(QDateTime::currentDateTime().addSecs(100), QFileDevice::FileModificationTime));
        uguale.close();
        QVERIFY(scriviFile(origine + QStringLiteral("/diverso"), "ABCDE"));
        const Specchio::Esito esito = Specchio::specchia(origine, copia);
        QCOMPARE(esito.copiati, 1);
        QCOMPARE(esito.invariati, 1);
        QCOMPARE(leggiFile(copia + QStringLiteral("/diverso")), QByteArray("ABCDE"));
        QCOMPARE(QFileInfo(copia + QStringLiteral("/uguale")).lastModified(),
                 QFileInfo(origine + QStringLiteral("/uguale")).lastModified());
    }

    // What the last mirroring found spares looking at every copy while
    // neither folder changed; any change of either is still seen.
    void indiceDelloSpecchio()
    {
        const QString origine = cartellaApplicazione() + QStringLiteral("o");
        const QString copia = cartellaApplicazione() + QStringLiteral("c");
        const QString indice = cartellaApplicazione() + QStringLiteral("specchio.indice");
        QVERIFY(QDir().mkpath(origine));
        QVERIFY(scriviFile(origine + QStringLiteral("/a"), "aaa"));
        QVERIFY(scriviFile(origine + QStringLiteral("/b"), "bbb"));
        // No settling time: every state recorded counts at once.
        const Specchio::Controllo subito{
            .prefisso = {}, .interruzione = {}, .avanzamento = {}, .indice = indice, .margineSecondi = 0};
        const auto specchia = [&](const Specchio::Controllo &controllo) {
            return Specchio::specchia(origine, copia, controllo);
        };
        struct Atteso {
            qint64 copiati;
            qint64 copieEsaminate;
        };
        const auto verifica = [&](const Specchio::Esito &esito, Atteso atteso) {
            QVERIFY(esito.riuscito);
            QCOMPARE(esito.copiati, atteso.copiati);
            QCOMPARE(esito.copieEsaminate, atteso.copieEsaminate);
            for (const QString &nome : QDir(origine).entryList(QDir::Files))
                QCOMPARE(leggiFile(copia + QLatin1Char('/') + nome), leggiFile(origine + QLatin1Char('/') + nome));
        };

        verifica(specchia(subito), {2, 2});
        verifica(specchia(subito), {0, 0}); // both folders as recorded: no copy looked at
        QVERIFY(scriviFile(origine + QStringLiteral("/a"), "aaaa"));
        verifica(specchia(subito), {1, 1});
        QVERIFY(scriviFile(origine + QStringLiteral("/d"), "ddd")); // a new name
        verifica(specchia(subito), {1, 1});
        QVERIFY(QFile::remove(copia + QStringLiteral("/b"))); // taken from the backup by hand
        verifica(specchia(subito), {1, 3});
        verifica(specchia(subito), {0, 0});

        // A damaged index, or one of another prefix, is not trusted.
        QVERIFY(scriviFile(indice, "non un indice"));
        verifica(specchia(subito), {0, 3});
        Specchio::Controllo altroPrefisso = subito;
        altroPrefisso.prefisso = QStringLiteral("a");
        verifica(specchia(altroPrefisso), {0, 1});
        verifica(specchia(subito), {0, 3});
        // A folder that changed moments before it was recorded may change again
        // within the same instant, unseen: it is looked at again.
        Specchio::Controllo conMargine = subito;
        conMargine.margineSecondi = Specchio::kMargineSecondi;
        verifica(specchia(conMargine), {0, 3});
    }

    void cartellaAssente()
    {
        // A file where the backup folder should be: nothing can be created under it.
        QVERIFY(scriviFile(cartellaApplicazione() + QStringLiteral("Chiavetta"), "non una cartella"));
        const BackupCatalogo::Esito esito =
            BackupCatalogo::esegui(catalogo, cartellaApplicazione() + QStringLiteral("Chiavetta/"));
        QCOMPARE(esito.stato, BackupCatalogo::Stato::Fallito);
        QVERIFY(esito.errore.contains(QStringLiteral("Chiavetta")));
    }

    void discoPieno()
    {
        QVERIFY(!esegui().versione.isEmpty());
        aggiungi(schedaCon(QStringLiteral("Pisa")));
        const QStringList prima = fileIn(backup + QStringLiteral("Viaggi"));
        BackupCatalogo::Esito esito;
        {
            const DiscoPieno pieno;
            esito = esegui(kAdesso.addSecs(5));
        }
        QCOMPARE(esito.stato, BackupCatalogo::Stato::Fallito);
        QCOMPARE(fileIn(backup + QStringLiteral("Viaggi")), prima);
    }

    // The photos cannot be mirrored (a file where their folder should be): the
    // backup fails, and the catalogue's version, copied meanwhile, still counts.
    void specchioImpossibileTieneLaVersione()
    {
        QVERIFY(QDir().mkpath(backup));
        QVERIFY(scriviFile(backup + Cartelle::kCartellaFoto, "non una cartella"));
        const BackupCatalogo::Esito esito = esegui();
        QCOMPARE(esito.stato, BackupCatalogo::Stato::Fallito);
        QVERIFY(esito.errore.contains(Cartelle::kCartellaFoto));
        const auto versioni = VersioniBackup::versioni(backup + QStringLiteral("Viaggi"));
        QCOMPARE(versioni.size(), 1);
        QCOMPARE(versioni.constFirst().percorso, esito.versione);
        QVERIFY(BackupCatalogo::verifica(versioni.constFirst()));
        QCOMPARE(leggiFile(esito.versione), leggiFile(catalogo));
    }

    // A version whose manifest is missing or disagrees does not count.
    void versioneSenzaManifestoNonConta()
    {
        const QString versione = esegui().versione;
        QVERIFY(QFile::remove(VersioniBackup::percorsoManifesto(versione)));
        QVERIFY(VersioniBackup::versioni(backup + QStringLiteral("Viaggi")).isEmpty());
        QVERIFY(VersioniBackup::cataloghi(backup).isEmpty());
    }

    void ripristinoIdentico()
    {
        const QString versione = esegui().versione;
        const QByteArray catalogoSalvato = leggiFile(catalogo);
        // Later changes, then the files of the application folder are lost.
        aggiungi(schedaCon(QStringLiteral("Pisa")));
        QVERIFY(QFile::remove(cartellaApplicazione() + QStringLiteral("Documenti_Allegati/lettera.pdf")));

        const Ripristino::Risultato risultato = Ripristino::ripristina(versione, QStringLiteral("  Viaggi salvati "));
        QCOMPARE(risultato.esito, Ripristino::Esito::Fatto);
        QCOMPARE(risultato.percorso, Cartelle::percorsoCatalogo(QStringLiteral("Viaggi salvati")));
        QCOMPARE(leggiFile(risultato.percorso), catalogoSalvato);
        QCOMPARE(leggiFile(foto(QStringLiteral("Viaggi salvati"), 1, LatoFoto::Fronte)), QByteArray("fronte 1"));
        QCOMPARE(leggiFile(foto(QStringLiteral("Viaggi salvati"), 1, LatoFoto::Retro)), QByteArray("retro 1"));
        QCOMPARE(leggiFile(cartellaApplicazione() + QStringLiteral("Documenti_Allegati/lettera.pdf")),
                 QByteArray("%PDF lettera"));
        QCOMPARE(risultato.foto, 2);
        QCOMPARE(risultato.allegati, 1);
    }

    // The files kept beside a catalogue (the pairs set apart in the doubles
    // window, the series' ranges, the want list) go with each version, follow
    // a change made while the catalogue stayed the same, come back with a
    // restore, and leave with the catalogue when it is deleted.
    void fileAccantoNelBackup_data()
    {
        QTest::addColumn<PercorsoAccanto>("percorso");
        QTest::newRow("non doppioni") << &FileCatalogo::percorsoNonDoppioni;
        QTest::newRow("intervalli delle serie") << &FileCatalogo::percorsoSerie;
        QTest::newRow("cartoline cercate") << &FileCatalogo::percorsoCercate;
    }

    void fileAccantoNelBackup()
    {
        QFETCH(PercorsoAccanto, percorso);
        const QString accanto = percorso(catalogo);
        QVERIFY(scriviFile(accanto, "1 2\n"));
        const QString versione = esegui().versione;
        QCOMPARE(leggiFile(percorso(versione)), QByteArray("1 2\n"));
        QVERIFY(scriviFile(accanto, "1 2\n3 4\n"));
        QVERIFY(esegui(kAdesso.addSecs(60)).versione.isEmpty()); // same records: no new version
        QCOMPARE(leggiFile(percorso(versione)), QByteArray("1 2\n3 4\n"));

        const QString vecchio = Cartelle::percorsoCatalogo(QStringLiteral("Nuovo"));
        QVERIFY(scriviFile(percorso(vecchio), "7 8\n")); // left by a deleted catalogue
        const Ripristino::Risultato risultato = Ripristino::ripristina(versione, QStringLiteral("Nuovo"));
        QCOMPARE(risultato.esito, Ripristino::Esito::Fatto);
        QCOMPARE(leggiFile(percorso(risultato.percorso)), QByteArray("1 2\n3 4\n"));

        QVERIFY(FileCatalogo::elimina(risultato.percorso));
        QVERIFY(!QFileInfo::exists(percorso(risultato.percorso)));
    }

    // The history goes with each version and comes back with a restore, which
    // adds its own line to it; it leaves with the catalogue when it is deleted.
    void storicoNelBackup()
    {
        FileStorico::accoda(catalogo, FileStorico::Tipo::Importazione, {1});
        const QString versione = esegui().versione;
        QCOMPARE(leggiFile(FileStorico::percorso(versione)), leggiFile(FileStorico::percorso(catalogo)));

        const QString vecchio = Cartelle::percorsoCatalogo(QStringLiteral("Nuovo"));
        QVERIFY(scriviFile(FileStorico::percorso(vecchio), "left by a deleted catalogue\n"));
        const Ripristino::Risultato risultato = Ripristino::ripristina(versione, QStringLiteral("Nuovo"));
        QCOMPARE(risultato.esito, Ripristino::Esito::Fatto);
        const QList<FileStorico::Voce> voci = FileStorico::leggi(risultato.percorso);
        QCOMPARE(voci.size(), 2);
        QCOMPARE(voci[0].tipo, FileStorico::Tipo::Importazione);
        QCOMPARE(voci[1].tipo, FileStorico::Tipo::Ripristino);
        QCOMPARE(voci[1].lotto, 2);

        QVERIFY(FileCatalogo::elimina(risultato.percorso));
        QVERIFY(!QFileInfo::exists(FileStorico::percorso(risultato.percorso)));
    }

    void ripristinoRifiutato_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<Ripristino::Esito>("esito");
        QTest::newRow("nome in uso") << QStringLiteral("Viaggi") << Ripristino::Esito::NomeUsato;
        QTest::newRow("nome in uso con spazi") << QStringLiteral(" Viaggi ") << Ripristino::Esito::NomeUsato;
        QTest::newRow("vuoto") << QStringLiteral("   ") << Ripristino::Esito::NomeVuoto;
        QTest::newRow("fuori dalla cartella") << QStringLiteral("../Fuori") << Ripristino::Esito::NomeNonValido;
    }
    void ripristinoRifiutato()
    {
        QFETCH(QString, nome);
        QFETCH(Ripristino::Esito, esito);
        const QString versione = esegui().versione;
        aggiungi(schedaCon(QStringLiteral("Pisa")));
        const QByteArray catalogoAttuale = leggiFile(catalogo);
        const QStringList fotoPrima = fileIn(Foto::preparaCartellaFoto());
        const QStringList cartellaPrima = fileIn(cartellaApplicazione());
        QCOMPARE(Ripristino::ripristina(versione, nome).esito, esito);
        QCOMPARE(leggiFile(catalogo), catalogoAttuale);
        QCOMPARE(fileIn(Foto::preparaCartellaFoto()), fotoPrima);
        QCOMPARE(fileIn(cartellaApplicazione()), cartellaPrima);
    }

    void ripristinoDiVersioneDanneggiata()
    {
        const QString versione = esegui().versione;
        QByteArray byte = leggiFile(versione);
        byte[10] = char(byte[10] ^ 1);
        QVERIFY(scriviFile(versione, byte));
        QCOMPARE(Ripristino::ripristina(versione, QStringLiteral("Nuovo")).esito,
                 Ripristino::Esito::VersioneDanneggiata);
        QVERIFY(!QFileInfo::exists(Cartelle::percorsoCatalogo(QStringLiteral("Nuovo"))));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
