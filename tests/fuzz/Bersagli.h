#pragma once

#include <cstddef>
#include <cstdint>

// The readers of bytes that come from outside, each as one function taking any
// bytes. Each checks the properties its reader promises and aborts on a broken
// one, so that the fuzzer reports it as a crash. The fuzz targets call them one
// each; the ordinary suite replays the stored corpora through all of them.
using Bersaglio = int (*)(const std::uint8_t *dati, std::size_t dimensione);

// A record's 28 fields, read whole and field by field, written back, and its summary line.
int bersaglioScheda(const std::uint8_t *dati, std::size_t dimensione);
// The password store's INI reading and rewriting, and the cipher's Decrypt.
int bersaglioPassword(const std::uint8_t *dati, std::size_t dimensione);
// The money normalisation of the value field.
int bersaglioValore(const std::uint8_t *dati, std::size_t dimensione);
// The rules on a catalogue name that the user types or pastes.
int bersaglioNomeCatalogo(const std::uint8_t *dati, std::size_t dimensione);
// The photo decoding, at full size and reduced, with its size caps.
int bersaglioFoto(const std::uint8_t *dati, std::size_t dimensione);
// The name of an attached file taken from a record.
int bersaglioNomeAllegato(const std::uint8_t *dati, std::size_t dimensione);
// The index of a catalogue's thumbnail store.
int bersaglioMiniature(const std::uint8_t *dati, std::size_t dimensione);
// A front photo's local features as the thumbnail store keeps them.
int bersaglioTratti(const std::uint8_t *dati, std::size_t dimensione);

// The CSV reader, then the cell rules on every row it gives.
int bersaglioImportaCsv(const std::uint8_t *dati, std::size_t dimensione);
// The spreadsheet readers (XLSX and ODS zips, our export, CSV) chosen by the bytes, then the cell rules.
int bersaglioImportaFoglio(const std::uint8_t *dati, std::size_t dimensione);
// A scan assembled from a scanner's frame parameters and bytes, and the card finder on it.
int bersaglioScansione(const std::uint8_t *dati, std::size_t dimensione);
// The journal of an overwrite, a backup version's manifest and file name.
int bersaglioBackup(const std::uint8_t *dati, std::size_t dimensione);
// The figures of the statistics over any records.
int bersaglioStatistiche(const std::uint8_t *dati, std::size_t dimensione);
// The places file beside a catalogue, and a card's title read for its place.
int bersaglioLuoghi(const std::uint8_t *dati, std::size_t dimensione);

struct VoceBersaglio {
    const char *nome; // also the folder of its corpus
    Bersaglio funzione;
};

inline constexpr VoceBersaglio kBersagli[] = {
    {"scheda", bersaglioScheda},
    {"password", bersaglioPassword},
    {"valore", bersaglioValore},
    {"nome_catalogo", bersaglioNomeCatalogo},
    {"foto", bersaglioFoto},
    {"nome_allegato", bersaglioNomeAllegato},
    {"importa_csv", bersaglioImportaCsv},
    {"importa_foglio", bersaglioImportaFoglio},
    {"scansione", bersaglioScansione},
    {"miniature", bersaglioMiniature},
    {"tratti", bersaglioTratti},
    {"backup", bersaglioBackup},
    {"statistiche", bersaglioStatistiche},
    {"luoghi", bersaglioLuoghi},
};

// Aborts with a message when a promised property does not hold.
void pretendi(bool condizione, const char *proprieta);
