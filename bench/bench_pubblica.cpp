// The publishing tools on cards whose photos are cut from real photographs
// (the nature photos of mate-backgrounds): fronts of 1800 x 1200 and backs of
// the same size with writing drawn on them, 40 distinct files of each that the
// cards use in turn, so that the page cache serves subject and baseline alike:
//  - the web gallery of --schede N cards (10,000 by default) against decoding
//    the fronts and backs alone and encoding them again at the same JPEG
//    quality, on as many threads as the gallery uses;
//  - the same gallery with its files for archives (the IIIF manifests and
//    collection, the Dublin Core table, the XMP in every picture) against the
//    pages alone, in the same run, in turns;
//  - the contact sheets of 1,000 cards, 4 x 6 to an A4 page, saved as PDF
//    through the report engine, against drawing the same pictures, decoded at
//    the same size, with QPdfWriter directly;
//  - what a fair's sheets weigh: 360 cards, 3 x 5 to a page (24 pages), as
//    the window saves them.
//
// bench_pubblica [CARTELLA] [--schede N] [--giri N]: the gallery and the PDFs
// are left in CARTELLA/galleria, CARTELLA/fogli.pdf and CARTELLA/fiera.pdf to
// be looked at. BENCH_PUBBLICA_INDIRIZZO gives the gallery's base address
// (scripts/prova_mirador.sh serves it there); BENCH_PUBBLICA_PARTI chooses the
// parts (all by default, "123"): 1 the gallery against its baseline, 2 the
// gallery with and without the archives' formats, 3 the contact sheets.

#include "MisuraBench.h"

#include "places/LuoghiCollezione.h"
#include "publish/ImpaginazioneFogli.h"
#include "publish/ScritturaGalleria.h"
#include "report/DisegnoReport.h"
#include "store/Foto.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

constexpr int kDistinte = 40;
const QSize kFoto(1800, 1200);

