#include "TitoloLuogo.h"

#include "Gazzettiere.h"

#include <QHash>
#include <QSet>

namespace {

// The forms of greeting after which a card names its place.
constexpr const char16_t *kSaluti[] = {
    u"saluti da",   u"saluto da",   u"un saluto da",   u"tanti saluti da", u"saluti e baci da",
    u"ricordo di",  u"ricordo da",  u"un ricordo di",  u"veduta di",       u"panorama di",
    u"souvenir de", u"souvenir di", u"greetings from", u"gruss aus",       u"gruss vom",
};

// Old and alternative names of our own, where the gazetteer lacks them or
// gives them to another place: the names of towns before the unification and
// the renamings of the twentieth century, and the Italian names of the towns
// of Istria, Dalmatia and the borders that collectors' cards still carry.
struct Alias {
    const char16_t *vecchio;
    NomeModerno moderno;
};
constexpr Alias kAlias[] = {
    {u"Girgenti", {u"Agrigento", u"IT"}},
    {u"Porto Maurizio", {u"Imperia", u"IT"}},
    {u"Oneglia", {u"Imperia", u"IT"}},
    {u"Monteleone di Calabria", {u"Vibo Valentia", u"IT"}},
    {u"Castrogiovanni", {u"Enna", u"IT"}},
    {u"Terranova di Sicilia", {u"Gela", u"IT"}},
    {u"Terranova Pausania", {u"Olbia", u"IT"}},
    {u"Aquila degli Abruzzi", {u"L'Aquila", u"IT"}},
    {u"Aquila", {u"L'Aquila", u"IT"}},
    {u"Nicastro", {u"Lamezia Terme", u"IT"}},
    {u"Sambiase", {u"Lamezia Terme", u"IT"}},
    {u"Sant'Eufemia Lamezia", {u"Lamezia Terme", u"IT"}},
    {u"Littoria", {u"Latina", u"IT"}},
    {u"Mussolinia", {u"Arborea", u"IT"}},
    {u"Castellammare Adriatico", {u"Pescara", u"IT"}},
    {u"Cittanova di Pola", {u"Novigrad", u"HR"}},
    {u"Spalato", {u"Split", u"HR"}},
    {u"Fiume", {u"Rijeka", u"HR"}},
    {u"Zara", {u"Zadar", u"HR"}},
    {u"Pola", {u"Pula", u"HR"}},
    {u"Abbazia", {u"Opatija", u"HR"}},
    {u"Rovigno", {u"Rovinj", u"HR"}},
    {u"Parenzo", {u"Poreč", u"HR"}},
    {u"Ragusa di Dalmazia", {u"Dubrovnik", u"HR"}},
    {u"Sebenico", {u"Šibenik", u"HR"}},
    {u"Traù", {u"Trogir", u"HR"}},
    {u"Lussinpiccolo", {u"Mali Lošinj", u"HR"}},
    {u"Lussino", {u"Mali Lošinj", u"HR"}},
    {u"Capodistria", {u"Koper", u"SI"}},
    {u"Pirano", {u"Piran", u"SI"}},
    {u"Postumia", {u"Postojna", u"SI"}},
    {u"Portorose", {u"Portorož", u"SI"}},
    {u"Lubiana", {u"Ljubljana", u"SI"}},
    // The small states around Italy, whose names Italian hamlets share.
    {u"San Marino", {u"San Marino", u"SM"}},
    {u"Repubblica di San Marino", {u"San Marino", u"SM"}},
    {u"Città del Vaticano", {u"Vatican City", u"VA"}},
    {u"Vaticano", {u"Vatican City", u"VA"}},
    {u"Nizza Marittima", {u"Nice", u"FR"}},
    {u"Mentone", {u"Menton", u"FR"}},
    {u"Coira", {u"Chur", u"CH"}},
};

// What a card shows rather than where: a title that starts with one of these
// names no place, though a hamlet or a foreign suburb may bear the name.
constexpr const char16_t *kSoggetti[] = {
    u"panorama",    u"veduta",    u"veduta generale", u"duomo",    u"il duomo",       u"chiesa",    u"castello",
    u"il castello", u"porto",     u"il porto",        u"piazza",   u"stazione",       u"ponte",     u"spiaggia",
    u"la spiaggia", u"municipio", u"cattedrale",      u"basilica", u"santuario",      u"monumento", u"interno",
    u"villa",       u"lungomare", u"lungolago",       u"giardini", u"il lago",        u"lago",      u"cartolina",
    u"saluti",      u"ricordo",   u"auguri",          u"tramonto", u"chiaro di luna",
};

QHash<QString, NomeModerno> tabellaAlias()
{
    QHash<QString, NomeModerno> tabella;
    for (const Alias &a : kAlias)
        tabella.insert(chiaveLuogo(QStringView(a.vecchio)), a.moderno);
    return tabella;
}

// Marks around a name that belong to no name: "Saluti da Bormio!", "«Roma»".
bool margine(QChar c)
{
    return c.isSpace() || QStringView(u"\"'«»“”!?.:;*").contains(c);
}

QString ripulito(QStringView testo)
{
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && margine(testo[inizio]))
        ++inizio;
    while (fine > inizio && margine(testo[fine - 1]))
        --fine;
    // "S. Margherita" keeps its dot: only a dot at the end goes.
    return testo.mid(inizio, fine - inizio).toString().simplified();
}

bool trattino(QChar c)
{
    return c == u'-' || c == u'\u2013' || c == u'\u2014';
}

