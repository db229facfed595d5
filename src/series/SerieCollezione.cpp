#include "SerieCollezione.h"

#include "NumeroCartolina.h"

#include "store/Archivio.h"
#include "store/LetturaParallela.h"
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
        serie_.push_back({chiaveEditore, chiaveDiSerie, {}, {}, {}, {}});
        grafie_.emplace_back();
    }
    Grafie &g = grafie_[*posto];
    for (auto &[grafie, testo] : {std::pair{&g.editori, editore.trimmed()}, std::pair{&g.serie, letto->serie}}) {
        auto conteggio = grafie->find(testo);
        if (conteggio == grafie->end())
            conteggio = grafie->insert(testo, {0, qint64(grafie->size())});
        ++conteggio->first;
    }
    SerieTrovata &s = serie_[*posto];
    s.numeri.push_back(letto->numero);
    s.posizioni.push_back(posizione);
}

std::vector<SerieTrovata> RaccoltaSerie::serie() const
{
    // The spelling most cards use, the first of them on a tie.
    const auto piuUsata = [](const QHash<QString, std::pair<qint64, qint64>> &grafie) {
        QString scelta;
        std::pair<qint64, qint64> migliore{-1, 0};
        for (auto g = grafie.cbegin(); g != grafie.cend(); ++g)
            if (g->first > migliore.first || (g->first == migliore.first && g->second < migliore.second)) {
                migliore = *g;
                scelta = g.key();
            }
        return scelta;
    };
    std::vector<SerieTrovata> tutte = serie_;
    for (std::size_t i = 0; i < tutte.size(); ++i) {
        tutte[i].editore = piuUsata(grafie_[i].editori);
        tutte[i].serie = piuUsata(grafie_[i].serie);
    }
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

void RaccoltaSerie::unisci(const RaccoltaSerie &dopo)
{
    for (std::size_t i = 0; i < dopo.serie_.size(); ++i) {
        const SerieTrovata &sua = dopo.serie_[i];
        auto posto = indice_.constFind(sua.chiave());
        if (posto == indice_.constEnd()) {
            posto = indice_.insert(sua.chiave(), serie_.size());
            serie_.push_back({sua.chiaveEditore, sua.chiaveSerie, {}, {}, {}, {}});
            grafie_.emplace_back();
        }
        SerieTrovata &mia = serie_[*posto];
        mia.numeri.insert(mia.numeri.end(), sua.numeri.begin(), sua.numeri.end());
        mia.posizioni.insert(mia.posizioni.end(), sua.posizioni.begin(), sua.posizioni.end());
        // The spellings seen later come after those seen here, in their own order.
        Grafie &g = grafie_[*posto];
        const Grafie &altre = dopo.grafie_[i];
        for (auto [mie, loro] : {std::pair{&g.editori, &altre.editori}, std::pair{&g.serie, &altre.serie}}) {
            const qint64 dopoLeMie = qint64(mie->size());
            for (auto l = loro->cbegin(); l != loro->cend(); ++l) {
                auto conteggio = mie->find(l.key());
                if (conteggio == mie->end())
                    mie->insert(l.key(), {l->first, dopoLeMie + l->second});
                else
                    conteggio->first += l->first;
            }
        }
    }
    for (auto e = dopo.chiaviEditori_.cbegin(); e != dopo.chiaviEditori_.cend(); ++e)
        chiaviEditori_.insert(e.key(), e.value());
}

std::vector<SerieTrovata> serieDelCatalogo(const QString &percorsoCatalogo, const Avanzamento &avanzamento,
                                           const Interruzione &interruzione)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    const LetturaParallela lettura(archivio);
    const qint64 totale = lettura.totale();
    // The two halves of a long file at once, each collected apart, then joined in file order.
    std::array<RaccoltaSerie, 2> meta = leggiAMeta(lettura, [&](LetturaParallela::Parte parte) {
        RaccoltaSerie raccolta;
        // Each spelling of a publisher is decoded once, and the series field only
        // where it holds a digit.
        QHash<QByteArray, QString> editori;
        QByteArray ultimoEditore;
        QString ultimo;
        qint64 lette = 0;
        while (const char *record = parte.prossima()) {
            const QByteArrayView serie = TSchedaCartolina::byteCampoDa(record, Campo::Serie);
            if (std::any_of(serie.begin(), serie.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                const QByteArrayView byteEditore = TSchedaCartolina::byteCampoDa(record, Campo::Editore);
                if (byteEditore != QByteArrayView(ultimoEditore)) {
                    ultimoEditore = byteEditore.toByteArray();
                    auto editore = editori.constFind(ultimoEditore);
                    if (editore == editori.constEnd())
                        editore = editori.insert(ultimoEditore, TSchedaCartolina::campoDa(record, Campo::Editore));
                    ultimo = *editore;
                }
                raccolta.aggiungi(parte.posizione(), ultimo, TSchedaCartolina::campoDa(record, Campo::Serie));
            }
            if (++lette % 8192 == 0) {
                // The first half tells for both: they go at the same pace.
                if (avanzamento && parte.posizione() == lette)
                    avanzamento(std::min(totale, 2 * lette), totale);
                if (interruzione.richiesta())
                    break;
            }
        }
        return raccolta;
    });
    meta[0].unisci(meta[1]);
    return meta[0].serie();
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
