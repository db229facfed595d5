/*
 * Writes and reads the manifest text, builds and parses version file names, and lists the versions
 * kept in a catalogue's backup folder. versioni takes each .dbc file whose name parses for the
 * folder's own name, whose manifest reads and whose size matches the manifest, and returns them
 * newest first. cataloghi relies on versioni to keep only the subfolders holding at least one
 * version.
 */
#include "VersioniBackup.h"

#include "catalogues/ElencoCataloghi.h"
#include "store/Cartelle.h"
#include "store/SchedaCartolina.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kFormatoData = QStringLiteral("yyyy-MM-dd HH.mm.ss");
// A manifest is a few lines; anything larger is not one.
constexpr qint64 kDimensioneMassimaManifesto = 4096;

} // namespace

namespace VersioniBackup {

QByteArray testoManifesto(const Manifesto &m)
{
    // One key=value per line; crc32 is written as 8 lowercase hex digits padded with zeros, so
    // 0x1a2b becomes 00001a2b.
    return QStringLiteral("schede=%1\ndimensione=%2\ncrc32=%3\ndimensione_origine=%4\nmodifica_origine=%5\n")
        .arg(m.schede)
        .arg(m.dimensione)
        .arg(m.crc32, 8, 16, QLatin1Char('0'))
        .arg(m.dimensioneOrigine)
        .arg(m.modificaOrigine)
        .toLatin1();
}

bool leggiManifesto(const QByteArray &testo, Manifesto &manifesto)
{
    QHash<QByteArray, QByteArray> valori;
    // Lines without '=' or beginning with it are ignored, unknown keys too, and a repeated key
    // keeps its last value.
    for (const QByteArray &riga : testo.split('\n')) {
        const qsizetype uguale = riga.indexOf('=');
        if (uguale > 0)
            valori.insert(riga.first(uguale).trimmed(), riga.sliced(uguale + 1).trimmed());
    }
    // A missing key yields an empty value, which fails its conversion, so all five keys must be
    // present and numeric.
    bool ok[5] = {};
    Manifesto letto;
    letto.schede = valori.value("schede").toLongLong(&ok[0]);
    letto.dimensione = valori.value("dimensione").toLongLong(&ok[1]);
    letto.crc32 = valori.value("crc32").toUInt(&ok[2], 16);
    letto.dimensioneOrigine = valori.value("dimensione_origine").toLongLong(&ok[3]);
    letto.modificaOrigine = valori.value("modifica_origine").toLongLong(&ok[4]);
    // The size must be exactly schede times kDimensioneScheda and the count not negative; on any
    // failure the caller's manifesto is left untouched.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || letto.schede < 0
        || letto.dimensione != letto.schede * kDimensioneScheda)
        return false;
    manifesto = letto;
    return true;
}

QString nomeVersione(const QString &nomeCatalogo, const QDateTime &quando, int numero)
{
    // The catalogue name, a space and the time in kFormatoData; number 2 appends " 2" before the
    // extension, number 1 nothing.
    QString nome = nomeCatalogo + QLatin1Char(' ') + quando.toString(kFormatoData);
    if (numero > 1)
        nome += QLatin1Char(' ') + QString::number(numero);
    return nome + Cartelle::kEstensioneCatalogo;
}

bool leggiNome(const QString &nomeFile, const QString &nomeCatalogo, QDateTime &quando, int &numero)
{
    // The first version of a second has no number, so " 1" names none: it would
    // stand for the same version as the name without a number. "\z" rather than "$",
    // which would also take a name ending in a line feed.
    static const QRegularExpression kModello(
        QStringLiteral("^(.*) (\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: ([2-9]|[1-9]\\d{1,5}))?\\.dbc\\z"));
    // The name before the time must equal nomeCatalogo exactly; the number group accepts 2 to 9 or
    // a number of two to six digits without a leading zero.
    const QRegularExpressionMatch trovato = kModello.match(nomeFile);
    if (!trovato.hasMatch() || trovato.captured(1) != nomeCatalogo)
        return false;
    // A time that the clock skipped (a daylight-saving change) names no version.
    const QDateTime data = QDateTime::fromString(trovato.captured(2), kFormatoData);
    // isValid rejects impossible fields such as month 13, and the round trip rejects any text that
    // reads back as a different time.
    if (!data.isValid() || data.toString(kFormatoData) != trovato.captured(2))
        return false;
    quando = data;
    // A name without a number is the first version of its second.
    numero = trovato.captured(3).isEmpty() ? 1 : trovato.captured(3).toInt();
    return true;
}

QString percorsoManifesto(const QString &percorsoVersione)
{
    QString percorso = percorsoVersione;
    // Without the catalogue extension the manifest extension is appended to the whole path.
    if (percorso.endsWith(Cartelle::kEstensioneCatalogo))
        percorso.chop(Cartelle::kEstensioneCatalogo.size());
    return percorso + kEstensioneManifesto;
}

QList<Versione> versioni(const QString &cartellaCatalogo)
{
    const QDir cartella(cartellaCatalogo);
    // Versions belong to the catalogue named like their folder; files named for another catalogue
    // are skipped.
    const QString nomeCatalogo = cartella.dirName();
    QList<Versione> trovate;
    for (const QFileInfo &info : cartella.entryInfoList({QStringLiteral("*.dbc")}, QDir::Files)) {
        Versione v;
        if (!leggiNome(info.fileName(), nomeCatalogo, v.quando, v.numero))
            continue;
        QFile manifesto(percorsoManifesto(info.absoluteFilePath()));
        // Only the first kDimensioneMassimaManifesto bytes are read, and a version file whose size
        // differs from the manifest's is skipped.
        if (!manifesto.open(QIODevice::ReadOnly)
            || !leggiManifesto(manifesto.read(kDimensioneMassimaManifesto), v.manifesto)
            || info.size() != v.manifesto.dimensione)
            continue;
        v.percorso = info.absoluteFilePath();
        trovate.append(v);
    }
    // Newest first; within one second the higher number comes first.
    std::sort(trovate.begin(), trovate.end(), [](const Versione &a, const Versione &b) {
        return a.quando != b.quando ? a.quando > b.quando : a.numero > b.numero;
    });
    return trovate;
}

QStringList cataloghi(const QString &cartellaBackup)
{
    // The mirrors of the photos and attachments are folders too: a folder
    // counts when it holds a version.
    QStringList nomi;
    const QDir cartella(cartellaBackup);
    for (const QString &nome : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Each subfolder is listed in full to see whether it holds a version.
        if (!versioni(cartella.filePath(nome)).isEmpty())
            nomi.append(nome);
    }
    std::sort(nomi.begin(), nomi.end(), ElencoCataloghi::precede);
    return nomi;
}

} // namespace VersioniBackup
