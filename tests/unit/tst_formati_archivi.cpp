// The web gallery's files for scholars and archives: the IIIF Presentation 3
// manifests and their collection checked against the rules of the format,
// the Dublin Core table read back as a CSV reader reads it, the XMP of every
// picture read back by the exiv2 command; and nothing that the pages do not
// publish in any of them.
#include "places/LuoghiCollezione.h"
#include "publish/DublinCore.h"
#include "publish/IndirizzoGalleria.h"
#include "publish/ManifestiIiif.h"
#include "publish/ScritturaGalleria.h"
#include "publish/XmpFoto.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "support/SupportoProve.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <map>

namespace {

QByteArray leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- The rules of IIIF Presentation 3 that the gallery's files must keep ------

class Validatore
{
public:
    // `schemi`: the URI schemes an id may have (HTTP(S); file: for a gallery on a disk).
    explicit Validatore(QStringList schemi)
        : schemi_(std::move(schemi))
    {}
    QStringList errori;

    void documento(const QJsonObject &o, const QString &tipo)
    {
        const QJsonValue contesto = o.value(u"@context");
        const QString ultimo = contesto.isArray() ? contesto.toArray().last().toString() : contesto.toString();
        if (ultimo != QLatin1String(ManifestiIiif::kContesto))
            errore(QStringLiteral("@context"), QStringLiteral("not the Presentation 3 context"));
        if (tipo == u"Manifest")
            manifesto(o);
        else
            collezione(o);
    }

private:
    QStringList schemi_;
    QSet<QString> idVisti_;

    void errore(const QString &dove, const QString &cosa) { errori.append(dove + QStringLiteral(": ") + cosa); }

    void id(const QJsonObject &o, const QString &dove, bool unico = true)
    {
        const QJsonValue v = o.value(u"id");
        const QUrl url(v.toString(), QUrl::StrictMode);
        if (!v.isString() || !url.isValid() || url.isRelative() || !schemi_.contains(url.scheme()))
            return errore(dove, QStringLiteral("id not an absolute URI of an allowed scheme: ") + v.toString());
        if (unico && idVisti_.contains(v.toString()))
            errore(dove, QStringLiteral("id repeated: ") + v.toString());
        idVisti_.insert(v.toString());
    }

    void tipo(const QJsonObject &o, const QString &dove, const QString &atteso)
    {
        if (o.value(u"type").toString() != atteso)
            errore(dove, QStringLiteral("type is not ") + atteso);
    }

    // A JSON object whose keys are language codes (or "none"), each with a non-empty list of strings.
    void mappaLingue(const QJsonValue &v, const QString &dove)
    {
        if (!v.isObject() || v.toObject().isEmpty())
            return errore(dove, QStringLiteral("not a language map"));
        const QJsonObject m = v.toObject();
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (!it.value().isArray() || it.value().toArray().isEmpty())
                errore(dove, QStringLiteral("language %1 without a list of strings").arg(it.key()));
            for (const QJsonValue &s : it.value().toArray())
                if (!s.isString())
                    errore(dove, QStringLiteral("a value that is not a string"));
        }
    }

    void dimensioni(const QJsonObject &o, const QString &dove)
    {
        for (const char *lato : {"width", "height"}) {
            const QJsonValue v = o.value(QLatin1String(lato));
            if (!v.isDouble() || v.toDouble() != double(v.toInt()) || v.toInt() <= 0)
                errore(dove, QStringLiteral("%1 not a positive integer").arg(QLatin1String(lato)));
        }
    }

    void immagine(const QJsonValue &v, const QString &dove)
    {
        const QJsonObject o = v.toObject();
        id(o, dove, false);
        tipo(o, dove, QStringLiteral("Image"));
        if (o.value(u"format").toString() != u"image/jpeg")
            errore(dove, QStringLiteral("format is not image/jpeg"));
        dimensioni(o, dove);
    }

