#include "Annullamento.h"

#include "store/ScritturaLotto.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Annullamento {

SchedaCambiata::SchedaCambiata(qint64 p)
    : std::runtime_error("scheda cambiata")
    , posizione(p)
{}

std::optional<Cambiamento> ultimo(const QString &percorsoCatalogo)
{
    const QList<Storico::Voce> voci = Storico::leggi(percorsoCatalogo);
    QSet<qint64> annullati;
    for (const Storico::Voce &v : voci) {
        if (v.tipo == Storico::Tipo::Annullamento)
            annullati.insert(v.riferimento);
    }
    qint64 bersaglio = 0;
    for (auto it = voci.crbegin(); it != voci.crend() && bersaglio == 0; ++it) {
        if (Storico::annullabile(it->tipo) && it->campo >= 0 && !annullati.contains(it->lotto))
            bersaglio = it->lotto;
    }
    if (bersaglio == 0)
        return std::nullopt;
    Cambiamento c;
    c.lotto = bersaglio;
    QSet<qint64> schede;
    for (const Storico::Voce &v : voci) {
        if (v.lotto != bersaglio)
            continue;
        c.tipo = v.tipo;
        c.quando = v.quando;
        c.voci.append(v);
        schede.insert(v.posizione);
    }
    c.schede = schede.size();
    return c;
}

QString descrizione(const Cambiamento &c)
{
    QStringList campi;
    for (const Storico::Voce &v : c.voci) {
        const QString nome = QLatin1String(kCampiScheda[std::size_t(v.campo)].nome);
        if (!campi.contains(nome))
            campi.append(nome);
    }
    const QString quando =
        QLocale(QLocale::Italian).toString(c.quando.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString cosa = c.tipo == Storico::Tipo::Salvataggio
                             ? QStringLiteral("il salvataggio della scheda %1").arg(c.voci.value(0).posizione)
                             : QStringLiteral("la modifica di %1 schede").arg(c.schede);
    return QStringLiteral("%1 del %2 (campi: %3)").arg(cosa, quando, campi.join(QStringLiteral(", ")));
}

qint64 annulla(Archivio &archivio, const Cambiamento &c)
{
    // The lines in the order of their records (a change writes them so already),
    // walked alongside the records, which come in the same order.
    std::vector<const Storico::Voce *> voci;
    voci.reserve(std::size_t(c.voci.size()));
    for (const Storico::Voce &v : c.voci)
        voci.push_back(&v);
    std::stable_sort(voci.begin(), voci.end(),
                     [](const Storico::Voce *a, const Storico::Voce *b) { return a->posizione < b->posizione; });
    std::vector<qint64> posizioni;
    for (const Storico::Voce *v : voci) {
        if (posizioni.empty() || posizioni.back() != v->posizione)
            posizioni.push_back(v->posizione);
    }
    if (!posizioni.empty() && posizioni.back() > archivio.NumeroSchede())
        throw SchedaCambiata(posizioni.back());
    auto prossima = voci.cbegin();
    const auto esito = ScritturaLotto::scrivi(
        archivio, posizioni, Storico::Tipo::Annullamento, c.lotto, [&](qint64 posizione, TSchedaCartolina &scheda) {
            for (; prossima != voci.cend() && (*prossima)->posizione == posizione; ++prossima) {
                const Storico::Voce &v = **prossima;
                char *slot = scheda.dati() + kCampiScheda[std::size_t(v.campo)].offset;
                // The record must still hold what the change wrote.
                if (std::memcmp(slot, v.dopo.constData(), std::size_t(v.dopo.size())) != 0)
                    throw SchedaCambiata(posizione);
                std::memcpy(slot, v.prima.constData(), std::size_t(v.prima.size()));
            }
        });
    return esito.lotto;
}

} // namespace Annullamento
