/*
 * Helpers shared by the benchmark programs: option parsing, variants run in rotation, and timing
 * of work with peak resident memory and bytes read from the Linux proc files. They also print
 * medians and ratios and prepare inputs. catalogoDiProva reuses a catalogue whose sampled records
 * still match the generator, else rebuilds it.
 */
#include "MisuraBench.h"

#include "GeneratoreCatalogo.h"

#include "store/Archivio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

namespace {

// A few records, compared field by field with what the generator makes of them.
bool catalogoAtteso(const QString &percorso, qint64 schede, quint64 seme)
{
    // The cheap size check rejects a file of another count. Then the first, middle and last
    // records are compared by field text only, ignoring bytes after texts: 1000 records check 1,
    // 501 and 1000.
    if (QFileInfo(percorso).size() != schede * kDimensioneScheda)
        return false;
    Archivio archivio = ApriArchivio(percorso);
    for (const qint64 posizione : {qint64(1), schede / 2 + 1, schede}) {
        const TSchedaCartolina letta = archivio.LeggiScheda(posizione);
        const TSchedaCartolina attesa = GeneratoreCatalogo::scheda(seme, posizione);
        for (const DefinizioneCampo &d : kCampiScheda)
            if (letta.campo(d.campo) != attesa.campo(d.campo))
                return false;
    }
    return true;
}

// [CARTELLA] [--giri N] [--schede N]; false on anything else.
bool leggiArgomenti(const QStringList &argomenti, MisuraBench::Opzioni &opzioni)
{
    // Index 0 is the program name. A flag without a following value, an unknown flag or an
    // unparsable number fails; a later folder replaces an earlier one.
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString &a = argomenti.at(i);
        bool ok = true;
        if (a == QLatin1String("--giri") && i + 1 < argomenti.size())
            opzioni.giri = argomenti.at(++i).toInt(&ok);
        else if (a == QLatin1String("--schede") && i + 1 < argomenti.size())
            opzioni.schede = argomenti.at(++i).toLongLong(&ok);
        else if (!a.startsWith(u'-'))
            opzioni.cartella = a;
        else
            return false;
        if (!ok)
            return false;
    }
    return opzioni.giri > 0;
}

} // namespace

