// Sequential reading of a 100,000-record catalogue through the record-file API,
// against reading the same bytes with plain QFile calls in the same run.
//
// bench_lettura_sequenziale [CARTELLA] [--giri N] [--schede N]
//
// The catalogue is kept in CARTELLA (default: a folder in the system temporary
// folder) and reused by later runs when its size and sample records match.

#include "MisuraBench.h"

#include "store/Archivio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using MisuraBench::mediana;
using MisuraBench::Opzioni;

constexpr quint64 kSeme = 1;
constexpr int kSchedePerBlocco = 256; // LetturaSequenziale's own default

// What one timed pass saw; `controllo` is printed so that no work can be optimised away.
struct Passata {
    double ms = 0;
    qint64 schede = 0;
    quint64 controllo = 0;
};

struct Variante {
    const char *nome;
    std::function<Passata(const QString &)> esegui;
    std::vector<double> tempi;
    Passata ultima;
};

quint64 sommaParole(const char *byte, qint64 quanti)
{
    quint64 somma = 0;
    qint64 i = 0;
    for (; i + 8 <= quanti; i += 8) {
        quint64 parola;
        std::memcpy(&parola, byte + i, sizeof parola);
        somma += parola;
    }
    for (; i < quanti; ++i)
        somma += static_cast<unsigned char>(byte[i]);
    return somma;
}

quint64 impronta(const QString &testo)
{
    if (testo.isEmpty())
        return 1;
    return quint64(testo.size()) * 131 + testo.front().unicode() * 7 + testo.back().unicode();
}

// (a) The file's bytes, in blocks of the same size, with nothing decoded.
Passata leggiByte(const QString &percorso)
{
    QElapsedTimer cronometro;
    cronometro.start();
    Passata p;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw ErroreIO(QStringLiteral("apertura %1: %2").arg(percorso, file.errorString()));
    std::vector<char> blocco(std::size_t(kSchedePerBlocco) * kDimensioneScheda);
    qint64 letti = 0;
    qint64 totale = 0;
    while ((letti = file.read(blocco.data(), qint64(blocco.size()))) > 0) {
        p.controllo += sommaParole(blocco.data(), letti);
        totale += letti;
    }
    if (letti < 0)
        throw ErroreIO(QStringLiteral("lettura %1: %2").arg(percorso, file.errorString()));
    p.schede = totale / kDimensioneScheda;
    p.ms = double(cronometro.nsecsElapsed()) / 1e6;
    return p;
}

template <typename Decodifica>
Passata leggiSchede(const QString &percorso, Decodifica decodifica)
{
    QElapsedTimer cronometro;
    cronometro.start();
    Passata p;
    Archivio archivio = ApriArchivio(percorso);
    LetturaSequenziale lettura(archivio, kSchedePerBlocco);
    while (const char *record = lettura.prossima()) {
        p.controllo += decodifica(record);
        ++p.schede;
    }
    p.ms = double(cronometro.nsecsElapsed()) / 1e6;
    return p;
}

// The API's own cost: records handed out, no field decoded.
Passata leggiSenzaCampi(const QString &percorso)
{
    return leggiSchede(percorso, [](const char *record) { return quint64(static_cast<unsigned char>(record[0])); });
}

// (b) What a list window needs: the title of every record.
Passata leggiTitoli(const QString &percorso)
{
    return leggiSchede(percorso,
                       [](const char *record) { return impronta(TSchedaCartolina::campoDa(record, Campo::Titolo)); });
}

// (c) Every field of every record.
Passata leggiTuttiICampi(const QString &percorso)
{
    return leggiSchede(percorso, [](const char *record) {
        quint64 somma = 0;
        for (const DefinizioneCampo &d : kCampiScheda)
            somma += impronta(TSchedaCartolina::campoDa(record, d.campo));
        return somma;
    });
}

void stampaTabella(const std::vector<Variante> &varianti, qint64 byteFile)
{
    const double base = mediana(varianti.front().tempi);
    std::printf("\n%-42s %10s %9s %9s %9s %9s\n", "variante", "mediana ms", "min ms", "max ms", "MB/s", "rapporto");
    for (const Variante &v : varianti) {
        const double m = mediana(v.tempi);
        std::printf("%-42s %10.1f %9.1f %9.1f %9.0f %9.2f\n", v.nome, m,
                    *std::min_element(v.tempi.begin(), v.tempi.end()),
                    *std::max_element(v.tempi.begin(), v.tempi.end()), double(byteFile) / 1e3 / m, m / base);
    }
    std::printf("\nControlli (ultimo giro):");
    for (const Variante &v : varianti)
        std::printf(" %llu", static_cast<unsigned long long>(v.ultima.controllo));
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Opzioni opzioni;
    if (!MisuraBench::leggiOpzioni("bench_lettura_sequenziale", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();

    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        const qint64 byteFile = opzioni.schede * kDimensioneScheda;
        std::vector<Variante> varianti = {
            {"(a) QFile, byte con somma di controllo", leggiByte, {}, {}},
            {"(b) LetturaSequenziale + Titolo", leggiTitoli, {}, {}},
            {"(c) LetturaSequenziale + 28 campi", leggiTuttiICampi, {}, {}},
            {"    LetturaSequenziale senza decodifica", leggiSenzaCampi, {}, {}},
        };

        // One untimed pass puts the file in the page cache for every variant alike.
        leggiByte(percorso);
        std::printf("%lld schede, %lld byte, blocchi di %d schede (%d byte), %d giri, ordine a rotazione\n",
                    static_cast<long long>(opzioni.schede), static_cast<long long>(byteFile), kSchedePerBlocco,
                    kSchedePerBlocco * kDimensioneScheda, opzioni.giri);

        for (int giro = 0; giro < opzioni.giri; ++giro) {
            for (std::size_t k = 0; k < varianti.size(); ++k) {
                Variante &v = varianti[(k + std::size_t(giro)) % varianti.size()];
                v.ultima = v.esegui(percorso);
                if (v.ultima.schede != opzioni.schede)
                    throw ErroreIO(QStringLiteral("%1: lette %2 schede invece di %3")
                                       .arg(QString::fromLatin1(v.nome))
                                       .arg(v.ultima.schede)
                                       .arg(opzioni.schede));
                v.tempi.push_back(v.ultima.ms);
            }
        }
        stampaTabella(varianti, byteFile);
        const double rapportoB = mediana(varianti[1].tempi) / mediana(varianti[0].tempi);
        std::printf("Obiettivo (b)/(a) <= 1.50: %s (%.2f)\n", rapportoB <= 1.5 ? "raggiunto" : "MANCATO", rapportoB);
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_lettura_sequenziale: %s\n", errore.what());
        return 1;
    }
    return 0;
}
