#include "VistaMappata.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <mutex>

namespace {

// The open view of this thread, as the signal handler sees it.
struct VistaAperta {
    char *inizio = nullptr;
    std::size_t lunghezza = 0;
    volatile std::sig_atomic_t troncata = 0;
};
thread_local VistaAperta tVista;

struct sigaction gPrecedente;
std::size_t gPagina = 4096; // read once, before the handler is installed

// A fault inside this thread's view: the pages from the lost one on become
// zeros, and the reading goes on to notice troncata(). Any other fault goes
// back to the handler that was there before, which the faulting access then meets.
void alSegnale(int, siginfo_t *informazioni, void *)
{
    auto *indirizzo = static_cast<char *>(informazioni->si_addr);
    VistaAperta &vista = tVista;
    if (vista.inizio && indirizzo >= vista.inizio && indirizzo < vista.inizio + vista.lunghezza) {
        char *daQui = vista.inizio + std::size_t(indirizzo - vista.inizio) / gPagina * gPagina;
        const std::size_t resto = std::size_t(vista.inizio + vista.lunghezza - daQui);
        if (::mmap(daQui, resto, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            vista.troncata = 1;
            return;
        }
    }
    ::sigaction(SIGBUS, &gPrecedente, nullptr);
}

void installaGestore()
{
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        gPagina = std::size_t(::sysconf(_SC_PAGESIZE));
        struct sigaction azione = {};
        azione.sa_sigaction = alSegnale;
        azione.sa_flags = SA_SIGINFO;
        sigemptyset(&azione.sa_mask);
        ::sigaction(SIGBUS, &azione, &gPrecedente);
    });
}

} // namespace

VistaMappata::VistaMappata(int descrittore, qint64 inizio, qint64 lunghezza)
{
    installaGestore();
    const auto pagina = qint64(gPagina);
    const qint64 daPagina = inizio / pagina * pagina;
    lunghezzaMappa_ = std::size_t(inizio + lunghezza - daPagina);
    void *mappa = ::mmap(nullptr, lunghezzaMappa_, PROT_READ, MAP_SHARED, descrittore, off_t(daPagina));
    if (mappa == MAP_FAILED)
        return;
    // Read once from start to end: the kernel reads ahead and drops behind.
    ::madvise(mappa, lunghezzaMappa_, MADV_SEQUENTIAL);
    mappa_ = static_cast<char *>(mappa);
    dati_ = mappa_ + (inizio - daPagina);
    tVista.troncata = 0;
    tVista.lunghezza = lunghezzaMappa_;
    tVista.inizio = mappa_;
}

VistaMappata::~VistaMappata()
{
    if (!mappa_)
        return;
    tVista.inizio = nullptr;
    tVista.lunghezza = 0;
    ::munmap(mappa_, lunghezzaMappa_);
}

bool VistaMappata::troncata() const
{
    return mappa_ && tVista.troncata != 0;
}
