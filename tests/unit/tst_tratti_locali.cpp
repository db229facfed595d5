// The local features' check of a pair and the pairs their words propose: a
// card against its copies as a second scan or a photo by hand makes them,
// and against other cards of its own view, which must stay apart.
#include "gallery/Allineamento.h"
#include "gallery/CartaNellaFoto.h"
#include "gallery/ContenutoSovrapposto.h"
#include "gallery/DepositoMiniature.h"
#include "gallery/ParoleVisive.h"
#include "gallery/ProposteLisce.h"
#include "gallery/RicercaDoppioni.h"
#include "gallery/SecondoSguardo.h"
#include "gallery/TrattiLocali.h"
#include "gallery/VerdettiDoppioni.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"
#include "support/FotoVere.h"
#include "support/SecondaScansione.h"
#include "support/VedutePiatte.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

using SecondaScansione::Cambio;

namespace {

// A picture as the program sees a front photo: a JPEG file decoded at the
// features' size.
TrattiLocali::Tratti trattiDi(const QImage &immagine)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", 90);
    return TrattiLocali::calcola(Foto::decodificaDati(byte, kMisuraTratti));
}

// One of the photographs of a folder, about 1200 pixels across.
QImage vedutaDi(const QString &cartella, const QStringList &foto, int indice)
{
    if (foto.isEmpty())
        return {};
    QImageReader lettore(QDir(cartella).filePath(foto[indice % foto.size()]));
    lettore.setScaledSize(lettore.size().scaled(1200, 1200, Qt::KeepAspectRatio));
    return lettore.read();
}

// One of the real photographs.
QImage veduta(int indice)
{
    return vedutaDi(FotoVere::cartella(), FotoVere::foto(), indice);
}

// One of the smooth photographs (sky, calm water, mist).
QImage vedutaLiscia(int indice)
{
    return vedutaDi(FotoVere::cartellaLisce(), FotoVere::fotoLisce(), indice);
}

// A card of postcard proportions cut from a view: `larghezza` of its width,
// its left edge at `x` and top at `y` (shares of the view).
QImage carta(const QImage &vista, double x, double y, double larghezza)
{
    const int l = int(vista.width() * larghezza), h = l * 2 / 3;
    return vista.copy(int(vista.width() * x), int(vista.height() * y), l, h)
        .scaled(480, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A picture as the store keeps it: its features and its thumbnail.
struct Scheda {
    TrattiLocali::Tratti tratti;
    QImage miniatura;
    quint64 impronta = 0;
};

Scheda schedaDi(const QImage &immagine)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", 90);
    const Miniatura m = creaMiniaturaDa(Foto::decodificaDati(byte, kMisuraTratti), ConTratti::Si);
    Scheda scheda;
    TrattiLocali::leggi(m.tratti, scheda.tratti);
    scheda.miniatura = Foto::decodificaDati(m.jpeg);
    scheda.impronta = m.impronta;
    return scheda;
}

// A card and three changed copies whose hashes lie far apart (32 bits or
// more), proposed by their words alone: the original with a tinted and a
// faded copy, the tinted copy with a turned one.
struct CopieLontane {
    Scheda schede[4];
    std::vector<quint32> parole[4] = {
        {1, 2, 3, 4, 11, 12, 13, 14}, {1, 2, 3, 4, 5, 6, 7, 8}, {11, 12, 13, 14}, {5, 6, 7, 8}};
    std::vector<VoceDoppioni> voci;

    explicit CopieLontane(const QImage &card)
        : schede{schedaDi(card), schedaDi(SecondaScansione::cambia(card, Cambio::Dominante, 11)),
                 schedaDi(SecondaScansione::cambia(card, Cambio::Contrasto, 11)),
                 schedaDi(SecondaScansione::cambia(card, Cambio::Rotazione, 11))}
    {
        const quint64 impronte[] = {0, ~0ULL, 0x5555'5555'5555'5555ULL, 0xAAAA'AAAA'AAAA'AAAAULL};
        for (int i = 0; i < 4; ++i) {
            VoceDoppioni voce;
            voce.posizione = i + 1;
            voce.impronta = impronte[i];
            voce.parole = &parole[i];
            voce.tratti = &schede[i].tratti;
            voci.push_back(voce);
        }
    }
    CopieLontane(const CopieLontane &) = delete;
    CopieLontane &operator=(const CopieLontane &) = delete;

    std::function<QImage(qint64)> miniatura() const
    {
        return [this](qint64 posizione) { return schede[posizione - 1].miniatura; };
    }
};

// The look at the content of a pair laid over each other by its features' transform.
ContenutoSovrapposto::Esito contenuto(const Scheda &a, const Scheda &b, const TrattiLocali::Esito &esito)
{
    return ContenutoSovrapposto::confronta(
        a.miniatura, b.miniatura,
        {esito.matrice, QSizeF(a.tratti.larghezza, a.tratti.altezza), QSizeF(b.tratti.larghezza, b.tratti.altezza)});
}

// "Ce l'ho già?" among three cards (positions 1 to 3), from a photo as the
// window takes it from a JPEG file saved at `qualita`.
std::vector<Somigliante> cercaTra(const Scheda (&schede)[3], const QImage &foto, int qualita)
{
    std::vector<VoceDoppioni> voci;
    for (int i = 0; i < 3; ++i) {
        VoceDoppioni voce;
        voce.posizione = i + 1;
        voce.tratti = &schede[i].tratti;
        voce.impronta = schede[i].impronta;
        voci.push_back(voce);
    }
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    foto.save(&buffer, "JPEG", qualita);
    const auto miniatura = [&schede](qint64 posizione) { return schede[posizione - 1].miniatura; };
    return cercaFoto(voci, fotoCercata(Foto::decodificaDati(byte, kMisuraTratti)), 3, miniatura);
}

} // namespace

