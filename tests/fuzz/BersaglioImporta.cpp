#include "Bersagli.h"

#include "import/ImportaCsv.h"
#include "import/ImportaFoglio.h"
#include "import/ImportaMappatura.h"
#include "import/ImportaRegole.h"

#include <QRegularExpression>

namespace {

// What every sheet read from any bytes promises, and every record made from it.
void verificaFoglio(const Foglio &foglio)
{
    static const QRegularExpression kImporto(QStringLiteral("^-?[0-9]+,[0-9][0-9]$"));
    int precedente = 0;
    for (int riga = 0; riga < foglio.righe(); ++riga) {
        pretendi(foglio.numeroRiga(riga) > precedente, "i numeri di riga crescono");
        precedente = foglio.numeroRiga(riga);
        const QStringList celle = foglio.celle(riga);
        pretendi(celle.size() <= kColonneMassime, "una riga sta nelle colonne di un foglio");
        bool piena = false;
        for (const QString &cella : celle) {
            pretendi(std::none_of(cella.begin(), cella.end(), [](QChar c) { return c.unicode() < 32; }),
                     "nessun a capo né tabulazione in una cella");
            piena = piena || !cella.trimmed().isEmpty();
        }
        pretendi(piena, "le righe vuote non sono tenute");
    }
    if (foglio.righe() == 0)
        return;
    const QList<int> mappatura = ImportaMappatura::automatica(foglio.celle(0));
    // Every column to a field in turn as well, so that each rule sees the cells.
    QList<int> tutte;
    for (int i = 0; i < foglio.celle(0).size(); ++i)
        tutte.append(i % ImportaMappatura::kCampiTesto);
    for (const QList<int> &scelta : {mappatura, tutte}) {
        for (int riga = 1; riga < std::min(foglio.righe(), 200); ++riga) {
            QStringList avvisi;
            const ImportaRegole::SchedaImportata scheda =
                ImportaRegole::converti(foglio.numeroRiga(riga), foglio.celle(riga), scelta, QString(), &avvisi);
            if (!scheda.valida) {
                pretendi(avvisi.size() == 1, "una riga scartata ha il suo avviso");
                continue;
            }
            pretendi(!scheda.scheda.campo(Campo::Titolo).isEmpty(), "una scheda importata ha il titolo");
            pretendi(kImporto.match(scheda.scheda.campo(Campo::Valore)).hasMatch(), "il valore è un importo");
            const QString vendita = scheda.scheda.campo(Campo::InVendita);
            pretendi(vendita == kInVenditaSi || vendita == kInVenditaNo, "in vendita è Sì o No");
            for (const QString &avviso : std::as_const(avvisi))
                pretendi(avviso.startsWith(QStringLiteral("Riga %1: ").arg(foglio.numeroRiga(riga))),
                         "ogni avviso dice la sua riga");
        }
    }
}

int leggiETesta(const std::uint8_t *dati, std::size_t dimensione, bool soloCsv)
{
    const QByteArrayView byte(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    try {
        verificaFoglio(soloCsv ? ImportaCsv::leggi(byte) : ImportaFoglio::leggi(byte));
    } catch (const ErroreImportazione &errore) {
        pretendi(errore.messaggio().startsWith(QStringLiteral("Attenzione: ")), "un file rifiutato ha il suo avviso");
    }
    return 0;
}

} // namespace

int bersaglioImportaCsv(const std::uint8_t *dati, std::size_t dimensione)
{
    return leggiETesta(dati, dimensione, true);
}

int bersaglioImportaFoglio(const std::uint8_t *dati, std::size_t dimensione)
{
    return leggiETesta(dati, dimensione, false);
}
