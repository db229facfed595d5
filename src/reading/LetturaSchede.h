#pragma once

#include "ProposteLettura.h"

#include "store/Interruzione.h"

#include <QString>
#include <QStringList>

#include <vector>

// The proposals of one record of a catalogue, read from its photo files.
struct ProposteScheda {
    qint64 posizione = 0; // 1-based
    QString titolo;       // the record's title when it was read, to name it
    std::vector<Proposta> proposte;
    // Per proposal: whether its field was empty when the record was read.
    std::vector<bool> campoVuoto;
    bool senzaFoto = false; // neither photo file could be read
};

// Reads the photos of the record at `posizione` of the catalogue `nomeCatalogo`
// (whose file is `percorsoCatalogo`) and makes its proposals, the publishers
// matched against `editoriUtente`. Throws ErroreIO when the record cannot be read.
ProposteScheda leggiScheda(const QString &percorsoCatalogo, const QString &nomeCatalogo, qint64 posizione,
                           const QStringList &editoriUtente, const Interruzione &interruzione = {});

// One accepted proposal: the text to write (as the user left it) into its field.
struct ProposteAccettate {
    qint64 posizione = 0;
    std::vector<Proposta> proposte; // testo as accepted; luogo for the place
};

struct EsitoProposte {
    qint64 schede = 0; // records whose fields changed
    qint64 luoghi = 0; // places written into the places file
    bool luoghiScritti = true;
};

// Writes the accepted proposals: title, publisher, number and date into their
// records as one change of the history (undone at once), each cut to its
// field's room; the places into the catalogue's places file. Throws ErroreIO
// (nothing written then).
EsitoProposte scriviProposte(const QString &percorsoCatalogo, const std::vector<ProposteAccettate> &accettate);
