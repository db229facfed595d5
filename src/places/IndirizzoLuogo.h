#pragma once

#include "SceltaLuogo.h"

#include <QString>

#include <optional>

// Where a card was sent from and to, read from the texts on its back. The
// rules of the pictured place apply: an old name through the table of old
// names, a province in brackets to choose among places of one name, and a
// name several places bear taken only when one is far larger. A place read
// where it may not be meant is flagged uncertain.

// The town of an address: its last part that is neither a street, a person
// nor a country ("Via Mazzini 71, Torino", "Sig. Rossi - Bologna (Emilia)",
// "Spett. Ditta Bianchi, Corso Roma 3, 20100 Milano"), its postal code left
// out. Uncertain when a later part could not be read, or the town was taken
// from the end of a part with no separator ("Via Roma 3 Firenze").
Scelta sceltaDellIndirizzo(const QString &indirizzo);

// What the last part of an address, given alone, says of the whole when a
// comma, semicolon, slash or line end parts it from the rest: its town when
// it names one (the parts before it are not read then), nothing when the
// reading must go on to the parts before.
std::optional<Scelta> sceltaDellUltimaParte(const QString &parte);

// The town of a postmark ("Bologna 12.3.10", "Annullo a doppio cerchio - Roma",
// "ROMA FERROVIA *1.2.1910*"): the kind of postmark and its dates left out.
// Uncertain when only some words of a part name the town.
Scelta sceltaDelTimbro(const QString &timbro);