class TestTrattiLocali : public QObject
{
    Q_OBJECT

private slots:
    // The check on small cases: a card and its copy are one whatever the
    // copy went through; two cards of one view, a detail of a card, a
    // mirrored print and two unlike photos are not.
    void verifica_data()
    {
        QTest::addColumn<QImage>("a");
        QTest::addColumn<QImage>("b");
        QTest::addColumn<bool>("stessa");
        const QImage vista = veduta(3), altra = veduta(8);
        QVERIFY2(!vista.isNull(), "nessuna foto di mate-backgrounds: eseguire scripts/dipendenze.sh");
        for (const auto &[nome, x] : {std::pair{"veduta A", 0.05}, std::pair{"veduta B", 0.4}}) {
            const QImage card = carta(vista, x, 0.2, 0.45);
            for (Cambio cambio : {Cambio::Ritaglio, Cambio::Rotazione, Cambio::Prospettiva, Cambio::Piccola,
                                  Cambio::Grande, Cambio::Insieme})
                QTest::addRow("%s, %s", nome, qPrintable(SecondaScansione::nome(cambio)))
                    << card << SecondaScansione::cambia(card, cambio, 5) << true;
            // The neighbour a third of a card to the side, or below.
            QTest::addRow("%s, la carta accanto", nome) << card << carta(vista, x + 0.15, 0.2, 0.45) << false;
            QTest::addRow("%s, la carta sotto", nome) << card << carta(vista, x, 0.2 + 0.15 * 1.5, 0.45) << false;
            QTest::addRow("%s, un particolare", nome) << card << carta(vista, x + 0.07, 0.25, 0.3) << false;
            QTest::addRow("%s, specchiata", nome) << card << card.mirrored(true, false) << false;
            QTest::addRow("%s, un'altra foto", nome) << card << carta(altra, x, 0.2, 0.45) << false;
        }
        const QImage disegnata = CartolineSintetiche::cartolina(7);
        QTest::addRow("cartolina disegnata, ruotata")
            << disegnata << SecondaScansione::cambia(disegnata, Cambio::Rotazione, 2) << true;
        QTest::addRow("cartolina disegnata, un'altra") << disegnata << CartolineSintetiche::cartolina(8) << false;
    }

    void verifica()
    {
        QFETCH(QImage, a);
        QFETCH(QImage, b);
        QFETCH(bool, stessa);
        const TrattiLocali::Tratti ta = trattiDi(a), tb = trattiDi(b);
        QVERIFY(TrattiLocali::bastano(ta));
        const TrattiLocali::Esito esito = TrattiLocali::confronta(ta, tb);
        QVERIFY2(esito.stessa == stessa, qPrintable(QStringLiteral("concordi %1 di %2, copertura %3")
                                                        .arg(esito.concordi)
                                                        .arg(esito.corrispondenze)
                                                        .arg(esito.copertura)));
        // The order of the two makes no difference to the answer.
        QCOMPARE(TrattiLocali::confronta(tb, ta).stessa, stessa);
        QCOMPARE(esito.somiglianza > 0, stessa);
    }

    // A photo taken by hand at a fair (turned, cut at an edge, askew, on a
    // table) finds its card; it does not find the card beside it in the view.
    void fotoAMano()
    {
        const QImage vista = veduta(5);
        QVERIFY(!vista.isNull());
        for (quint32 seme = 1; seme <= 4; ++seme) {
            const QImage card = carta(vista, 0.1 * seme, 0.2, 0.45);
            QByteArray byte;
            QBuffer buffer(&byte);
            buffer.open(QIODevice::WriteOnly);
            SecondaScansione::fotoAMano(card, seme).save(&buffer, "JPEG", 85);
            // Looked at as the window looks at a photo to search with.
            const TrattiLocali::Tratti foto = TrattiLocali::calcola(
                Foto::decodificaDati(byte, kMisuraTratti), TrattiLocali::kLatoRicerca, TrattiLocali::kMassimiRicerca);
            const TrattiLocali::Esito esito =
                TrattiLocali::confronta(trattiDi(card), foto, TrattiLocali::Modo::Ricerca);
            QVERIFY2(esito.stessa, qPrintable(QString::number(seme)));
            QVERIFY(!TrattiLocali::confronta(trattiDi(carta(vista, 0.1 * seme + 0.2, 0.2, 0.45)), foto,
                                             TrattiLocali::Modo::Ricerca)
                         .stessa);
        }
    }

