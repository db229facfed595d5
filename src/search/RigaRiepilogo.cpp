#include "RigaRiepilogo.h"

#include "store/Codifica1252.h"

#include <array>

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

void accodaColonnaByte(QByteArray &riga, QByteArrayView testo, int larghezza)
{
    const qsizetype presi = std::min<qsizetype>(testo.size(), larghezza);
    riga.append(testo.first(presi));
    riga.append(larghezza - presi, ' ');
}

// The line from the six fields' trimmed bytes; "€" is byte 0x80 in the code page.
void accodaRiga(QByteArray &riga, const std::array<QByteArrayView, 6> &campi)
{
    using namespace RigaRiepilogo;
    accodaColonnaByte(riga, campi[0], kLarghezzaTitolo);
    riga.append("  Tipo: ");
    accodaColonnaByte(riga, campi[1], kLarghezzaTipologia);
    riga.append("  Anno: ");
    accodaColonnaByte(riga, campi[2], kLarghezzaAnno);
    riga.append("  Da: ");
    accodaColonnaByte(riga, campi[3], kLarghezzaPersona);
    riga.append("  A: ");
    accodaColonnaByte(riga, campi[4], kLarghezzaPersona);
    riga.append("  Valore: \x80 ");
    riga.append(campi[5]); // neither filled nor cut
}

} // namespace

void accodaRigaRiepilogo(QByteArray &riga, const char *record)
{
    const auto campo = [record](Campo c) { return TSchedaCartolina::byteCampoDa(record, c); };
    accodaRiga(riga, {campo(Campo::Titolo), campo(Campo::Tipologia), campo(Campo::Anno), campo(Campo::Mittente),
                      campo(Campo::Destinatario), campo(Campo::Valore)});
}

QString rigaRiepilogo(const QString &titolo, const QString &tipologia, const QString &anno, const QString &mittente,
                      const QString &destinatario, const QString &valore)
{
    std::array<QByteArray, 6> byte;
    const QString *testi[] = {&titolo, &tipologia, &anno, &mittente, &destinatario, &valore};
    for (std::size_t i = 0; i < byte.size(); ++i)
        byte[i] = Codifica1252::codifica(taglia(*testi[i]));
    QByteArray riga;
    riga.reserve(RigaRiepilogo::kLunghezzaMassima);
    accodaRiga(riga, {byte[0], byte[1], byte[2], byte[3], byte[4], byte[5]});
    return Codifica1252::decodifica(riga);
}

QString rigaRiepilogo(const TSchedaCartolina &scheda)
{
    return rigaRiepilogoDa(scheda.dati());
}

QString rigaRiepilogoDa(const char *record)
{
    QByteArray riga;
    riga.reserve(RigaRiepilogo::kLunghezzaMassima);
    accodaRigaRiepilogo(riga, record);
    return Codifica1252::decodifica(riga);
}
