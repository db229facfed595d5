/*
 * Turns a template's JSON into a ModelloReport by walking it from the top down. leggiModello wraps
 * the root in a Voce, then leggiOpzioni, leggiPagina, leggiBanda and leggiOggetto each read their
 * own object through a Voce and call fine() last, so any key nobody read throws. Each Voce carries
 * its path (for example "report > pagina 1 > banda 2 > oggetto 3") and the template's origin, and
 * errore folds both into the ErroreReport message. A "campo" line is not an object type of its
 * own: espandiCampo rewrites it into four ordinary objects shaped by the page's modelloCampo.
 */
#include "CaricaModello.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace {

// One JSON object of the template: typed reads that fail loudly, and a check
// that no key was left unread (a misspelt key is an error, not a default).
class Voce
{
public:
    // origine_ is kept as a reference, so the string passed here must outlive this Voce and every
    // child made from it.
    Voce(QJsonObject oggetto, QString dove, const QString &origine)
        : oggetto_(std::move(oggetto))
        , dove_(std::move(dove))
        , origine_(origine)
    {}

    // Marked noreturn, so callers can use it as a throw: code after a failed check never runs with
    // the bad value.
    [[noreturn]] void errore(const QString &problema) const
    {
        throw ErroreReport(QStringLiteral("Modello di stampa \"%1\", %2: %3").arg(origine_, dove_, problema));
    }

    // Only tests presence and does not mark the key as read, so a key that is merely tested still
    // fails fine() unless a typed read follows.
    bool ha(const char *chiave) const { return oggetto_.contains(QLatin1String(chiave)); }

    // The key is recorded as read before the presence check. A key absent from the object gives
    // Undefined and throws, while an explicit JSON null passes here and is rejected by the typed
    // readers.
    QJsonValue valore(const char *chiave)
    {
        letti_.insert(QLatin1String(chiave));
        const QJsonValue v = oggetto_.value(QLatin1String(chiave));
        if (v.isUndefined())
            errore(QStringLiteral("manca \"%1\"").arg(QLatin1String(chiave)));
        return v;
    }

    // Every JSON number, integral or not, is a double to QJsonValue, so this accepts both 3 and
    // 2.5.
    double numero(const char *chiave)
    {
        const QJsonValue v = valore(chiave);
        if (!v.isDouble())
            errore(QStringLiteral("\"%1\" non è un numero").arg(QLatin1String(chiave)));
        return v.toDouble();
    }
    // The default applies only when the key is absent; a present key of the wrong type still
    // throws.
    double numero(const char *chiave, double predefinito) { return ha(chiave) ? numero(chiave) : predefinito; }
    // The template stores lengths in millimetres, and this converts them to the engine's units.
    double unita(const char *chiave) { return Unita::daMillimetri(numero(chiave)); }

    QString testo(const char *chiave)
    {
        const QJsonValue v = valore(chiave);
        if (!v.isString())
            errore(QStringLiteral("\"%1\" non è un testo").arg(QLatin1String(chiave)));
        return v.toString();
    }
    QString testo(const char *chiave, const QString &predefinito) { return ha(chiave) ? testo(chiave) : predefinito; }

    // An absent key gives the default; a present one must be a JSON true or false, and a string
    // such as "true" throws.
    bool vero(const char *chiave, bool predefinito)
    {
        if (!ha(chiave))
            return predefinito;
        const QJsonValue v = valore(chiave);
        if (!v.isBool())
            errore(QStringLiteral("\"%1\" non è true o false").arg(QLatin1String(chiave)));
        return v.toBool();
    }

    // Optional: an invalid colour when absent.
    QColor colore(const char *chiave)
    {
        if (!ha(chiave))
            return {};
        // The text is parsed by QColor::fromString, so a colour name or a "#rrggbb" form is
        // accepted, and an unparseable one throws rather than becoming an invalid colour.
        const QColor c = QColor::fromString(testo(chiave));
        if (!c.isValid())
            errore(QStringLiteral("\"%1\" non è un colore").arg(QLatin1String(chiave)));
        return c;
    }

