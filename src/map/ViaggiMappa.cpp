#include "ViaggiMappa.h"

#include "Proiezione.h"

#include <QHash>

#include <algorithm>

bool ViaggiMappa::nelPeriodo(const ViaggioScheda &v, int da, int a) const
{
    if (v.anno == 0)
        return da <= annoMinimo && a >= annoMassimo;
    return v.anno >= da && v.anno <= a;
}

qint64 ViaggiMappa::quantiNelPeriodo(int da, int a) const
{
    return std::count_if(viaggi.begin(), viaggi.end(), [&](const ViaggioScheda &v) { return nelPeriodo(v, da, a); });
}

ViaggiMappa raccogliViaggi(const EsitoViaggi &esito)
{
    ViaggiMappa m;
    std::vector<int> luogoMappa(esito.luoghi.size(), -1);
    const auto luogo = [&](int i) {
        int &indice = luogoMappa[std::size_t(i)];
        if (indice < 0) {
            const Luogo &l = esito.luoghi[std::size_t(i)];
            indice = int(m.estremi.luoghi.size());
            m.estremi.luoghi.push_back({l, Proiezione::proietta(l.lat, l.lon), {}, 0});
        }
        return indice;
    };
    for (const ViaggioScheda &s : esito.schede) {
        if (!s.viaggiata)
            continue;
        ++m.viaggiate;
        if (!s.completo()) {
            ++m.incomplete;
            continue;
        }
        ViaggioScheda v = s;
        v.mittente = luogo(s.mittente);
        v.destinatario = luogo(s.destinatario);
        for (const auto &[indice, incerto] : {std::pair{v.mittente, v.mittenteIncerto},
                                              std::pair{v.destinatario, v.destinatarioIncerto}}) {
            LuogoMappa &l = m.estremi.luoghi[std::size_t(indice)];
            if (l.posizioni.empty() || l.posizioni.back() != v.posizione) {
                l.posizioni.push_back(v.posizione);
                l.incerte += incerto ? 1 : 0;
            }
        }
        m.viaggi.push_back(v);
    }
    m.estremi.collocate = qint64(m.viaggi.size());
    for (const ViaggioScheda &v : m.viaggi)
        if (v.anno > 0) {
            m.annoMinimo = m.annoMinimo == 0 ? v.anno : std::min(m.annoMinimo, v.anno);
            m.annoMassimo = std::max(m.annoMassimo, v.anno);
        }
    // Oldest first, undated last, in file order within a year: counted by
    // year, as the years are few and the journeys many.
    const auto casella = [&](const ViaggioScheda &v) {
        return std::size_t(v.anno == 0 ? m.annoMassimo - m.annoMinimo + 1 : v.anno - m.annoMinimo);
    };
    std::vector<std::size_t> inizio(std::size_t(m.annoMassimo - m.annoMinimo + 3), 0);
    for (const ViaggioScheda &v : m.viaggi)
        ++inizio[casella(v) + 1];
    for (std::size_t i = 1; i < inizio.size(); ++i)
        inizio[i] += inizio[i - 1];
    std::vector<ViaggioScheda> ordinati(m.viaggi.size());
    for (const ViaggioScheda &v : m.viaggi)
        ordinati[inizio[casella(v)]++] = v;
    m.viaggi = std::move(ordinati);
    return m;
}

std::vector<Rotta> rotte(const ViaggiMappa &viaggi, const std::vector<Grappolo> &grappoli, int da, int a)
{
    std::vector<int> grappoloDi(viaggi.estremi.luoghi.size(), -1);
    for (std::size_t g = 0; g < grappoli.size(); ++g)
        for (const int membro : grappoli[g].membri)
            if (membro >= 0 && std::size_t(membro) < grappoloDi.size())
                grappoloDi[std::size_t(membro)] = int(g);
    std::vector<Rotta> risultato;
    QHash<qint64, int> indice;
    for (const ViaggioScheda &v : viaggi.viaggi) {
        if (!viaggi.nelPeriodo(v, da, a))
            continue;
        const int gDa = grappoloDi[std::size_t(v.mittente)];
        const int gA = grappoloDi[std::size_t(v.destinatario)];
        if (gDa < 0 || gA < 0 || gDa == gA)
            continue;
        const qint64 chiave = qint64(gDa) << 32 | qint64(gA);
        auto it = indice.constFind(chiave);
        if (it == indice.cend()) {
            it = indice.insert(chiave, int(risultato.size()));
            risultato.push_back({gDa, gA, grappoli[std::size_t(gDa)].centro, grappoli[std::size_t(gA)].centro, {}, 0});
        }
        Rotta &r = risultato[std::size_t(*it)];
        r.posizioni.push_back(v.posizione);
        r.incerte += v.mittenteIncerto || v.destinatarioIncerto ? 1 : 0;
    }
    for (Rotta &r : risultato)
        std::sort(r.posizioni.begin(), r.posizioni.end());
    std::stable_sort(risultato.begin(), risultato.end(),
                     [](const Rotta &x, const Rotta &y) { return x.posizioni.size() > y.posizioni.size(); });
    return risultato;
}

QString nomeRotta(const ViaggiMappa &viaggi, const std::vector<Grappolo> &grappoli, const Rotta &rotta)
{
    const auto nome = [&](int g) {
        return g >= 0 && std::size_t(g) < grappoli.size() ? viaggi.estremi.nomeGrappolo(grappoli[std::size_t(g)])
                                                          : QString();
    };
    return nome(rotta.da) + QStringLiteral(" → ") + nome(rotta.a);
}