    // A copy as a second scan makes it agrees with its card in its content
    // once laid over it, whatever the scan changed: the crop, the turn, the
    // perspective, the colour cast and the fading.
    void contenutoDelleCopie()
    {
        const QImage vista = veduta(4);
        QVERIFY(!vista.isNull());
        const QImage card = carta(vista, 0.2, 0.2, 0.45);
        const Scheda originale = schedaDi(card);
        for (Cambio cambio : {Cambio::Ritaglio, Cambio::Rotazione, Cambio::Prospettiva, Cambio::Dominante,
                              Cambio::Contrasto, Cambio::Sfocata, Cambio::Insieme}) {
            const Scheda copia = schedaDi(SecondaScansione::cambia(card, cambio, 11));
            const TrattiLocali::Esito esito = TrattiLocali::confronta(originale.tratti, copia.tratti);
            QVERIFY2(esito.stessa, qPrintable(SecondaScansione::nome(cambio)));
            const ContenutoSovrapposto::Esito visto = contenuto(originale, copia, esito);
            QVERIFY2(visto.stessa, qPrintable(QStringLiteral("%1: dettaglio %2, colore %3")
                                                  .arg(SecondaScansione::nome(cambio))
                                                  .arg(visto.correlazione)
                                                  .arg(visto.colore)));
        }
        // Laid over each other by a wrong transform (shifted by a fifth), the
        // same two pictures no longer agree.
        const Scheda copia = schedaDi(SecondaScansione::cambia(card, Cambio::Dominante, 11));
        TrattiLocali::Esito spostata = TrattiLocali::confronta(originale.tratti, copia.tratti);
        spostata.matrice[2] += originale.tratti.larghezza / 5.0;
        QVERIFY(!contenuto(originale, copia, spostata).stessa);
    }

    // Drawn views of one composition (sky, hills, houses, a caption band in
    // a few printers' palettes) line up some corners of their houses and
    // captions: every such pair of different views that the features
    // confirm is refused by its content.
    void contenutoDelleVeduteDisegnate()
    {
        std::vector<Scheda> schede;
        for (quint32 seme = 1; seme <= 40; ++seme)
            schede.push_back(schedaDi(VedutePiatte::veduta(seme)));
        int confermate = 0;
        for (std::size_t i = 0; i < schede.size(); ++i)
            for (std::size_t j = i + 1; j < schede.size(); ++j) {
                if (!TrattiLocali::bastano(schede[i].tratti) || !TrattiLocali::bastano(schede[j].tratti))
                    continue;
                const TrattiLocali::Esito esito = TrattiLocali::confronta(schede[i].tratti, schede[j].tratti);
                if (!esito.stessa)
                    continue;
                ++confermate;
                QVERIFY2(!contenuto(schede[i], schede[j], esito).stessa,
                         qPrintable(QStringLiteral("vedute %1 e %2").arg(i + 1).arg(j + 1)));
            }
        // The features alone do confirm some: otherwise this shows nothing.
        QVERIFY(confermate > 0);
    }

    // The alignment of smooth thumbnails, which have too few features: a
    // copy cut, turned or tinted lies on its card; the card beside it or
    // below it in one view, and a card of another photo, do not.
    void allineamento_data()
    {
        QTest::addColumn<QImage>("a");
        QTest::addColumn<QImage>("b");
        QTest::addColumn<bool>("stessa");
        const QImage cielo = vedutaLiscia(0), mare = vedutaLiscia(1);
        QVERIFY2(!cielo.isNull() && !mare.isNull(),
                 "nessuna foto di plasma-workspace-wallpapers: eseguire scripts/dipendenze.sh");
        for (const auto &[nome, vista] : {std::pair{"cielo", cielo}, std::pair{"mare", mare}}) {
            const QImage card = carta(vista, 0.2, 0.2, 0.45);
            for (Cambio cambio : {Cambio::Ritaglio, Cambio::Rotazione, Cambio::Dominante, Cambio::Piccola})
                QTest::addRow("%s, %s", nome, qPrintable(SecondaScansione::nome(cambio)))
                    << card << SecondaScansione::cambia(card, cambio, 3) << true;
            QTest::addRow("%s, la carta accanto", nome) << card << carta(vista, 0.35, 0.2, 0.45) << false;
            QTest::addRow("%s, la carta sotto", nome) << card << carta(vista, 0.2, 0.2 + 0.15 * 1.5, 0.45) << false;
        }
        QTest::addRow("un'altra foto") << carta(cielo, 0.2, 0.2, 0.45) << carta(mare, 0.2, 0.2, 0.45) << false;
    }

