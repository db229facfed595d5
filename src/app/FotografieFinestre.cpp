#include "FotografieFinestre.h"

#include "Applicazione.h"
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/RichiestaTesto.h"

#include "backup/Backup.h"
#include "catalogues/ApriCatalogo.h"
#include "changes/ModificaMultipla.h"
#include "changes/Storico.h"
#include "editor/Cartoline.h"
#include "gallery/Doppioni.h"
#include "gallery/Sfoglia.h"
#include "home/Avvio.h"
#include "import/Importa.h"
#include "map/Mappa.h"
#include "output/ExpCartoline.h"
#include "publish/FogliContatto.h"
#include "publish/GalleriaWeb.h"
#include "reading/Proposte.h"
#include "scan/Scanner.h"
#include "scan/WebCam.h"
#include "series/Serie.h"
#include "stats/Statistiche.h"

#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/FileCatalogo.h"
#include "store/Foto.h"
#include "store/SchedaCartolina.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

const QString kCatalogo = QStringLiteral("Vedute d'Italia");
const QString kCasaDimostrativa = QStringLiteral("/home/anna/");

struct Cartolina {
    const char *titolo;
    const char *tipologia;
    const char *editore;
    const char *anno;
    const char *valore;
    const char *stato;
    QColor cielo;
    QColor terra;
};

// A few invented cards; the last is a second copy of the second, for the doubles window.
const Cartolina kCartoline[] = {
    {"Roma - Il Colosseo",
     "Veduta di città",
     "Alterocca",
     "1910",
     "12,00",
     "Buono",
     {0x87, 0xB5, 0xE0},
     {0xC9, 0x9A, 0x5B}},
    {"Venezia - Canal Grande",
     "Veduta di città",
     "Brunner",
     "1925",
     "18,50",
     "Ottimo",
     {0xF2, 0xB0, 0x7A},
     {0x3E, 0x74, 0x9C}},
    {"Firenze - Ponte Vecchio",
     "Veduta di città",
     "Alinari",
     "1932",
     "9,00",
     "Discreto",
     {0xA9, 0xCF, 0xEB},
     {0x8C, 0x6B, 0x3F}},
    {"Cervino dal lago Blu", "Paesaggio", "Traldi", "1951", "6,50", "Ottimo", {0x6F, 0xA8, 0xDC}, {0x4E, 0x8A, 0x3C}},
    {"Buon Natale",
     "Festività",
     "Ballerini & Fratini",
     "1938",
     "22,00",
     "Buono",
     {0x1F, 0x3A, 0x5F},
     {0xEE, 0xEE, 0xF4}},
    {"Napoli - Il Vesuvio",
     "Paesaggio",
     "Ragozino",
     "1908",
     "15,00",
     "Mediocre",
     {0xE8, 0xC1, 0x8A},
     {0x55, 0x6B, 0x2F}},
    {"Milano - Il Duomo",
     "Veduta di città",
     "Modiano",
     "1947",
     "7,00",
     "Buono",
     {0xB8, 0xD4, 0xEC},
     {0x9A, 0x9A, 0x9A}},
    {"Venezia - Canal Grande",
     "Veduta di città",
     "Brunner",
     "1925",
     "16,00",
     "Buono",
     {0xF2, 0xB0, 0x7A},
     {0x3E, 0x74, 0x9C}},
};

QImage fronte(const Cartolina &c, int indice)
{
    QImage foto(600, 390, QImage::Format_RGB32);
    QPainter p(&foto);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cielo(0, 0, 0, 260);
    cielo.setColorAt(0, c.cielo.lighter(130));
    cielo.setColorAt(1, c.cielo);
    p.fillRect(foto.rect(), cielo);
    p.setBrush(c.terra);
    p.setPen(Qt::NoPen);
    // Every card its own skyline, so that only the true double looks alike.
    QPolygon profilo;
    profilo << QPoint(0, 390);
    for (int x = 0; x <= 600; x += 60)
        profilo << QPoint(x, 230 + ((x * (indice % 7 + 3)) % 90));
    profilo << QPoint(600, 390);
    p.drawPolygon(profilo);
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    p.drawEllipse(QPoint(120 + 50 * (indice % 7), 90), 36, 36);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 20, QFont::Bold));
    p.drawText(QRect(0, 330, 600, 50), Qt::AlignCenter, QString::fromUtf8(c.titolo));
    p.setPen(QPen(Qt::white, 10));
    p.setBrush(Qt::NoBrush);
    p.drawRect(foto.rect().adjusted(5, 5, -5, -5));
    return foto;
}