// Where the part starting at `da` ends: at a comma or semicolon, or at a dash
// with a space on at least one side ("Castelnuovo-Bariano" stays one name).
// `dopo` is where the next part starts.
qsizetype fineParte(QStringView t, qsizetype da, qsizetype &dopo, bool barra = false)
{
    for (qsizetype i = da; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',' || c == u';' || (barra && (c == u'/' || c == u'\n'))) {
            dopo = i + 1;
            return i;
        }
        if (trattino(c)) {
            qsizetype j = i;
            while (j < t.size() && trattino(t[j]))
                ++j;
            const bool spazioPrima = i > 0 && t[i - 1].isSpace();
            const bool spazioDopo = j < t.size() && t[j].isSpace();
            if (spazioPrima || spazioDopo) {
                dopo = j;
                return i;
            }
            i = j - 1;
        }
    }
    dopo = t.size();
    return t.size();
}

// The words of the greeting that opens the title, 0 when there is none. The
// greetings are plain ASCII, so the title is compared as it is, case aside.
qsizetype paroleDelSaluto(QStringView titolo)
{
    for (const char16_t *saluto : kSaluti) {
        qsizetype i = 0, parole = 0;
        bool uguale = true;
        for (QStringView parola : QStringView(saluto).split(u' ')) {
            while (i < titolo.size() && titolo[i].isSpace())
                ++i;
            if (!titolo.mid(i).startsWith(parola, Qt::CaseInsensitive)) {
                uguale = false;
                break;
            }
            i += parola.size();
            ++parole;
            if (i >= titolo.size() || !titolo[i].isSpace()) {
                uguale = false;
                break;
            }
        }
        if (uguale)
            return parole;
    }
    return 0;
}

} // namespace

const NomeModerno *nomeModerno(const QString &chiave)
{
    static const QHash<QString, NomeModerno> tabella = tabellaAlias();
    const auto it = tabella.constFind(chiave);
    return it == tabella.cend() ? nullptr : &*it;
}

bool soggettoComune(const QString &chiave)
{
    static const QSet<QString> soggetti = [] {
        QSet<QString> insieme;
        for (const char16_t *s : kSoggetti)
            insieme.insert(QString::fromUtf16(s));
        return insieme;
    }();
    return soggetti.contains(chiave);
}

namespace {

// A piece of a text as a part: its brackets taken out as the hint.
ParteTesto parteTra(QStringView pezzo)
{
    ParteTesto parte;
    QString senzaParentesi;
    const qsizetype aperta = pezzo.indexOf(u'(');
    const qsizetype chiusa = aperta < 0 ? -1 : pezzo.indexOf(u')', aperta);
    if (chiusa > aperta) {
        parte.indizio = pezzo.mid(aperta + 1, chiusa - aperta - 1).trimmed().toString();
        senzaParentesi = pezzo.left(aperta).toString() + u' ' + pezzo.mid(chiusa + 1).toString();
        pezzo = senzaParentesi;
    } else if (aperta >= 0) {
        pezzo = pezzo.left(aperta); // "Como (Lago di" cut short by the field
    }
    parte.testo = ripulito(pezzo);
    return parte;
}

QList<ParteTesto> parti(QStringView t, bool saluto, bool barra)
{
    t = t.trimmed();
    QList<ParteTesto> risultato;
    qsizetype da = 0;
    bool dopoTrattino = false;
    while (da < t.size()) {
        qsizetype dopo = 0;
        const qsizetype fine = fineParte(t, da, dopo, barra);
        QStringView pezzo = t.mid(da, fine - da).trimmed();
        // The greeting belongs to the head: "Saluti da Como - Il lago".
        if (saluto && da == 0) {
            for (qsizetype parole = paroleDelSaluto(pezzo); parole > 0; --parole) {
                qsizetype i = 0;
                while (i < pezzo.size() && !pezzo[i].isSpace())
                    ++i;
                pezzo = pezzo.mid(i).trimmed();
            }
        }
        da = dopo;
        ParteTesto parte = parteTra(pezzo);
        parte.dopoTrattino = dopoTrattino;
        dopoTrattino = fine < t.size() && trattino(t[fine]);
        if (!parte.testo.isEmpty())
            risultato.append(std::move(parte));
    }
    return risultato;
}

} // namespace

QList<ParteTesto> partiDelTesto(QStringView testo, bool barra)
{
    return parti(testo, false, barra);
}

PartiTitolo partiDelTitolo(const QString &titolo)
{
    const QList<ParteTesto> tutte = parti(titolo, true, false);
    if (tutte.isEmpty())
        return {};
    PartiTitolo risultato;
    risultato.principale = tutte.first().testo;
    risultato.indizio = tutte.first().indizio;
    for (qsizetype i = 1; i < tutte.size(); ++i)
        risultato.altre.append(tutte[i].testo);
    return risultato;
}

qsizetype fineTestaByte(QByteArrayView titolo)
{
    // The rules of fineParte() on the code page's bytes: the dashes are '-',
    // 0x96 (en) and 0x97 (em); a space is also a tab or a no-break space.
    const auto spazio = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; };
    const auto trattinoByte = [](char c) { return c == '-' || c == '\x96' || c == '\x97'; };
    // partiDelTitolo() reads the title trimmed: a dash next to the spaces
    // that open or close it has no space beside it there.
    qsizetype inizio = 0, fine = titolo.size();
    while (inizio < fine && spazio(titolo[inizio]))
        ++inizio;
    while (fine > inizio && spazio(titolo[fine - 1]))
        --fine;
    for (qsizetype i = inizio; i < fine; ++i) {
        const char c = titolo[i];
        if (c == ',' || c == ';')
            return i;
        if (trattinoByte(c)) {
            qsizetype j = i;
            while (j < fine && trattinoByte(titolo[j]))
                ++j;
            if ((i > inizio && spazio(titolo[i - 1])) || (j < fine && spazio(titolo[j])))
                return i;
            i = j - 1;
        }
    }
    return titolo.size();
}
