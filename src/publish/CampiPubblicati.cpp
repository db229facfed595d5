#include "CampiPubblicati.h"

#include "store/Formati.h"

namespace ScritturaGalleria {

QString campoMostrato(const TSchedaCartolina &scheda, Campo campo, const Opzioni &opzioni)
{
    if (!opzioni.campi.contains(campo))
        return {};
    const QString dato = scheda.campo(campo);
    return campo == Campo::Valore ? importoInEuro(dato) : dato;
}

std::vector<CampoMostrato> campiMostrati(const TSchedaCartolina &scheda, const Opzioni &opzioni)
{
    std::vector<CampoMostrato> campi;
    for (const CampoPubblicabile &c : campiPubblicabili()) {
        QString testo = campoMostrato(scheda, c.campo, opzioni);
        if (!testo.isEmpty())
            campi.push_back({c.campo, c.etichetta, std::move(testo)});
    }
    return campi;
}

QString testoLuogo(const Luogo &luogo)
{
    QString testo = luogo.nome;
    if (!luogo.provincia.isEmpty())
        testo += QStringLiteral(" (%1)").arg(luogo.provincia);
    if (!luogo.paese.isEmpty())
        testo += QStringLiteral(", ") + luogo.paese;
    return testo;
}

} // namespace ScritturaGalleria