QImage retro(const Cartolina &c)
{
    QImage foto(600, 390, QImage::Format_RGB32);
    foto.fill(QColor(0xF4, 0xEC, 0xD8));
    QPainter p(&foto);
    p.setPen(QPen(QColor(0x80, 0x70, 0x60), 2));
    p.drawLine(300, 30, 300, 360);
    for (int y = 200; y <= 320; y += 40)
        p.drawLine(330, y, 570, y);
    p.drawRect(490, 30, 80, 96);
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 12, QFont::StyleItalic));
    p.drawText(QRect(30, 40, 250, 300), Qt::TextWordWrap,
               QStringLiteral("Cari saluti da %1!").arg(QString::fromUtf8(c.titolo).section(QLatin1Char(' '), 0, 0)));
    return foto;
}

void scriviCatalogo(const QString &cartella)
{
    const QString percorso = cartella + kCatalogo + QStringLiteral(".dbc");
    FileCatalogo::creaVuoto(percorso);
    const QString cartellaFoto = Foto::preparaCartellaFoto();
    Archivio archivio = ApriArchivio(percorso);
    int indice = 0;
    for (const Cartolina &c : kCartoline) {
        ++indice;
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, QString::fromUtf8(c.titolo));
        scheda.impostaCampo(Campo::Tipologia, QString::fromUtf8(c.tipologia));
        scheda.impostaCampo(Campo::Editore, QString::fromUtf8(c.editore));
        scheda.impostaCampo(Campo::Anno, QString::fromLatin1(c.anno));
        scheda.impostaCampo(Campo::Valore, QString::fromLatin1(c.valore));
        scheda.impostaCampo(Campo::Stato, QString::fromUtf8(c.stato));
        scheda.impostaCampo(Campo::Rarita, indice % 4 == 1 ? QStringLiteral("Rara") : QStringLiteral("Comune"));
        scheda.impostaCampo(Campo::InVendita, indice % 3 == 0 ? kInVenditaSi : kInVenditaNo);
        const QString numero = QString::number(indice);
        // The double is the same card photographed again: a little darker.
        const int originale = indice == 8 ? 2 : indice;
        // Each card a number of its publisher's series, the double the same as its original.
        scheda.impostaCampo(Campo::Serie, QStringLiteral("N. %1").arg(100 + 7 * originale));
        QImage immagineFronte = fronte(c, originale);
        if (indice == 8)
            immagineFronte = immagineFronte.scaled(590, 384, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString percorsoFronte = Foto::percorsoFoto(cartellaFoto, kCatalogo, numero, LatoFoto::Fronte);
        const QString percorsoRetro = Foto::percorsoFoto(cartellaFoto, kCatalogo, numero, LatoFoto::Retro);
        immagineFronte.save(percorsoFronte, "JPG", 85);
        retro(c).save(percorsoRetro, "JPG", 85);
        archivio.AccodaScheda(scheda);
    }
    // A spreadsheet to import, for the import window's picture.
    QFile csv(cartella + QStringLiteral("Nuovi acquisti.csv"));
    if (csv.open(QIODevice::WriteOnly))
        csv.write("Titolo;Editore;Anno;Valore;Stato\n"
                  "Torino - La Mole;Alterocca;1912;8,50;Buono\n"
                  "Genova - Il porto;Brunner;1930;11;Ottimo\n"
                  "Palermo - La Cattedrale;Ragozino;1921;14,00;Discreto\n"
                  ";Modiano;1950;3;Buono\n");
}

// Runs the event loop until the window is ready, or for at most the given
// time: the first look comes once what is already posted has run.
void aspetta(const std::function<bool()> &pronta, int massimoMs)
{
    QElapsedTimer tempo;
    tempo.start();
    QEventLoop ciclo;
    QTimer controllo;
    QObject::connect(&controllo, &QTimer::timeout, &ciclo, [&] {
        if (pronta() || tempo.elapsed() >= massimoMs)
            ciclo.quit();
        controllo.setInterval(20);
    });
    controllo.start(0);
    ciclo.exec();
}

QImage fotografa(
    QWidget *finestra, const std::function<bool()> &pronta = [] { return true; }, int massimoMs = 0)
{
    finestra->setAttribute(Qt::WA_DontShowOnScreen);
    finestra->show();
    aspetta(pronta, massimoMs);
    QImage immagine = finestra->grab().toImage();
    finestra->hide();
    return immagine;
}

