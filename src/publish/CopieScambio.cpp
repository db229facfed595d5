#include "CopieScambio.h"

#include "output/DocumentoEsportazione.h"
#include "store/Archivio.h"

#include <QSet>

namespace CopieScambio {

QList<qint64> copieDaScambiare(const QList<QList<qint64>> &gruppiTenutaPrima, const QList<qint64> &inVendita,
                               bool ancheInVendita)
{
    QList<qint64> copie;
    QSet<qint64> tenute;
    QSet<qint64> elencate;
    for (const QList<qint64> &gruppo : gruppiTenutaPrima)
        if (!gruppo.isEmpty())
            tenute.insert(gruppo.first());
    // A card kept in one group is never traded from another.
    for (const QList<qint64> &gruppo : gruppiTenutaPrima)
        for (qsizetype i = 1; i < gruppo.size(); ++i)
            if (!tenute.contains(gruppo[i]) && !elencate.contains(gruppo[i])) {
                copie.append(gruppo[i]);
                elencate.insert(gruppo[i]);
            }
    if (ancheInVendita)
        for (const qint64 posizione : inVendita)
            if (!elencate.contains(posizione)) {
                copie.append(posizione);
                elencate.insert(posizione);
            }
    return copie;
}

QList<qint64> posizioniInVendita(const QString &percorsoCatalogo)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaSequenziale lettura(archivio);
    QList<qint64> posizioni;
    qint64 posizione = 0;
    while (const char *record = lettura.prossima()) {
        ++posizione;
        if (TSchedaCartolina::campoDa(record, Campo::InVendita) == kInVenditaSi)
            posizioni.append(posizione);
    }
    return posizioni;
}

namespace {

QString colonna(const QString &testo, int larghezza)
{
    return testo.size() > larghezza ? testo.left(larghezza - 1) + QChar(0x2026) : testo.leftJustified(larghezza);
}

} // namespace

QStringList righe(const std::vector<SchedaPubblicata> &schede)
{
    // 6 + 2 + 60 + 2 + 40 + 2 + 10 + 2 + 30 = 154 characters: within a summary line.
    QStringList elenco;
    elenco.append(QStringLiteral("N.      %1  %2  %3  %4")
                      .arg(colonna(QStringLiteral("Titolo"), 60), colonna(QStringLiteral("Editore"), 40),
                           colonna(QStringLiteral("Anno"), 10), QStringLiteral("Stato di conservazione")));
    for (const SchedaPubblicata &s : schede)
        elenco.append(QStringLiteral("%1  %2  %3  %4  %5")
                          .arg(s.posizione, 6, 10, QLatin1Char('0'))
                          .arg(colonna(s.scheda.campo(Campo::Titolo), 60), colonna(s.scheda.campo(Campo::Editore), 40),
                               colonna(s.scheda.campo(Campo::Anno), 10), s.scheda.campo(Campo::Stato).left(30))
                          .trimmed());
    return elenco;
}

bool esporta(const QString &percorso, const std::vector<SchedaPubblicata> &schede)
{
    const auto riga = [&](qint64 r, DocumentoEsportazione::CelleRiga &celle) {
        const char *record = schede[std::size_t(r)].scheda.dati();
        for (int c = 0; c < DocumentoEsportazione::kCampiEsportati; ++c)
            celle[std::size_t(c)] = TSchedaCartolina::byteCampoDa(record, Campo(c));
    };
    return DocumentoEsportazione::esportaInFile(percorso, qint64(schede.size()), riga)
           == DocumentoEsportazione::Esito::Completata;
}

} // namespace CopieScambio
