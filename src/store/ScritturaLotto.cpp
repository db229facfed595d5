#include "ScritturaLotto.h"

#include "Giornale.h"

#include <QDateTime>

#include <sys/file.h>

#include <algorithm>
#include <cstring>

// Reads and writes the catalogue's file directly: the exclusive lock is held
// for the whole change, and Archivio's own reads would give it back.
class ScritturaLottoAccesso
{
public:
    static QFile &file(Archivio &a) { return *a.file_; }
    static void blocca(Archivio &a, int tipo) { a.blocca(tipo); }
    static void rilascia(Archivio &a) { a.rilascia(); }
};

namespace ScritturaLotto {

namespace {

constexpr int kSchedePerBlocco = 256;

class BloccoEsclusivo
{
public:
    explicit BloccoEsclusivo(Archivio &a)
        : a_(a)
    {
        ScritturaLottoAccesso::blocca(a_, LOCK_EX);
    }
    ~BloccoEsclusivo() { ScritturaLottoAccesso::rilascia(a_); }
    BloccoEsclusivo(const BloccoEsclusivo &) = delete;
    BloccoEsclusivo &operator=(const BloccoEsclusivo &) = delete;

private:
    Archivio &a_;
};

} // namespace

namespace {

// How many of a slot's bytes a change must keep: from its length byte to the
// last one that differs, and at least the longer of the two values whole, so
// that the history reads each of them back (a shorter value leaves the old
// one's last bytes in the slot, and they match it there). 0 when the slot is unchanged.
int byteCambiati(const char *prima, const char *dopo, const DefinizioneCampo &d)
{
    int fine = d.capacita + 1;
    if (std::memcmp(prima, dopo, std::size_t(fine)) == 0)
        return 0;
    while (fine > 0 && prima[fine - 1] == dopo[fine - 1])
        --fine;
    const int valori = 1 + std::max(int(quint8(prima[0])), int(quint8(dopo[0])));
    return std::max(fine, std::min(d.capacita + 1, valori));
}

} // namespace

Esito scrivi(Archivio &archivio, std::vector<qint64> posizioni, FileStorico::Tipo tipo, qint64 riferimento,
             const Modifica &modifica)
{
    std::sort(posizioni.begin(), posizioni.end());
    posizioni.erase(std::unique(posizioni.begin(), posizioni.end()), posizioni.end());
    const BloccoEsclusivo blocco(archivio);
    QFile &file = ScritturaLottoAccesso::file(archivio);
    const qint64 totale = archivio.NumeroSchede();
    if (!posizioni.empty() && (posizioni.front() < 1 || posizioni.back() > totale))
        throw ErroreIO(QStringLiteral("posizione non valida in %1").arg(archivio.percorso()));

    const QString percorso = archivio.percorso();
    FileStorico::Voce intestazione;
    intestazione.lotto = FileStorico::ultimoLotto(percorso) + 1;
    intestazione.quando = QDateTime::currentDateTimeUtc();
    intestazione.tipo = tipo;
    intestazione.riferimento = riferimento;
    const QByteArray inizioRiga = FileStorico::inizioRiga(intestazione);

    Giornale::Lotto lotto;
    Esito esito;
    std::vector<char> letti(std::size_t(kSchedePerBlocco) * kDimensioneScheda);
    qint64 primoLetto = -1;
    qint64 quantiLetti = 0;
    TSchedaCartolina nuova;
    for (const qint64 posizione : posizioni) {
        const qint64 indice = posizione - 1;
        if (primoLetto < 0 || indice >= primoLetto + quantiLetti) {
            primoLetto = indice;
            quantiLetti = std::min<qint64>(kSchedePerBlocco, totale - indice);
            const qint64 byte = quantiLetti * kDimensioneScheda;
            if (!file.seek(indice * kDimensioneScheda) || file.read(letti.data(), byte) != byte)
                throw ErroreIO(QStringLiteral("lettura %1: %2").arg(percorso, file.errorString()));
        }
        const char *vecchia = letti.data() + (indice - primoLetto) * kDimensioneScheda;
        std::memcpy(nuova.dati(), vecchia, kDimensioneScheda);
        modifica(posizione, nuova);
        if (std::memcmp(vecchia, nuova.dati(), kDimensioneScheda) == 0)
            continue;
        ++esito.schede;
        for (int i = 0; i < kNumeroCampi; ++i) {
            const DefinizioneCampo &d = kCampiScheda[std::size_t(i)];
            const char *prima = vecchia + d.offset;
            const char *dopo = nuova.dati() + d.offset;
            const int quanti = byteCambiati(prima, dopo, d);
            if (quanti == 0)
                continue;
            lotto.aggiungi(indice * kDimensioneScheda + d.offset, QByteArrayView(dopo, quanti));
            FileStorico::accodaRiga(lotto.righe, inizioRiga, posizione, i, QByteArrayView(prima, quanti),
                                QByteArrayView(dopo, quanti));
        }
    }
    if (esito.schede == 0)
        return esito;

    lotto.suffissoAccodato = FileStorico::kSuffisso;
    lotto.accodaDa = FileStorico::lunghezzaIntegra(percorso);
    Giornale::scriviLotto(percorso, lotto);
    Giornale::applicaLotto(file, percorso, lotto);
    Giornale::rimuovi(percorso);
    esito.lotto = intestazione.lotto;
    return esito;
}

} // namespace ScritturaLotto
