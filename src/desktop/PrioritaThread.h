#pragma once

// Work that runs beside the user interface (reading a scanner, finding the
// cards on a scan) gives way to it when the processors are busy, so that the
// window keeps answering: the calling thread, and the threads it starts from
// then on, run a step below the thread that started it. Called once, at the
// start of such a thread. Qt's thread priorities leave ordinary threads as
// they are on Linux, where the priority is each thread's own.
void cediPrecedenzaAllInterfaccia();
