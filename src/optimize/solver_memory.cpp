// Release of a model's solver work memory.  No solver keeps work memory in
// a model yet, so there is nothing to release.
#include "korva.h"

extern "C" void KXfreeSolverMemory(KXmodel) {}
