#pragma once

#include "RicercaDoppioni.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The verdicts of the pairs a grouping of doubles has judged, kept beside the
// thumbnails (Miniature_Cartoline/<catalogue>.verdetti) so that a grouping
// with nothing changed judges nothing again. Each verdict holds the versions
// of both photos it was made on (versioneDoppioni()) and the rules it was
// made under: a photo that changes, or another threshold, makes it stale. The
// file carries a header and a checksum; a damaged or foreign one is ignored
// and the verdicts are made again. The pairs last proposed are kept too,
// with what they were proposed from: a list unchanged is not searched again.
// Used from one thread.
class VerdettiDoppioni
{
public:
    struct Verdetto {
        int somiglianza = 0; // 0: not doubles
        Conferma conferma = Conferma::Sguardo;
    };

    // A file's verdicts; an empty path keeps them in memory only.
    explicit VerdettiDoppioni(const QString &percorso = {});

    static QString percorsoPer(const QString &nomeCatalogo);

    // Whether the file had to be ignored when it was read (damaged or foreign).
    bool ricostruito() const { return ricostruito_; }
    qsizetype numero() const { return verdetti_.size(); }

    // The verdict on two entries when both photos
    // and the rules are as they were; none otherwise, or without versions.
    std::optional<Verdetto> cerca(const VoceDoppioni &a, const VoceDoppioni &b, quint32 regole);
    void registra(const VoceDoppioni &a, const VoceDoppioni &b, quint32 regole, Verdetto verdetto);

    // The pairs last proposed, when they were proposed from the same list
    // (impronteProposte()); null otherwise.
    const std::vector<Candidata> *proposte(quint64 origine) const;
    void registraProposte(quint64 origine, std::vector<Candidata> proposte);

    // Writes the verdicts looked up or made since the file was read (those of
    // pairs no longer proposed are dropped) and the pairs last proposed.
    // False on failure.
    bool salva();

private:
    struct Voce {
        quint64 versioneA = 0, versioneB = 0;
        quint32 regole = 0;
        Verdetto verdetto;
        bool usata = false;
    };
    static quint64 chiave(const VoceDoppioni &a, const VoceDoppioni &b);
    void leggi();

    QString percorso_;
    QHash<quint64, Voce> verdetti_;
    quint64 origineProposte_ = 0;
    std::vector<Candidata> proposte_;
    bool ricostruito_ = false;
};

// A photo's version for its verdicts: what its thumbnail and its features were
// made from, as the store's checksums of both tell. Never 0.
quint64 versioneDoppioni(quint64 sommaMiniatura, quint64 sommaTratti);
