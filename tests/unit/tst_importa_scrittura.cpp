// Storing the imported rows: appended after the existing records in row order,
// photos copied under their new positions, and all or nothing when a write
// fails half-way or the user cancels.
#include "import/ImportaFoglio.h"
#include "import/ImportaMappatura.h"
#include "import/ImportaScrittura.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Foto.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QList<int> kMappatura = {int(Campo::Titolo), int(Campo::Anno), ImportaMappatura::kFotoFronte,
                               ImportaMappatura::kFotoRetro};

// A header and `righe` rows; row 3 has no title; the first row names two photos.
Foglio foglioProva(int righe)
{
    Foglio foglio;
    foglio.aggiungiRiga(1, {u"Titolo"_s, u"Anno"_s, u"Foto fronte"_s, u"Foto retro"_s});
    for (int i = 0; i < righe; ++i) {
        const int numero = i + 2;
        const QString titolo = numero == 3 ? QString() : u"Cartolina %1"_s.arg(numero);
        foglio.aggiungiRiga(
            numero, {titolo, u"1905"_s, i == 0 ? u"fronte.jpg"_s : QString(), i == 0 ? u"retro.png"_s : QString()});
    }
    return foglio;
}

// Lets files grow to a given size, no further, like a disk that fills up.
class LimiteFile
{
public:
    explicit LimiteFile(qint64 byte)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &precedente_);
        rlimit limite = precedente_;
        limite.rlim_cur = rlim_t(byte);
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteFile() { setrlimit(RLIMIT_FSIZE, &precedente_); }

private:
    rlimit precedente_{};
};

QStringList fotoPresenti(const CartellaProva &cartella)
{
    return QDir(cartella.percorso(Cartelle::kCartellaFoto)).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestImportaScrittura : public QObject
{
    Q_OBJECT

private:
    // A catalogue of two records and a partial third, and the two photo files.
    QByteArray preparaCatalogo(const CartellaProva &cartella)
    {
        TSchedaCartolina scheda;
        QByteArray contenuto;
        for (const QString &titolo : {u"Prima"_s, u"Seconda"_s}) {
            scheda.impostaCampo(Campo::Titolo, titolo);
            contenuto += QByteArray(scheda.dati(), kDimensioneScheda);
        }
        contenuto += QByteArray(100, 'z');
        scriviFile(cartella.percorso(u"Viaggi.dbc"_s), contenuto);
        scriviFile(cartella.percorso(u"fronte.jpg"_s), Foto::codificaJpeg(tinta(QSize(30, 20), Qt::blue)));
        tinta(QSize(30, 20), Qt::green).save(cartella.percorso(u"retro.png"_s));
        return contenuto;
    }

private slots:
    void accodaInOrdineConLeFoto()
    {
        CartellaProva cartella;
        const QByteArray prima = preparaCatalogo(cartella);
        const auto esito = ImportaScrittura::scrivi(cartella.percorso(u"Viaggi.dbc"_s), u"Viaggi"_s, foglioProva(4),
                                                    kMappatura, cartella.percorso());
        QCOMPARE(esito.stato, ImportaScrittura::Stato::Completata);
        QCOMPARE(esito.primaPosizione, 3);
        QCOMPARE(esito.aggiunte, 3);
        Archivio archivio = ApriArchivio(cartella.percorso(u"Viaggi.dbc"_s));
        QCOMPARE(archivio.NumeroSchede(), 5);
        QCOMPARE(archivio.LeggiScheda(2).campo(Campo::Titolo), u"Seconda"_s);
        QCOMPARE(archivio.LeggiScheda(3).campo(Campo::Titolo), u"Cartolina 2"_s);
        QCOMPARE(archivio.LeggiScheda(4).campo(Campo::Titolo), u"Cartolina 4"_s);
        QCOMPARE(archivio.LeggiScheda(5).campo(Campo::Titolo), u"Cartolina 5"_s);
        QCOMPARE(archivio.LeggiScheda(5).campo(Campo::Anno), u"1905"_s);
        // The JPEG is copied byte for byte; the PNG becomes a JPEG once.
        QCOMPARE(fotoPresenti(cartella), (QStringList{u"Viaggi_Foto_A_3.jpg"_s, u"Viaggi_Foto_B_3.jpg"_s}));
        QCOMPARE(leggiFile(cartella.percorso(u"Foto_Cartoline/Viaggi_Foto_A_3.jpg"_s)),
                 leggiFile(cartella.percorso(u"fronte.jpg"_s)));
        QVERIFY(Foto::eJpeg(leggiFile(cartella.percorso(u"Foto_Cartoline/Viaggi_Foto_B_3.jpg"_s))));
        QCOMPARE(Foto::decodifica(cartella.percorso(u"Foto_Cartoline/Viaggi_Foto_B_3.jpg"_s)).size(), QSize(30, 20));
        QCOMPARE(leggiFile(cartella.percorso(u"Viaggi.dbc"_s)).left(2 * kDimensioneScheda),
                 prima.left(2 * kDimensioneScheda));
    }

    // The disk fills up after a few records of a long import, or the user
    // cancels at the last report: the file is byte for byte what it was, its
    // partial tail included, and no photo stays.
    void tuttoONiente_data()
    {
        QTest::addColumn<bool>("annulla");
        QTest::newRow("disco pieno") << false;
        QTest::newRow("annullata") << true;
    }

    void tuttoONiente()
    {
        QFETCH(bool, annulla);
        CartellaProva cartella;
        const QByteArray prima = preparaCatalogo(cartella);
        const QString catalogo = cartella.percorso(u"Viaggi.dbc"_s);
        const Foglio foglio = foglioProva(600);
        qint64 ultimoAvanzamento = 0;
        const Interruzione interruzione;
        const auto avanzamento = [&](qint64 righe, qint64) {
            ultimoAvanzamento = righe;
            if (annulla && righe == foglio.righe())
                interruzione.richiedi();
        };
        ImportaScrittura::Esito esito;
        {
            std::optional<LimiteFile> limite;
            if (!annulla)
                limite.emplace(prima.size() + 300LL * kDimensioneScheda);
            esito = ImportaScrittura::scrivi(catalogo, u"Viaggi"_s, foglio, kMappatura, cartella.percorso(),
                                             avanzamento, interruzione);
        }
        QCOMPARE(esito.stato, annulla ? ImportaScrittura::Stato::Annullata : ImportaScrittura::Stato::Fallita);
        QCOMPARE(esito.aggiunte, 0);
        QCOMPARE(leggiFile(catalogo), prima);
        QCOMPARE(fotoPresenti(cartella), QStringList());
        if (annulla)
            QCOMPARE(ultimoAvanzamento, foglio.righe());
    }

    void cancellaAMetaNonScriveAltro()
    {
        CartellaProva cartella;
        const QByteArray prima = preparaCatalogo(cartella);
        int chiamate = 0;
        const Interruzione interruzione;
        const auto esito = ImportaScrittura::scrivi(
            cartella.percorso(u"Viaggi.dbc"_s), u"Viaggi"_s, foglioProva(1000), kMappatura, cartella.percorso(),
            [&](qint64, qint64) {
                if (++chiamate == 2)
                    interruzione.richiedi();
            },
            interruzione);
        QCOMPARE(esito.stato, ImportaScrittura::Stato::Annullata);
        QCOMPARE(chiamate, 2);
        QCOMPARE(leggiFile(cartella.percorso(u"Viaggi.dbc"_s)), prima);
    }
};

QTEST_GUILESS_MAIN(TestImportaScrittura)
#include "tst_importa_scrittura.moc"