// Fronts cut from the photographs, backs with lines of "handwriting".
void preparaFoto(const QDir &cartella, QStringList &fronti, QStringList &retri)
{
    const QDir sorgenti(QStringLiteral("/usr/share/backgrounds/mate/nature"));
    const QStringList nomi = sorgenti.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (nomi.isEmpty())
        qFatal("mate-backgrounds is not installed (scripts/dipendenze.sh)");
    for (int i = 0; i < kDistinte; ++i) {
        const QString fronte = cartella.filePath(QStringLiteral("fronte%1.jpg").arg(i));
        const QString retro = cartella.filePath(QStringLiteral("retro%1.jpg").arg(i));
        if (!QFile::exists(fronte) || !QFile::exists(retro)) {
            QImage intera(sorgenti.filePath(nomi[i % nomi.size()]));
            const QSize taglio = kFoto.scaled(intera.size() * (0.6 + 0.1 * (i % 4)), Qt::KeepAspectRatio);
            const QPoint da((intera.width() - taglio.width()) * (i % 3) / 2, (intera.height() - taglio.height()) / 2);
            intera.copy(QRect(da, taglio))
                .scaled(kFoto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .save(fronte, "JPEG", 90);
            QImage dietro(kFoto, QImage::Format_RGB32);
            dietro.fill(QColor(0xF3, 0xEC, 0xDC));
            QPainter p(&dietro);
            p.setPen(QPen(QColor(0x30, 0x30, 0x60), 3));
            p.drawLine(900, 80, 900, 1120);
            for (int r = 0; r < 14; ++r)
                for (int x = 60 + (r * 37) % 50; x < 1740; x += 23)
                    if ((x / 23 + r + i) % 7)
                        p.drawLine(x, 120 + r * 75, x + 14, 120 + r * 75 + ((x + r) % 3 - 1) * 12);
            p.end();
            dietro.save(retro, "JPEG", 90);
        }
        fronti.append(fronte);
        retri.append(retro);
    }
}

const QStringList kLuoghi = {QStringLiteral("Saluti da Roma"),          QStringLiteral("Venezia, Canal Grande"),
                             QStringLiteral("Torino, Mole & Po"),       QStringLiteral("Lago di Como <Bellagio>"),
                             QStringLiteral("Napoli - \"Il Vesuvio\""), QStringLiteral("Firenze, Ponte Vecchio"),
                             QStringLiteral("Cortina d'Ampezzo"),       QStringLiteral("Palermo, la Cattedrale")};

std::vector<SchedaPubblicata> schede(int quante, const QStringList &fronti, const QStringList &retri)
{
    std::vector<SchedaPubblicata> elenco(static_cast<std::size_t>(quante));
    for (int i = 0; i < quante; ++i) {
        SchedaPubblicata &s = elenco[std::size_t(i)];
        s.posizione = i + 1;
        s.scheda.impostaCampo(Campo::Titolo, QStringLiteral("%1 (%2)").arg(kLuoghi[i % kLuoghi.size()]).arg(i + 1));
        s.scheda.impostaCampo(Campo::Editore, QStringLiteral("Ed. Alterocca"));
        s.scheda.impostaCampo(Campo::Anno, QString::number(1900 + i % 60));
        s.scheda.impostaCampo(Campo::Valore, QStringLiteral("%1,50").arg(2 + i % 30));
        s.scheda.impostaCampo(Campo::IndirizzoDes, QStringLiteral("Via Roma 1"));
        s.fotoFronte = fronti[i % kDistinte];
        s.fotoRetro = retri[i % kDistinte];
        s.luogo = luogoDelTitolo(kLuoghi[i % kLuoghi.size()]);
    }
    return elenco;
}

// The baseline of the gallery: every front and back decoded whole and encoded
// again at the gallery's quality, on as many threads as the gallery uses.
void decodificaERicodifica(const std::vector<SchedaPubblicata> &elenco)
{
    std::atomic<int> prossima{0};
    const auto lavora = [&] {
        for (int i = prossima++; i < int(elenco.size()); i = prossima++)
            for (const QString &percorso : {elenco[std::size_t(i)].fotoFronte, elenco[std::size_t(i)].fotoRetro}) {
                const QImage foto = Foto::decodifica(percorso);
                QBuffer uscita;
                uscita.open(QIODevice::WriteOnly);
                QImageWriter scrittore(&uscita, "jpeg");
                scrittore.setQuality(ScritturaGalleria::kQualitaWeb);
                scrittore.write(foto);
            }
    };
    std::vector<std::jthread> fili;
    for (int f = 0; f < QThread::idealThreadCount(); ++f)
        fili.emplace_back(lavora);
}

// The baseline of the sheets: the same pictures at the same places and size, straight on a PDF writer.
void disegnaDiretto(const QString &percorso, const std::vector<ImpaginazioneFogli::Carta> &carte)
{
    const ImpaginazioneFogli::Griglia griglia = ImpaginazioneFogli::kGriglie[2];
    QPdfWriter pdf(percorso);
    pdf.setResolution(600);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QPainter pittore(&pdf);
    const double perMm = pdf.resolution() / 25.4;
    const double massimo = ImpaginazioneFogli::kDpiFoto / 25.4;
    for (std::size_t i = 0; i < carte.size(); ++i) {
        const ImpaginazioneFogli::Posto posto = ImpaginazioneFogli::posto(int(i), griglia);
        if (i > 0 && posto.pagina != ImpaginazioneFogli::posto(int(i) - 1, griglia).pagina)
            pdf.newPage();
        const QSize misura = (posto.foto.size() * massimo).toSize();
        QImageReader lettore(carte[i].fotoFronte);
        lettore.setScaledSize(lettore.size().scaled(misura, Qt::KeepAspectRatio));
        const QImage foto = lettore.read();
        const QSizeF dove = QSizeF(foto.size()).scaled(posto.foto.size(), Qt::KeepAspectRatio);
        pittore.drawImage(QRectF(posto.foto.topLeft() * perMm, dove * perMm), foto);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    opzioni.schede = 10000;
    opzioni.giri = 1;
    if (!MisuraBench::leggiOpzioni("bench_pubblica", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    const QDir cartella(opzioni.cartella);
    QDir().mkpath(cartella.filePath(QStringLiteral("foto")));
    QStringList fronti;
    QStringList retri;
    preparaFoto(QDir(cartella.filePath(QStringLiteral("foto"))), fronti, retri);
    const std::vector<SchedaPubblicata> elenco = schede(int(opzioni.schede), fronti, retri);
    std::printf("%lld cards, %d threads, photos %dx%d\n", opzioni.schede, QThread::idealThreadCount(), kFoto.width(),
                kFoto.height());

    ScritturaGalleria::Opzioni scelte;
    for (const ScritturaGalleria::CampoPubblicabile &c : ScritturaGalleria::campiPubblicabili())
        if (c.predefinito)
            scelte.campi.append(c.campo);
    scelte.nascondiIndirizzo = true;
    const QString galleria = cartella.filePath(QStringLiteral("galleria"));
    const QString parti = qEnvironmentVariable("BENCH_PUBBLICA_PARTI", QStringLiteral("123"));
    for (int giro = 0; parti.contains(u'1') && giro < opzioni.giri; ++giro) {
        double cpuBase = 0;
        const MisuraBench::Misura base = MisuraBench::cronometra([&] {
            const std::clock_t da = std::clock();
            decodificaERicodifica(elenco);
            cpuBase = double(std::clock() - da) / CLOCKS_PER_SEC;
        });
        // The last run's gallery goes first, untimed: removing files is no part of writing them.
        QDir(galleria).removeRecursively();
        double cpuWeb = 0;
        const MisuraBench::Misura web = MisuraBench::cronometra([&] {
            const std::clock_t da = std::clock();
            ScritturaGalleria::scrivi(galleria, elenco, scelte);
            cpuWeb = double(std::clock() - da) / CLOCKS_PER_SEC;
        });
        std::printf("gallery: %.0f ms; decode + re-encode fronts and backs: %.0f ms; ratio %.2f\n", web.ms, base.ms,
                    web.ms / base.ms);
        // On a shared machine the processor time of the whole process says how
        // much work each did, whatever else ran meanwhile.
        std::printf("  processor time: gallery %.1f s, baseline %.1f s; ratio %.2f\n", cpuWeb, cpuBase,
                    cpuWeb / cpuBase);
    }

    // With and without the archives' formats, each into a folder of its own,
    // the order rotating each round.
    if (parti.contains(u'2')) {
        ScritturaGalleria::Opzioni soloPagine = scelte;
        soloPagine.formatiArchivi = false;
        ScritturaGalleria::Opzioni conFormati = scelte;
        conFormati.indirizzoBase = qEnvironmentVariable("BENCH_PUBBLICA_INDIRIZZO");
        const QString galleriaPagine = cartella.filePath(QStringLiteral("galleria-pagine"));
        QDir(galleriaPagine).removeRecursively();
        QDir(galleria).removeRecursively();
        // The processor time of each too: on a shared machine it says how much
        // work each did, whatever else ran meanwhile.
        double cpuPagine = 0;
        double cpuFormati = 0;
        const auto scrivi = [&](const QString &dove, const ScritturaGalleria::Opzioni &quali, double &cpu) {
            const std::clock_t da = std::clock();
            ScritturaGalleria::scrivi(dove, elenco, quali);
            cpu += double(std::clock() - da) / CLOCKS_PER_SEC;
            return qint64(elenco.size());
        };
        MisuraBench::Variante pagine{
            "gallery, pages alone", [&] { return scrivi(galleriaPagine, soloPagine, cpuPagine); }, {}, 0, 0};
        MisuraBench::Variante formati{"gallery with IIIF, Dublin Core and XMP",
                                      [&] { return scrivi(galleria, conFormati, cpuFormati); },
                                      {},
                                      0,
                                      0};
        MisuraBench::misuraARotazione({&pagine, &formati}, std::max(3, opzioni.giri));
        MisuraBench::stampaVarianti(
            {&pagine, &formati},
            [&](const MisuraBench::Variante &) -> const MisuraBench::Variante & { return pagine; });
        std::printf("processor time, all rounds: with the formats %.1f s, pages alone %.1f s; ratio %.3f\n", cpuFormati,
                    cpuPagine, cpuFormati / cpuPagine);
    }
    if (!parti.contains(u'3'))
        return 0;

    std::vector<ImpaginazioneFogli::Carta> carte;
    for (int i = 0; i < 1000; ++i) {
        const SchedaPubblicata &s = elenco[std::size_t(i) % elenco.size()];
        carte.push_back({QString::number(i + 1), s.scheda.campo(Campo::Titolo), s.scheda.campo(Campo::Valore),
                         s.fotoFronte, s.fotoRetro});
    }
    const QString pdf = cartella.filePath(QStringLiteral("fogli.pdf"));
    for (int giro = 0; giro < opzioni.giri; ++giro) {
        const MisuraBench::Misura diretto =
            MisuraBench::cronometra([&] { disegnaDiretto(cartella.filePath(QStringLiteral("diretto.pdf")), carte); });
        int pagine = 0;
        const MisuraBench::Misura fogli = MisuraBench::cronometra([&] {
            const Report report = ImpaginazioneFogli::prepara(carte, {ImpaginazioneFogli::kGriglie[2], false, true});
            pagine = report.uscita().numeroPagine();
            QPdfWriter scrittore(pdf);
            scrittore.setResolution(600);
            scrittore.setPageLayout(report.uscita().paginaReport(0).impaginazione());
            dipingiSu(scrittore, report.uscita());
        });
        std::printf("contact sheets, 1000 cards, %d pages: %.0f ms; QPdfWriter directly: %.0f ms; ratio %.2f\n", pagine,
                    fogli.ms, diretto.ms, fogli.ms / diretto.ms);
    }

    const std::vector<ImpaginazioneFogli::Carta> fiera(carte.begin(), carte.begin() + 360);
    const QString pdfFiera = cartella.filePath(QStringLiteral("fiera.pdf"));
    const Report report =
        ImpaginazioneFogli::prepara(fiera, {ImpaginazioneFogli::kGriglie[1], false, true,
                                            QStringLiteral("Vedute d'Italia - Cartoline in vendita")});
    {
        QPdfWriter scrittore(pdfFiera);
        scrittore.setResolution(600);
        scrittore.setPageLayout(report.uscita().paginaReport(0).impaginazione());
        dipingiSu(scrittore, report.uscita());
    }
    std::printf("contact sheets, 360 cards 3 x 5, %d pages, pictures at %.0f dpi: %.1f MB\n",
                report.uscita().numeroPagine(), ImpaginazioneFogli::kDpiFoto,
                double(QFileInfo(pdfFiera).size()) / (1024.0 * 1024.0));
    return 0;
}
