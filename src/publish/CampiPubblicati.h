#pragma once

#include "ScritturaGalleria.h"

#include <vector>

// What a card's page shows of its fields, which every other file of the
// gallery (the IIIF manifests, the Dublin Core table, the XMP of the pictures)
// publishes too and never more: the ticked fields that are not empty, as the
// program shows them.
namespace ScritturaGalleria {

struct CampoMostrato {
    Campo campo;
    QString etichetta;
    QString testo;
};

// In the order of campiPubblicabili().
std::vector<CampoMostrato> campiMostrati(const TSchedaCartolina &scheda, const Opzioni &opzioni);

// The field as the page shows it; empty when unticked or empty.
QString campoMostrato(const TSchedaCartolina &scheda, Campo campo, const Opzioni &opzioni);

// "Agrigento (AG), IT": how the gallery names a card's pictured place.
QString testoLuogo(const Luogo &luogo);
} // namespace ScritturaGalleria
