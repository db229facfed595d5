#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QBuffer;
class QIODevice;
class QuaZip;

// The entries of a zip held in memory (the container of XLSX and ODS files),
// read through QuaZip. One entry is open at a time.
class LettoreZip
{
public:
    // Throws ErroreImportazione when the bytes are no readable zip.
    explicit LettoreZip(QByteArrayView dati);
    ~LettoreZip();
    LettoreZip(const LettoreZip &) = delete;
    LettoreZip &operator=(const LettoreZip &) = delete;

    bool contiene(const QString &nome);

    // The entry as a device to stream from, open for reading; it must be
    // destroyed before the next entry is opened. Throws when the entry is
    // missing or damaged.
    std::unique_ptr<QIODevice> apri(const QString &nome);

private:
    QByteArray dati_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QuaZip> zip_;
};
