#pragma once

#include "store/Interruzione.h"

#include <QString>

#include <functional>

// Mirrors the files of a folder into another: copies only what is new or
// changed since the last mirroring and never deletes from the copy what was
// deleted from the original. A file counts as unchanged when size and
// modification time agree; when only the time differs, the bytes decide. The
// copies keep the original's modification time, so the next mirroring
// recognises them from their metadata alone.
namespace Specchio {

struct Esito {
    qint64 copiati = 0;
    qint64 invariati = 0;
    qint64 byteCopiati = 0;
    // Copies looked at one by one, rather than known unchanged from the index.
    qint64 copieEsaminate = 0;
    bool riuscito = true;
    bool annullato = false;
    QString errore; // the first file that could not be copied, or the folder
};

// Folders whose last change is closer than this to the moment it was recorded
// are examined again: a change in the same instant may carry the same time.
constexpr qint64 kMargineSecondi = 3;

struct Controllo {
    // Only files whose name starts with this are mirrored (empty: all).
    QString prefisso;
    Interruzione interruzione;
    // Told every few hundred files the files examined so far of all.
    Avanzamento avanzamento;
    // Where the mirroring keeps what it found, to trust it next time while
    // neither folder changed (empty: every copy is looked at each time).
    QString indice;
    qint64 margineSecondi = kMargineSecondi;
};

// A missing original folder is nothing to mirror. The destination is created
// when missing. The copies reach the disk before it returns.
Esito specchia(const QString &origine, const QString &destinazione, const Controllo &controllo = {});

} // namespace Specchio
