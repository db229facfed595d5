/*
 * Prints the broken property to stderr and aborts the process.
 */
#include "Bersagli.h"

#include <cstdio>
#include <cstdlib>

void pretendi(bool condizione, const char *proprieta)
{
    if (condizione)
        return;
    std::fprintf(stderr, "proprietà violata: %s\n", proprieta);
    std::abort();
}
