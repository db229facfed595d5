#pragma once

#include "PagineGalleria.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// The gallery's cards as a Dublin Core table, one row a card, for the
// collection systems that import a spreadsheet with "dcterms:" headings:
// UTF-8 without a byte-order mark, commas, fields quoted where they must be
// (RFC 4180), each value as the card's page shows it and only when ticked.
namespace DublinCore {

// The headings: the terms, then the published pictures' file names in the folder.
const QStringList &intestazioni();

// `immagini[i]` tells what was published of `schede[i]`.
QByteArray tabella(const std::vector<SchedaPubblicata> &schede, const std::vector<PagineGalleria::Immagini> &immagini,
                   const QString &indirizzo, const ScritturaGalleria::Opzioni &opzioni);

// A field of the table, quoted when it holds a comma, a quote or a line break.
QString campoCsv(const QString &testo);

} // namespace DublinCore