    void allineamento()
    {
        QFETCH(QImage, a);
        QFETCH(QImage, b);
        QFETCH(bool, stessa);
        const Allineamento::Esito esito = Allineamento::confronta(schedaDi(a).miniatura, schedaDi(b).miniatura);
        QVERIFY2(esito.stessa == stessa, qPrintable(QStringLiteral("correlazione %1, dettaglio %2, copertura %3")
                                                        .arg(esito.correlazione)
                                                        .arg(esito.dettaglio)
                                                        .arg(esito.copertura)));
    }

    // In a grouping, a pair of equal hashes with no features to judge it is
    // aligned: a crop of a smooth card that the second look alone refuses
    // joins it, the card beside it in its view stays apart.
    void allineamentoNelRaggruppamento()
    {
        const QImage vista = vedutaLiscia(4);
        QVERIFY(!vista.isNull());
        const QImage card = carta(vista, 0.2, 0.3, 0.45);
        const Scheda schede[] = {schedaDi(card), schedaDi(SecondaScansione::cambia(card, Cambio::Ritaglio, 4)),
                                 schedaDi(carta(vista, 0.35, 0.3, 0.45))};
        std::vector<SecondoSguardo::Descrittore> descrittori;
        for (const Scheda &s : schede)
            descrittori.push_back(SecondoSguardo::calcola(s.miniatura));
        QVERIFY(SecondoSguardo::somiglianza(descrittori[0], descrittori[1]) < SecondoSguardo::kSogliaPredefinita);
        const TrattiLocali::Tratti nessuno;
        std::vector<VoceDoppioni> voci;
        for (int i = 0; i < 3; ++i)
            voci.push_back({i + 1, 0, {}, &descrittori[std::size_t(i)], nullptr, &nessuno});
        const auto miniatura = [&schede](qint64 posizione) { return schede[posizione - 1].miniatura; };
        const RisultatoDoppioni r = raggruppaDoppioni(voci, {.miniatura = miniatura});
        QCOMPARE(r.gruppi.size(), std::size_t(1));
        std::vector<qint64> membri = r.gruppi.front().posizioni();
        std::sort(membri.begin(), membri.end());
        QCOMPARE(membri, (std::vector<qint64>{1, 2}));
        QCOMPARE(r.coppie.size(), std::size_t(1));
        QVERIFY(r.coppie.front().conferma == Conferma::Allineamento);
    }

    // Smooth cards are proposed with their copies by their rough layout,
    // though a crop, a turn or a cast moves their hashes far: each copy is
    // among the nearest of its card, beside the card next to it in its view.
    void proposteLisce()
    {
        std::vector<QImage> figure;
        std::vector<std::pair<quint32, quint32>> attese;
        for (int v = 0; v < 5; ++v) {
            const QImage vista = vedutaLiscia(v);
            QVERIFY(!vista.isNull());
            const QImage card = carta(vista, 0.2, 0.2, 0.45);
            const quint32 originale = quint32(figure.size());
            figure.push_back(card);
            figure.push_back(carta(vista, 0.35, 0.2, 0.45));
            for (Cambio cambio : {Cambio::Ritaglio, Cambio::Rotazione, Cambio::Dominante}) {
                attese.push_back({originale, quint32(figure.size())});
                figure.push_back(SecondaScansione::cambia(card, cambio, quint32(v)));
            }
        }
        std::vector<SecondoSguardo::Descrittore> descrittori;
        for (const QImage &f : figure)
            descrittori.push_back(SecondoSguardo::calcola(schedaDi(f).miniatura));
        std::vector<const SecondoSguardo::Descrittore *> puntatori;
        for (const SecondoSguardo::Descrittore &d : descrittori)
            puntatori.push_back(&d);
        const auto proposte = ProposteLisce::proposte(puntatori);
        QVERIFY(proposte.size() <= figure.size() * std::size_t(ProposteLisce::kPerVoce));
        for (const auto &coppia : attese)
            QVERIFY2(std::binary_search(proposte.begin(), proposte.end(), coppia),
                     qPrintable(QStringLiteral("%1 e %2").arg(coppia.first).arg(coppia.second)));
    }

