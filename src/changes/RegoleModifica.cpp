#include "RegoleModifica.h"

#include "editor/Obbligatori.h"
#include "editor/Valore.h"

#include "store/Codifica1252.h"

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

QString applicaRegole(const QList<RegolaCampo> &regole, TSchedaCartolina &scheda, qint64 posizione)
{
    for (const RegolaCampo &regola : regole) {
        QString errore;
        const QString attuale = scheda.campo(regola.campo);
        const QString testo = valoreFinale(regola, attuale, errore, posizione);
        if (!errore.isEmpty())
            return errore;
        // A field whose text does not change keeps its bytes as they are.
        if (testo != attuale)
            scheda.impostaCampo(regola.campo, testo);
    }
    return {};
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