    // One of the names in `ammessi`, returned as its index.
    int scelta(const char *chiave, const QStringList &ammessi, const QString &predefinito)
    {
        const QString scelto = testo(chiave, predefinito);
        const int indice = int(ammessi.indexOf(scelto));
        if (indice < 0)
            errore(QStringLiteral("\"%1\" vale \"%2\", non uno fra: %3")
                       .arg(QLatin1String(chiave), scelto, ammessi.join(QStringLiteral(", "))));
        return indice;
    }

    QJsonArray lista(const char *chiave)
    {
        const QJsonValue v = valore(chiave);
        if (!v.isArray())
            errore(QStringLiteral("\"%1\" non è una lista").arg(QLatin1String(chiave)));
        return v.toArray();
    }

    QJsonObject oggetto(const char *chiave)
    {
        const QJsonValue v = valore(chiave);
        if (!v.isObject())
            errore(QStringLiteral("\"%1\" non è un oggetto").arg(QLatin1String(chiave)));
        return v.toObject();
    }

    // Only checks that the value is an object; marking the key as read is left to the valore or
    // lista call that produced `v`. The child's path extends this one's, and a type error is
    // reported at the parent's place.
    Voce figlia(const QJsonValue &v, const QString &dove) const
    {
        if (!v.isObject())
            errore(QStringLiteral("%1 non è un oggetto").arg(dove));
        return Voce(v.toObject(), dove_ + QLatin1String(" > ") + dove, origine_);
    }

    // Must run after every read of this object, since it rejects each key that valore never saw.
    void fine() const
    {
        for (const QString &chiave : oggetto_.keys())
            if (!letti_.contains(chiave))
                errore(QStringLiteral("chiave sconosciuta \"%1\"").arg(chiave));
    }

    // Raw access, used by espandiCampo to rebuild a part before reading it again as an ordinary
    // object.
    const QJsonObject &json() const { return oggetto_; }

private:
    QJsonObject oggetto_;
    QString dove_;
    const QString &origine_;
    QSet<QString> letti_;
};

// All four edges are required and arrive in millimetres.
QRectF area(Voce &voce)
{
    return {voce.unita("sinistra"), voce.unita("alto"), voce.unita("larghezza"), voce.unita("altezza")};
}

