#include "RigaRiepilogo.h"

#include "store/Codifica1252.h"

#include <array>
#include <cstring>

namespace {

void accodaColonna(QString &riga, const QString &testo, int larghezza)
{
    const QString pulito = taglia(testo);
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

char *scriviColonna(char *p, QByteArrayView testo, int larghezza)
{
    const qsizetype presi = std::min<qsizetype>(testo.size(), larghezza);
    std::memcpy(p, testo.data(), std::size_t(presi));
    std::memset(p + presi, ' ', std::size_t(larghezza - presi));
    return p + larghezza;
}

} // namespace

CampiRiga campiRiga(const char *record)
{
    const auto campo = [record](Campo c) { return TSchedaCartolina::byteCampoDa(record, c); };
    return {campo(Campo::Titolo),   campo(Campo::Tipologia),    campo(Campo::Anno),
            campo(Campo::Mittente), campo(Campo::Destinatario), campo(Campo::Valore)};
}

// "€" is byte 0x80 in the code page.
qsizetype scriviRigaRiepilogo(char *destinazione, const CampiRiga &campi, qsizetype fino)
{
    using namespace RigaRiepilogo;
    static constexpr const char *kEtichette[] = {"  Tipo: ", "  Anno: ", "  Da: ", "  A: ", "  Valore: \x80 "};
    static constexpr int kLarghezze[] = {kLarghezzaTitolo, kLarghezzaTipologia, kLarghezzaAnno, kLarghezzaPersona,
                                         kLarghezzaPersona};
    char *p = destinazione;
    for (std::size_t i = 0; i < std::size(kLarghezze) && p - destinazione < fino; ++i) {
        p = scriviColonna(p, campi[i], kLarghezze[i]);
        const std::size_t n = std::strlen(kEtichette[i]);
        std::memcpy(p, kEtichette[i], n);
        p += n;
    }
    if (p - destinazione < fino)
        std::memcpy(p, campi[5].data(), std::size_t(campi[5].size())); // neither filled nor cut
    return kParteFissa + campi[5].size();
}

QString rigaRiepilogo(const QString &titolo, const QString &tipologia, const QString &anno, const QString &mittente,
                      const QString &destinatario, const QString &valore)
{
    std::array<QByteArray, 6> byte;
    const QString *testi[] = {&titolo, &tipologia, &anno, &mittente, &destinatario, &valore};
    for (std::size_t i = 0; i < byte.size(); ++i)
        byte[i] = Codifica1252::codifica(taglia(*testi[i]));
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
    return Codifica1252::decodifica(spazio.data(), int(scriviRigaRiepilogo(spazio.data(), campiRiga(record))));
}
