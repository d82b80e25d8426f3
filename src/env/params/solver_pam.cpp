/* Allocation and start values of the SolverPam block. */
#include "env/params/solver_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXloadSolverPam(int unused, SolverPam **out) {
    (void)unused;
    if (!out) return 2010;
    *out = NULL;
    SolverPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->time_limit = -1.0;
    b->tuner_print_level = 1;
    b->dual_solution = 1;
    *out = b;
    return 0;
}
