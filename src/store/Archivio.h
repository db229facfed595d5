#pragma once

#include "SchedaCartolina.h"

#include <QFile>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

// Any failure of a record-file operation. It aborts the whole user action; the
// window that started the action catches it and shows its own message.
class ErroreIO : public std::runtime_error
{
public:
    explicit ErroreIO(const QString &messaggio);
};

// An open catalogue file of fixed-size records. The file is opened at the
// start of a user action and closed when this object goes out of scope, on
// every path, errors included.
class Archivio
{
public:
    Archivio(Archivio &&) noexcept = default;
    Archivio &operator=(Archivio &&) noexcept = default;
    ~Archivio();

    // File size divided by the record size, rounded down: trailing bytes of a
    // partial record belong to no record.
    qint64 NumeroSchede() const;

    // Reads the record at a 1-based position; the current index then equals it.
    TSchedaCartolina LeggiScheda(qint64 posizione);

    // Overwrites the record at a 1-based position in place, through the
    // journal (Giornale.h): a kill never leaves the record part old, part new.
    void ScriviScheda(qint64 posizione, const TSchedaCartolina &scheda);

    // Writes after the last whole record and returns the new record's position.
    qint64 AccodaScheda(const TSchedaCartolina &scheda);

    // 0-based index of the next record that sequential reading would return.
    qint64 indiceCorrente() const { return indiceCorrente_; }
    bool fineArchivio() const { return indiceCorrente_ >= NumeroSchede(); }

    const QString &percorso() const { return percorso_; }

private:
    friend Archivio ApriArchivio(const QString &percorso);
    friend class LetturaSequenziale;
    friend class AccodamentoUnico;
    friend class LetturaParallela;
    friend class ScritturaLottoAccesso;
    class Blocco;
    explicit Archivio(const QString &percorso);
    void posiziona(qint64 indice);
    void scrivi(qint64 indice, const TSchedaCartolina &scheda);
    // Takes a shared or exclusive advisory lock (LOCK_SH, LOCK_EX) on the file.
    void blocca(int tipo);
    // Back to the shared lock while a sequential reading is in progress, else none.
    void rilascia();

    QString percorso_;
    std::unique_ptr<QFile> file_;
    qint64 indiceCorrente_ = 0;
    int lettureInCorso_ = 0;
};

// Opens a catalogue file for reading and writing, creating it empty when it
// does not exist, and completes or discards the journal of an overwrite that
// was cut short. Throws ErroreIO when that is not possible.
Archivio ApriArchivio(const QString &percorso);

// Reads the records of an open catalogue from position 1 to the last whole
// record, many records per system call. Each record is handed out as its raw
// bytes, so that callers decode only the fields they need. From construction
// until the last record has been handed out (or the reading is destroyed) it
// holds a shared lock on the file: writers in other processes wait, and no
// record is seen half-written.
class LetturaSequenziale
{
public:
    explicit LetturaSequenziale(Archivio &archivio, int schedePerBlocco = 256);
    ~LetturaSequenziale();
    LetturaSequenziale(const LetturaSequenziale &) = delete;
    LetturaSequenziale &operator=(const LetturaSequenziale &) = delete;

    // The next record's bytes, valid until the next call; nullptr after the last.
    const char *prossima();

    // The next records' bytes as one read gave them (at least one record, their
    // number in schede), valid until the next call; nullptr after the last.
    const char *prossimoBlocco(int &schede);

    // 1-based position of the record that prossima() returned last.
    qint64 posizione() const { return archivio_.indiceCorrente_; }

private:
    // Reads the next block when the current one is used up; false after the last record.
    bool riempi();
    void termina();

    Archivio &archivio_;
    qint64 totale_ = 0;
    bool inCorso_ = true;
    std::vector<char> blocco_;
    int nelBlocco_ = 0;
    int usateDelBlocco_ = 0;
};

// Appends many records as one change. From construction to the end it holds the
// exclusive lock, so that no other copy of the application writes in between.
// Records are written in blocks and synced once by conferma(); an object
// destroyed without conferma() (a failed write, a cancelled job) cuts the file
// back to the length it had, so the catalogue is exactly as it was.
class AccodamentoUnico
{
public:
    explicit AccodamentoUnico(Archivio &archivio, int schedePerBlocco = 256);
    ~AccodamentoUnico();
    AccodamentoUnico(const AccodamentoUnico &) = delete;
    AccodamentoUnico &operator=(const AccodamentoUnico &) = delete;

    // Queues a record after the last whole one and returns its position.
    qint64 accoda(const TSchedaCartolina &scheda);

    // Writes what is queued and puts every appended record on the disk.
    void conferma();

    // Position that the first appended record takes.
    qint64 primaPosizione() const { return primoIndice_ + 1; }

private:
    void scriviBlocco();

    Archivio &archivio_;
    qint64 primoIndice_ = 0;
    qint64 prossimoIndice_ = 0;
    qint64 lunghezzaIniziale_ = 0;
    QByteArray coda_;
    std::vector<char> blocco_;
    std::size_t nelBlocco_ = 0;
    bool confermato_ = false;
};