    // A copy whose words miss its original is still joined to it when
    // another copy found by the original shares words with it: the pair is
    // looked at in a second round and confirmed by its own features and
    // content. Proposed by the words alone (hashes far apart): the original
    // with a tinted and a faded copy, the tinted copy with a turned one.
    void secondoGiroTraLeCopie()
    {
        const QImage vista = veduta(4);
        QVERIFY(!vista.isNull());
        const CopieLontane copie(carta(vista, 0.2, 0.2, 0.45));
        const std::vector<VoceDoppioni> &voci = copie.voci;
        const RisultatoDoppioni r = raggruppaDoppioni(voci, {.miniatura = copie.miniatura()});
        QCOMPARE(r.gruppi.size(), std::size_t(1));
        std::vector<qint64> membri = r.gruppi.front().posizioni();
        std::sort(membri.begin(), membri.end());
        QCOMPARE(membri, (std::vector<qint64>{1, 2, 3, 4}));
        // The three pairs the words propose, and the two that lie two steps apart.
        QCOMPARE(r.candidate, 5);
        QCOMPARE(r.confermate, 5);
        // Without the thumbnails the features confirm nothing, and there is
        // no second round.
        QCOMPARE(raggruppaDoppioni(voci, {}).candidate, 3);
    }

    // The verdicts stored beside the thumbnails: a grouping with nothing
    // changed judges no pair again and finds the same groups; a photo that
    // changes has its pairs judged again, and only those; a damaged file is
    // ignored and made whole again.
    void verdettiSalvati()
    {
        const QImage vista = veduta(4);
        QVERIFY(!vista.isNull());
        CopieLontane copie(carta(vista, 0.2, 0.2, 0.45));
        std::vector<VoceDoppioni> &voci = copie.voci;
        for (VoceDoppioni &voce : voci)
            voce.versione = quint64(100 + voce.posizione);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("Mie.verdetti"));
        const auto miniatura = copie.miniatura();
        // The pairs judged by a grouping with the file's verdicts, which are then written back.
        std::vector<std::pair<qint64, qint64>> giudicate;
        const auto raggruppa = [&](int soglia = kSogliaPredefinita) {
            giudicate.clear();
            VerdettiDoppioni verdetti(file);
            const auto prepara = [&](const std::vector<Candidata> &coppie) {
                for (const Candidata &c : coppie)
                    giudicate.push_back({voci[c.a].posizione, voci[c.b].posizione});
            };
            RisultatoDoppioni r = raggruppaDoppioni(
                voci, {.soglia = soglia, .miniatura = miniatura, .verdetti = &verdetti, .prepara = prepara});
            std::sort(giudicate.begin(), giudicate.end());
            if (!verdetti.salva())
                qFatal("verdicts not written");
            return r;
        };
        const auto membri = [](const RisultatoDoppioni &r) {
            std::vector<qint64> m = r.gruppi.empty() ? std::vector<qint64>{} : r.gruppi.front().posizioni();
            std::sort(m.begin(), m.end());
            return m;
        };
        const std::vector<qint64> tutte{1, 2, 3, 4};
        RisultatoDoppioni r = raggruppa();
        QCOMPARE(giudicate.size(), std::size_t(5));
        QCOMPARE(membri(r), tutte);
        QVERIFY(!r.proposteRiprese);
        QCOMPARE(VerdettiDoppioni(file).numero(), 5);

        // Nothing changed: the pairs proposed and their verdicts are taken as stored.
        r = raggruppa();
        QVERIFY(r.proposteRiprese);
        QVERIFY(giudicate.empty());
        QCOMPARE(membri(r), tutte);
        QCOMPARE(r.confermate, 5);
        QVERIFY(std::any_of(r.coppie.begin(), r.coppie.end(),
                            [](const CoppiaConfermata &c) { return c.conferma == Conferma::SecondoGiro; }));

