#pragma once

#include <QByteArray>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// A device read ahead on a thread of its own, block by block: the entries of a
// zip are inflated there while the reader parses what came before. At most a
// few blocks wait, so memory stays small however long the entry is. A read
// error of the source is one here too, once the blocks before it are taken.
class LetturaAnticipata : public QIODevice
{
public:
    // Takes the source, open for reading, and starts reading it.
    explicit LetturaAnticipata(std::unique_ptr<QIODevice> sorgente);
    // Stops the reading thread before the source goes.
    ~LetturaAnticipata() override;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *dati, qint64 massimo) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void leggiSorgente();

    std::unique_ptr<QIODevice> sorgente_;
    std::mutex mutex_;
    std::condition_variable cambiato_;
    std::deque<QByteArray> pronti_;
    bool finita_ = false;  // the source has no more
    bool errore_ = false;  // ...because reading it failed
    bool basta_ = false;   // the reader wants no more
    QByteArray corrente_;  // the block being handed out, on the reader's side
    qsizetype consegnati_ = 0;
    std::thread filo_;
};
