// The grouping of doubles and the second look: which cards end up together,
// on small labelled cases and on pictures changed as a second photo changes
// them; and the pairs the user set apart.
#include "gallery/DepositoMiniature.h"
#include "gallery/ImprontaFoto.h"
#include "gallery/NonDoppioni.h"
#include "gallery/RicercaDoppioni.h"
#include "gallery/SecondoSguardo.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"
#include "support/FotoVere.h"
#include "support/SupportoProve.h"
#include "support/VedutePiatte.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace CartolineSintetiche;

namespace {

using Voci = std::vector<VoceDoppioni>;
using Gruppi = std::vector<std::vector<qint64>>; // each group's positions, its reference first

// Hashes a few bits apart: near(h, k) differs from h in bit range k.
constexpr quint64 kBase = 0x5A5A'F00F'3C3C'9669ULL;
quint64 spostata(int passi)
{
    quint64 h = kBase;
    for (int p = 0; p < passi; ++p)
        h ^= quint64(0x7) << (p * 8); // 3 bits a step
    return h;
}

QString chiave(const char *titolo)
{
    return chiaveCampi(QString::fromUtf8(titolo), QStringLiteral("Brunner"), QStringLiteral("A"),
                       QStringLiteral("1910"));
}

Gruppi posizioni(const std::vector<GruppoDoppioni> &gruppi, GruppoDoppioni::Motivo motivo)
{
    Gruppi tutte;
    for (const GruppoDoppioni &g : gruppi)
        if (g.motivo == motivo)
            tutte.push_back(g.posizioni());
    return tutte;
}

// A picture as the program sees it: written as a JPEG, decoded at thumbnail
// size, its thumbnail stored as a JPEG and read back.
struct Vista {
    quint64 impronta = 0;
    SecondoSguardo::Descrittore descrittore;
};
Vista comeIlProgramma(const QImage &immagine)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", 90);
    const Miniatura miniatura = creaMiniaturaDa(Foto::decodificaDati(byte, kMisuraMiniatura));
    return {miniatura.impronta, SecondoSguardo::calcola(Foto::decodificaDati(miniatura.jpeg))};
}

std::vector<QImage> ritagliDiProva()
{
    std::vector<QImage> ritagli;
    for (const FotoVere::Ritaglio &r : FotoVere::ritagli())
        ritagli.push_back(r.figura);
    return ritagli;
}

} // namespace

Q_DECLARE_METATYPE(Voci)
Q_DECLARE_METATYPE(Gruppi)
Q_DECLARE_METATYPE(Legame)

