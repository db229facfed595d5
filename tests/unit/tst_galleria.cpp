// Perceptual hashes, the grouping of doubles and the thumbnail store: what
// changes a hash, which records end up together, and what the store trusts.
#include "gallery/DepositoMiniature.h"
#include "gallery/ImprontaFoto.h"
#include "gallery/JpegMiniatura.h"
#include "gallery/ParoleVisive.h"
#include "gallery/RicercaDoppioni.h"
#include "gallery/SchedeGalleria.h"
#include "gallery/ServizioMiniature.h"
#include "store/Cartelle.h"
#include "store/Foto.h"
#include "store/SchedaCartolina.h"
#include "support/CartolineSintetiche.h"
#include "support/SupportoProve.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <set>
#include <thread>
#include <tuple>

using namespace CartolineSintetiche;

namespace {

constexpr int kSoglia = 12; // the window's default

quint64 impronta(const QImage &immagine)
{
    return improntaMiniatura(immagine);
}

VoceDoppioni voce(qint64 posizione, std::optional<quint64> h, const QString &chiave = {})
{
    return {posizione, h, chiave};
}

// The pairs the lookup proposes, by position.
std::set<std::pair<qint64, qint64>> coppieCandidate(const std::vector<VoceDoppioni> &voci, int soglia)
{
    std::set<std::pair<qint64, qint64>> coppie;
    for (const Candidata &c : candidate(voci, soglia))
        coppie.insert({voci[c.a].posizione, voci[c.b].posizione});
    return coppie;
}

// The pairs within `soglia`, by comparing every pair.
std::set<std::pair<qint64, qint64>> coppieTutte(const std::vector<VoceDoppioni> &voci, int soglia)
{
    std::set<std::pair<qint64, qint64>> coppie;
    for (std::size_t i = 0; i < voci.size(); ++i)
        for (std::size_t j = i + 1; j < voci.size(); ++j)
            if (ImprontaFoto::distanza(*voci[i].impronta, *voci[j].impronta) <= soglia)
                coppie.insert({voci[i].posizione, voci[j].posizione});
    return coppie;
}

QString percorsoFoto(const QString &catalogo, qint64 posizione, LatoFoto lato = LatoFoto::Fronte)
{
    return Foto::percorsoFoto(Foto::preparaCartellaFoto(), catalogo, QString::number(posizione), lato);
}

void scriviFoto(const QString &catalogo, qint64 posizione, const QImage &immagine)
{
    QVERIFY(immagine.save(percorsoFoto(catalogo, posizione), "JPEG", 90));
}

// Fronts for records 1 to `quante`, fifteen different cards in turn.
void scriviMolteFoto(const QString &catalogo, int quante)
{
    for (int p = 1; p <= quante; ++p)
        scriviFoto(catalogo, p, cartolina(quint32(p % 15) + 1, QSize(200, 133)));
}

// A picture computed pixel by pixel, the same on every machine (no fonts).
QImage disegnata(int larghezza, int altezza, int seme)
{
    QImage immagine(larghezza, altezza, QImage::Format_RGB32);
    for (int y = 0; y < altezza; ++y)
        for (int x = 0; x < larghezza; ++x)
            immagine.setPixel(
                x, y,
                qRgb((x * 7 + y * 3 + seme * 11) % 256, (x * x / 8 + y * 5 * seme) % 256, ((x ^ y) * 13 + seme) % 256));
    return immagine;
}

// The largest difference of a channel between two pictures of one size, each
// averaged over 4 x 4 blocks (JPEG's own error is per pixel, not per area).
int differenzaMedia(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int massima = 0;
    for (int by = 0; by + 4 <= x.height(); by += 4)
        for (int bx = 0; bx + 4 <= x.width(); bx += 4) {
            int somma[3] = {};
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    const QRgb p = x.pixel(bx + dx, by + dy), q = y.pixel(bx + dx, by + dy);
                    somma[0] += qRed(p) - qRed(q);
                    somma[1] += qGreen(p) - qGreen(q);
                    somma[2] += qBlue(p) - qBlue(q);
                }
            for (int c : somma)
                massima = std::max(massima, std::abs(c) / 16);
        }
    return massima;
}

} // namespace

