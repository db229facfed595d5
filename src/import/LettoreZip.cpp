#include "LettoreZip.h"

#include "ImportaFoglio.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>

LettoreZip::LettoreZip(QByteArrayView dati)
    : dati_(QByteArray::fromRawData(dati.data(), dati.size()))
    , buffer_(std::make_unique<QBuffer>(&dati_))
    , zip_(std::make_unique<QuaZip>(buffer_.get()))
{
    if (!zip_->open(QuaZip::mdUnzip))
        throw ErroreImportazione(ImportaFoglio::messaggioDanneggiato());
}

LettoreZip::~LettoreZip()
{
    zip_->close();
}

bool LettoreZip::contiene(const QString &nome)
{
    return zip_->setCurrentFile(nome, QuaZip::csInsensitive);
}

std::unique_ptr<QIODevice> LettoreZip::apri(const QString &nome)
{
    if (!zip_->setCurrentFile(nome, QuaZip::csInsensitive))
        throw ErroreImportazione(ImportaFoglio::messaggioDanneggiato());
    auto file = std::make_unique<QuaZipFile>(zip_.get());
    if (!file->open(QIODevice::ReadOnly))
        throw ErroreImportazione(ImportaFoglio::messaggioDanneggiato());
    return file;
}