    void riferimenti(const QJsonObject &o, const char *nome, const QString &dove, const QString &tipoAtteso)
    {
        if (!o.contains(QLatin1String(nome)))
            return;
        const QJsonValue v = o.value(QLatin1String(nome));
        if (!v.isArray() || v.toArray().isEmpty())
            return errore(dove, QStringLiteral("%1 not a list").arg(QLatin1String(nome)));
        for (const QJsonValue &r : v.toArray()) {
            id(r.toObject(), dove + u'.' + QLatin1String(nome), false);
            if (!tipoAtteso.isEmpty())
                tipo(r.toObject(), dove + u'.' + QLatin1String(nome), tipoAtteso);
        }
    }

    void manifesto(const QJsonObject &m)
    {
        const QString dove = QStringLiteral("Manifest");
        id(m, dove);
        tipo(m, dove, QStringLiteral("Manifest"));
        mappaLingue(m.value(u"label"), dove + QStringLiteral(".label"));
        if (m.contains(u"metadata")) {
            if (!m.value(u"metadata").isArray())
                errore(dove, QStringLiteral("metadata not a list"));
            for (const QJsonValue &voce : m.value(u"metadata").toArray()) {
                mappaLingue(voce.toObject().value(u"label"), dove + QStringLiteral(".metadata.label"));
                mappaLingue(voce.toObject().value(u"value"), dove + QStringLiteral(".metadata.value"));
            }
        }
        riferimenti(m, "thumbnail", dove, QStringLiteral("Image"));
        riferimenti(m, "homepage", dove, QStringLiteral("Text"));
        riferimenti(m, "partOf", dove, QString());
        const QJsonArray tele = m.value(u"items").toArray();
        if (tele.isEmpty())
            errore(dove, QStringLiteral("no Canvas in items"));
        for (const QJsonValue &t : tele)
            tela(t.toObject());
    }

    void tela(const QJsonObject &t)
    {
        const QString dove = QStringLiteral("Canvas ") + t.value(u"id").toString();
        id(t, dove);
        tipo(t, dove, QStringLiteral("Canvas"));
        dimensioni(t, dove);
        if (t.contains(u"label"))
            mappaLingue(t.value(u"label"), dove + QStringLiteral(".label"));
        const QJsonArray pagine = t.value(u"items").toArray();
        if (pagine.isEmpty())
            errore(dove, QStringLiteral("no AnnotationPage"));
        for (const QJsonValue &p : pagine) {
            const QJsonObject pagina = p.toObject();
            id(pagina, dove + QStringLiteral(" page"));
            tipo(pagina, dove + QStringLiteral(" page"), QStringLiteral("AnnotationPage"));
            const QJsonArray annotazioni = pagina.value(u"items").toArray();
            if (annotazioni.isEmpty())
                errore(dove, QStringLiteral("no Annotation"));
            for (const QJsonValue &a : annotazioni) {
                const QJsonObject annotazione = a.toObject();
                id(annotazione, dove + QStringLiteral(" annotation"));
                tipo(annotazione, dove + QStringLiteral(" annotation"), QStringLiteral("Annotation"));
                if (annotazione.value(u"motivation").toString() != u"painting")
                    errore(dove, QStringLiteral("motivation is not painting"));
                immagine(annotazione.value(u"body"), dove + QStringLiteral(" body"));
                if (annotazione.value(u"target").toString() != t.value(u"id").toString())
                    errore(dove, QStringLiteral("annotation does not target its Canvas"));
            }
        }
    }

    void collezione(const QJsonObject &c)
    {
        const QString dove = QStringLiteral("Collection");
        id(c, dove);
        tipo(c, dove, QStringLiteral("Collection"));
        mappaLingue(c.value(u"label"), dove + QStringLiteral(".label"));
        if (!c.value(u"items").isArray())
            errore(dove, QStringLiteral("items not a list"));
        for (const QJsonValue &v : c.value(u"items").toArray()) {
            const QJsonObject voce = v.toObject();
            id(voce, dove + QStringLiteral(".items"));
            const QString t = voce.value(u"type").toString();
            if (t != u"Manifest" && t != u"Collection")
                errore(dove, QStringLiteral("an item neither Manifest nor Collection"));
            mappaLingue(voce.value(u"label"), dove + QStringLiteral(".items.label"));
            riferimenti(voce, "thumbnail", dove + QStringLiteral(".items"), QStringLiteral("Image"));
        }
    }
};

