#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

// What the benchmarks share: their command line, the timing of one pass and
// the large catalogue they read, kept between runs.
namespace MisuraBench {

// [CARTELLA] [--giri N] [--schede N]; the defaults are those set before reading.
struct Opzioni {
    QString cartella = cartellaPredefinita();
    int giri = 5;
    qint64 schede = 100000;

    static QString cartellaPredefinita();
};

// Reads this process's command line over the defaults in `opzioni`. On an
// unknown option, a malformed number, no round, or fewer records than
// `minimoSchede`, prints the usage of `programma` and returns false.
bool leggiOpzioni(const char *programma, Opzioni &opzioni, qint64 minimoSchede = 1);

// Says when timings come from a build without optimisation.
void avvisaSeNonOttimizzato();

// Before the QApplication: windows are drawn offscreen unless a platform is chosen.
void senzaSchermoSeNonScelto();

// leggiOpzioni, then the warning of a build without optimisation.
bool preparaOpzioni(const char *programma, Opzioni &opzioni, qint64 minimoSchede = 1);

// One way of doing the measured job; `esegui` returns what it counted, so
// that the variants can be seen to have done the same work.
struct Variante {
    const char *nome;
    std::function<qint64()> esegui;
    std::vector<double> tempi;
    double piccoMB = 0;
    qint64 conteggio = 0;
};

// Runs every variant `giri` times, the order rotating each round so that no
// variant always runs after the same one (and finds its pages in the cache).
void misuraARotazione(const std::vector<Variante *> &varianti, int giri);

// A table of the variants: median and fastest time, what each counted, its
// peak memory and the ratio of its median to that of `base(variante)`.
void stampaVarianti(const std::vector<Variante *> &varianti,
                    const std::function<const Variante &(const Variante &)> &base);

double mediana(std::vector<double> valori);

// The bytes this process has read so far (rchar of /proc/self/io), 0 where unknown.
qint64 byteLettiDalProcesso();

struct Misura {
    double ms = 0;
    qint64 byteLetti = 0;
    double piccoMB = 0; // peak resident memory above what the process held before
};

// The time `lavoro` takes, the bytes the process read meanwhile and its peak memory.
Misura cronometra(const std::function<void()> &lavoro);

// The path of a catalogue of `schede` generated records in `cartella`: the one
// left there by an earlier run when its size and sample records match,
// otherwise a new one. Throws ErroreIO when the folder or file cannot be made.
QString catalogoDiProva(const QString &cartella, qint64 schede, quint64 seme);

// A photo-like picture: smooth colours with noise up to `grana` levels. Strong
// noise makes the JPEG decoder's entropy decoding dominate, which no reduced
// decoding can skip; fine noise is closer to a scanned postcard.
QImage fotoDiProva(QSize dimensione, quint32 seme = 3, int grana = 24);

// The baseline of the frame timings: the median time of copying a ready
// picture of `dimensione` onto another, as a window repaints unchanged.
double copiaDiUnFotogramma(QSize dimensione);

} // namespace MisuraBench
