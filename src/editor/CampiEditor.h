#pragma once

#include "store/SchedaCartolina.h"

#include <QString>

#include <array>
#include <optional>

// The 21 text fields that the editor shows in edits, in their order on screen
// (which is also the order of the record and of the Return ring), each with the
// name of its edit.
struct CampoEditor {
    Campo campo;
    const char *nomeEdit;
};

inline constexpr int kNumeroCampiTesto = 21;
extern const std::array<CampoEditor, kNumeroCampiTesto> kCampiTesto;

// Index in kCampiTesto of a text field; -1 for the fields without an edit.
int indiceCampoTesto(Campo campo);

// What the editor's controls hold of one record, as plain texts.
struct ContenutoScheda {
    std::array<QString, kNumeroCampiTesto> testi; // in the order of kCampiTesto
    // The for-sale box: ticked, unticked, or (for a stored mark that is neither
    // "Sì" nor "No") left as it is.
    std::optional<bool> inVendita;
    std::array<QString, 3> file;        // File01 to File03
    std::array<QString, 3> descrizioni; // Desc01 to Desc03

    QString testo(Campo campo) const { return testi[std::size_t(indiceCampoTesto(campo))]; }
};

// The record's fields as the editor shows them, read and trimmed.
ContenutoScheda contenutoDaScheda(const TSchedaCartolina &scheda);

// The record to store: every text trimmed, encoded and cut to its capacity;
// the for-sale mark "Sì" or "No" (an unknown state counts as unticked).
TSchedaCartolina schedaDaContenuto(const ContenutoScheda &contenuto);

// The field that Return moves to: the next one on screen, after the notes the title.
Campo campoSuccessivo(Campo campo);
