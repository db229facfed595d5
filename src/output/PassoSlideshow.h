#pragma once

#include <QString>

// One step of the slideshow over a catalogue file: which record comes next,
// given the position shown last.
struct PassoSlideshow {
    enum class Tipo {
        ArchivioVuoto, // no record: the slideshow ends
        MostraFoto,    // show the front photo of `posizione`
        Ricomincia,    // the last record stays on screen; the next step shows the first
    };
    Tipo tipo = Tipo::Ricomincia;
    QString posizione; // the new text of the position counter
};

// Opens the catalogue (created empty when missing), counts its records afresh
// and reads the next one, so that an unreadable catalogue is noticed at every
// step. `posizioneMostrata` is the counter's text: empty before the first
// step, "0" after the end was reached. Throws ErroreIO on any file failure.
PassoSlideshow passoSlideshow(const QString &percorsoCatalogo, const QString &posizioneMostrata);
