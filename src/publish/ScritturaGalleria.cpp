#include "ScritturaGalleria.h"

#include "CampiPubblicati.h"
#include "DublinCore.h"
#include "FotoWeb.h"
#include "IndirizzoGalleria.h"
#include "ManifestiIiif.h"
#include "PagineGalleria.h"
#include "XmpFoto.h"

#include "gallery/JpegMiniatura.h"
#include "store/InParallelo.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <mutex>
#include <opencv2/imgproc.hpp>

namespace ScritturaGalleria {

ErroreGalleria::ErroreGalleria(const QString &percorso_)
    : std::runtime_error(percorso_.toStdString())
    , percorso(percorso_)
{}

const std::vector<CampoPubblicabile> &campiPubblicabili()
{
    static const std::vector<CampoPubblicabile> campi{
        {Campo::Tipologia, QStringLiteral("Tipologia"), true},
        {Campo::Editore, QStringLiteral("Editore"), true},
        {Campo::Serie, QStringLiteral("Serie"), true},
        {Campo::Anno, QStringLiteral("Anno di emissione"), true},
        {Campo::Descrizione, QStringLiteral("Descrizione dell'immagine"), true},
        {Campo::Dimensioni, QStringLiteral("Dimensioni"), true},
        {Campo::Carta, QStringLiteral("Carta e colori"), true},
        {Campo::Rarita, QStringLiteral("Rarità"), true},
        {Campo::Valore, QStringLiteral("Valore stimato"), true},
        {Campo::Data, QStringLiteral("Data di spedizione"), true},
        {Campo::Francobollo, QStringLiteral("Francobollo"), true},
        {Campo::Timbro, QStringLiteral("Timbro postale"), true},
        {Campo::Stato, QStringLiteral("Stato di conservazione"), true},
        {Campo::Mittente, QStringLiteral("Mittente"), false},
        {Campo::Destinatario, QStringLiteral("Destinatario"), false},
        {Campo::IndirizzoMit, QStringLiteral("Indirizzo del mittente"), false},
        {Campo::IndirizzoDes, QStringLiteral("Indirizzo del destinatario"), false},
        {Campo::Testo, QStringLiteral("Testo del messaggio"), false},
        {Campo::Luogo, QStringLiteral("Luogo di conservazione"), true},
        {Campo::Note, QStringLiteral("Note"), true},
    };
    return campi;
}

QString paginaScheda(qint64 posizione)
{
    return QStringLiteral("cartolina-%1.html").arg(posizione);
}

QString fotoWeb(qint64 posizione, LatoFoto lato)
{
    return QStringLiteral("foto/%1-%2.jpg").arg(posizione).arg(lato == LatoFoto::Fronte ? "fronte" : "retro");
}

QString miniatura(qint64 posizione)
{
    return QStringLiteral("miniature/%1.jpg").arg(posizione);
}

QString manifestoIiif(qint64 posizione)
{
    return QStringLiteral("iiif/cartolina-%1.json").arg(posizione);
}

QImage nascondiIndirizzo(QImage retro)
{
    if (retro.isNull())
        return retro;
    // Shrunk to a few pixels and stretched back: no stroke of the writing
    // survives. The stretch is written over the half in place.
    if (retro.format() != QImage::Format_RGB32)
        retro = retro.convertToFormat(QImage::Format_RGB32);
    const QRect destra(retro.width() / 2, 0, retro.width() - retro.width() / 2, retro.height());
    const QSize piccola(std::max(1, destra.width() / 40), std::max(1, destra.height() / 40));
    const QImage sfocata = retro.copy(destra)
                               .scaled(piccola, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    cv::Mat intera(retro.height(), retro.width(), CV_8UC4, retro.bits(), std::size_t(retro.bytesPerLine()));
    cv::Mat meta = intera(cv::Rect(destra.x(), destra.y(), destra.width(), destra.height()));
    const cv::Mat poca(sfocata.height(), sfocata.width(), CV_8UC4, const_cast<uchar *>(sfocata.constBits()),
                       std::size_t(sfocata.bytesPerLine()));
    cv::resize(poca, meta, meta.size(), 0, 0, cv::INTER_LINEAR);
    return retro;
}

namespace {

// The gallery is a copy made again at will: its files are written plainly,
// without a sync to disk each (tens of thousands of them would cost more than
// the pictures), and a file cut short by an error is removed.
void scriviFile(const QString &percorso, const QByteArray &dati)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(dati) != dati.size() || !file.flush()) {
        file.remove();
        throw ErroreGalleria(percorso);
    }
}

// Encoded straight from the picture's rows by the thumbnail store's encoder,
// which takes a picture of any size; with the card's XMP when given.
QSize scriviJpeg(const QString &percorso, const QImage &immagine, const std::optional<DatiXmp> &xmp)
{
    QByteArray jpeg = codificaMiniaturaJpeg(immagine, kQualitaWeb);
    if (!jpeg.isEmpty() && xmp)
        jpeg = conXmp(jpeg, *xmp);
    if (jpeg.isEmpty())
        throw ErroreGalleria(percorso);
    scriviFile(percorso, jpeg);
    return immagine.size();
}

// What the card's page says of it, for the XMP of its pictures.
std::optional<DatiXmp> datiXmp(const SchedaPubblicata &s, const Opzioni &opzioni)
{
    if (!opzioni.formatiArchivi)
        return std::nullopt;
    return DatiXmp{s.scheda.campo(Campo::Titolo), campoMostrato(s.scheda, Campo::Editore, opzioni),
                   campoMostrato(s.scheda, Campo::Anno, opzioni), s.luogo};
}

// The pictures of one card, each decoded once at the web size and written;
// the thumbnail is made from the front already decoded. The sizes of what was written.
PagineGalleria::Immagini scriviImmagini(const QDir &cartella, const SchedaPubblicata &s, const Opzioni &opzioni)
{
    PagineGalleria::Immagini immagini;
    const QSize web(kLatoWeb, kLatoWeb);
    const std::optional<DatiXmp> xmp = datiXmp(s, opzioni);
    const QImage fronte = s.fotoFronte.isEmpty() ? QImage() : leggiFotoWeb(s.fotoFronte, web);
    if (!fronte.isNull()) {
        immagini.fronte = scriviJpeg(cartella.filePath(fotoWeb(s.posizione, LatoFoto::Fronte)), fronte, xmp);
        const QImage piccola =
            fronte.scaled(QSize(kLatoMiniatura, kLatoMiniatura), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        immagini.miniatura = scriviJpeg(cartella.filePath(miniatura(s.posizione)), piccola, xmp);
    }
    if (opzioni.retro) {
        QImage retro = s.fotoRetro.isEmpty() ? QImage() : leggiFotoWeb(s.fotoRetro, web);
        if (!retro.isNull()) {
            if (opzioni.nascondiIndirizzo)
                retro = nascondiIndirizzo(std::move(retro));
            immagini.retro = scriviJpeg(cartella.filePath(fotoWeb(s.posizione, LatoFoto::Retro)), retro, xmp);
        }
    }
    return immagini;
}

// The collection's manifest and the Dublin Core table, once every card is written.
void scriviFormatiArchivi(const QDir &cartella, const std::vector<SchedaPubblicata> &schede,
                          const std::vector<PagineGalleria::Immagini> &immagini, const QString &indirizzo,
                          const Opzioni &opzioni)
{
    std::vector<ManifestiIiif::VoceCollezione> voci;
    for (std::size_t i = 0; i < schede.size(); ++i)
        if (!immagini[i].fronte.isEmpty() || !immagini[i].retro.isEmpty())
            voci.push_back(
                {schede[i].posizione, PagineGalleria::titoloScheda(schede[i].scheda), immagini[i].miniatura});
    scriviFile(cartella.filePath(QLatin1String(kCollezioneIiif)), ManifestiIiif::collezione(voci, indirizzo, opzioni));
    scriviFile(cartella.filePath(QLatin1String(kDublinCore)),
               DublinCore::tabella(schede, immagini, indirizzo, opzioni));
}

} // namespace

bool scrivi(const QString &percorsoCartella, const std::vector<SchedaPubblicata> &schede, const Opzioni &opzioni,
            const Avanzamento &avanzamento, const Interruzione &interruzione)
{
    const QDir cartella(percorsoCartella);
    QStringList sottocartelle{QStringLiteral("foto"), QStringLiteral("miniature")};
    if (opzioni.formatiArchivi)
        sottocartelle.append(QStringLiteral("iiif"));
    for (const QString &sotto : sottocartelle)
        if (!QDir().mkpath(cartella.filePath(sotto)))
            throw ErroreGalleria(cartella.filePath(sotto));
    const QString indirizzo = indirizzoCartella(opzioni, percorsoCartella);
    scriviFile(cartella.filePath(QStringLiteral("stile.css")), PagineGalleria::stile());
    scriviFile(cartella.filePath(QLatin1String(PagineGalleria::kScript)), PagineGalleria::script());

    // The cards are shared out one at a time to every core; the first error
    // stops the others as a cancel would.
    const int totale = int(schede.size());
    if (avanzamento)
        avanzamento(0, totale);
    std::vector<PagineGalleria::Immagini> pubblicate(schede.size());
    const Interruzione ferma = interruzione.derivata();
    int fatte = 0;
    std::mutex guardia;
    std::optional<ErroreGalleria> errore;
    const auto scriviScheda = [&](int i) {
        try {
            const SchedaPubblicata &s = schede[std::size_t(i)];
            const PagineGalleria::Immagini immagini = scriviImmagini(cartella, s, opzioni);
            const PagineGalleria::Vicine vicine{i > 0 ? schede[std::size_t(i) - 1].posizione : 0,
                                                i + 1 < totale ? schede[std::size_t(i) + 1].posizione : 0};
            scriviFile(cartella.filePath(paginaScheda(s.posizione)),
                       PagineGalleria::pagina(s, immagini, vicine, opzioni));
            if (opzioni.formatiArchivi) {
                const QByteArray manifesto = ManifestiIiif::manifesto(s, immagini, indirizzo, opzioni);
                if (!manifesto.isEmpty())
                    scriviFile(cartella.filePath(manifestoIiif(s.posizione)), manifesto);
            }
            pubblicate[std::size_t(i)] = immagini;
        } catch (const ErroreGalleria &e) {
            const std::lock_guard blocco(guardia);
            if (!errore)
                errore = e;
            ferma.richiedi();
        }
        const std::lock_guard blocco(guardia);
        if (avanzamento)
            avanzamento(++fatte, totale);
    };
    const int quanti = std::clamp(QThread::idealThreadCount(), 1, std::max(1, totale));
    perOgniElemento(
        quanti, totale, 1, [&](int, qint64 da, qint64) { scriviScheda(int(da)); }, ferma);
    if (errore)
        throw *errore;
    if (interruzione.richiesta())
        return false;

    if (opzioni.formatiArchivi)
        scriviFormatiArchivi(cartella, schede, pubblicate, indirizzo, opzioni);
    std::vector<PagineGalleria::VoceIndice> voci;
    voci.reserve(schede.size());
    for (std::size_t i = 0; i < schede.size(); ++i)
        voci.push_back({schede[i].posizione, PagineGalleria::titoloScheda(schede[i].scheda), pubblicate[i].miniatura});
    scriviFile(cartella.filePath(QStringLiteral("index.html")), PagineGalleria::indice(voci, opzioni));
    return true;
}

} // namespace ScritturaGalleria