QStringList errori(const QJsonObject &documento, const QString &tipo, const QStringList &schemi = {"https", "http"})
{
    Validatore v(schemi);
    v.documento(documento, tipo);
    return v.errori;
}

QJsonObject json(const QString &percorso)
{
    QJsonParseError errore;
    const QJsonDocument d = QJsonDocument::fromJson(leggi(percorso), &errore);
    if (errore.error != QJsonParseError::NoError)
        qWarning("%s: %s", qPrintable(percorso), qPrintable(errore.errorString()));
    return d.object();
}

// --- The gallery the tests publish ----------------------------------------

QString scriviFoto(const QString &percorso, QSize misura, QColor colore)
{
    QImage foto(misura, QImage::Format_RGB32);
    foto.fill(colore);
    foto.save(percorso, "JPEG", 90);
    return percorso;
}

// Three cards: front and back, front only, no picture at all; each with the
// personal data that stays unticked, and a publisher a viewer would take for HTML.
std::vector<SchedaPubblicata> schede(const QDir &foto)
{
    const QString fronte = scriviFoto(foto.filePath(QStringLiteral("f.jpg")), QSize(1800, 1200), Qt::blue);
    const QString retro = scriviFoto(foto.filePath(QStringLiteral("r.jpg")), QSize(1000, 640), Qt::yellow);
    std::vector<SchedaPubblicata> elenco;
    const QStringList titoli{QStringLiteral("BARI - Castello, \"Svevo\""), QStringLiteral("Città di Como\nLago"),
                             QString()};
    for (int i = 0; i < 3; ++i) {
        SchedaPubblicata s;
        s.posizione = 2 * i + 1;
        s.scheda.impostaCampo(Campo::Titolo, titoli[i]);
        s.scheda.impostaCampo(Campo::Tipologia, QStringLiteral("Viaggiata"));
        s.scheda.impostaCampo(Campo::Editore, QStringLiteral("<Ed. Rossi & Figli>"));
        s.scheda.impostaCampo(Campo::Anno, i == 1 ? QStringLiteral("19??") : QStringLiteral("1912"));
        s.scheda.impostaCampo(Campo::Descrizione, QStringLiteral("Veduta, con barche"));
        s.scheda.impostaCampo(Campo::Valore, QStringLiteral("7,50"));
        s.scheda.impostaCampo(Campo::Mittente, QStringLiteral("Ernesto Gualtieri"));
        s.scheda.impostaCampo(Campo::IndirizzoDes, QStringLiteral("Via Segreta 12"));
        s.scheda.impostaCampo(Campo::Testo, QStringLiteral("Baci dalla zia Pina"));
        s.fotoFronte = i < 2 ? fronte : QString();
        s.fotoRetro = i == 0 ? retro : QString();
        elenco.push_back(s);
    }
    elenco[0].luogo = Luogo{QStringLiteral("Bari"), QStringLiteral("IT"), 41.1, 16.9, 300000, QStringLiteral("BA")};
    return elenco;
}

ScritturaGalleria::Opzioni opzioniPredefinite()
{
    ScritturaGalleria::Opzioni opzioni;
    opzioni.titolo = QStringLiteral("Puglia & Lombardia");
    for (const ScritturaGalleria::CampoPubblicabile &c : ScritturaGalleria::campiPubblicabili())
        if (c.predefinito)
            opzioni.campi.append(c.campo);
    return opzioni;
}

