/*
 * Small test utilities: a temporary application folder for an object's lifetime, one-colour
 * images, file reading and writing, a zero file-size limit that makes writes fail as on a full
 * disk, and a filter for two warnings.
 */
#include "SupportoProve.h"

#include "store/Cartelle.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>

CartellaProva::CartellaProva()
{
    impostaCartellaApplicazione(dir_.path());
}

CartellaProva::~CartellaProva()
{
    impostaCartellaApplicazione({});
}

QString CartellaProva::percorso(const QString &relativo) const
{
    // Plain concatenation: no separator is added between the folder and relativo.
    return cartellaApplicazione() + relativo;
}

QImage tinta(QSize dimensione, QColor colore)
{
    QImage immagine(dimensione, QImage::Format_RGB32);
    immagine.fill(colore);
    return immagine;
}

bool scriviFile(const QString &percorso, const QByteArray &byte)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(byte) == byte.size();
}

QByteArray leggiFile(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DiscoPieno::DiscoPieno()
{
    // Ignored, a write past the limit fails with an error instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite{};
    getrlimit(RLIMIT_FSIZE, &limite);
    limitePrecedente_ = limite.rlim_cur;
    // Only the soft limit drops, so the destructor can raise it back.
    limite.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limite);
}

DiscoPieno::~DiscoPieno()
{
    rlimit limite{};
    getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = limitePrecedente_;
    setrlimit(RLIMIT_FSIZE, &limite);
}

namespace {

QtMessageHandler gestorePrecedente = nullptr;

void filtraAvvisi(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    if (testo.contains(QLatin1String("This plugin does not support propagateSizeHints()"))
        || testo.contains(QLatin1String("PulseAudio")))
        return;
    gestorePrecedente(tipo, contesto, testo);
}

} // namespace

void installaFiltroAvvisi()
{
    // Installed twice, the filter would otherwise record itself and call itself endlessly.
    QtMessageHandler precedente = qInstallMessageHandler(filtraAvvisi);
    if (precedente != filtraAvvisi)
        gestorePrecedente = precedente;
}