// A dialog over the editor, handed what the register of windows hands it.
template <typename Dialogo>
std::unique_ptr<Dialogo> nuovoDialogo()
{
    TfrmCartoline &editor = *Finestre::frmCartoline;
    CatalogoAperto &catalogo = Finestre::catalogo();
    AperturaFinestre &registro = Finestre::registro();
    if constexpr (std::is_constructible_v<Dialogo, CatalogoAperto &, TfrmCartoline &, AperturaFinestre &, QWidget *>)
        return std::make_unique<Dialogo>(catalogo, editor, registro, &editor);
    else if constexpr (std::is_constructible_v<Dialogo, CatalogoAperto &, TfrmCartoline &, QWidget *>)
        return std::make_unique<Dialogo>(catalogo, editor, &editor);
    else if constexpr (std::is_constructible_v<Dialogo, CatalogoAperto &, AperturaFinestre &, QWidget *>)
        return std::make_unique<Dialogo>(catalogo, registro, &editor);
    else if constexpr (std::is_constructible_v<Dialogo, CatalogoAperto &, QWidget *>)
        return std::make_unique<Dialogo>(catalogo, &editor);
    else if constexpr (std::is_constructible_v<Dialogo, TfrmCartoline &, QWidget *>)
        return std::make_unique<Dialogo>(editor, &editor);
    else
        return std::make_unique<Dialogo>(&editor);
}

template <typename Dialogo>
QImage fotografaDialogo(const std::function<void(Dialogo &)> &prepara, const std::function<bool(Dialogo &)> &pronta,
                        int massimoMs)
{
    const std::unique_ptr<Dialogo> dialogo = nuovoDialogo<Dialogo>();
    dialogo->setAttribute(Qt::WA_DontShowOnScreen);
    dialogo->show();
    prepara(*dialogo);
    return fotografa(
        dialogo.get(), [&] { return pronta(*dialogo); }, massimoMs);
}

bool senzaLavoroInCorso(const QLabel *stato)
{
    return !stato->text().contains(QStringLiteral("in corso")) && !stato->text().endsWith(QStringLiteral("..."));
}

} // namespace

