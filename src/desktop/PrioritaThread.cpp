#include "PrioritaThread.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// How much lower: the interface thread then gets about nine tenths of a
// processor it shares with such a thread.
constexpr int kGentilezza = 10;

} // namespace

void cediPrecedenzaAllInterfaccia()
{
#ifdef Q_OS_LINUX
    // On Linux the value applies to the thread named, not to the whole process.
    const id_t thread = id_t(gettid());
    const int attuale = getpriority(PRIO_PROCESS, thread);
    if (attuale < kGentilezza)
        setpriority(PRIO_PROCESS, thread, kGentilezza);
#endif
}