// The "testo" key holds the object's name, not what it prints. The printed text comes only from
// the optional "valore". Alignment defaults to left and top.
OggettoTesto leggiTesto(Voce &voce)
{
    OggettoTesto t;
    t.nome = voce.testo("testo");
    t.area = area(voce);
    t.famiglia = voce.testo("carattere");
    t.punti = voce.numero("punti");
    if (t.punti <= 0)
        voce.errore(QStringLiteral("\"punti\" deve essere positivo"));
    t.grassetto = voce.vero("grassetto", false);
    // The text colour defaults to black, while an absent "sfondo" stays an invalid colour, which
    // means no background is filled.
    t.colore = voce.ha("colore") ? voce.colore("colore") : QColor(Qt::black);
    t.sfondo = voce.colore("sfondo");
    static const Qt::Alignment orizzontali[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment verticali[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const QStringList posti{QStringLiteral("sinistra"), QStringLiteral("centro"), QStringLiteral("destra")};
    const QStringList altezze{QStringLiteral("alto"), QStringLiteral("centro"), QStringLiteral("basso")};
    // Each scelta index picks from the matching array, so the list order must match the array
    // order. For example, "destra" and "basso" give AlignRight | AlignBottom.
    t.allineamento = orizzontali[voce.scelta("allineamento", posti, posti[0])]
                     | verticali[voce.scelta("verticale", altezze, altezze[0])];
    t.aCapo = voce.vero("aCapo", false);
    if (voce.vero("espressioni", false))
        voce.errore(QStringLiteral("le espressioni non sono supportate: i testi si stampano alla lettera"));
    if (voce.ha("valore"))
        t.impostaTesto(voce.testo("valore"));
    return t;
}

OggettoRettangolo leggiRettangolo(Voce &voce)
{
    OggettoRettangolo r;
    r.nome = voce.testo("rettangolo");
    r.area = area(voce);
    r.riempimento = voce.colore("riempimento");
    r.bordo = voce.colore("bordo");
    // The default is written in millimetres as the equivalent of one engine unit, so the round
    // trip through daMillimetri gives a width of 1 when "spessore" is absent.
    r.spessore = Unita::daMillimetri(voce.numero("spessore", Unita::inMillimetri(1)));
    return r;
}

OggettoImmagine leggiImmagine(Voce &voce)
{
    OggettoImmagine i;
    i.nome = voce.testo("immagine");
    i.area = area(voce);
    return i;
}

OggettoDisegno leggiDisegno(Voce &voce)
{
    OggettoDisegno d;
    d.nome = voce.testo("disegno");
    d.area = area(voce);
    return d;
}

// The first type key found decides the type, in the order testo, rettangolo, immagine, disegno. An
// object carrying two type keys fails at fine(), because the second key is never read. A "campo"
// never reaches here, since leggiBanda diverts it first.
OggettoReport leggiOggetto(Voce &voce)
{
    OggettoReport oggetto;
    if (voce.ha("testo"))
        oggetto = leggiTesto(voce);
    else if (voce.ha("rettangolo"))
        oggetto = leggiRettangolo(voce);
    else if (voce.ha("immagine"))
        oggetto = leggiImmagine(voce);
    else if (voce.ha("disegno"))
        oggetto = leggiDisegno(voce);
    else
        voce.errore(
            QStringLiteral("un oggetto deve essere \"testo\", \"rettangolo\", \"immagine\", \"disegno\" o \"campo\""));
    voce.fine();
    return oggetto;
}

// A captioned field box, written in the file as one line: its caption bar,
// caption, value box and value text, shaped by the page's "modelloCampo".
void espandiCampo(Voce &campo, const QJsonObject &modello, const QString &origine, std::vector<OggettoReport> &oggetti)
{
    const double sinistra = campo.numero("sinistra");
    const double alto = campo.numero("alto");
    const double larghezza = campo.numero("larghezza");
    const QString didascalia = campo.testo("campo");
    const QString nomeDidascalia = campo.testo("didascalia");
    const QString nomeValore = campo.testo("valore");
    // The field line may carry only these six keys. It is checked here, before its parts are
    // built, so a stray key is reported on the field itself.
    campo.fine();

    // Each part: the model's own keys, placed from the block's corner.
    const auto parte = [&](const char *nome, const char *tipo, const QString &nomeOggetto) {
        // A part missing from the model reads as an empty object, which the "altezza" check below
        // catches. That error is raised on the field's Voce, so the message names the field line.
        Voce parte(modello.value(QLatin1String(nome)).toObject(),
                   QStringLiteral("modelloCampo > ") + QLatin1String(nome), origine);
        if (!parte.ha("altezza"))
            campo.errore(QStringLiteral("\"modelloCampo\" non descrive \"%1\"").arg(QLatin1String(nome)));
        // "rientro" is removed because leggiOggetto would reject it as an unknown key. The model's
        // own "alto" becomes an offset from the field's top, and the part's remaining keys are
        // checked by that later read.
        const double rientro = parte.numero("rientro", 0);
        QJsonObject json = parte.json();
        json.remove(QStringLiteral("rientro"));
        json.insert(QLatin1String(tipo), nomeOggetto);
        json.insert(QStringLiteral("sinistra"), sinistra + rientro);
        json.insert(QStringLiteral("alto"), alto + parte.numero("alto", 0));
        json.insert(QStringLiteral("larghezza"), larghezza - 2 * rientro);
        return Voce(json, QStringLiteral("campo \"%1\" > %2").arg(didascalia, QLatin1String(nome)), origine);
    };
    // Objects are painted in list order, so the caption and value texts land on top of the bar and
    // the box.
    Voce barra = parte("barra", "rettangolo", {});
    oggetti.push_back(leggiOggetto(barra));
    Voce testoDidascalia = parte("didascalia", "testo", nomeDidascalia);
    OggettoReport d = leggiOggetto(testoDidascalia);
    // std::get cannot fail here, because "testo" was inserted and leggiOggetto checks that key
    // first. The field's caption replaces any "valore" given in the model.
    std::get<OggettoTesto>(d).impostaTesto(didascalia);
    oggetti.push_back(std::move(d));
    Voce casella = parte("casella", "rettangolo", {});
    oggetti.push_back(leggiOggetto(casella));
    Voce valore = parte("valore", "testo", nomeValore);
    oggetti.push_back(leggiOggetto(valore));
}

Banda leggiBanda(Voce &voce, const std::optional<QJsonObject> &modelloCampo, const QString &origine)
{
    Banda b;
    b.nome = voce.testo("nome");
    // The index is cast straight to TipoBanda, so the order of this list must match the enum's
    // order. The {} default makes "tipo" required.
    b.tipo = TipoBanda(
        voce.scelta("tipo", {QStringLiteral("titolo"), QStringLiteral("datiPrincipali"), QStringLiteral("piede")}, {}));
    b.altezza = voce.unita("altezza");
    // A fractional count is truncated toward zero.
    b.numeroRighe = int(voce.numero("righe", 1));
    b.divisibile = voce.vero("divisibile", false);
    const QJsonArray oggetti = voce.lista("oggetti");
    for (qsizetype i = 0; i < oggetti.size(); ++i) {
        Voce o = voce.figlia(oggetti[i], QStringLiteral("oggetto %1").arg(i + 1));
        if (o.ha("campo")) {
            // errore never returns, so the dereference below runs only when the page has a
            // modelloCampo.
            if (!modelloCampo)
                o.errore(QStringLiteral("un \"campo\" richiede il \"modelloCampo\" della pagina"));
            espandiCampo(o, *modelloCampo, origine, b.oggetti);
        } else {
            b.oggetti.push_back(leggiOggetto(o));
        }
    }
    voce.fine();
    return b;
}

PaginaReport leggiPagina(Voce &voce, const QString &origine)
{
    PaginaReport p;
    // A data page may hold only "dati": true. Any other key on it fails at fine().
    p.dati = voce.vero("dati", false);
    if (p.dati) {
        voce.fine();
        return p;
    }
    p.nome = voce.testo("nome");
    const QString carta = voce.testo("carta");
    if (carta != QLatin1String("A4"))
        voce.errore(QStringLiteral("carta \"%1\" non prevista").arg(carta));
    p.carta = QPageSize::A4;
    // "orientamento" is required, and index 0, "verticale", means portrait.
    p.orientamento = voce.scelta("orientamento", {QStringLiteral("verticale"), QStringLiteral("orizzontale")}, {}) == 0
                         ? QPageLayout::Portrait
                         : QPageLayout::Landscape;
    Voce margini = voce.figlia(voce.valore("margini"), QStringLiteral("margini"));
    p.margini = QMarginsF(margini.numero("sinistra"), margini.numero("alto"), margini.numero("destra"),
                          margini.numero("basso"));
    margini.fine();
    std::optional<QJsonObject> modelloCampo;
    // Read once per page and shared by every band of that page.
    if (voce.ha("modelloCampo"))
        modelloCampo = voce.oggetto("modelloCampo");
    const QJsonArray bande = voce.lista("bande");
    for (qsizetype i = 0; i < bande.size(); ++i) {
        Voce b = voce.figlia(bande[i], QStringLiteral("banda %1").arg(i + 1));
        p.bande.push_back(leggiBanda(b, modelloCampo, origine));
    }
    voce.fine();
    return p;
}

// Several keys are accepted only at the one value the engine supports, so a template asking for
// anything else fails at start-up instead of being silently ignored.
OpzioniReport leggiOpzioni(Voce &voce)
{
    OpzioniReport o;
    if (voce.testo("stampante") != QLatin1String("predefinita"))
        voce.errore(QStringLiteral("la stampa parte sempre dalla stampante predefinita"));
    o.dialogoStampa = voce.vero("dialogoStampa", true);
    if (!o.dialogoStampa)
        voce.errore(QStringLiteral("la stampa passa sempre dalla finestra di stampa"));
    if (voce.vero("avanzamento", false))
        voce.errore(QStringLiteral("la preparazione non mostra finestre di avanzamento"));
    Voce anteprima = voce.figlia(voce.valore("anteprima"), QStringLiteral("anteprima"));
    // The set starts empty, so only the listed buttons are enabled, whatever the type's default. A
    // listed duplicate just sets the same bit again.
    o.pulsantiAnteprima = {};
    const QStringList nomi{QStringLiteral("stampa"), QStringLiteral("zoom"), QStringLiteral("schermoIntero"),
                           QStringLiteral("chiudi")};
    for (const QJsonValue &pulsante : anteprima.lista("pulsanti")) {
        const int indice = int(nomi.indexOf(pulsante.toString()));
        if (indice < 0)
            anteprima.errore(QStringLiteral("pulsante sconosciuto \"%1\"").arg(pulsante.toString()));
        // Each name's position in `nomi` gives its bit. For example, "zoom" is index 1 and sets
        // bit 1 << 1.
        o.pulsantiAnteprima |= PulsanteAnteprima(1 << indice);
    }
    if (anteprima.vero("modifica", false))
        anteprima.errore(QStringLiteral("l'anteprima non consente di modificare il report"));
    // The template gives the zoom in percent, so 150 becomes a factor of 1.5.
    o.zoomIniziale = anteprima.numero("zoom") / 100.0;
    if (o.zoomIniziale <= 0)
        anteprima.errore(QStringLiteral("\"zoom\" deve essere positivo"));
    anteprima.fine();
    voce.fine();
    return o;
}

} // namespace

// On a JSON syntax error the message reports the character offset that QJsonDocument returns.
ModelloReport leggiModello(const QByteArray &json, const QString &origine)
{
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &errore);
    if (errore.error != QJsonParseError::NoError)
        throw ErroreReport(QStringLiteral("Modello di stampa \"%1\" illeggibile al carattere %2: %3")
                               .arg(origine, QString::number(errore.offset), errore.errorString()));
    if (!documento.isObject())
        throw ErroreReport(
            QStringLiteral("Modello di stampa \"%1\" illeggibile: manca l'oggetto principale").arg(origine));

    Voce radice(documento.object(), QStringLiteral("report"), origine);
    ModelloReport modello;
    modello.nome = radice.testo("report");
    Voce opzioni = radice.figlia(radice.valore("opzioni"), QStringLiteral("opzioni"));
    modello.opzioni = leggiOpzioni(opzioni);
    const QJsonArray pagine = radice.lista("pagine");
    for (qsizetype i = 0; i < pagine.size(); ++i) {
        // Pages are labelled from 0, matching "pagina 0" in the check below, while bands and
        // objects are labelled from 1.
        Voce p = radice.figlia(pagine[i], QStringLiteral("pagina %1").arg(i));
        modello.pagine.push_back(leggiPagina(p, origine));
    }
    // These checks run after every page has been read, so an error inside a page is reported
    // before a missing data page.
    if (modello.pagine.empty() || !modello.pagine.front().dati)
        radice.errore(QStringLiteral("la pagina 0 deve essere la pagina dati"));
    if (modello.pagine.size() < 2)
        radice.errore(QStringLiteral("manca una pagina da stampare"));
    radice.fine();
    return modello;
}

ModelloReport caricaModello(const QString &percorso)
{
    QFile file(percorso);
    // Any failure to open the file is reported as the file not being found.
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreReport(QStringLiteral("Modello di stampa \"%1\" non trovato.").arg(percorso));
    return leggiModello(file.readAll(), percorso);
}
