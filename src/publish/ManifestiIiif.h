#pragma once

#include "PagineGalleria.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

// The gallery as IIIF Presentation 3: a Manifest per card, its front and back
// each a Canvas painted with the published JPEG at its true size, and the
// Collection of them. Every id starts with the folder's address
// (indirizzoCartella()), so that any IIIF viewer opens them from there.
namespace ManifestiIiif {

inline constexpr char kContesto[] = "http://iiif.io/api/presentation/3/context.json";

// The card's manifest, with its published fields as metadata; empty when the
// card has no published picture (a Manifest holds at least one Canvas).
QByteArray manifesto(const SchedaPubblicata &scheda, const PagineGalleria::Immagini &immagini, const QString &indirizzo,
                     const ScritturaGalleria::Opzioni &opzioni);

struct VoceCollezione {
    qint64 posizione = 0;
    QString titolo;
    QSize miniatura; // empty: none
};
// The collection of the cards' manifests, in the order given.
QByteArray collezione(const std::vector<VoceCollezione> &voci, const QString &indirizzo,
                      const ScritturaGalleria::Opzioni &opzioni);

// A text as a IIIF value: one that a viewer would take for HTML (starting
// with "<" and ending with ">") is given as escaped HTML instead.
QString testoIiif(const QString &testo);

} // namespace ManifestiIiif
