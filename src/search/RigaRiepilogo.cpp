/*
 * Builds the fixed-width summary line in code-page bytes. It copies a prebuilt template of blanks
 * and labels, writes each field over its own column, and then decodes the result to text.
 * scriviRigaRiepilogo is the shared core. rigaRiepilogo encodes six texts before calling it, and
 * rigaRiepilogoDa passes fields read straight from a record's bytes into a stack buffer. The
 * `fino` limit lets callers build only the start of a line.
 */
#include "RigaRiepilogo.h"

#include "store/Codifica1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

void accodaColonna(QString &riga, const QString &testo, int larghezza)
{
    const QString pulito = taglia(testo);
    // Longer texts are cut and shorter ones padded. For example, "Roma" at width 6 becomes "Roma"
    // followed by two blanks.
    const qsizetype presi = std::min<qsizetype>(pulito.size(), larghezza);
    riga.append(QStringView(pulito).first(presi));
    riga.append(QString(larghezza - presi, u' '));
}

} // namespace

QString colonnaFissa(const QString &testo, int larghezza)
{
    QString colonna;
    colonna.reserve(larghezza);
    accodaColonna(colonna, testo, larghezza);
    return colonna;
}

namespace {

// Where each of the five filled columns begins, and its width; the value follows at kParteFissa.
struct Colonna {
    int inizio;
    int larghezza;
};
// Each start is an offset into the template: 30+8 gives 38, 38+24+8 gives 70, 70+4+6 gives 80, and
// 80+25+5 gives 110. The recipient's 25 bytes and the 12-byte value label then end at 147.
constexpr Colonna kColonne[] = {{0, RigaRiepilogo::kLarghezzaTitolo},
                                {38, RigaRiepilogo::kLarghezzaTipologia},
                                {70, RigaRiepilogo::kLarghezzaAnno},
                                {80, RigaRiepilogo::kLarghezzaPersona},
                                {110, RigaRiepilogo::kLarghezzaPersona}};

// Every line but its texts: blank columns and the labels between them. "€" is
// byte 0x80 in the code page.
const std::array<char, RigaRiepilogo::kParteFissa> kSagoma = [] {
    std::array<char, RigaRiepilogo::kParteFissa> sagoma;
    const QByteArray testo = QByteArray(30, ' ') + "  Tipo: " + QByteArray(24, ' ') + "  Anno: " + QByteArray(4, ' ')
                             + "  Da: " + QByteArray(25, ' ') + "  A: " + QByteArray(25, ' ') + "  Valore: \x80 ";
    Q_ASSERT(testo.size() == RigaRiepilogo::kParteFissa);
    std::memcpy(sagoma.data(), testo.constData(), sagoma.size());
    return sagoma;
}();

} // namespace

CampiRiga campiRiga(const char *record)
{
    const auto campo = [record](Campo c) { return TSchedaCartolina::byteCampoDa(record, c); };
    return {campo(Campo::Titolo),   campo(Campo::Tipologia),    campo(Campo::Anno),
            campo(Campo::Mittente), campo(Campo::Destinatario), campo(Campo::Valore)};
}

qsizetype scriviRigaRiepilogo(char *destinazione, const CampiRiga &campi, qsizetype fino)
{
    using namespace RigaRiepilogo;
    // The template is copied only up to `fino`, clamped to 0..kParteFissa. A column that begins
    // before `fino` is written whole. For example, fino=40 writes both the title and the type
    // (which starts at 38), so bytes up to 62 are written.
    std::memcpy(destinazione, kSagoma.data(), std::size_t(std::clamp<qsizetype>(fino, 0, kParteFissa)));
    for (std::size_t i = 0; i < std::size(kColonne) && kColonne[i].inizio < fino; ++i)
        std::memcpy(destinazione + kColonne[i].inizio, campi[i].data(),
                    std::size_t(std::min<qsizetype>(campi[i].size(), kColonne[i].larghezza)));
    // The value is written only when `fino` goes past the fixed part. The returned length is
    // always the full line's length, even when only part of the line was written.
    if (fino > kParteFissa)
        std::memcpy(destinazione + kParteFissa, campi[5].data(),
                    std::size_t(campi[5].size())); // neither filled nor cut
    return kParteFissa + campi[5].size();
}

QString rigaRiepilogo(const QString &titolo, const QString &tipologia, const QString &anno, const QString &mittente,
                      const QString &destinatario, const QString &valore)
{
    std::array<QByteArray, 6> byte;
    const QString *testi[] = {&titolo, &tipologia, &anno, &mittente, &destinatario, &valore};
    for (std::size_t i = 0; i < byte.size(); ++i)
        byte[i] = Codifica1252::codifica(taglia(*testi[i]));
    // Uninitialized is enough here, because with the default `fino` the template covers the first
    // 147 bytes and the value fills the rest.
    QByteArray riga(RigaRiepilogo::kParteFissa + byte[5].size(), Qt::Uninitialized);
    scriviRigaRiepilogo(riga.data(), {byte[0], byte[1], byte[2], byte[3], byte[4], byte[5]});
    return Codifica1252::decodifica(riga);
}

QString rigaRiepilogo(const TSchedaCartolina &scheda)
{
    return rigaRiepilogoDa(scheda.dati());
}

QString rigaRiepilogoDa(const char *record)
{
    SpazioRiga spazio;
    // Only the returned length of the stack buffer is decoded.
    return Codifica1252::decodifica(spazio.data(), int(scriviRigaRiepilogo(spazio.data(), campiRiga(record))));
}
