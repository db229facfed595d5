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
    const QList<FileStorico::Voce> voci = FileStorico::leggi(percorsoCatalogo);
    QSet<qint64> annullati;
    for (const FileStorico::Voce &v : voci) {
        if (v.tipo == FileStorico::Tipo::Annullamento)
            annullati.insert(v.riferimento);
    }
    // The newest change that is not an undo and was not undone: an import or a
    // restore there stops the search, so that no earlier change is taken back in its place.
    qint64 bersaglio = 0;
    for (auto it = voci.crbegin(); it != voci.crend() && bersaglio == 0; ++it) {
        if (it->tipo != FileStorico::Tipo::Annullamento && !annullati.contains(it->lotto))
            bersaglio = it->lotto;
    }
    if (bersaglio == 0)
        return std::nullopt;
    Cambiamento c;
    c.lotto = bersaglio;
    QSet<qint64> schede;
    for (const FileStorico::Voce &v : voci) {
        if (v.lotto != bersaglio)
            continue;
        c.tipo = v.tipo;
        c.quando = v.quando;
        c.annullabile = c.annullabile && FileStorico::annullabile(v.tipo) && v.campo >= 0;
        c.voci.append(v);
        schede.insert(v.posizione);
    }
    c.schede = schede.size();
    return c;
}

namespace {

QString quando(const Cambiamento &c)
{
    return QLocale(QLocale::Italian).toString(c.quando.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString schede(qint64 n)
{
    return n == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(n);
}

} // namespace

QString descrizione(const Cambiamento &c)
{
    if (!c.annullabile) {
        switch (c.tipo) {
        case FileStorico::Tipo::Ripristino:
            return QStringLiteral("il ripristino da backup del %1").arg(quando(c));
        case FileStorico::Tipo::Importazione:
            return QStringLiteral("l'importazione di %1 del %2").arg(schede(c.schede), quando(c));
        default:
            return QStringLiteral("l'inserimento della scheda %1 del %2").arg(c.voci.value(0).posizione).arg(quando(c));
        }
    }
    QStringList campi;
    for (const FileStorico::Voce &v : c.voci) {
        const QString nome = QLatin1String(kCampiScheda[std::size_t(v.campo)].nome);
        if (!campi.contains(nome))
            campi.append(nome);
    }
    const QString cosa = c.tipo == FileStorico::Tipo::Salvataggio
                             ? QStringLiteral("il salvataggio della scheda %1").arg(c.voci.value(0).posizione)
                             : QStringLiteral("la modifica di %1").arg(schede(c.schede));
    return QStringLiteral("%1 del %2 (campi: %3)").arg(cosa, quando(c), campi.join(QStringLiteral(", ")));
}

QString motivoRifiuto(const Cambiamento &c)
{
    const QString perche = c.tipo == FileStorico::Tipo::Ripristino
                               ? QStringLiteral("un ripristino da backup non si può annullare")
                               : QStringLiteral("le schede aggiunte non si possono togliere con l'annullamento");
    return QStringLiteral("L'ultima modifica del catalogo è %1: %2. Le modifiche precedenti restano come sono.")
        .arg(descrizione(c), perche);
}

qint64 annulla(Archivio &archivio, const Cambiamento &c)
{
    if (!c.annullabile)
        throw std::logic_error("modifica non annullabile");
    // The lines in the order of their records (a change writes them so already),
    // walked alongside the records, which come in the same order.
    std::vector<const FileStorico::Voce *> voci;
    voci.reserve(std::size_t(c.voci.size()));
    for (const FileStorico::Voce &v : c.voci)
        voci.push_back(&v);
    std::stable_sort(voci.begin(), voci.end(),
                     [](const FileStorico::Voce *a, const FileStorico::Voce *b) { return a->posizione < b->posizione; });
    std::vector<qint64> posizioni;
    for (const FileStorico::Voce *v : voci) {
        if (posizioni.empty() || posizioni.back() != v->posizione)
            posizioni.push_back(v->posizione);
    }
    if (!posizioni.empty() && posizioni.back() > archivio.NumeroSchede())
        throw SchedaCambiata(posizioni.back());
    auto prossima = voci.cbegin();
    const auto esito = ScritturaLotto::scrivi(
        archivio, posizioni, FileStorico::Tipo::Annullamento, c.lotto, [&](qint64 posizione, TSchedaCartolina &scheda) {
            for (; prossima != voci.cend() && (*prossima)->posizione == posizione; ++prossima) {
                const FileStorico::Voce &v = **prossima;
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
