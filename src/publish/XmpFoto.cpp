#include "XmpFoto.h"

#include "CampiPubblicati.h"

#include <QRegularExpression>

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace {

// Exiv2's XMP toolkit is not thread-safe: it is set up once, with a lock that
// it takes around each of its calls, before any thread uses it.
void serratura(void *dati, bool blocca)
{
    auto *guardia = static_cast<std::mutex *>(dati);
    if (blocca)
        guardia->lock();
    else
        guardia->unlock();
}

void preparaToolkit()
{
    static std::mutex guardia;
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); // a failure is returned, not printed
        Exiv2::XmpParser::initialize(serratura, &guardia);
    });
}

// XML has no place for the control characters that a record may hold: they
// become spaces, as on the pages; tabs and line breaks stay.
std::string utf8(const QString &testo)
{
    QString pulito = testo;
    for (QChar &c : pulito)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    return pulito.toStdString();
}

// Typed as XMP wants them: dc:title an alternative by language, dc:publisher a
// bag, dc:date an ordered list of dates.
Exiv2::XmpData xmp(const DatiXmp &dati)
{
    Exiv2::XmpData x;
    if (!dati.titolo.isEmpty()) {
        Exiv2::LangAltValue titolo;
        titolo.value_["x-default"] = utf8(dati.titolo);
        x.add(Exiv2::XmpKey("Xmp.dc.title"), &titolo);
    }
    if (!dati.editore.isEmpty()) {
        Exiv2::XmpArrayValue editore(Exiv2::xmpBag);
        editore.read(utf8(dati.editore));
        x.add(Exiv2::XmpKey("Xmp.dc.publisher"), &editore);
    }
    static const QRegularExpression anno(QStringLiteral("^\\d{4}$"));
    if (anno.match(dati.anno.trimmed()).hasMatch()) {
        Exiv2::XmpArrayValue data(Exiv2::xmpSeq);
        data.read(utf8(dati.anno.trimmed()));
        x.add(Exiv2::XmpKey("Xmp.dc.date"), &data);
    }
    if (dati.luogo) {
        // The place shown: dc:coverage in words, and IPTC Core's fields, which
        // name the location shown in the picture.
        x["Xmp.dc.coverage"] = utf8(ScritturaGalleria::testoLuogo(*dati.luogo));
        x["Xmp.photoshop.City"] = utf8(dati.luogo->nome);
        if (!dati.luogo->provincia.isEmpty())
            x["Xmp.photoshop.State"] = utf8(dati.luogo->provincia);
        if (!dati.luogo->paese.isEmpty())
            x["Xmp.iptc.CountryCode"] = utf8(dati.luogo->paese);
    }
    return x;
}

} // namespace

QByteArray conXmp(const QByteArray &jpeg, const DatiXmp &dati)
{
    preparaToolkit();
    try {
        auto immagine =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), long(jpeg.size()));
        immagine->setXmpData(xmp(dati));
        immagine->writeMetadata();
        Exiv2::BasicIo &io = immagine->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf scritto = io.read(io.size());
        return QByteArray(reinterpret_cast<const char *>(scritto.pData_), scritto.size_);
    } catch (const Exiv2::AnyError &) {
        return {};
    }
}