// Records split as a CSV reader splits them: quoted fields may hold commas, quotes and line breaks.
QList<QStringList> righeCsv(const QString &testo)
{
    QList<QStringList> righe;
    QStringList riga;
    QString campo;
    bool virgolette = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (virgolette) {
            if (c == u'"' && i + 1 < testo.size() && testo[i + 1] == u'"')
                campo += u'"', ++i;
            else if (c == u'"')
                virgolette = false;
            else
                campo += c;
        } else if (c == u'"') {
            virgolette = true;
        } else if (c == u',') {
            riga.append(campo), campo.clear();
        } else if (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n') {
            riga.append(campo), campo.clear();
            righe.append(riga), riga.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    return righe;
}

// What `exiv2 -px` prints of a picture's XMP.
QString xmpDi(const QString &foto)
{
    QProcess exiv2;
    exiv2.start(QStringLiteral("exiv2"), {QStringLiteral("-px"), foto});
    if (!exiv2.waitForFinished(30000))
        return {};
    return QString::fromUtf8(exiv2.readAllStandardOutput());
}

QStringList fileIn(const QString &cartella, const QStringList &filtri)
{
    QStringList file;
    QDirIterator giro(cartella, filtri, QDir::Files, QDirIterator::Subdirectories);
    while (giro.hasNext())
        file.append(giro.next());
    file.sort();
    return file;
}

} // namespace

