#include "SerieCollezione.h"

#include "NumeroCartolina.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/LetturaParallela.h"
#include "store/Maiuscole.h"

#include <algorithm>
#include <cmath>

std::size_t RaccoltaSerie::Grafie::indice(const QString &testo)
{
    auto trovata = posto.constFind(testo);
    if (trovata == posto.constEnd()) {
        trovata = posto.insert(testo, testi.size());
        testi.push_back(testo);
        carte.push_back(0);
    }
    return *trovata;
}

QString RaccoltaSerie::Grafie::piuUsata() const
{
    // The spelling most cards use, the first of them on a tie.
    std::size_t scelta = 0;
    for (std::size_t i = 1; i < carte.size(); ++i)
        if (carte[i] > carte[scelta])
            scelta = i;
    return testi.empty() ? QString() : testi[scelta];
}

std::optional<std::size_t> RaccoltaSerie::posto(const QString &editore, const NumeroCartolina &letto)
{
    // Few publishers, many cards: each spelling is folded once.
    auto trovato = chiaviEditori_.constFind(editore);
    if (trovato == chiaviEditori_.constEnd())
        trovato = chiaviEditori_.insert(editore, chiaveNome(editore));
    const QString &chiaveEditore = *trovato;
    const QString chiaveDiSerie = chiaveSerie(letto.serie);
    if (chiaveEditore.isEmpty() && chiaveDiSerie.isEmpty())
        return std::nullopt;
    const QString chiave = chiaveEditore + u'\t' + chiaveDiSerie;
    auto posto = indice_.constFind(chiave);
    if (posto == indice_.constEnd()) {
        posto = indice_.insert(chiave, serie_.size());
        serie_.push_back({chiaveEditore, chiaveDiSerie, {}, {}, {}, {}});
        grafie_.emplace_back();
    }
    return *posto;
}

void RaccoltaSerie::conta(std::size_t serie, qint64 posizione, qint64 numero, std::size_t editore,
                          std::size_t prefisso)
{
    ++grafie_[serie].editori.carte[editore];
    ++grafie_[serie].serie.carte[prefisso];
    SerieTrovata &s = serie_[serie];
    s.numeri.push_back(numero);
    s.posizioni.push_back(posizione);
}

void RaccoltaSerie::aggiungi(qint64 posizione, const QString &editore, const QString &campoSerie)
{
    const std::optional<NumeroCartolina> letto = leggiNumero(campoSerie);
    if (!letto)
        return;
    const std::optional<std::size_t> serie = posto(editore, *letto);
    if (!serie)
        return;
    Gruppo &g = grafie_[*serie];
    conta(*serie, posizione, letto->numero, g.editori.indice(editore.trimmed()), g.serie.indice(letto->serie));
}

void RaccoltaSerie::aggiungiByte(qint64 posizione, QByteArrayView editore, QByteArrayView campoSerie)
{
    // The number is the last run of digits (only ASCII digits are digits in
    // the code page); what comes before and after it decides the series.
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype fine = campoSerie.size();
    while (fine > 0 && !cifra(campoSerie[fine - 1]))
        --fine;
    qsizetype inizio = fine;
    while (inizio > 0 && cifra(campoSerie[inizio - 1]))
        --inizio;
    if (inizio == fine || fine - inizio > 6)
        return;
    qint64 numero = 0;
    for (qsizetype i = inizio; i < fine; ++i)
        numero = numero * 10 + (campoSerie[i] - '0');
    if (numero < 1 || numero > kNumeroMassimo)
        return;
    chiaveScorciatoia_.resize(0);
    chiaveScorciatoia_.append(editore).append('\0').append(campoSerie.first(inizio)).append('\0').append(
        campoSerie.sliced(fine));
    auto scorciatoia = scorciatoie_.constFind(chiaveScorciatoia_);
    if (scorciatoia == scorciatoie_.constEnd()) {
        Scorciatoia nuova;
        const QString testoEditore = Codifica1252::decodifica(editore.data(), int(editore.size()));
        const std::optional<NumeroCartolina> letto =
            leggiNumero(Codifica1252::decodifica(campoSerie.data(), int(campoSerie.size())));
        if (letto) {
            if (const std::optional<std::size_t> serie = posto(testoEditore, *letto)) {
                Gruppo &g = grafie_[*serie];
                nuova = {qsizetype(*serie), g.editori.indice(testoEditore.trimmed()), g.serie.indice(letto->serie)};
            }
        }
        scorciatoia = scorciatoie_.insert(chiaveScorciatoia_, nuova);
    }
    if (scorciatoia->serie >= 0)
        conta(std::size_t(scorciatoia->serie), posizione, numero, scorciatoia->editore, scorciatoia->prefisso);
}

std::vector<SerieTrovata> RaccoltaSerie::serie() const
{
    std::vector<SerieTrovata> tutte = serie_;
    for (std::size_t i = 0; i < tutte.size(); ++i) {
        tutte[i].editore = grafie_[i].editori.piuUsata();
        tutte[i].serie = grafie_[i].serie.piuUsata();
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
        Gruppo &g = grafie_[*posto];
        const Gruppo &altre = dopo.grafie_[i];
        for (auto [mie, loro] : {std::pair{&g.editori, &altre.editori}, std::pair{&g.serie, &altre.serie}})
            for (std::size_t k = 0; k < loro->testi.size(); ++k)
                mie->carte[mie->indice(loro->testi[k])] += loro->carte[k];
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
        qint64 lette = 0;
        while (const char *record = parte.prossima()) {
            raccolta.aggiungiByte(parte.posizione(), TSchedaCartolina::byteCampoDa(record, Campo::Editore),
                                  TSchedaCartolina::byteCampoDa(record, Campo::Serie));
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