class TestDoppioni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without second-look copies the hash alone decides, which makes the
    // shape of the groups easy to lay out: each step of spostata() is 3 bits.
    void raggruppamento_data()
    {
        QTest::addColumn<Voci>("voci");
        QTest::addColumn<int>("soglia");
        QTest::addColumn<Legame>("legame");
        QTest::addColumn<QString>("esclusi"); // the text of a dismissal file
        QTest::addColumn<Gruppi>("immagine");
        QTest::addColumn<Gruppi>("campi");

        const Voci catena3 = {{1, spostata(0), {}}, {2, spostata(1), {}}, {3, spostata(2), {}}};
        QTest::newRow("catena di tre: gli estremi solo con il centro")
            << catena3 << 4 << Legame::Riferimento << QString() << Gruppi{{2, 1, 3}} << Gruppi{};
        QTest::newRow("catena di tre, doppioni di ogni membro")
            << catena3 << 4 << Legame::Tutti << QString() << Gruppi{{2, 1}} << Gruppi{};
        QTest::newRow("catena di tre entro la soglia: un gruppo")
            << catena3 << 6 << Legame::Tutti << QString() << Gruppi{{2, 1, 3}} << Gruppi{};
        const Voci catena5 = {{1, spostata(0), {}},
                              {2, spostata(1), {}},
                              {3, spostata(2), {}},
                              {4, spostata(3), {}},
                              {5, spostata(4), {}}};
        QTest::newRow("catena di cinque: due gruppi, mai gli estremi insieme")
            << catena5 << 4 << Legame::Riferimento << QString() << Gruppi{{2, 1, 3}, {4, 5}} << Gruppi{};
        QTest::newRow("stessi dati, immagini diverse")
            << Voci{{1, kBase, chiave("Saluti da Como")},
                    {2, ~kBase, chiave(" SALUTI DA COMO ")},
                    {3, std::nullopt, chiave("Saluti da Lecco")},
                    {4, std::nullopt, chiaveCampi({}, {}, {}, {})},
                    {5, std::nullopt, chiaveCampi({}, {}, {}, {})}}
            << 4 << Legame::Riferimento << QString() << Gruppi{} << Gruppi{{1, 2}};
        QTest::newRow("stessi dati e stessa immagine: un gruppo solo")
            << Voci{{1, kBase, chiave("Como")}, {2, spostata(1), chiave("Como")}, {3, ~kBase, chiave("Como")}} << 4
            << Legame::Riferimento << QString() << Gruppi{{1, 2}} << Gruppi{{1, 2, 3}};
        const Voci tre = {{1, spostata(0), {}}, {2, spostata(0) ^ 0x1, {}}, {3, spostata(0) ^ 0x2, {}}};
        QTest::newRow("una coppia respinta non torna insieme per il riferimento")
            << tre << 4 << Legame::Riferimento << QStringLiteral("2 3\n") << Gruppi{{1, 2}} << Gruppi{};
        QTest::newRow("gruppo respinto") << tre << 4 << Legame::Riferimento << QStringLiteral("1 2\n1 3\n2 3\n")
                                         << Gruppi{} << Gruppi{};
        QTest::newRow("stessi dati respinti")
            << Voci{{1, std::nullopt, chiave("Como")}, {2, std::nullopt, chiave("Como")}} << 4 << Legame::Riferimento
            << QStringLiteral("# commento\n2 1\nnon una coppia\n") << Gruppi{} << Gruppi{};
        QTest::newRow("senza impronte nessun gruppo") << Voci{{1, std::nullopt, {}}, {2, std::nullopt, {}}} << 16
                                                      << Legame::Riferimento << QString() << Gruppi{} << Gruppi{};
    }

    void raggruppamento()
    {
        QFETCH(Voci, voci);
        QFETCH(int, soglia);
        QFETCH(Legame, legame);
        QFETCH(QString, esclusi);
        QFETCH(Gruppi, immagine);
        QFETCH(Gruppi, campi);
        const NonDoppioni nonDoppioni = NonDoppioni::daTesto(esclusi.toUtf8());
        const RisultatoDoppioni r =
            raggruppaDoppioni(voci, {.soglia = soglia, .legame = legame, .esclusi = &nonDoppioni});
        QCOMPARE(posizioni(r.gruppi, GruppoDoppioni::Motivo::Immagine), immagine);
        QCOMPARE(posizioni(r.gruppi, GruppoDoppioni::Motivo::Campi), campi);
        // Pictures come before equal fields.
        for (std::size_t g = 1; g < r.gruppi.size(); ++g)
            QVERIFY(r.gruppi[g - 1].motivo <= r.gruppi[g].motivo);
    }

    // The second look decides on the pairs the hashes propose, and its
    // similarity is the one a group gives.
    void secondoSguardoDecide()
    {
        const Vista a = comeIlProgramma(cartolina(7));
        const Vista copia = comeIlProgramma(modifica(cartolina(7), Modifica::Tutte));
        const Vista altra = comeIlProgramma(VedutePiatte::veduta(7));
        // Equal hashes for all three: only the pictures tell them apart.
        const Voci voci = {{1, kBase, {}, &a.descrittore}, {2, kBase, {}, &copia.descrittore}, {3, kBase, {}, &altra.descrittore}};
        const RisultatoDoppioni r = raggruppaDoppioni(voci, {});
        QCOMPARE(r.candidate, 3);
        QCOMPARE(r.confermate, 1);
        QCOMPARE(posizioni(r.gruppi, GruppoDoppioni::Motivo::Immagine), (Gruppi{{1, 2}}));
        QCOMPARE(r.gruppi.front().membri[1].somiglianza, SecondoSguardo::somiglianza(a.descrittore, copia.descrittore));
        QCOMPARE(r.gruppi.front().somiglianzaMinima(), r.gruppi.front().membri[1].somiglianza);
        QVERIFY(r.gruppi.front().somiglianzaMinima() < 100);
    }

    // Each kind of card against each change a second photo brings: a copy
    // stays above the threshold.
    void copieRiconosciute_data()
    {
        QTest::addColumn<QImage>("originale");
        QTest::addColumn<int>("modifica");
        const std::vector<QImage> foto = ritagliDiProva();
        QVERIFY2(
            !foto.empty(),
            qPrintable(QStringLiteral("nessuna foto in %1: eseguire scripts/dipendenze.sh").arg(FotoVere::cartella())));
        const std::pair<const char *, QImage> carte[] = {{"cartolina", cartolina(11)},
                                                         {"cartolina", cartolina(202)},
                                                         {"veduta piatta", VedutePiatte::veduta(3)},
                                                         {"veduta piatta", VedutePiatte::veduta(44)},
                                                         {"foto vera", foto[5]},
                                                         {"foto vera", foto[foto.size() / 2]},
                                                         {"foto vera", foto.back()}};
        int n = 0;
        for (const auto &[tipo, immagine] : carte) {
            ++n;
            for (Modifica m : kModifiche)
                QTest::addRow("%s %d, %s", tipo, n, qPrintable(nome(m))) << immagine << int(m);
        }
    }

    void copieRiconosciute()
    {
        QFETCH(QImage, originale);
        QFETCH(int, modifica);
        const int s = SecondoSguardo::somiglianza(
            comeIlProgramma(originale).descrittore,
            comeIlProgramma(CartolineSintetiche::modifica(originale, Modifica(modifica))).descrittore);
        QVERIFY2(s >= SecondoSguardo::kSogliaPredefinita, qPrintable(QStringLiteral("somiglianza %1 %").arg(s)));
    }

    // The hard cases: different cards of one photographed view, and drawn
    // views of one composition, each with a copy changed in every way at once,
    // that the hashes bring close. No two different cards pass.
    void diverseRespinte_data()
    {
        QTest::addColumn<int>("insieme");
        QTest::newRow("ritagli di foto vere") << 0;
        QTest::newRow("vedute piatte") << 1;
    }

    void diverseRespinte()
    {
        QFETCH(int, insieme);
        std::vector<QImage> carte;
        if (insieme == 0)
            carte = ritagliDiProva();
        else
            for (quint32 s = 1; s <= 300; ++s)
                carte.push_back(VedutePiatte::veduta(s));
        QVERIFY(carte.size() > 100);
        std::vector<std::pair<std::size_t, Vista>> viste; // card, picture
        for (std::size_t c = 0; c < carte.size(); ++c) {
            viste.push_back({c, comeIlProgramma(carte[c])});
            viste.push_back({c, comeIlProgramma(modifica(carte[c], Modifica::Tutte))});
        }
        int vicine = 0;
        std::set<std::pair<std::size_t, std::size_t>> passate; // different cards taken for doubles
        for (std::size_t i = 0; i < viste.size(); ++i)
            for (std::size_t j = i + 1; j < viste.size(); ++j) {
                const auto &[ci, vi] = viste[i];
                const auto &[cj, vj] = viste[j];
                if (ci == cj || ImprontaFoto::distanza(vi.impronta, vj.impronta) > kSogliaPredefinita)
                    continue;
                ++vicine;
                const int s = SecondoSguardo::somiglianza(vi.descrittore, vj.descrittore);
                if (s >= SecondoSguardo::kSogliaPredefinita)
                    passate.insert({std::min(ci, cj), std::max(ci, cj)});
            }
        QVERIFY2(vicine >= 5, qPrintable(QStringLiteral("only %1 pairs: not the hard case meant").arg(vicine)));
        // Two cards cut from an even texture (planks of wood) can look alike
        // at thumbnail size: one such pair is tolerated, not more.
        QVERIFY2(passate.size() <= 1, qPrintable(QStringLiteral("%1 pairs of cards pass").arg(passate.size())));
        QCOMPARE(SecondoSguardo::somiglianza(SecondoSguardo::calcola(QImage()), viste.front().second.descrittore), 0);
    }

    // The dismissals stay beside the catalogue, whole, for the next opening.
    void nonDoppioniSulDisco()
    {
        QTemporaryDir cartella;
        const QString catalogo = cartella.filePath(QStringLiteral("Mie.dbc"));
        QVERIFY(NonDoppioni::leggi(catalogo).vuota()); // no file yet
        NonDoppioni n;
        n.aggiungiTutte({5, 9, 2});
        n.aggiungiUnaConAltre(7, {1});
        n.aggiungi(3, 3); // a card with itself is no pair
        QVERIFY(n.salva(catalogo));
        const NonDoppioni letti = NonDoppioni::leggi(catalogo);
        QCOMPARE(letti.quante(), 4);
        for (auto [a, b] : {std::pair{2, 5}, {9, 5}, {2, 9}, {1, 7}})
            QVERIFY(letti.esclusa(a, b) && letti.esclusa(b, a));
        QVERIFY(!letti.esclusa(1, 2));
        QCOMPARE(NonDoppioni::testo(letti), NonDoppioni::testo(n));
    }
};

QTEST_MAIN(TestDoppioni)
#include "tst_doppioni.moc"
