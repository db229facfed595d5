#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "store/StatoFile.h"

#include <sys/stat.h>

#include <vector>

// What the last mirroring of a folder left behind, kept in a small file so that
// the next mirroring need not look at every copy again: for each file of the
// original, the size and modification time its copy was given, and how both
// folders stood at that moment. A folder's change time moves whenever a file
// is added to it, removed from it or renamed in it, so while neither folder's
// time has moved, the original holds the same names and the copy the same
// files as then. A change made in the same instant as the one recorded cannot
// be told from it: a folder changed shortly before it was recorded counts as
// unsettled and is examined again.
namespace IndiceSpecchio {

using Tempo = StatoFile::Tempo;

struct StatoCartella {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    Tempo modifica;
    Tempo cambiamento;
    Tempo osservato; // when the state above was read
};

// File names kept in one buffer, each followed by a zero byte so that each is
// also a C string: a folder's hundreds of thousands of names without as many
// allocations.
class ElencoNomi
{
public:
    void aggiungi(const char *nome, qsizetype lunghezza);
    qsizetype size() const { return qsizetype(inizi_.size()); }
    const char *operator[](qsizetype i) const { return dati_.constData() + inizi_[size_t(i)]; }
    QByteArrayView vista(qsizetype i) const;
    const QByteArray &dati() const { return dati_; }
    // Takes names already packed so; false when they are not.
    bool leggi(QByteArray dati, qsizetype quanti);

private:
    QByteArray dati_;
    std::vector<qsizetype> inizi_;
};

// The size and modification time a file's copy was given.
struct Voce {
    qint64 dimensione = 0;
    Tempo modifica;
};

struct Indice {
    QString origine;
    QString destinazione;
    QString prefisso;
    StatoCartella cartellaOrigine;
    StatoCartella cartellaCopia;
    ElencoNomi nomi;
    std::vector<Voce> voci; // one per name
};

// The folder's state now, read through its open descriptor; false when it cannot be read.
bool statoCartella(int descrittore, StatoCartella &stato);

// True when the folder is as recorded, and it had settled before it was recorded.
bool invariata(const StatoCartella &registrata, const StatoCartella &attuale, qint64 margineSecondi);

// The index of that original, copy and prefix; false when there is none, it
// is damaged, or it describes other folders.
bool leggi(const QString &percorso, const QString &origine, const QString &destinazione, const QString &prefisso,
           Indice &indice);

// Replaces the index as a whole (a damaged one is simply not trusted).
bool scrivi(const QString &percorso, const Indice &indice);

// The index's file as bytes, and back; false for bytes that are not an index.
QByteArray contenuto(const Indice &indice);
bool daContenuto(const QByteArray &byte, Indice &indice);

} // namespace IndiceSpecchio
