#pragma once

#include "ScritturaGalleria.h"

// The address the files of a gallery name one another by, so that the IIIF
// manifests and the Dublin Core table work from a disk and from a server.
namespace ScritturaGalleria {

// Whether the user's base address may be used: empty (the folder's own
// address), or a whole http:// or https:// address with a host and nothing
// after a "?" or "#".
bool indirizzoBaseValido(const QString &indirizzo);

// `opzioni.indirizzoBase` when given, or else the folder's own file: address;
// encoded as a URI and always ending in "/".
QString indirizzoCartella(const Opzioni &opzioni, const QString &cartella);

} // namespace ScritturaGalleria
