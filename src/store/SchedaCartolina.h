#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>

// The 28 text fields of a postcard record, in file order.
enum class Campo {
    Titolo,
    Tipologia,
    Editore,
    Serie,
    Descrizione,
    Anno,
    Valore,
    Dimensioni,
    Carta,
    Rarita,
    Mittente,
    IndirizzoMit,
    Destinatario,
    IndirizzoDes,
    Testo,
    Data,
    Francobollo,
    Timbro,
    Stato,
    Luogo,
    Note,
    InVendita,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03,
};

struct DefinizioneCampo {
    Campo campo;
    const char *nome;
    int offset;   // of the length byte
    int capacita; // characters, which are bytes in this code page
};

inline constexpr int kNumeroCampi = 28;
inline constexpr int kDimensioneScheda = 3336;

extern const std::array<DefinizioneCampo, kNumeroCampi> kCampiScheda;

inline constexpr const DefinizioneCampo &definizione(Campo c)
{
    return kCampiScheda[std::size_t(c)];
}

// Texts stored for the for-sale mark.
inline const QString kInVenditaSi = QStringLiteral("Sì");
inline const QString kInVenditaNo = QStringLiteral("No");

// One postcard record exactly as it lies in the catalogue file: 28
// length-prefixed Windows-1252 texts of fixed capacity, 3336 bytes, no padding.
class TSchedaCartolina
{
public:
    TSchedaCartolina() { byte_.fill(0); }

    // Decoded and trimmed text of a field. A length byte beyond the field's
    // capacity reads as the capacity, never past the field.
    QString campo(Campo c) const;

    // Trims, encodes ('?' for characters outside the code page), cuts to the
    // capacity and stores the length. The bytes after the text are left as they were.
    void impostaCampo(Campo c, const QString &testo);
    // The same for a text already encoded whole with Codifica1252::codifica().
    void impostaCampoCodificato(Campo c, QByteArrayView byte);

    const char *dati() const { return byte_.data(); }
    char *dati() { return byte_.data(); }
    static constexpr int dimensione() { return kDimensioneScheda; }

    // Reads a field straight from the bytes of a record, without copying the record.
    static QString campoDa(const char *record, Campo c);
    // The stored bytes of a field, trimmed, still in the code page: a view into `record`.
    static QByteArrayView byteCampoDa(const char *record, Campo c);

private:
    // Stores the bytes, already cut to the capacity, and their length.
    void scriviCampo(Campo c, QByteArrayView byte);

    std::array<char, kDimensioneScheda> byte_;
};
static_assert(sizeof(TSchedaCartolina) == kDimensioneScheda);
