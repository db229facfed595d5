#pragma once

#include <QtGlobal>

// A read-only view of part of a file, mapped into memory: the pages of the
// page cache are read where they lie, with no copy, and only the bytes that
// are looked at are brought in. Should another program shorten the file
// while it is mapped, reading a lost page would stop the process (SIGBUS):
// instead the rest of the view reads as zeros and troncata() turns true. A
// view belongs to the thread that made it, and only one is open per thread.
class VistaMappata
{
public:
    // Maps `lunghezza` bytes of the open file `descrittore` from `inizio`;
    // dati() is null when the system refuses (the caller then reads otherwise).
    VistaMappata(int descrittore, qint64 inizio, qint64 lunghezza);
    ~VistaMappata();
    VistaMappata(const VistaMappata &) = delete;
    VistaMappata &operator=(const VistaMappata &) = delete;

    // The byte at `inizio`.
    const char *dati() const { return dati_; }
    // True once a part of the view was lost to a shortened file.
    bool troncata() const;

private:
    char *mappa_ = nullptr; // from the page boundary at or before `inizio`
    std::size_t lunghezzaMappa_ = 0;
    const char *dati_ = nullptr;
};