class TestGalleria : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void robustezza_data()
    {
        QTest::addColumn<quint32>("seme");
        QTest::addColumn<int>("modifica");
        for (quint32 seme : {11u, 202u, 3003u})
            for (Modifica m : kModifiche)
                QTest::addRow("%s, cartolina %u", qPrintable(nome(m)), seme) << seme << int(m);
    }

    void robustezza()
    {
        QFETCH(quint32, seme);
        QFETCH(int, modifica);
        const QImage originale = cartolina(seme);
        const int d = ImprontaFoto::distanza(impronta(originale),
                                             impronta(CartolineSintetiche::modifica(originale, Modifica(modifica))));
        QVERIFY2(d <= kSoglia, qPrintable(QStringLiteral("distanza %1").arg(d)));
    }

    // The hashes in a store must keep their bits for as long as its version
    // stays: any change in how they are computed shows here.
    void improntaInvariata_data()
    {
        QTest::addColumn<QImage>("immagine");
        QTest::addColumn<quint64>("attesa");
        QTest::newRow("miniatura") << disegnata(128, 85, 1) << quint64(0xFFC0086BFDC00335ULL);
        QTest::newRow("verticale") << disegnata(96, 128, 2) << quint64(0xC79FC70550A50F1AULL);
        QTest::newRow("piu piccola della griglia") << disegnata(20, 15, 3) << quint64(0x9C47679C1C626A9CULL);
        QTest::newRow("grigia") << disegnata(128, 85, 4).convertToFormat(QImage::Format_Grayscale8)
                                << quint64(0x791EFC1E540A1535ULL);
        QTest::newRow("grande") << disegnata(1000, 667, 5) << quint64(0xCDA268B795C895C8ULL);
    }

    void improntaInvariata()
    {
        QFETCH(QImage, immagine);
        QFETCH(quint64, attesa);
        QCOMPARE(ImprontaFoto::calcola(immagine), attesa);
    }

    void cartolineDiverseLontane()
    {
        for (quint32 seme = 1; seme < 40; ++seme) {
            const int d = ImprontaFoto::distanza(impronta(cartolina(seme)), impronta(cartolina(seme + 1000)));
            QVERIFY2(d > kSoglia,
                     qPrintable(QStringLiteral("semi %1 e %2: distanza %3").arg(seme).arg(seme + 1000).arg(d)));
        }
        QCOMPARE(ImprontaFoto::calcola(QImage()), quint64(0));
        QCOMPARE(ImprontaFoto::somiglianza(2), 97);
        QCOMPARE(ImprontaFoto::somiglianza(0), 100);
    }

    // The six-part lookup proposes exactly the pairs that comparing all pairs finds.
    void comeTutteLeCoppie_data()
    {
        QTest::addColumn<int>("soglia");
        for (int s : {0, 3, 4, 7, 10, 13, 16})
            QTest::addRow("soglia %d", s) << s;
    }

    void comeTutteLeCoppie()
    {
        QFETCH(int, soglia);
        QRandomGenerator g(7);
        std::vector<VoceDoppioni> voci;
        for (qint64 p = 1; p <= 600; ++p) {
            quint64 h = g.generate64();
            if (p % 3 == 0) { // a near copy of an earlier one, 0 to 20 bits away
                h = *voci[std::size_t(g.bounded(int(p - 1)))].impronta;
                for (int b = g.bounded(21); b > 0; --b)
                    h ^= quint64(1) << g.bounded(64);
            }
            voci.push_back(voce(p, h));
        }
        QCOMPARE(coppieCandidate(voci, soglia), coppieTutte(voci, soglia));
    }

    // Clustered hashes, as photos of a collection give: themes, cards near
    // their theme, copies near their card, equal copies. The pairs proposed
    // are those that comparing every pair gives, on enough hashes for the
    // search to share its work among threads.
    void comeTutteLeCoppieRaggruppate_data()
    {
        QTest::addColumn<int>("soglia");
        for (int s : {0, 1, 2, 5, 8, 12, 16})
            QTest::addRow("soglia %d", s) << s;
    }

    void comeTutteLeCoppieRaggruppate()
    {
        QFETCH(int, soglia);
        QRandomGenerator g(11);
        const auto vicina = [&g](quint64 h, int bit) {
            for (int b = g.bounded(bit + 1); b > 0; --b)
                h ^= quint64(1) << g.bounded(64);
            return h;
        };
        std::vector<quint64> temi, carte;
        for (int t = 0; t < 40; ++t)
            temi.push_back(g.generate64());
        for (int c = 0; c < 600; ++c)
            carte.push_back(vicina(temi[std::size_t(g.bounded(int(temi.size())))], 24));
        std::vector<VoceDoppioni> voci;
        for (qint64 p = 1; p <= 6000; ++p)
            voci.push_back(voce(p, p % 10 == 0 ? *voci[std::size_t(g.bounded(int(p - 1)))].impronta
                                               : vicina(carte[std::size_t(g.bounded(int(carte.size())))], 6)));

        // Equal hashes (every tenth record) and near ones, each pair once,
        // with its distance.
        std::set<std::tuple<qint64, qint64, int>> attese, trovate;
        for (std::size_t i = 0; i < voci.size(); ++i)
            for (std::size_t j = i + 1; j < voci.size(); ++j) {
                const int d = ImprontaFoto::distanza(*voci[i].impronta, *voci[j].impronta);
                if (d <= soglia)
                    attese.insert({voci[i].posizione, voci[j].posizione, d});
            }
        const std::vector<Candidata> proposte = candidate(voci, soglia);
        for (const Candidata &c : proposte)
            trovate.insert({voci[c.a].posizione, voci[c.b].posizione, c.distanza});
        QVERIFY(attese.size() > 100);
        QCOMPARE(proposte.size(), attese.size()); // none twice
        QVERIFY(trovate == attese);
    }

    void piuViciniInOrdine()
    {
        const std::vector<VoceDoppioni> voci = {voce(1, 0xFF), voce(2, std::nullopt, QStringLiteral("x")),
                                                voce(3, 0x0F), voce(4, 0x01), voce(5, 0x0F)};
        const auto vicini = piuVicini(voci, 0x00, 3);
        QCOMPARE(vicini.size(), std::size_t(3));
        QCOMPARE(vicini[0].posizione, 4);
        QCOMPARE(vicini[0].distanza, 1);
        QCOMPARE(vicini[1].posizione, 3); // equal distances in file order
        QCOMPARE(vicini[2].posizione, 5);
        QCOMPARE(piuVicini(voci, 0, 10).size(), std::size_t(4)); // no hash, no place
    }

    // A catalogue long enough to be read in two halves at once: every title,
    // in file order, the halves joined without a gap or a repeat.
    void titoliInDueMeta()
    {
        const CartellaProva cartella;
        constexpr int kSchede = 20011;
        QByteArray byte;
        byte.reserve(qsizetype(kSchede) * kDimensioneScheda);
        for (int p = 1; p <= kSchede; ++p) {
            TSchedaCartolina scheda;
            scheda.impostaCampo(Campo::Titolo, QStringLiteral("Cartolina %1").arg(p));
            byte.append(scheda.dati(), kDimensioneScheda);
        }
        const QString catalogo = cartella.percorso(QStringLiteral("Lungo.dbc"));
        QVERIFY(scriviFile(catalogo, byte));
        const QStringList titoli = leggiTitoli(catalogo);
        QCOMPARE(titoli.size(), kSchede);
        for (int p = 1; p <= kSchede; ++p)
            QCOMPARE(titoli.at(p - 1), QStringLiteral("Cartolina %1").arg(p));
    }

    // The store keeps a thumbnail for the file it was made from: another file
    // at the same place, or a damaged store, gives none.
    void archivioInvalidazione()
    {
        const CartellaProva cartella;
        const QString catalogo = QStringLiteral("Prove");
        scriviFoto(catalogo, 1, cartolina(1));
        const QString foto = percorsoFoto(catalogo, 1);
        const Miniatura fatta = creaMiniatura(foto);
        QVERIFY(fatta.leggibile);
        QVERIFY(!fatta.jpeg.isEmpty());
        const StatoFile file = statoFile(foto);
        {
            DepositoMiniature archivio(catalogo);
            archivio.aggiungi(1, LatoFoto::Fronte, fatta);
            QVERIFY(archivio.salva());
        }
        {
            DepositoMiniature archivio(catalogo);
            QVERIFY(!archivio.ricostruito());
            const auto letta = archivio.leggi(1, LatoFoto::Fronte, file);
            QVERIFY(letta);
            QCOMPARE(letta->jpeg, fatta.jpeg);
            QCOMPARE(letta->impronta, fatta.impronta);
            QVERIFY(!archivio.voce(1, LatoFoto::Retro, file));
            // The photo replaced: another size or time is another file.
            StatoFile altro = file;
            altro.dimensione += 1;
            QVERIFY(!archivio.voce(1, LatoFoto::Fronte, altro));
            altro = file;
            altro.modifica.secondi += 1;
            QVERIFY(!archivio.voce(1, LatoFoto::Fronte, altro));
        }
        scriviFoto(catalogo, 1, cartolina(2));
        QFile sostituita(foto);
        QVERIFY(sostituita.open(QIODevice::ReadWrite));
        QVERIFY(sostituita.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        sostituita.close();
        {
            DepositoMiniature archivio(catalogo);
            QVERIFY(!archivio.voce(1, LatoFoto::Fronte, statoFile(foto)));
        }

        // A damaged thumbnail reads as missing; the rest of the store stays.
        const QString dati = DepositoMiniature(catalogo).percorsoDati();
        QByteArray byte = leggiFile(dati);
        byte[byte.size() / 2] = char(byte[byte.size() / 2] ^ 0x55);
        QVERIFY(scriviFile(dati, byte));
        {
            DepositoMiniature archivio(catalogo);
            QVERIFY(!archivio.ricostruito());
            QVERIFY(archivio.voce(1, LatoFoto::Fronte, file));
            QVERIFY(!archivio.leggi(1, LatoFoto::Fronte, file));
        }
    }

    // A thumbnail reads back at its size and close to its picture, grey ones
    // grey; the encoder kept by each thread gives the same bytes on any thread.
    void codificaMiniatura_data()
    {
        QTest::addColumn<int>("formato");
        QTest::newRow("RGB32") << int(QImage::Format_RGB32);
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
        QTest::newRow("ARGB32 premoltiplicato") << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("RGB888") << int(QImage::Format_RGB888);
        QTest::newRow("grigia") << int(QImage::Format_Grayscale8);
    }

    void codificaMiniatura()
    {
        QFETCH(int, formato);
        const QImage immagine = cartolina(7, QSize(128, 85)).convertToFormat(QImage::Format(formato));
        const QByteArray jpeg = codificaMiniaturaJpeg(immagine, 85);
        const QImage letta = QImage::fromData(jpeg, "JPEG");
        QCOMPARE(letta.size(), immagine.size());
        QCOMPARE(letta.isGrayscale(), formato == QImage::Format_Grayscale8);
        // As close as Qt's own writer at the same quality.
        QByteArray qt;
        QBuffer buffer(&qt);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(immagine.save(&buffer, "JPEG", 85));
        const int nostra = differenzaMedia(letta, immagine);
        const int diQt = differenzaMedia(QImage::fromData(qt, "JPEG"), immagine);
        QVERIFY2(nostra <= diQt + 1, qPrintable(QStringLiteral("%1 contro %2").arg(nostra).arg(diQt)));
        QVERIFY(jpeg.size() <= qt.size() * 11 / 10);
    }

    void codificaMiniaturaSuPiuThread()
    {
        QVERIFY(codificaMiniaturaJpeg(QImage(), 85).isEmpty());
        std::vector<QImage> immagini;
        std::vector<QByteArray> attese;
        for (quint32 seme = 1; seme <= 6; ++seme) {
            immagini.push_back(cartolina(seme, QSize(96 + int(seme) * 5, 64)));
            attese.push_back(codificaMiniaturaJpeg(immagini.back(), 85));
        }
        std::vector<std::vector<QByteArray>> fatte(4);
        std::vector<std::thread> thread;
        for (auto &mie : fatte)
            thread.emplace_back([&immagini, &mie] {
                for (int giro = 0; giro < 20; ++giro)
                    for (const QImage &immagine : immagini)
                        mie.push_back(codificaMiniaturaJpeg(immagine, 85));
            });
        for (std::thread &t : thread)
            t.join();
        for (const auto &mie : fatte)
            for (std::size_t i = 0; i < mie.size(); ++i)
                QCOMPARE(mie[i], attese[i % attese.size()]);
    }

    // A file's identity is the size and modification time that QFileInfo
    // gives; a folder or a missing file has none.
    void improntaDelFile()
    {
        const CartellaProva cartella;
        scriviFoto(QStringLiteral("Prove"), 1, cartolina(1));
        const QString foto = percorsoFoto(QStringLiteral("Prove"), 1);
        const QFileInfo info(foto);
        const StatoFile file = statoFile(foto);
        QCOMPARE(file.dimensione, info.size());
        QCOMPARE(file.modifica.millisecondi(), info.lastModified().toMSecsSinceEpoch());
        QVERIFY(!statoFile(foto + QStringLiteral(".manca")).esiste());
        QVERIFY(!statoFile(QFileInfo(foto).absolutePath()).esiste());
    }

    void archivioDanneggiato_data()
    {
        QTest::addColumn<int>("danno");
        QTest::newRow("un byte cambiato") << 0;
        QTest::newRow("indice troncato") << 1;
        QTest::newRow("dati piu corti dell'indice") << 2;
        QTest::newRow("indice vuoto") << 3;
    }

    void archivioDanneggiato()
    {
        QFETCH(int, danno);
        const CartellaProva cartella;
        const QString catalogo = QStringLiteral("Prove");
        scriviFoto(catalogo, 1, cartolina(1));
        const Miniatura fatta = creaMiniatura(percorsoFoto(catalogo, 1));
        QString indice, dati;
        {
            DepositoMiniature archivio(catalogo);
            archivio.aggiungi(1, LatoFoto::Fronte, fatta);
            archivio.aggiungi(2, LatoFoto::Retro, fatta);
            QVERIFY(archivio.salva());
            indice = archivio.percorsoIndice();
            dati = archivio.percorsoDati();
        }
        QByteArray byte = leggiFile(indice);
        switch (danno) {
        case 0:
            byte[40] = char(byte[40] ^ 1);
            QVERIFY(scriviFile(indice, byte));
            break;
        case 1:
            QVERIFY(scriviFile(indice, byte.left(byte.size() - 9)));
            break;
        case 2:
            QVERIFY(scriviFile(dati, leggiFile(dati).left(10)));
            break;
        case 3:
            QVERIFY(scriviFile(indice, {}));
            break;
        }
        DepositoMiniature archivio(catalogo);
        QVERIFY(archivio.ricostruito());
        QVERIFY(!archivio.voce(1, LatoFoto::Fronte, fatta.file));
        QVERIFY(!QFile::exists(indice));
        // Rebuilt as new.
        archivio.aggiungi(1, LatoFoto::Fronte, fatta);
        QVERIFY(archivio.salva());
        QVERIFY(DepositoMiniature(catalogo).leggi(1, LatoFoto::Fronte, fatta.file));
    }

    // Thumbnails come from the workers, then from memory; missing and
    // undecodable photos are told apart, and the fronts' hashes are collected.
    // A large index (its checksum computed beside the reading) reads back
    // whole, and a byte changed where no range check sees it, or in the
    // checksum itself, rejects it all.
    void indiceGrandeControllato()
    {
        std::vector<VoceIndice> voci(5000);
        for (std::size_t i = 0; i < voci.size(); ++i) {
            voci[i].posizione = qint64(i) + 1;
            voci[i].miniatura.file.dimensione = 4000;
            voci[i].miniatura.file.modifica = StatoFile::Tempo::daMillisecondi(1700000000000);
            voci[i].miniatura.leggibile = true;
            voci[i].miniatura.impronta = 0x9E3779B97F4A7C15ULL * (i + 1);
            voci[i].offset = qint64(i) * 4000;
            voci[i].lunghezza = 4000;
        }
        const QByteArray byte = scriviIndice(voci, qint64(voci.size()) * 4000);
        QVERIFY(byte.size() > 256 * 1024);
        std::vector<VoceIndice> lette;
        qint64 fineDati = 0;
        QVERIFY(leggiIndice(byte, lette, fineDati));
        QCOMPARE(lette.size(), voci.size());
        QCOMPARE(lette.back().miniatura.impronta, voci.back().miniatura.impronta);
        QCOMPARE(fineDati, qint64(voci.size()) * 4000);
        // The hash of the first and of the last entry, and the checksum's last byte.
        for (const qsizetype dove : {qsizetype(24 + 32), byte.size() - 8 - 64 + 32, byte.size() - 1}) {
            QByteArray danneggiato = byte;
            danneggiato[dove] = char(danneggiato[dove] ^ 0x01);
            QVERIFY2(!leggiIndice(danneggiato, lette, fineDati), qPrintable(QString::number(dove)));
            QVERIFY(lette.empty());
        }
    }

    void servizio()
    {
        const CartellaProva cartella;
        const QString catalogo = QStringLiteral("Prove");
        scriviFoto(catalogo, 1, cartolina(1));
        QVERIFY(scriviFile(percorsoFoto(catalogo, 3), QByteArray("\xFF\xD8 non una foto", 16)));
        {
            ServizioMiniature servizio(catalogo);
            QSignalSpy pronte(&servizio, &ServizioMiniature::pronta);
            QCOMPARE(servizio.miniatura(1, LatoFoto::Fronte).stato, ServizioMiniature::Stato::InAttesa);
            QCOMPARE(servizio.miniatura(2, LatoFoto::Fronte).stato, ServizioMiniature::Stato::SenzaFoto);
            QCOMPARE(servizio.miniatura(3, LatoFoto::Fronte).stato, ServizioMiniature::Stato::InAttesa);
            QTRY_COMPARE(pronte.size(), 2);
            const auto pronta = servizio.miniatura(1, LatoFoto::Fronte);
            QCOMPARE(pronta.stato, ServizioMiniature::Stato::Pronta);
            QVERIFY(pronta.immagine.width() <= kMisuraMiniatura.width());
            QVERIFY(pronta.immagine.height() <= kMisuraMiniatura.height());
            QCOMPARE(servizio.miniatura(3, LatoFoto::Fronte).stato, ServizioMiniature::Stato::Illeggibile);
            QCOMPARE(servizio.illeggibili(), 1);
        }
        // A second session finds everything in the store: no work, no wait.
        ServizioMiniature servizio(catalogo);
        QSignalSpy fronti(&servizio, &ServizioMiniature::fronti);
        servizio.preparaFronti(3);
        QCOMPARE(fronti.size(), 1);
        QVERIFY(!servizio.occupato());
        QCOMPARE(servizio.impronta(1), creaMiniatura(percorsoFoto(catalogo, 1)).impronta);
        QVERIFY(!servizio.impronta(2));
        QVERIFY(!servizio.impronta(3));
        QCOMPARE(servizio.frontiIlleggibili(), 1);
        QCOMPARE(servizio.miniatura(1, LatoFoto::Fronte).stato, ServizioMiniature::Stato::Pronta);
    }

    // Many photos reach the interface thread in batches: each is announced
    // once, the progress ends at the total, and every hash is the photo's.
    void servizioMolteFoto()
    {
        const CartellaProva cartella;
        const QString catalogo = QStringLiteral("Prove");
        constexpr int kFoto = 120;
        scriviMolteFoto(catalogo, kFoto);
        ServizioMiniature servizio(catalogo);
        QSignalSpy pronte(&servizio, &ServizioMiniature::pronta);
        QSignalSpy avanzamento(&servizio, &ServizioMiniature::avanzamento);
        QSignalSpy fronti(&servizio, &ServizioMiniature::fronti);
        servizio.preparaFronti(kFoto);
        QTRY_COMPARE_WITH_TIMEOUT(fronti.size(), 1, 30000);
        QVERIFY(!servizio.occupato());
        QCOMPARE(pronte.size(), kFoto);
        std::set<qint64> annunciate;
        for (const auto &segnale : pronte)
            annunciate.insert(segnale.at(0).toLongLong());
        QCOMPARE(annunciate.size(), std::size_t(kFoto));
        QCOMPARE(avanzamento.last().at(0).toLongLong(), qint64(kFoto));
        QCOMPARE(avanzamento.last().at(1).toLongLong(), qint64(kFoto));
        for (int p = 1; p <= kFoto; ++p)
            QCOMPARE(servizio.impronta(p), creaMiniatura(percorsoFoto(catalogo, p)).impronta);
        // Made for their hashes only, the thumbnails come from the store when shown.
        for (const int p : {1, kFoto / 2, kFoto}) {
            const auto risposta = servizio.miniatura(p, LatoFoto::Fronte);
            QCOMPARE(risposta.stato, ServizioMiniature::Stato::Pronta);
            QCOMPARE(risposta.immagine.size(), creaMiniatura(percorsoFoto(catalogo, p)).immagine.size());
        }
    }

    // A front's features are made with its thumbnail and kept in the store;
    // a photo replaced by another card gets the new card's features, read
    // back whole, and the old ones are never handed out again.
    void trattiAggiornatiConLaFoto()
    {
        const CartellaProva cartella;
        const QString catalogo = QStringLiteral("Prove");
        const QImage prima = cartolina(1), dopo = cartolina(2);
        const auto trattiDi = [](const QImage &immagine) {
            QByteArray byte;
            QBuffer buffer(&byte);
            buffer.open(QIODevice::WriteOnly);
            immagine.save(&buffer, "JPEG", 90);
            return TrattiLocali::calcola(Foto::decodificaDati(byte, kMisuraTratti));
        };
        // The features a session of the service finds in the store, and the
        // heads of their descriptors in its index.
        const auto salvati = [&catalogo](std::optional<TrattiLocali::Tratti> &tratti) {
            ServizioMiniature servizio(catalogo);
            QSignalSpy fronti(&servizio, &ServizioMiniature::fronti);
            servizio.preparaFronti(1);
            QTRY_COMPARE(fronti.size(), 1);
            tratti = servizio.trattiSalvati(1);
            QVERIFY(tratti && servizio.teste(1));
            QCOMPARE(*servizio.teste(1), ParoleVisive::teste(*tratti));
        };
        scriviFoto(catalogo, 1, prima);
        std::optional<TrattiLocali::Tratti> primi;
        salvati(primi);
        QVERIFY(primi && TrattiLocali::bastano(*primi));
        QCOMPARE(TrattiLocali::scrivi(*primi), TrattiLocali::scrivi(trattiDi(prima)));
        QVERIFY(TrattiLocali::confronta(*primi, trattiDi(prima)).stessa);

        scriviFoto(catalogo, 1, dopo);
        QFile sostituita(percorsoFoto(catalogo, 1));
        QVERIFY(sostituita.open(QIODevice::ReadWrite));
        QVERIFY(sostituita.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        sostituita.close();
        std::optional<TrattiLocali::Tratti> nuovi;
        salvati(nuovi);
        QVERIFY(nuovi);
        QVERIFY(TrattiLocali::confronta(*nuovi, trattiDi(dopo)).stessa);
        QVERIFY(!TrattiLocali::confronta(*nuovi, trattiDi(prima)).stessa);

        // Damaged features read as missing; the thumbnail stays.
        DepositoMiniature archivio(catalogo);
        const StatoFile file = statoFile(percorsoFoto(catalogo, 1));
        QByteArray dati = leggiFile(archivio.percorsoDati());
        dati[dati.size() - 5] = char(dati[dati.size() - 5] ^ 0x20);
        QVERIFY(scriviFile(archivio.percorsoDati(), dati));
        DepositoMiniature danneggiato(catalogo);
        QVERIFY(danneggiato.voce(1, LatoFoto::Fronte, file));
        QVERIFY(!danneggiato.leggiTratti(1, LatoFoto::Fronte, file));
    }

    // Closed while the workers are busy, with thumbnails made but not yet
    // handed over: those are kept in the store, and the next session finishes.
    void servizioChiusoAMeta()
    {
        const CartellaProva cartella;
        const QString catalogo = QStringLiteral("Prove");
        constexpr int kFoto = 400;
        scriviMolteFoto(catalogo, kFoto);
        {
            ServizioMiniature servizio(catalogo);
            servizio.preparaFronti(kFoto);
            QThread::msleep(200); // no event loop: whatever is made waits for the hand-over
        }
        {
            DepositoMiniature archivio(catalogo);
            QVERIFY(!archivio.ricostruito());
            const auto prima = archivio.leggi(1, LatoFoto::Fronte, statoFile(percorsoFoto(catalogo, 1)));
            QVERIFY(prima);
            QCOMPARE(prima->impronta, creaMiniatura(percorsoFoto(catalogo, 1)).impronta);
        }
        ServizioMiniature servizio(catalogo);
        QSignalSpy fronti(&servizio, &ServizioMiniature::fronti);
        servizio.preparaFronti(kFoto);
        QTRY_COMPARE_WITH_TIMEOUT(fronti.size(), 1, 60000);
        for (int p = 1; p <= kFoto; p += 37)
            QCOMPARE(servizio.impronta(p), creaMiniatura(percorsoFoto(catalogo, p)).impronta);
    }
};

// A GUI application: the test pictures are drawn with text.
QTEST_MAIN(TestGalleria)
#include "tst_galleria.moc"
