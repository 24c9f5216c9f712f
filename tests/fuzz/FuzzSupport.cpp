/*
 * Writes the fault note to standard error, then aborts the process.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fault(const char* what) {
    std::fprintf(stderr, "fuzz fault: %s\n", what);
    std::abort();
}

} // namespace fuzz
