#include "PrioritaThread.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#endif

namespace {

// How much lower: the interface thread then gets about three quarters of a
// processor it shares with such a thread, and the work still gets a fair
// share against other programs.
constexpr int kGentilezza = 5;
constexpr int kGentilezzaMassima = 19;

} // namespace

void cediPrecedenzaAllInterfaccia()
{
#ifdef Q_OS_LINUX
    // On Linux the value applies to the thread named, not to the whole process.
    const id_t thread = id_t(gettid());
    const int attuale = getpriority(PRIO_PROCESS, thread);
    setpriority(PRIO_PROCESS, thread, std::min(attuale + kGentilezza, kGentilezzaMassima));
#endif
}