class TestFormatiArchivi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("exiv2")).isEmpty(),
                 "exiv2 is installed by scripts/dipendenze.sh");
    }

    // Every manifest and the collection keep the rules of the format, from a
    // server's address and from the folder's own; each Canvas is painted with
    // the file that is there, at its true size.
    void manifestiValidi_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("indirizzo del server") << QStringLiteral("https://www.esempio.it/cartoline/");
        QTest::newRow("indirizzo senza barra finale") << QStringLiteral("http://localhost:8044");
        QTest::newRow("cartella sul disco") << QString();
    }
    void manifestiValidi()
    {
        QFETCH(QString, base);
        QTemporaryDir foto;
        QTemporaryDir radice;
        const QString cartella = radice.filePath(QStringLiteral("Galleria Città"));
        ScritturaGalleria::Opzioni opzioni = opzioniPredefinite();
        opzioni.indirizzoBase = base;
        QVERIFY(ScritturaGalleria::scrivi(cartella, schede(QDir(foto.path())), opzioni));

        const QString indirizzo = base.isEmpty() ? QUrl::fromLocalFile(cartella).toString(QUrl::FullyEncoded) + u'/'
                                                 : (base.endsWith(u'/') ? base : base + u'/');
        QVERIFY(indirizzo.contains(QStringLiteral("Galleria%20Citt%C3%A0")) || !base.isEmpty());
        const QStringList schemi = base.isEmpty() ? QStringList{"file"} : QStringList{"https", "http"};
        // An id's file in the folder, found again from the address.
        const auto file = [&](const QString &id) {
            return id.startsWith(indirizzo)
                       ? QDir(cartella).filePath(QUrl::fromPercentEncoding(id.mid(indirizzo.size()).toUtf8()))
                       : QString();
        };

        const QDir dir(cartella);
        QCOMPARE(fileIn(dir.filePath(QStringLiteral("iiif")), {QStringLiteral("*.json")}).size(), 3);
        const QJsonObject collezione = json(dir.filePath(QLatin1String(ScritturaGalleria::kCollezioneIiif)));
        QCOMPARE(errori(collezione, QStringLiteral("Collection"), schemi), QStringList());
        QCOMPARE(collezione.value(u"id").toString(), indirizzo + QStringLiteral("iiif/collezione.json"));
        QCOMPARE(collezione.value(u"label").toObject().value(u"none").toArray().first().toString(),
                 QStringLiteral("Puglia & Lombardia"));
        // The card without pictures has no manifest: a Manifest holds at least one Canvas.
        const QJsonArray voci = collezione.value(u"items").toArray();
        QCOMPARE(voci.size(), 2);
        QVERIFY(!dir.exists(QStringLiteral("iiif/cartolina-5.json")));

        const QList<int> teleAttese{2, 1};
        for (int i = 0; i < 2; ++i) {
            const QString id = voci[i].toObject().value(u"id").toString();
            QCOMPARE(id, indirizzo + QStringLiteral("iiif/cartolina-%1.json").arg(2 * i + 1));
            const QJsonObject m = json(file(id));
            QCOMPARE(errori(m, QStringLiteral("Manifest"), schemi), QStringList());
            QCOMPARE(m.value(u"id").toString(), id);
            const QJsonArray tele = m.value(u"items").toArray();
            QCOMPARE(tele.size(), teleAttese[i]);
            for (const QJsonValue &t : tele) {
                const QJsonObject corpo = t.toObject()
                                              .value(u"items")
                                              .toArray()
                                              .first()
                                              .toObject()
                                              .value(u"items")
                                              .toArray()
                                              .first()
                                              .toObject()
                                              .value(u"body")
                                              .toObject();
                const QString jpeg = file(corpo.value(u"id").toString());
                QVERIFY2(QFile::exists(jpeg), qPrintable(corpo.value(u"id").toString()));
                const QSize vera = QImageReader(jpeg).size();
                QCOMPARE(QSize(corpo.value(u"width").toInt(), corpo.value(u"height").toInt()), vera);
                QCOMPARE(QSize(t.toObject().value(u"width").toInt(), t.toObject().value(u"height").toInt()), vera);
            }
            QVERIFY(QFile::exists(file(m.value(u"thumbnail").toArray().first().toObject().value(u"id").toString())));
            QVERIFY(QFile::exists(file(m.value(u"homepage").toArray().first().toObject().value(u"id").toString())));
        }
        // The front first, then the back; the page's fields as metadata, a
        // value that looks like HTML given as escaped HTML.
        const QJsonObject primo = json(dir.filePath(QStringLiteral("iiif/cartolina-1.json")));
        const QJsonArray tele = primo.value(u"items").toArray();
        QCOMPARE(tele[0].toObject().value(u"label").toObject().value(u"it").toArray().first().toString(),
                 QStringLiteral("Fronte"));
        QVERIFY(tele[1].toObject().value(u"id").toString().endsWith(u"/retro"));
        QMap<QString, QString> metadati;
        for (const QJsonValue &v : primo.value(u"metadata").toArray())
            metadati.insert(v.toObject().value(u"label").toObject().value(u"it").toArray().first().toString(),
                            v.toObject().value(u"value").toObject().value(u"none").toArray().first().toString());
        QCOMPARE(metadati.value(QStringLiteral("Editore")),
                 QStringLiteral("<span>&lt;Ed. Rossi &amp; Figli&gt;</span>"));
        QCOMPARE(metadati.value(QStringLiteral("Valore stimato")), QStringLiteral("€ 7,50"));
        QCOMPARE(metadati.value(QStringLiteral("Tipologia")), QStringLiteral("Viaggiata"));
        QVERIFY(!metadati.contains(QStringLiteral("Mittente")));
    }

    // The checks above can fail: each broken manifest is refused for its fault.
    void validatoreRifiuta_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("atteso");
        const QStringList casi{
            "senza contesto|@context",
            "tipo sbagliato|type is not Manifest",
            "etichetta stringa|not a language map",
            "id relativo|id not an absolute URI",
            "senza tele|no Canvas",
            "tela senza larghezza|width not a positive",
            "immagine PNG|format is not image/jpeg",
            "corpo non immagine|type is not Image",
            "id ripetuto|id repeated",
            "metadati stringa|not a language map",
            "bersaglio altrove|does not target",
        };
        for (const QString &c : casi)
            QTest::newRow(qPrintable(c.section(u'|', 0, 0))) << c.section(u'|', 0, 0) << c.section(u'|', 1, 1);
    }
    void validatoreRifiuta()
    {
        QFETCH(QString, guasto);
        QFETCH(QString, atteso);
        SchedaPubblicata s;
        s.posizione = 4;
        s.scheda.impostaCampo(Campo::Titolo, QStringLiteral("Roma"));
        s.scheda.impostaCampo(Campo::Editore, QStringLiteral("Alterocca"));
        const PagineGalleria::Immagini immagini{QSize(1600, 1000), QSize(1600, 1000), QSize(400, 250)};
        QJsonObject m = QJsonDocument::fromJson(ManifestiIiif::manifesto(s, immagini, QStringLiteral("https://e.it/"),
                                                                         opzioniPredefinite()))
                            .object();
        QCOMPARE(errori(m, QStringLiteral("Manifest")), QStringList());

        QJsonArray tele = m.value(u"items").toArray();
        QJsonObject tela = tele[0].toObject();
        QJsonArray pagine = tela.value(u"items").toArray();
        QJsonObject pagina = pagine[0].toObject();
        QJsonObject annotazione = pagina.value(u"items").toArray()[0].toObject();
        QJsonObject corpo = annotazione.value(u"body").toObject();
        const std::map<QString, std::function<void()>> guasti{
            {"senza contesto", [&] { m.remove(QStringLiteral("@context")); }},
            {"tipo sbagliato", [&] { m.insert(QStringLiteral("type"), QStringLiteral("manifest")); }},
            {"etichetta stringa", [&] { m.insert(QStringLiteral("label"), QStringLiteral("Roma")); }},
            {"id relativo", [&] { m.insert(QStringLiteral("id"), QStringLiteral("iiif/cartolina-4.json")); }},
            {"senza tele", [&] { m.insert(QStringLiteral("items"), QJsonArray()); }},
            {"tela senza larghezza", [&] { tela.remove(QStringLiteral("width")); }},
            {"immagine PNG", [&] { corpo.insert(QStringLiteral("format"), QStringLiteral("image/png")); }},
            {"corpo non immagine", [&] { corpo.insert(QStringLiteral("type"), QStringLiteral("Text")); }},
            {"id ripetuto", [&] { tela.insert(QStringLiteral("id"), tele[1].toObject().value(u"id")); }},
            {"metadati stringa",
             [&] {
                 m.insert(QStringLiteral("metadata"), QJsonArray{QJsonObject{{"label", "Editore"}, {"value", "x"}}});
             }},
            {"bersaglio altrove",
             [&] { annotazione.insert(QStringLiteral("target"), QStringLiteral("https://e.it/x")); }},
        };
        guasti.at(guasto)();
        // Put the changed parts back in their places.
        annotazione.insert(QStringLiteral("body"), corpo);
        pagina.insert(QStringLiteral("items"), QJsonArray{annotazione});
        pagine[0] = pagina;
        tela.insert(QStringLiteral("items"), pagine);
        if (!m.value(u"items").toArray().isEmpty()) {
            tele[0] = tela;
            m.insert(QStringLiteral("items"), tele);
        }
        const QStringList trovati = errori(m, QStringLiteral("Manifest"));
        QVERIFY2(trovati.join(u'\n').contains(atteso), qPrintable(trovati.join(u'\n')));
    }

    // One row a card under the "dcterms:" headings, read back field by field
    // as a CSV reader splits them; the place where it is known; the pictures' names.
    void dublinCore()
    {
        QTemporaryDir foto;
        QTemporaryDir cartella;
        ScritturaGalleria::Opzioni opzioni = opzioniPredefinite();
        opzioni.indirizzoBase = QStringLiteral("https://www.esempio.it/cartoline/");
        const std::vector<SchedaPubblicata> elenco = schede(QDir(foto.path()));
        QVERIFY(ScritturaGalleria::scrivi(cartella.path(), elenco, opzioni));
        const QByteArray byte = leggi(QDir(cartella.path()).filePath(QLatin1String(ScritturaGalleria::kDublinCore)));
        QVERIFY(!byte.startsWith("\xEF\xBB\xBF")); // the first heading must read "dcterms:identifier"
        const QList<QStringList> righe = righeCsv(QString::fromUtf8(byte));
        QCOMPARE(righe.size(), 4);
        QCOMPARE(righe[0],
                 (QStringList{"dcterms:identifier", "dcterms:title", "dcterms:type", "dcterms:publisher",
                              "dcterms:date", "dcterms:spatial", "dcterms:description", "file", "file retro"}));
        QCOMPARE(righe[1],
                 (QStringList{"https://www.esempio.it/cartoline/cartolina-1.html", "BARI - Castello, \"Svevo\"",
                              "Viaggiata", "<Ed. Rossi & Figli>", "1912", "Bari (BA), IT", "Veduta, con barche",
                              "foto/1-fronte.jpg", "foto/1-retro.jpg"}));
        QCOMPARE(righe[2].value(1), QStringLiteral("Città di Como\nLago"));
        QCOMPARE(righe[2].value(4), QStringLiteral("19??"));
        QCOMPARE(righe[2].mid(5), (QStringList{"", "Veduta, con barche", "foto/3-fronte.jpg", ""}));
        QCOMPARE(righe[3].mid(7), (QStringList{"", ""}));
        for (const QStringList &r : righe)
            QCOMPARE(r.size(), 9);
    }

    // Title, publisher, year and place in every published picture, as the
    // exiv2 command reads them; a year that is no year is no XMP date.
    void xmpLettoDaExiv2()
    {
        QTemporaryDir foto;
        QTemporaryDir cartella;
        QVERIFY(ScritturaGalleria::scrivi(cartella.path(), schede(QDir(foto.path())), opzioniPredefinite()));
        const QStringList pubblicate = fileIn(cartella.path(), {QStringLiteral("*.jpg")});
        QCOMPARE(pubblicate.size(), 5); // two fronts, one back, two thumbnails
        for (const QString &jpeg : pubblicate) {
            const QString xmp = xmpDi(jpeg);
            QVERIFY2(xmp.contains(u"Xmp.dc.publisher") && xmp.contains(u"<Ed. Rossi & Figli>"), qPrintable(jpeg));
            QVERIFY(!QImage(jpeg).isNull());
            if (jpeg.contains(u"/1-") || jpeg.endsWith(u"/1.jpg")) {
                QVERIFY2(xmp.contains(QStringLiteral("lang=\"x-default\" BARI - Castello, \"Svevo\"")),
                         qPrintable(xmp));
                QVERIFY(xmp.contains(QRegularExpression(QStringLiteral("Xmp\\.dc\\.date +XmpSeq +1 +1912"))));
                QVERIFY(xmp.contains(
                    QRegularExpression(QStringLiteral("Xmp\\.dc\\.coverage +XmpText +\\d+ +Bari \\(BA\\), IT"))));
                QVERIFY(xmp.contains(QRegularExpression(QStringLiteral("Xmp\\.photoshop\\.City +XmpText +4 +Bari"))));
            } else {
                QVERIFY2(xmp.contains(QStringLiteral("Città di Como")), qPrintable(xmp));
                QVERIFY(!xmp.contains(u"Xmp.dc.date")); // "19??"
                QVERIFY(!xmp.contains(u"Xmp.dc.coverage"));
            }
        }
        // A record may hold control characters, which XML cannot: the
        // picture still gets its XMP, with spaces in their places.
        QImage piccola(40, 30, QImage::Format_RGB32);
        piccola.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && piccola.save(&buffer, "JPEG"));
        const QByteArray conDati = conXmp(jpeg, {QStringLiteral("Roma\x01\x1F"
                                                                "bis"),
                                                 QStringLiteral("Ed.\x02"),
                                                 {},
                                                 std::nullopt});
        QVERIFY(!conDati.isEmpty());
        const QString scritta = QDir(cartella.path()).filePath(QStringLiteral("controllo.jpg"));
        QFile file(scritta);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(conDati) == conDati.size());
        file.close();
        QVERIFY2(xmpDi(scritta).contains(u"lang=\"x-default\" Roma  bis"), qPrintable(xmpDi(scritta)));
    }

    // What is unticked on the window is in none of the three formats: not the
    // personal data unticked at first, not a field the user unticked, not the back.
    void nienteDiNonSpuntato()
    {
        QTemporaryDir foto;
        QTemporaryDir cartella;
        ScritturaGalleria::Opzioni opzioni = opzioniPredefinite();
        opzioni.campi.removeAll(Campo::Editore);
        opzioni.campi.removeAll(Campo::Anno);
        opzioni.campi.removeAll(Campo::Descrizione);
        opzioni.retro = false;
        QVERIFY(ScritturaGalleria::scrivi(cartella.path(), schede(QDir(foto.path())), opzioni));
        QString tutto;
        for (const QString &f : fileIn(cartella.path(), {QStringLiteral("*.json"), QStringLiteral("*.csv")}))
            tutto += QString::fromUtf8(leggi(f));
        QStringList immagini = fileIn(cartella.path(), {QStringLiteral("*.jpg")});
        QCOMPARE(immagini.size(), 4);
        for (const QString &jpeg : immagini)
            tutto += xmpDi(jpeg);
        QVERIFY(tutto.contains(u"Viaggiata")); // a ticked field is there
        for (const char *segreto :
             {"Ernesto", "Via Segreta", "zia Pina", "Rossi", "1912", "barche", "-retro", "canvas/retro"})
            QVERIFY2(!tutto.contains(QLatin1String(segreto), Qt::CaseInsensitive), segreto);
    }

    void indirizzoBase_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<bool>("valido");
        QTest::newRow("vuoto: la cartella") << "  " << true;
        QTest::newRow("https") << "https://www.esempio.it/cartoline/" << true;
        QTest::newRow("http con porta") << "http://localhost:8044" << true;
        QTest::newRow("senza schema") << "www.esempio.it/cartoline" << false;
        QTest::newRow("ftp") << "ftp://www.esempio.it/" << false;
        QTest::newRow("senza host") << "https:///cartoline/" << false;
        QTest::newRow("con domanda") << "https://www.esempio.it/?pagina=2" << false;
        QTest::newRow("con spazio") << "https://www.esempio.it/le cartoline/" << false;
    }
    void indirizzoBase()
    {
        QFETCH(QString, indirizzo);
        QFETCH(bool, valido);
        QCOMPARE(ScritturaGalleria::indirizzoBaseValido(indirizzo), valido);
    }

    // The place of a card as the map places it, from its title or the user's
    // choice; a guess the map is unsure of is not published.
    void luoghiDellaMappa()
    {
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"));
        {
            Archivio archivio = ApriArchivio(catalogo);
            for (const char *titolo : {"BARI - Castello", "Lago di Como - Bellagio", "Buon Natale", "Panorama"}) {
                TSchedaCartolina scheda;
                scheda.impostaCampo(Campo::Titolo, QString::fromUtf8(titolo));
                archivio.AccodaScheda(scheda);
            }
        }
        QVERIFY(fissaLuogo(catalogo, 4, cercaLuoghi(QStringLiteral("Bergamo"), 1).value(0)));
        std::vector<SchedaPubblicata> elenco = leggiSchedePubblicate(catalogo, QStringLiteral("Viaggi"), {}, {});
        aggiungiLuoghi(elenco, catalogo);
        QStringList luoghi;
        for (const SchedaPubblicata &s : elenco)
            luoghi.append(s.luogo ? s.luogo->nome : QStringLiteral("-"));
        QCOMPARE(luoghi, (QStringList{"Bari", "-", "-", "Bergamo"}));
    }
};

QTEST_MAIN(TestFormatiArchivi)
#include "tst_formati_archivi.moc"