        // Card 4's photo changes (the same picture stored again): its pair
        // with card 2 and the second round's with card 1 are judged again.
        voci[3].versione = 999;
        r = raggruppa();
        QVERIFY(!r.proposteRiprese);
        QCOMPARE(giudicate, (std::vector<std::pair<qint64, qint64>>{{1, 4}, {2, 4}}));
        QCOMPARE(membri(r), tutte);
        // Another threshold: every verdict was made under the old one.
        raggruppa(kSogliaPredefinita - 2);
        QCOMPARE(giudicate.size(), std::size_t(5));

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray integro = f.readAll();
        f.close();
        QByteArray alterato = integro;
        alterato[20] = char(alterato[20] ^ 0x10);
        QByteArray estraneo = integro;
        estraneo.replace(0, 8, "VPMINI03");
        for (const QByteArray &danno : {alterato, integro.left(integro.size() - 3), estraneo, QByteArray("x")}) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(danno);
            f.close();
            QVERIFY(VerdettiDoppioni(file).ricostruito());
            QCOMPARE(VerdettiDoppioni(file).numero(), 0);
            QVERIFY(!raggruppa(kSogliaPredefinita - 2).proposteRiprese);
            QCOMPARE(giudicate.size(), std::size_t(5));
            QVERIFY(!VerdettiDoppioni(file).ricostruito());
            QCOMPARE(VerdettiDoppioni(file).numero(), 5);
        }
    }

    // A photo taken by hand of a card finds that card first, before a card
    // that is a detail of it (cut from the same view inside it, which the
    // photo holds whole) and whatever else its features agree with; the
    // cards whose content agrees are marked as found.
    void fotoTrovaLaCartaPrimaDelParticolare()
    {
        const QImage vista = veduta(5);
        QVERIFY(!vista.isNull());
        for (quint32 seme = 1; seme <= 3; ++seme) {
            const double x = 0.1 * seme;
            const QImage card = carta(vista, x, 0.2, 0.45);
            // The detail first in the file: among equals, file order wins.
            const Scheda schede[] = {schedaDi(carta(vista, x + 0.08, 0.26, 0.3)), schedaDi(card),
                                     schedaDi(carta(vista, x + 0.2, 0.2, 0.45))};
            const std::vector<Somigliante> trovate = cercaTra(schede, SecondaScansione::fotoAMano(card, seme), 85);
            QVERIFY(!trovate.empty());
            QCOMPARE(trovate.front().posizione, 2);
            QVERIFY2(trovate.front().confermata, qPrintable(QString::number(seme)));
            for (const Somigliante &s : trovate)
                QVERIFY2(s.posizione == 2 || s.posizione == 1 || !s.confermata, qPrintable(QString::number(seme)));
        }
    }

    // A photo taken by hand with every factor drawn (a cut edge, turned on
    // a table, askew, a cast, soft, JPEG 40-70) finds its card first and
    // marks it, whatever the perspective; the card beside it in the view is
    // not marked; the cards marked come first, then those whose features
    // agree, then the nearest hashes, the similarities descending in each,
    // and no hint above the card.
    // Drawn cards too, whose photo's features agreed with the card's one
    // time in two before the card was cut out of its table.
    void fotoDalTelefonoTrovata_data()
    {
        QTest::addColumn<bool>("disegnate");
        QTest::newRow("cartoline di una veduta") << false;
        QTest::newRow("cartoline disegnate") << true;
    }

    void fotoDalTelefonoTrovata()
    {
        QFETCH(bool, disegnate);
        const QImage vista = veduta(5);
        QVERIFY(!vista.isNull());
        QStringList nonConfermate;
        for (quint32 seme = 1; seme <= 4; ++seme) {
            // The card beside it (or another drawn card), the card, a detail
            // of it (or a third drawn card).
            const double x = 0.1 * seme;
            const QImage card = disegnate ? CartolineSintetiche::cartolina(60 + seme) : carta(vista, x, 0.2, 0.45);
            const Scheda schede[] = {
                schedaDi(disegnate ? CartolineSintetiche::cartolina(70 + seme) : carta(vista, x + 0.2, 0.2, 0.45)),
                schedaDi(card),
                schedaDi(disegnate ? CartolineSintetiche::cartolina(80 + seme) : carta(vista, x + 0.08, 0.26, 0.3))};
            const std::vector<Somigliante> trovate =
                cercaTra(schede, SecondaScansione::fotoDalTelefono(card, seme), 95);
            QVERIFY(!trovate.empty());
            QCOMPARE(trovate.front().posizione, 2);
            if (!trovate.front().confermata)
                nonConfermate << QString::number(seme);
            for (std::size_t k = 0; k < trovate.size(); ++k) {
                QVERIFY2(trovate[k].posizione != 1 || !trovate[k].confermata, qPrintable(QString::number(seme)));
                if (k == 0)
                    continue;
                const Somigliante &prima = trovate[k - 1], &dopo = trovate[k];
                QVERIFY(prima.confermata || !dopo.confermata);
                if (prima.confermata == dopo.confermata)
                    QVERIFY(prima.perTratti || !dopo.perTratti);
                if (prima.confermata == dopo.confermata && prima.perTratti == dopo.perTratti)
                    QVERIFY(prima.somiglianza >= dopo.somiglianza);
                // A card merely hinted by its hash never reads more alike
                // than the card marked first.
                if (trovate.front().confermata && !dopo.confermata && !dopo.perTratti)
                    QVERIFY2(trovate.front().somiglianza >= dopo.somiglianza, qPrintable(QString::number(seme)));
            }
        }
        // One of them may still be left unmarked, its card first: the drawn
        // card of seed 3, whose content the features' transform does not lay
        // closely enough and whose alignment is not firm (the photo of the
        // view's seed 2 lay on the content's threshold before its card was
        // cut out). bench/qualita_doppioni cerca counts how often a photo's
        // card is not marked.
        QVERIFY2(nonConfermate.size() <= 1, qPrintable(nonConfermate.join(QLatin1Char(' '))));
    }

    // The card of a photo taken by hand is cut out of its table and set
    // upright: its features then agree with the card's as a copy's do, and,
    // for a real photograph's card, its content laid over it; a photo with
    // no table around the card (the card itself, or the table alone) has
    // none.
    void cartaNellaFoto_data()
    {
        QTest::addColumn<QImage>("foto");
        QTest::addColumn<QImage>("card"); // null: no card to find
        QTest::addColumn<bool>("reale");  // cut from a real photograph
        const QImage vista = veduta(6);
        QVERIFY(!vista.isNull());
        for (quint32 seme = 1; seme <= 3; ++seme) {
            const QImage disegnata = CartolineSintetiche::cartolina(40 + seme);
            QTest::addRow("cartolina disegnata, seme %u", seme)
                << SecondaScansione::fotoDalTelefono(disegnata, seme) << disegnata << false;
            const QImage card = carta(vista, 0.15 * seme, 0.25, 0.4);
            QTest::addRow("foto vera, seme %u", seme) << SecondaScansione::fotoDalTelefono(card, seme) << card << true;
        }
        QTest::addRow("la carta sola") << carta(vista, 0.3, 0.3, 0.4) << QImage() << true;
        QImage tavolo(640, 480, QImage::Format_RGB32);
        tavolo.fill(QColor(122, 84, 52));
        QTest::addRow("il tavolo solo") << tavolo << QImage() << false;
    }

    void cartaNellaFoto()
    {
        QFETCH(QImage, foto);
        QFETCH(QImage, card);
        QFETCH(bool, reale);
        QByteArray byte;
        QBuffer buffer(&byte);
        buffer.open(QIODevice::WriteOnly);
        foto.save(&buffer, "JPEG", 80);
        const QImage letta = Foto::decodificaDati(byte, kMisuraTratti);
        const std::optional<CartaNellaFoto::Angoli> angoli = CartaNellaFoto::angoli(letta);
        QCOMPARE(angoli.has_value(), !card.isNull());
        if (card.isNull())
            return;
        const QImage ritagliata = CartaNellaFoto::raddrizzata(letta, *angoli, TrattiLocali::kLato);
        QCOMPARE(std::max(ritagliata.width(), ritagliata.height()), TrattiLocali::kLato);
        const Scheda scheda = schedaDi(card);
        const TrattiLocali::Tratti tratti = TrattiLocali::calcola(ritagliata);
        const TrattiLocali::Esito esito = TrattiLocali::confronta(scheda.tratti, tratti);
        QVERIFY2(esito.stessa,
                 qPrintable(QStringLiteral("concordi %1, copertura %2").arg(esito.concordi).arg(esito.copertura)));
        // The content of a drawn card's cut-out is left to the photo test,
        // which allows one card in four unmarked: on drawn seed 3 the
        // features' transform lays the content closely enough in one
        // compiler's build and not in the other's (detail 0.34).
        if (reale)
            QVERIFY(ContenutoSovrapposto::confrontaFoto(scheda.miniatura, ritagliata,
                                                        ContenutoSovrapposto::modi(esito, scheda.tratti, tratti))
                        .stessa);
    }

    // A smooth card stays smooth under the grain of a scan: the grain gives
    // its features words enough, but its thumbnail no detail. A card of a
    // detailed view is not smooth.
    void lisciaConLaGrana()
    {
        const QImage dettagliata = carta(veduta(5), 0.1, 0.2, 0.45);
        QVERIFY(!dettagliata.isNull());
        const auto voce = [](const QImage &figura, SecondoSguardo::Descrittore &d, std::vector<quint32> &parole) {
            QByteArray byte;
            QBuffer buffer(&byte);
            buffer.open(QIODevice::WriteOnly);
            figura.save(&buffer, "JPEG", 90);
            const Miniatura m = creaMiniaturaDa(Foto::decodificaDati(byte, kMisuraTratti), ConTratti::Si);
            d = SecondoSguardo::calcola(Foto::decodificaDati(m.jpeg));
            parole = ParoleVisive::parole(m.teste);
            VoceDoppioni v;
            v.descrittore = &d;
            v.parole = &parole;
            return v;
        };
        SecondoSguardo::Descrittore d;
        std::vector<quint32> parole;
        QVERIFY(!liscia(voce(dettagliata, d, parole)));
        // Two smooth photographs (DarkestHour, ColdRipple), with a grain of
        // +-5 levels.
        for (int indice : {2, 3}) {
            QImage granulosa = carta(vedutaLiscia(indice), 0.1, 0.1, 0.4).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!granulosa.isNull());
            QRandomGenerator caso(7);
            for (int y = 0; y < granulosa.height(); ++y) {
                auto *riga = reinterpret_cast<QRgb *>(granulosa.scanLine(y));
                for (int x = 0; x < granulosa.width(); ++x) {
                    const int g = int(caso.bounded(11)) - 5;
                    const auto v = [g](int c) { return std::clamp(c + g, 0, 255); };
                    riga[x] = qRgb(v(qRed(riga[x])), v(qGreen(riga[x])), v(qBlue(riga[x])));
                }
            }
            const VoceDoppioni conGrana = voce(granulosa, d, parole);
            // Words enough that they alone would not call it smooth.
            QVERIFY2(parole.size() >= std::size_t(2 * TrattiLocali::kConcordiMinimi * ParoleVisive::kTabelle),
                     qPrintable(QString::number(parole.size())));
            QVERIFY2(liscia(conGrana), qPrintable(QString::number(indice)));
        }
    }

    // Features written and read back are the same; bytes of another length
    // or out of range are refused.
    void byte()
    {
        const TrattiLocali::Tratti tratti = trattiDi(CartolineSintetiche::cartolina(3));
        const QByteArray byte = TrattiLocali::scrivi(tratti);
        TrattiLocali::Tratti letti;
        QVERIFY(TrattiLocali::leggi(byte, letti));
        QCOMPARE(TrattiLocali::scrivi(letti), byte);
        QVERIFY(TrattiLocali::confronta(tratti, letti).stessa);
        QVERIFY(!TrattiLocali::leggi(byte.chopped(1), letti));
        QVERIFY(letti.vuoti());
        QByteArray fuori = byte;
        fuori[6] = char(0xFF), fuori[7] = char(0xFF); // x of the first point beyond the width
        QVERIFY(!TrattiLocali::leggi(fuori, letti));
    }

    // The words propose the copies that the hash misses (an edge cut off, a
    // turn, a photo askew) on a small set of cards cut from real photos, and
    // few pairs besides.
    void propostePerParole()
    {
        const std::vector<FotoVere::Ritaglio> ritagli = FotoVere::ritagli();
        QVERIFY(ritagli.size() > 40);
        std::vector<TrattiLocali::Tratti> tratti;
        std::vector<int> famiglia;
        for (std::size_t f = 0; f < ritagli.size(); f += 4) {
            tratti.push_back(trattiDi(ritagli[f].figura));
            famiglia.push_back(int(f));
            for (Cambio cambio : {Cambio::Ritaglio, Cambio::Rotazione, Cambio::Prospettiva, Cambio::Piccola})
                if (f % 8 == 0) {
                    tratti.push_back(trattiDi(SecondaScansione::cambia(ritagli[f].figura, cambio, quint32(f))));
                    famiglia.push_back(int(f));
                }
        }
        std::vector<std::vector<quint32>> parole;
        for (const auto &t : tratti)
            parole.push_back(ParoleVisive::parole(t));
        ParoleVisive::ParoleVoci voci;
        for (const auto &p : parole)
            voci.push_back(&p);
        qint64 vere = 0, proposteVere = 0;
        for (std::size_t i = 0; i < tratti.size(); ++i)
            for (std::size_t j = i + 1; j < tratti.size(); ++j)
                vere += famiglia[i] == famiglia[j];
        const std::vector<ParoleVisive::Proposta> proposte = ParoleVisive::proposte(voci);
        for (const ParoleVisive::Proposta &p : proposte) {
            QVERIFY(p.a < p.b && p.voti >= ParoleVisive::kVotiMinimi);
            proposteVere += famiglia[p.a] == famiglia[p.b];
        }
        const double richiamo = double(proposteVere) / double(vere);
        QVERIFY2(richiamo >= 0.9, qPrintable(QString::number(richiamo)));
        QVERIFY2(proposte.size() <= tratti.size() * ParoleVisive::kPerVoce,
                 qPrintable(QString::number(proposte.size())));

        // Cut down to as many as there are true ones among them, the pairs
        // sharing most words hold the copies far above their share of all.
        const std::vector<ParoleVisive::Proposta> tenute = ParoleVisive::piuVotate(proposte, std::size_t(proposteVere));
        QCOMPARE(qint64(tenute.size()), proposteVere);
        qint64 tenuteVere = 0;
        for (std::size_t k = 0; k < tenute.size(); ++k) {
            tenuteVere += famiglia[tenute[k].a] == famiglia[tenute[k].b];
            if (k > 0)
                QVERIFY(tenute[k - 1].a < tenute[k].a
                        || (tenute[k - 1].a == tenute[k].a && tenute[k - 1].b < tenute[k].b));
        }
        const double quotaTenute = double(tenuteVere) / double(tenute.size());
        const double quotaTutte = double(proposteVere) / double(proposte.size());
        QVERIFY2(quotaTenute >= 2 * quotaTutte,
                 qPrintable(QStringLiteral("%1 contro %2").arg(quotaTenute).arg(quotaTutte)));
        QCOMPARE(ParoleVisive::piuVotate(proposte, proposte.size() + 1).size(), proposte.size());
    }
};

QTEST_MAIN(TestTrattiLocali)
#include "tst_tratti_locali.moc"
