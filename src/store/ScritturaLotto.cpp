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

QList<FileStorico::Voce> differenze(const TSchedaCartolina &prima, const TSchedaCartolina &dopo)
{
    QList<FileStorico::Voce> voci;
    for (int i = 0; i < kNumeroCampi; ++i) {
        const DefinizioneCampo &d = kCampiScheda[std::size_t(i)];
        const char *a = prima.dati() + d.offset;
        const char *b = dopo.dati() + d.offset;
        int fine = d.capacita + 1;
        if (std::memcmp(a, b, std::size_t(fine)) == 0)
            continue;
        while (fine > 0 && a[fine - 1] == b[fine - 1])
            --fine;
        // A value is kept whole, so that the history reads it back: a shorter value
        // leaves the old one's last bytes in the slot, and they match it there.
        const int valori = 1 + std::max(int(quint8(a[0])), int(quint8(b[0])));
        fine = std::max(fine, std::min(d.capacita + 1, valori));
        FileStorico::Voce voce;
        voce.campo = i;
        voce.prima = QByteArray(a, fine);
        voce.dopo = QByteArray(b, fine);
        voci.append(std::move(voce));
    }
    return voci;
}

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

    Giornale::Lotto lotto;
    Esito esito;
    std::vector<char> blocco_(std::size_t(kSchedePerBlocco) * kDimensioneScheda);
    qint64 primoNelBlocco = -1;
    qint64 nelBlocco = 0;
    for (const qint64 posizione : posizioni) {
        const qint64 indice = posizione - 1;
        if (primoNelBlocco < 0 || indice >= primoNelBlocco + nelBlocco) {
            primoNelBlocco = indice;
            nelBlocco = std::min<qint64>(kSchedePerBlocco, totale - indice);
            const qint64 byte = nelBlocco * kDimensioneScheda;
            if (!file.seek(indice * kDimensioneScheda) || file.read(blocco_.data(), byte) != byte)
                throw ErroreIO(QStringLiteral("lettura %1: %2").arg(percorso, file.errorString()));
        }
        TSchedaCartolina vecchia;
        std::memcpy(vecchia.dati(), blocco_.data() + (indice - primoNelBlocco) * kDimensioneScheda, kDimensioneScheda);
        TSchedaCartolina nuova = vecchia;
        modifica(posizione, nuova);
        const QList<FileStorico::Voce> voci = differenze(vecchia, nuova);
        if (voci.isEmpty())
            continue;
        ++esito.schede;
        for (FileStorico::Voce voce : voci) {
            const DefinizioneCampo &d = kCampiScheda[std::size_t(voce.campo)];
            lotto.ritocchi.append({indice * kDimensioneScheda + d.offset, voce.dopo});
            voce.lotto = intestazione.lotto;
            voce.quando = intestazione.quando;
            voce.tipo = tipo;
            voce.riferimento = riferimento;
            voce.posizione = posizione;
            lotto.righe.append(FileStorico::riga(voce));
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
