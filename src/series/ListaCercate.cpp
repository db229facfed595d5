#include "ListaCercate.h"

#include "NumeroCartolina.h"

#include "store/FileCatalogo.h"
#include "store/FileFirmato.h"
#include "store/Maiuscole.h"

#include <QFile>
#include <QSet>

namespace {

const QByteArray kIntestazione = QByteArrayLiteral(
    "# cartoline cercate: editore, serie, numero, titolo, prezzo massimo, nota, trovata nella scheda");
constexpr int kColonne = 7;

// A text written back must read as one field of one line.
QByteArray campo(const QString &testo)
{
    return QString(testo).replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ').trimmed().toUtf8();
}

// The series and number of a wanted card read as the series field of a record would be.
std::optional<NumeroCartolina> numeroCercato(const Cercata &c)
{
    if (c.numero.trimmed().isEmpty())
        return std::nullopt;
    return leggiNumero(c.serie.trimmed() + u' ' + c.numero.trimmed());
}

} // namespace

namespace ListaCercate {

QByteArray testo(const QList<Cercata> &cercate)
{
    QByteArray testo = kIntestazione + '\n';
    for (const Cercata &c : cercate)
        testo += campo(c.editore) + '\t' + campo(c.serie) + '\t' + campo(c.numero) + '\t' + campo(c.titolo) + '\t'
                 + campo(c.prezzoMassimo) + '\t' + campo(c.nota) + '\t' + QByteArray::number(c.trovata) + '\n';
    return testo;
}

QList<Cercata> daTesto(const QByteArray &testo)
{
    QList<Cercata> cercate;
    for (QByteArray riga : testo.split('\n')) {
        if (riga.endsWith('\r'))
            riga.chop(1);
        const QList<QByteArray> c = riga.split('\t');
        if (c.size() != kColonne || riga.startsWith('#'))
            continue;
        Cercata cercata;
        cercata.editore = QString::fromUtf8(c[0]).simplified();
        cercata.serie = QString::fromUtf8(c[1]).simplified();
        cercata.numero = QString::fromUtf8(c[2]).simplified();
        cercata.titolo = QString::fromUtf8(c[3]).simplified();
        cercata.prezzoMassimo = QString::fromUtf8(c[4]).simplified();
        cercata.nota = QString::fromUtf8(c[5]).simplified();
        bool ok = false;
        cercata.trovata = c[6].trimmed().toLongLong(&ok);
        if (!ok || cercata.trovata < 0)
            cercata.trovata = 0;
        // A line with nothing to look for is no card.
        if (cercata.numero.isEmpty() && cercata.titolo.isEmpty())
            continue;
        cercate.append(cercata);
    }
    return cercate;
}

QList<Cercata> leggi(const QString &percorsoCatalogo)
{
    QFile file(FileCatalogo::percorsoCercate(percorsoCatalogo));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return daTesto(file.readAll());
}

bool salva(const QString &percorsoCatalogo, const QList<Cercata> &cercate)
{
    return FileFirmato::scrivi(FileCatalogo::percorsoCercate(percorsoCatalogo), testo(cercate),
                               FileFirmato::Scrittura::Durevole);
}

bool corrisponde(const Cercata &cercata, const QString &editore, const QString &campoSerie, const QString &titolo)
{
    const QString titoloCercato = chiaveNome(cercata.titolo);
    if (!titoloCercato.isEmpty() && titoloCercato == chiaveNome(titolo))
        return true;
    const QString editoreCercato = chiaveNome(cercata.editore);
    if (editoreCercato.isEmpty() || editoreCercato != chiaveNome(editore))
        return false;
    const std::optional<NumeroCartolina> cercato = numeroCercato(cercata);
    const std::optional<NumeroCartolina> numero = leggiNumero(campoSerie);
    return cercato && numero && cercato->numero == numero->numero
           && chiaveSerie(cercato->serie) == chiaveSerie(numero->serie);
}

QList<qsizetype> corrispondenti(const QList<Cercata> &cercate, const QString &editore, const QString &campoSerie,
                                const QString &titolo)
{
    QList<qsizetype> indici;
    for (qsizetype i = 0; i < cercate.size(); ++i)
        if (cercate[i].trovata == 0 && corrisponde(cercate[i], editore, campoSerie, titolo))
            indici.append(i);
    return indici;
}

qsizetype aggiungiMancanti(QList<Cercata> &cercate, const SerieTrovata &serie, const Completezza &completezza)
{
    QSet<qint64> presenti;
    for (const Cercata &c : cercate) {
        const std::optional<NumeroCartolina> n = numeroCercato(c);
        if (n && chiaveNome(c.editore) == serie.chiaveEditore && chiaveSerie(n->serie) == serie.chiaveSerie)
            presenti.insert(n->numero);
    }
    const qsizetype prima = cercate.size();
    for (const Intervallo &buco : completezza.buchi)
        for (qint64 n = buco.da; n <= buco.a; ++n)
            if (!presenti.contains(n))
                cercate.append({serie.editore, serie.serie, QString::number(n), {}, {}, {}, 0});
    return cercate.size() - prima;
}

QString descrizione(const Cercata &cercata)
{
    QStringList parti;
    if (!cercata.editore.isEmpty())
        parti.append(cercata.editore);
    const QString numero = QStringList{cercata.serie, cercata.numero}.join(u' ').trimmed();
    if (!numero.isEmpty())
        parti.append(numero.front().isDigit() ? QStringLiteral("n. ") + numero : numero);
    if (!cercata.titolo.isEmpty())
        parti.append(QStringLiteral("\"%1\"").arg(cercata.titolo));
    return parti.join(QStringLiteral(", "));
}

} // namespace ListaCercate