namespace MisuraBench {

QString Opzioni::cartellaPredefinita()
{
    return QDir::tempPath() + QStringLiteral("/vestaluria_bench");
}

bool leggiOpzioni(const char *programma, Opzioni &opzioni, qint64 minimoSchede)
{
    if (leggiArgomenti(QCoreApplication::arguments(), opzioni) && opzioni.schede >= minimoSchede)
        return true;
    std::fprintf(stderr, "uso: %s [CARTELLA] [--giri N] [--schede N]\n", programma);
    return false;
}

void avvisaSeNonOttimizzato()
{
#ifndef NDEBUG
    std::printf("Attenzione: build senza ottimizzazioni, tempi non significativi.\n");
#endif
}

void senzaSchermoSeNonScelto()
{
    // Keeps any platform the user chose; it must run before the Qt application object is built,
    // since the platform is read then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool preparaOpzioni(const char *programma, Opzioni &opzioni, qint64 minimoSchede)
{
    if (!leggiOpzioni(programma, opzioni, minimoSchede))
        return false;
    avvisaSeNonOttimizzato();
    return true;
}

void misuraARotazione(const std::vector<Variante *> &varianti, int giri)
{
    for (int giro = 0; giro < giri; ++giro)
        for (std::size_t k = 0; k < varianti.size(); ++k) {
            // Round g starts at variant g modulo the count, so A, B, C run as ABC, BCA, CAB and no
            // variant always runs first.
            Variante &v = *varianti[(k + std::size_t(giro)) % varianti.size()];
            qint64 conteggio = 0;
            const Misura m = cronometra([&] { conteggio = v.esegui(); });
            v.tempi.push_back(m.ms);
            v.piccoMB = std::max(v.piccoMB, m.piccoMB);
            // Only the last round's count is kept; the peak is the largest over all rounds.
            v.conteggio = conteggio;
        }
}

void stampaVarianti(const std::vector<Variante *> &varianti,
                    const std::function<const Variante &(const Variante &)> &base)
{
    std::printf("\n%-44s %10s %9s %9s %9s %8s\n", "variante", "mediana ms", "min ms", "schede", "MB picco", "rapporto");
    // The ratio divides this variant's median by the median of the variant that base returns for
    // it.
    for (const Variante *v : varianti)
        std::printf("%-44s %10.1f %9.1f %9lld %9.1f %8.2f\n", v->nome, mediana(v->tempi),
                    *std::min_element(v->tempi.begin(), v->tempi.end()), static_cast<long long>(v->conteggio),
                    v->piccoMB, mediana(v->tempi) / mediana(base(*v).tempi));
}

// Copies the values so that sorting leaves the caller's order intact. {3, 1, 4, 2} gives (2 + 3) /
// 2 = 2.5, and no values give 0.
double mediana(std::vector<double> valori)
{
    if (valori.empty())
        return 0;
    std::sort(valori.begin(), valori.end());
    const std::size_t n = valori.size();
    return n % 2 ? valori[n / 2] : (valori[n / 2 - 1] + valori[n / 2]) / 2;
}

namespace {

// A number of a "voce: numero" line of a /proc file, 0 where unknown.
qint64 valoreProc(const char *file, const QByteArray &voce)
{
    QFile proc(QString::fromLatin1(file));
    if (!proc.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : proc.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(voce.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

qint64 byteLettiDalProcesso()
{
    // Bytes passed through the process's read calls, whether they came from disk or from the page
    // cache.
    return valoreProc("/proc/self/io", "rchar:");
}

Misura cronometra(const std::function<void()> &lavoro)
{
    // Memory freed by earlier passes goes back to the system first, so that the
    // present size is what the process holds; writing 5 to clear_refs then
    // resets the peak resident size to it.
    malloc_trim(0);
    if (QFile azzera(QStringLiteral("/proc/self/clear_refs")); azzera.open(QIODevice::WriteOnly))
        azzera.write("5");
    // The starting values are read before the clock starts, so the proc reads are not timed.
    const qint64 primaKB = valoreProc("/proc/self/status", "VmRSS:");
    const qint64 primaByte = byteLettiDalProcesso();
    QElapsedTimer cronometro;
    cronometro.start();
    lavoro();
    Misura m;
    m.ms = double(cronometro.nsecsElapsed()) / 1e6;
    m.byteLetti = byteLettiDalProcesso() - primaByte;
    // Both values are in kB: a mark of 302400 over 200000 before gives 102400 / 1024 = 100 MB.
    m.piccoMB = double(valoreProc("/proc/self/status", "VmHWM:") - primaKB) / 1024;
    return m;
}

QString catalogoDiProva(const QString &cartella, qint64 schede, quint64 seme)
{
    if (!QDir().mkpath(cartella))
        throw ErroreIO(QStringLiteral("impossibile creare la cartella %1").arg(cartella));
    // The name holds the count but not the seed, so another seed with the same count fails the
    // sample check and is regenerated in place.
    const QString percorso = cartella + QStringLiteral("/lettura_sequenziale_%1.dbc").arg(schede);
    if (QFileInfo::exists(percorso) && catalogoAtteso(percorso, schede, seme)) {
        std::printf("Catalogo esistente riusato: %s\n", qPrintable(percorso));
        return percorso;
    }
    QElapsedTimer cronometro;
    cronometro.start();
    GeneratoreCatalogo::generaCatalogo(percorso, schede, seme);
    std::printf("Catalogo generato in %lld ms: %s\n", static_cast<long long>(cronometro.elapsed()),
                qPrintable(percorso));
    return percorso;
}

QImage fotoDiProva(QSize dimensione, quint32 seme, int grana)
{
    QImage immagine(dimensione, QImage::Format_RGB32);
    QRandomGenerator caso(seme);
    for (int y = 0; y < dimensione.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(immagine.scanLine(y));
        for (int x = 0; x < dimensione.width(); ++x) {
            // Noise in 0..grana-1 is added to a horizontal red and a vertical green gradient and
            // masked to 0..255, so it wraps. The same seed gives the same image.
            const int rumore = int(caso.bounded(grana));
            riga[x] = qRgb((x * 255 / dimensione.width() + rumore) & 255,
                           (y * 255 / dimensione.height() + rumore) & 255, (128 + rumore) & 255);
        }
    }
    return immagine;
}

double copiaDiUnFotogramma(QSize dimensione)
{
    // Both images share one format and the source is flat, so the median of 60 timed draws is the
    // cost of one plain full-frame copy.
    QImage schermo(dimensione, QImage::Format_ARGB32_Premultiplied);
    QImage pronta(dimensione, QImage::Format_ARGB32_Premultiplied);
    pronta.fill(Qt::darkCyan);
    std::vector<double> copie;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        QPainter pittore(&schermo);
        pittore.drawImage(0, 0, pronta);
        pittore.end();
        copie.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return mediana(copie);
}

} // namespace MisuraBench
