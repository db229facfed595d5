#include "RigaRiepilogo.h"

#include "store/Codifica1252.h"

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

QString rigaRiepilogo(const QString &titolo, const QString &tipologia, const QString &anno, const QString &mittente,
                      const QString &destinatario, const QString &valore)
{
    using namespace RigaRiepilogo;
    QString riga;
    riga.reserve(kLunghezzaMassima);
    accodaColonna(riga, titolo, kLarghezzaTitolo);
    riga.append(u"  Tipo: ");
    accodaColonna(riga, tipologia, kLarghezzaTipologia);
    riga.append(u"  Anno: ");
    accodaColonna(riga, anno, kLarghezzaAnno);
    riga.append(u"  Da: ");
    accodaColonna(riga, mittente, kLarghezzaPersona);
    riga.append(u"  A: ");
    accodaColonna(riga, destinatario, kLarghezzaPersona);
    riga.append(u"  Valore: € ");
    riga.append(taglia(valore)); // neither filled nor cut
    return riga;
}

QString rigaRiepilogo(const TSchedaCartolina &scheda)
{
    return rigaRiepilogoDa(scheda.dati());
}

QString rigaRiepilogoDa(const char *record)
{
    const auto campo = [record](Campo c) { return TSchedaCartolina::campoDa(record, c); };
    return rigaRiepilogo(campo(Campo::Titolo), campo(Campo::Tipologia), campo(Campo::Anno), campo(Campo::Mittente),
                         campo(Campo::Destinatario), campo(Campo::Valore));
}