QList<FiguraFinestra> fotografieFinestre()
{
    QTemporaryDir cartella(QDir::tempPath() + QStringLiteral("/VestaluriaPro-XXXXXX"));
    if (!cartella.isValid())
        return {};
    const QString precedente = cartellaApplicazione();
    impostaCartellaApplicazione(cartella.path() + QLatin1Char('/'));
    Messaggi::Prova::attiva();
    DialoghiFile::Prova::attiva();
    RichiestaTesto::Prova::attiva();
    scriviCatalogo(cartellaApplicazione());
    Applicazione::avvia();

    QList<FiguraFinestra> figure;
    auto aggiungi = [&](const char *classe, const QImage &immagine) {
        figure.append({QString::fromLatin1(classe), immagine});
    };
    aggiungi("TfrmAvvio", fotografa(Finestre::frmAvvio));
    aggiungi("TfrmApriCatalogo", fotografa(Finestre::frmApriCatalogo));

    TfrmCartoline &editor = *Finestre::frmCartoline;
    Finestre::catalogo().apri(cartellaApplicazione() + kCatalogo + QStringLiteral(".dbc"), kCatalogo);
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show();
    editor.cmdPrimoClick();
    aggiungi("TfrmCartoline", fotografa(&editor));
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show(); // the dialogs below read it

    aggiungi("TfrmExpCartoline",
             fotografaDialogo<TfrmExpCartoline>([](TfrmExpCartoline &) {}, [](TfrmExpCartoline &) { return true; }, 0));
    aggiungi("TfrmImporta",
             fotografaDialogo<TfrmImporta>(
                 [](TfrmImporta &importa) {
                     DialoghiFile::Prova::accodaPercorso(cartellaApplicazione() + QStringLiteral("Nuovi acquisti.csv"));
                     importa.btnScegliFileClick();
                 },
                 [](TfrmImporta &) { return true; }, 0));
    aggiungi("TfrmScanner", fotografaDialogo<TfrmScanner>(
                                [](TfrmScanner &) {},
                                [](TfrmScanner &scanner) { return senzaLavoroInCorso(scanner.lblStato); }, 3000));
    aggiungi("TfrmWebCam", fotografaDialogo<TfrmWebCam>([](TfrmWebCam &) {}, [](TfrmWebCam &) { return true; }, 200));
    // The doubles window makes the thumbnails of every front, which the browse window then shows at once.
    const QImage doppioni = fotografaDialogo<TfrmDoppioni>(
        [](TfrmDoppioni &) {},
        [](TfrmDoppioni &finestra) { return finestra.lblStato->text().contains(QStringLiteral("di doppioni")); }, 3000);
    QElapsedTimer sfogliata;
    sfogliata.start();
    aggiungi("TfrmSfoglia", fotografaDialogo<TfrmSfoglia>([](TfrmSfoglia &) {},
                                                          [&](TfrmSfoglia &finestra) {
                                                              // Thumbnails read back from their store arrive a moment
                                                              // after the titles.
                                                              return senzaLavoroInCorso(finestra.lblStato)
                                                                     && sfogliata.elapsed() > 500;
                                                          },
                                                          3000));
    aggiungi("TfrmDoppioni", doppioni);
    aggiungi("TfrmBackup",
             fotografaDialogo<TfrmBackup>([](TfrmBackup &backup) { backup.btnBackupOraClick(); },
                                          [](TfrmBackup &backup) {
                                              if (backup.lblStato->text() != QStringLiteral("Backup concluso."))
                                                  return false;
                                              // A packaged installation's folder, not the build's temporary one.
                                              backup.lblCartella->setText(kCasaDimostrativa
                                                                          + QStringLiteral("VestaluriaPro/Backup/"));
                                              return true;
                                          },
                                          3000));
    aggiungi("TfrmStatistiche",
             fotografaDialogo<TfrmStatistiche>(
                 [](TfrmStatistiche &) {},
                 [](TfrmStatistiche &statistiche) { return statistiche.btnStampa->isEnabled(); }, 3000));

    aggiungi("TfrmSerie",
             fotografaDialogo<TfrmSerie>([](TfrmSerie &) {}, [](TfrmSerie &serie) { return serie.letta(); }, 3000));

    aggiungi("TfrmProposte", fotografaDialogo<TfrmProposte>([](TfrmProposte &) {},
                                                            [](TfrmProposte &proposte) { return proposte.letta(); }, 5000));

    aggiungi("TfrmMappa",
             fotografaDialogo<TfrmMappa>([](TfrmMappa &) {}, [](TfrmMappa &mappa) { return mappa.pronta(); }, 5000));

    aggiungi("TfrmFogliContatto", fotografaDialogo<TfrmFogliContatto>(
                                      [](TfrmFogliContatto &fogli) {
                                          fogli.impostaSchede({1, 2, 3, 4});
                                      },
                                      [](TfrmFogliContatto &) { return true; }, 0));
    // The folder proposed in the home of a demonstration user, not in the home
    // of whoever builds the manual.
    aggiungi("TfrmGalleriaWeb", fotografaDialogo<TfrmGalleriaWeb>(
                                    [](TfrmGalleriaWeb &galleria) {
                                        const QString nome = QFileInfo(galleria.txtCartella->text()).fileName();
                                        galleria.txtCartella->setText(kCasaDimostrativa + nome);
                                    },
                                    [](TfrmGalleriaWeb &) { return true; }, 0));

    // Last, as they change the catalogue: the town views given a new kind, the
    // change then applied so that the first card has a history to show.
    const QString catalogo = Finestre::catalogo().percorso();
    const auto preparaModifica = [&](TfrmModificaMultipla &finestra) {
        finestra.impostaSchede(catalogo, {1, 2, 3, 7});
        finestra.chk(QStringLiteral("txtTipologia"))->setChecked(true);
        finestra.txtCerca(QStringLiteral("txtTipologia"))->setText(QStringLiteral("Veduta di città"));
        finestra.txt(QStringLiteral("txtTipologia"))->setText(QStringLiteral("Veduta urbana"));
        finestra.aggiornaRiepilogo();
    };
    aggiungi("TfrmModificaMultipla", fotografaDialogo<TfrmModificaMultipla>(
                                         preparaModifica, [](TfrmModificaMultipla &) { return true; }, 0));
    aggiungi("TfrmStorico", fotografaDialogo<TfrmStorico>(
                                [&](TfrmStorico &storico) {
                                    TfrmModificaMultipla modifica;
                                    preparaModifica(modifica);
                                    Messaggi::Prova::accodaRisposta(true);
                                    modifica.btnApplicaClick();
                                    storico.carica(catalogo, 1);
                                },
                                [](TfrmStorico &) { return true; }, 0));

    editor.hide();
    Applicazione::termina();
    RichiestaTesto::Prova::disattiva();
    DialoghiFile::Prova::disattiva();
    Messaggi::Prova::disattiva();
    impostaCartellaApplicazione(precedente);
    return figure;
}
