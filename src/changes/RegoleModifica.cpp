#include "RegoleModifica.h"

#include "editor/Obbligatori.h"
#include "editor/Valore.h"

#include "store/Codifica1252.h"

#include <cstring>

namespace {

const CampoObbligatorio *obbligatorio(Campo campo)
{
    for (const CampoObbligatorio &o : campiObbligatori()) {
        if (o.campo == campo)
            return &o;
    }
    return nullptr;
}

// The value as the editor would store it; an empty text when it is refused, with the reason.
QString valoreFinale(const RegolaCampo &regola, const QString &attuale, QString &errore, qint64 posizione)
{
    QString testo = regola.cerca.isEmpty() ? regola.valore : QString(attuale).replace(regola.cerca, regola.valore);
    testo = taglia(testo);
    const DefinizioneCampo &d = definizione(regola.campo);
    const QString dove = posizione > 0 ? QStringLiteral(" nella scheda %1").arg(posizione) : QString();
    if (regola.campo == Campo::Valore)
        testo = normalizzaValore(testo);
    if (regola.campo == Campo::InVendita && testo != kInVenditaSi && testo != kInVenditaNo) {
        errore = QStringLiteral("Attenzione: il campo %1 accetta soltanto \"Sì\" o \"No\".").arg(QLatin1String(d.nome));
        return {};
    }
    if (testo.size() > d.capacita) {
        errore = QStringLiteral("Attenzione: il campo %1%2 supererebbe la lunghezza massima di %3 caratteri.")
                     .arg(QLatin1String(d.nome), dove)
                     .arg(d.capacita);
        return {};
    }
    if (testo.isEmpty()) {
        if (const CampoObbligatorio *o = obbligatorio(regola.campo)) {
            errore = o->messaggio;
            if (posizione > 0)
                errore += QStringLiteral(" (scheda %1)").arg(posizione);
            return {};
        }
    }
    return testo;
}

} // namespace

RegolePreparate::RegolePreparate(const QList<RegolaCampo> &regole)
{
    for (const RegolaCampo &regola : regole) {
        Preparata p{regola, {}, {}};
        if (regola.cerca.isEmpty()) {
            const QString testo = valoreFinale(regola, {}, p.errore, 0);
            p.valore = Codifica1252::codifica(testo, definizione(regola.campo).capacita);
        }
        regole_.append(std::move(p));
    }
}

QString RegolePreparate::applica(TSchedaCartolina &scheda, qint64 posizione) const
{
    for (const Preparata &p : regole_) {
        const DefinizioneCampo &d = definizione(p.regola.campo);
        if (p.regola.cerca.isEmpty()) {
            if (!p.errore.isEmpty()) {
                QString errore;
                valoreFinale(p.regola, {}, errore, posizione);
                return errore;
            }
            // A field that already holds the value keeps its bytes as they are.
            if (TSchedaCartolina::byteCampoDa(scheda.dati(), p.regola.campo) != QByteArrayView(p.valore)) {
                char *slot = scheda.dati() + d.offset;
                slot[0] = char(p.valore.size());
                std::memcpy(slot + 1, p.valore.constData(), std::size_t(p.valore.size()));
            }
            continue;
        }
        QString errore;
        const QString attuale = scheda.campo(p.regola.campo);
        const QString testo = valoreFinale(p.regola, attuale, errore, posizione);
        if (!errore.isEmpty())
            return errore;
        if (testo != attuale)
            scheda.impostaCampo(p.regola.campo, testo);
    }
    return {};
}

QString applicaRegole(const QList<RegolaCampo> &regole, TSchedaCartolina &scheda, qint64 posizione)
{
    return RegolePreparate(regole).applica(scheda, posizione);
}

QString controllaRegole(const QList<RegolaCampo> &regole)
{
    for (const RegolaCampo &regola : regole) {
        if (!regola.cerca.isEmpty())
            continue;
        QString errore;
        valoreFinale(regola, {}, errore, 0);
        if (!errore.isEmpty())
            return errore;
    }
    return {};
}
