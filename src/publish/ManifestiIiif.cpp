#include "ManifestiIiif.h"

#include "CampiPubblicati.h"
#include "TestoHtml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ManifestiIiif {

namespace {

// A language map: the program's own words are Italian; what the user typed has no stated language.
QJsonObject mappa(const QString &testo, const char *lingua)
{
    return QJsonObject{{QLatin1String(lingua), QJsonArray{testo}}};
}

QJsonObject italiano(const QString &testo)
{
    return mappa(testo, "it");
}

QJsonObject scritto(const QString &testo)
{
    return mappa(testoIiif(testo), "none");
}

QJsonObject immagine(const QString &id, QSize misura)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("type"), QStringLiteral("Image")},
                       {QStringLiteral("format"), QStringLiteral("image/jpeg")},
                       {QStringLiteral("width"), misura.width()},
                       {QStringLiteral("height"), misura.height()}};
}

QJsonObject miniatura(const QString &indirizzo, qint64 posizione, QSize misura)
{
    return immagine(indirizzo + ScritturaGalleria::miniatura(posizione), misura);
}

// One side: a Canvas of the picture's size, one page with the one painting annotation.
QJsonObject tela(const QString &indirizzo, qint64 posizione, LatoFoto lato, QSize misura)
{
    const QString nome = lato == LatoFoto::Fronte ? QStringLiteral("fronte") : QStringLiteral("retro");
    const QString radice = indirizzo + QStringLiteral("iiif/cartolina-%1/").arg(posizione);
    const QString idTela = radice + QStringLiteral("canvas/") + nome;
    const QJsonObject annotazione{
        {QStringLiteral("id"), radice + QStringLiteral("annotation/") + nome},
        {QStringLiteral("type"), QStringLiteral("Annotation")},
        {QStringLiteral("motivation"), QStringLiteral("painting")},
        {QStringLiteral("body"), immagine(indirizzo + ScritturaGalleria::fotoWeb(posizione, lato), misura)},
        {QStringLiteral("target"), idTela}};
    const QJsonObject pagina{{QStringLiteral("id"), radice + QStringLiteral("page/") + nome},
                             {QStringLiteral("type"), QStringLiteral("AnnotationPage")},
                             {QStringLiteral("items"), QJsonArray{annotazione}}};
    return QJsonObject{{QStringLiteral("id"), idTela},
                       {QStringLiteral("type"), QStringLiteral("Canvas")},
                       {QStringLiteral("label"),
                        italiano(lato == LatoFoto::Fronte ? QStringLiteral("Fronte") : QStringLiteral("Retro"))},
                       {QStringLiteral("width"), misura.width()},
                       {QStringLiteral("height"), misura.height()},
                       {QStringLiteral("items"), QJsonArray{pagina}}};
}

} // namespace

QString testoIiif(const QString &testo)
{
    if (testo.startsWith(u'<') && testo.endsWith(u'>'))
        return QStringLiteral("<span>") + testoHtml(testo) + QStringLiteral("</span>");
    return testo;
}

QByteArray manifesto(const SchedaPubblicata &scheda, const PagineGalleria::Immagini &immagini, const QString &indirizzo,
                     const ScritturaGalleria::Opzioni &opzioni)
{
    QJsonArray tele;
    if (!immagini.fronte.isEmpty())
        tele.append(tela(indirizzo, scheda.posizione, LatoFoto::Fronte, immagini.fronte));
    if (!immagini.retro.isEmpty())
        tele.append(tela(indirizzo, scheda.posizione, LatoFoto::Retro, immagini.retro));
    if (tele.isEmpty())
        return {};

    const QString titolo = PagineGalleria::titoloScheda(scheda.scheda);
    QJsonArray metadati;
    for (const ScritturaGalleria::CampoMostrato &c : ScritturaGalleria::campiMostrati(scheda.scheda, opzioni))
        metadati.append(
            QJsonObject{{QStringLiteral("label"), italiano(c.etichetta)}, {QStringLiteral("value"), scritto(c.testo)}});
    QJsonObject m{
        {QStringLiteral("@context"), QLatin1String(kContesto)},
        {QStringLiteral("id"), indirizzo + ScritturaGalleria::manifestoIiif(scheda.posizione)},
        {QStringLiteral("type"), QStringLiteral("Manifest")},
        {QStringLiteral("label"), mappa(titolo, "none")},
        {QStringLiteral("metadata"), metadati},
        {QStringLiteral("homepage"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), indirizzo + ScritturaGalleria::paginaScheda(scheda.posizione)},
                                {QStringLiteral("type"), QStringLiteral("Text")},
                                {QStringLiteral("label"), mappa(titolo, "none")},
                                {QStringLiteral("format"), QStringLiteral("text/html")}}}},
        {QStringLiteral("partOf"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), indirizzo + QLatin1String(ScritturaGalleria::kCollezioneIiif)},
                                {QStringLiteral("type"), QStringLiteral("Collection")}}}},
        {QStringLiteral("items"), tele}};
    if (!immagini.miniatura.isEmpty())
        m.insert(QStringLiteral("thumbnail"), QJsonArray{miniatura(indirizzo, scheda.posizione, immagini.miniatura)});
    return QJsonDocument(m).toJson(QJsonDocument::Indented);
}

QByteArray collezione(const std::vector<VoceCollezione> &voci, const QString &indirizzo,
                      const ScritturaGalleria::Opzioni &opzioni)
{
    QJsonArray manifesti;
    for (const VoceCollezione &v : voci) {
        QJsonObject voce{{QStringLiteral("id"), indirizzo + ScritturaGalleria::manifestoIiif(v.posizione)},
                         {QStringLiteral("type"), QStringLiteral("Manifest")},
                         {QStringLiteral("label"), mappa(v.titolo, "none")}};
        if (!v.miniatura.isEmpty())
            voce.insert(QStringLiteral("thumbnail"), QJsonArray{miniatura(indirizzo, v.posizione, v.miniatura)});
        manifesti.append(voce);
    }
    const QJsonObject c{{QStringLiteral("@context"), QLatin1String(kContesto)},
                        {QStringLiteral("id"), indirizzo + QLatin1String(ScritturaGalleria::kCollezioneIiif)},
                        {QStringLiteral("type"), QStringLiteral("Collection")},
                        {QStringLiteral("label"), mappa(opzioni.titolo, "none")},
                        {QStringLiteral("homepage"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), indirizzo + QStringLiteral("index.html")},
                                                {QStringLiteral("type"), QStringLiteral("Text")},
                                                {QStringLiteral("label"), mappa(opzioni.titolo, "none")},
                                                {QStringLiteral("format"), QStringLiteral("text/html")}}}},
                        {QStringLiteral("items"), manifesti}};
    return QJsonDocument(c).toJson(QJsonDocument::Indented);
}

} // namespace ManifestiIiif
