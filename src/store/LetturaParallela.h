#pragma once

#include "Archivio.h"
#include "VistaMappata.h"

#include <memory>
#include <vector>

// Reads the records of an open catalogue in a few contiguous parts that
// threads read at the same time, each through views of a few megabytes mapped
// from the file (or, where the system maps nothing, positioned reads of many
// records per call): a record's bytes are read where they lie in the page
// cache, and only those that are looked at. As for the sequential reading, a
// shared lock is held from construction to destruction and the count is taken
// under it: writers in other processes wait, and no record is seen
// half-written. Each part is read and destroyed on one thread, which may be
// another; the reading itself is made and destroyed on the thread that owns
// the catalogue. A file shortened meanwhile by another program is an
// ErroreIO, as is any failure to read.
class LetturaParallela
{
public:
    explicit LetturaParallela(Archivio &archivio);
    ~LetturaParallela();
    LetturaParallela(const LetturaParallela &) = delete;
    LetturaParallela &operator=(const LetturaParallela &) = delete;

    // Whole records in the file when the reading began.
    qint64 totale() const { return totale_; }

    class Parte
    {
    public:
        // The next record's bytes, valid until the next call; nullptr after the part's last.
        const char *prossima();
        // False when the record handed out last was not read whole (the file
        // was shortened under it): what was made of it is not to be kept, and
        // the next prossima() throws ErroreIO.
        bool intatta() const;
        // 1-based position in the file of the record that prossima() returned last.
        qint64 posizione() const { return posizione_; }
        // Records in the part.
        qint64 quante() const { return fine_ - primo_; }

    private:
        friend class LetturaParallela;
        Parte(const QFile &file, qint64 primo, qint64 fine, int schedePerBlocco);
        const char *caricaBlocco(qint64 quante);

        const QFile &file_;
        qint64 primo_;     // 0-based index of the part's first record
        qint64 fine_;      // one past its last
        qint64 posizione_; // 1-based position of the record handed out last
        int schedePerBlocco_;
        std::unique_ptr<VistaMappata> finestra_;
        std::vector<char> blocco_; // where nothing can be mapped
        const char *datiBlocco_ = nullptr;
        qint64 primoDelBlocco_ = 0; // 0-based index of the block's first record
        int nelBlocco_ = 0;
    };

    // The reader of part `indice` (from 0) of `parti` parts of nearly equal size, in file order.
    Parte parte(int indice, int parti, int schedePerBlocco = 1280) const;

private:
    Archivio &archivio_;
    qint64 totale_ = 0;
};
