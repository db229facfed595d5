#pragma once

#include "TrattiLocali.h"

#include "store/Foto.h"
#include "store/StatoFile.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class QFile;

// One side of one record, as one number: the key of the store's entries and of the thumbnails in hand.
quint64 chiaveMiniatura(qint64 posizione, LatoFoto lato);
qint64 posizioneDiChiave(quint64 chiave);
LatoFoto latoDiChiave(quint64 chiave);

// What was made from one photo file.
struct Miniatura {
    // The photo file as it was: its size and modification time, to the
    // millisecond, tell that the thumbnail still belongs to it.
    StatoFile file;
    bool leggibile = false; // false: the file exists but cannot be decoded
    QByteArray jpeg;        // the thumbnail, encoded
    quint64 somma = 0;      // Somme::fnv1a64 of jpeg, made with it
    quint64 impronta = 0;   // perceptual hash of the thumbnail
    QImage immagine;        // the thumbnail itself when just made: never decoded again
    // The local features of a front photo (TrattiLocali::scrivi), kept in the
    // data file after the thumbnail; empty for a back or a picture with none.
    QByteArray tratti;
    quint64 sommaTratti = 0;    // Somme::fnv1a64 of tratti
    std::vector<quint64> teste; // what the features' words come from (ParoleVisive::teste)
};

// The thumbnail box: a picture is reduced to fit it, proportions kept.
inline const QSize kMisuraMiniatura(128, 96);
// A front photo is decoded at most this size: its features are found on it,
// and its thumbnail made from it.
inline const QSize kMisuraTratti(TrattiLocali::kLato, TrattiLocali::kLato);

// The perceptual hash of a picture reduced to the thumbnail box, as the
// store hashes its thumbnails: a photo to look for is hashed with this.
quint64 improntaMiniatura(const QImage &immagine);

enum class ConTratti { No, Si };

// Reads and decodes a photo file (orientation applied), encodes the
// thumbnail and hashes it, and with ConTratti::Si finds its local features
// too. Safe on any thread.
Miniatura creaMiniatura(const QString &percorso, ConTratti conTratti = ConTratti::No);
// The same from a picture already decoded (no file), at most kMisuraTratti
// for its features, at least thumbnail size.
Miniatura creaMiniaturaDa(const QImage &immagine, ConTratti conTratti = ConTratti::No);

// One entry of the store's index: a side of a record and where its thumbnail lies.
struct VoceIndice {
    qint64 posizione = 0;
    LatoFoto lato = LatoFoto::Fronte;
    Miniatura miniatura; // its jpeg stays in the data file
    qint64 offset = 0;
    quint32 lunghezza = 0;
    quint64 somma = 0;
    quint32 lunghezzaTratti = 0; // right after the thumbnail
};

// The index file's bytes. leggiIndice is false when they are damaged in any
// way (short, wrong header or checksum, an entry out of range or beyond the
// data file's `fineDati`).
QByteArray scriviIndice(const std::vector<VoceIndice> &voci, qint64 fineDati);
bool leggiIndice(const QByteArray &byte, std::vector<VoceIndice> &voci, qint64 &fineDati);

// The thumbnails of one catalogue, kept in the application folder
// (Miniature_Cartoline/<catalogue>.indice and .dati), keyed by record position
// and side and valid only while the photo file keeps its size and time. A
// front's local features follow its thumbnail in the data file, with their
// own checksum; the heads of their strongest descriptors are in the index.
// The data file only grows: a thumbnail made again is appended and the index
// points at the new one. The index carries a checksum and each thumbnail its
// own; a damaged index empties the store, which is then rebuilt, and a
// damaged thumbnail reads as missing and is made again. Used from one thread.
class DepositoMiniature
{
public:
    explicit DepositoMiniature(const QString &nomeCatalogo);
    ~DepositoMiniature();
    DepositoMiniature(const DepositoMiniature &) = delete;
    DepositoMiniature &operator=(const DepositoMiniature &) = delete;

    // Whether the store on the disk had to be discarded when it was opened.
    bool ricostruito() const { return ricostruito_; }

    // The entry of a side when it matches the file as it is now.
    std::optional<Miniatura> voce(qint64 posizione, LatoFoto lato, const StatoFile &file) const;
    // The same, with the thumbnail's bytes read from the data file; no value
    // when they are damaged.
    std::optional<Miniatura> leggi(qint64 posizione, LatoFoto lato, const StatoFile &file);

    // The local features stored with a side's thumbnail; none when they are
    // missing or damaged, or the file has changed.
    std::optional<TrattiLocali::Tratti> leggiTratti(qint64 posizione, LatoFoto lato, const StatoFile &file);
    // The heads of a side's strongest descriptors as stored, whatever the
    // file is now (for a caller that has just checked it with voce()).
    const std::vector<quint64> *teste(qint64 posizione, LatoFoto lato) const;
    // The version of a side's thumbnail and features as stored, for the
    // doubles' verdicts (versioneDoppioni()); 0 without a readable one.
    quint64 versione(qint64 posizione, LatoFoto lato) const;

    // Records a new thumbnail (or an unreadable file); kept on the disk at salva().
    void aggiungi(qint64 posizione, LatoFoto lato, const Miniatura &miniatura);
    // Writes the index, replacing the old one once complete. False on failure.
    bool salva();
    bool modificato() const { return modificato_; }

    static QString cartella();
    QString percorsoIndice() const;
    QString percorsoDati() const;

private:
    void carica();
    void svuota();
    QFile &dati();

    QString nome_;
    QHash<quint64, VoceIndice> voci_;
    std::unique_ptr<QFile> dati_;
    qint64 fineDati_ = 0;
    bool ricostruito_ = false;
    bool modificato_ = false;
};
