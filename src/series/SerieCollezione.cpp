#include "SerieCollezione.h"

#include "NumeroCartolina.h"

#include "store/Archivio.h"
#include "store/Maiuscole.h"

#include <algorithm>
#include <cmath>

void RaccoltaSerie::aggiungi(qint64 posizione, const QString &editore, const QString &campoSerie)
{
    const std::optional<NumeroCartolina> letto = leggiNumero(campoSerie);
    if (!letto)
        return;
    // Few publishers, many cards: each spelling is folded once.
    auto trovato = chiaviEditori_.constFind(editore);
    if (trovato == chiaviEditori_.constEnd())
        trovato = chiaviEditori_.insert(editore, chiaveNome(editore));
    const QString &chiaveEditore = *trovato;
    const QString chiaveDiSerie = chiaveSerie(letto->serie);
    if (chiaveEditore.isEmpty() && chiaveDiSerie.isEmpty())
        return;
    const QString chiave = chiaveEditore + u'\t' + chiaveDiSerie;
    auto posto = indice_.constFind(chiave);
    if (posto == indice_.constEnd()) {
        posto = indice_.insert(chiave, serie_.size());
        serie_.push_back({chiaveEditore, chiaveDiSerie, editore.trimmed(), letto->serie, {}, {}});
    }
    SerieTrovata &s = serie_[*posto];
    s.numeri.push_back(letto->numero);
    s.posizioni.push_back(posizione);
}

std::vector<SerieTrovata> RaccoltaSerie::serie() const
{
    std::vector<SerieTrovata> tutte = serie_;
    for (SerieTrovata &s : tutte) {
        std::sort(s.numeri.begin(), s.numeri.end());
        s.numeri.erase(std::unique(s.numeri.begin(), s.numeri.end()), s.numeri.end());
    }
    std::sort(tutte.begin(), tutte.end(), [](const SerieTrovata &x, const SerieTrovata &y) {
        if (x.chiaveEditore != y.chiaveEditore)
            return x.chiaveEditore < y.chiaveEditore;
        // "B" before "AA", "2" before "10": shorter keys first, then A to Z.
        if (x.chiaveSerie.size() != y.chiaveSerie.size())
            return x.chiaveSerie.size() < y.chiaveSerie.size();
        return x.chiaveSerie < y.chiaveSerie;
    });
    return tutte;
}

std::vector<SerieTrovata> serieDelCatalogo(const QString &percorsoCatalogo, const Avanzamento &avanzamento,
                                           const Interruzione &interruzione)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    const qint64 totale = archivio.NumeroSchede();
    LetturaSequenziale lettura(archivio, 1024);
    RaccoltaSerie raccolta;
    // Each spelling of a publisher is decoded once, and the series field only
    // where it holds a digit.
    QHash<QByteArray, QString> editori;
    qint64 posizione = 0;
    while (const char *record = lettura.prossima()) {
        ++posizione;
        const QByteArrayView serie = TSchedaCartolina::byteCampoDa(record, Campo::Serie);
        if (std::any_of(serie.begin(), serie.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            const QByteArrayView byteEditore = TSchedaCartolina::byteCampoDa(record, Campo::Editore);
            auto editore = editori.constFind(byteEditore.toByteArray());
            if (editore == editori.constEnd())
                editore = editori.insert(byteEditore.toByteArray(), TSchedaCartolina::campoDa(record, Campo::Editore));
            raccolta.aggiungi(posizione, *editore, TSchedaCartolina::campoDa(record, Campo::Serie));
        }
        if (posizione % 8192 == 0) {
            if (avanzamento)
                avanzamento(posizione, totale);
            if (interruzione.richiesta())
                break;
        }
    }
    return raccolta.serie();
}

Completezza completezza(const std::vector<qint64> &numeri, std::optional<Intervallo> scelto)
{
    Completezza c;
    if (scelto)
        c.intervallo = *scelto;
    else if (!numeri.empty())
        c.intervallo = {numeri.front(), numeri.back()};
    else
        return c;
    const Intervallo &i = c.intervallo;
    qint64 atteso = i.da;
    for (auto n = std::lower_bound(numeri.begin(), numeri.end(), i.da); n != numeri.end() && *n <= i.a; ++n) {
        if (*n > atteso)
            c.buchi.push_back({atteso, *n - 1});
        atteso = *n + 1;
        ++c.possedute;
    }
    if (atteso <= i.a)
        c.buchi.push_back({atteso, i.a});
    c.mancanti = i.quanti() - c.possedute;
    return c;
}

QString testoIntervalli(const std::vector<Intervallo> &intervalli)
{
    QStringList parti;
    parti.reserve(qsizetype(intervalli.size()));
    for (const Intervallo &i : intervalli)
        parti.append(i.da == i.a ? QString::number(i.da) : QStringLiteral("%1-%2").arg(i.da).arg(i.a));
    return parti.join(QStringLiteral(", "));
}

QString testoPercento(const Completezza &c)
{
    // Rounded down: a series that misses one card in a thousand is not "100,0 %".
    const double decimi = std::floor(c.percento() * 10.0 + 1e-9) / 10.0;
    return QString::number(decimi, 'f', 1).replace(u'.', u',') + QStringLiteral(" %");
}
