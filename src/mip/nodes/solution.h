/* The node LP solution record: what the last node LP left in the working
 * model, read by branching, fixing and cut code without new queries. */
#ifndef KORVA_MIP_NODES_SOLUTION_H
#define KORVA_MIP_NODES_SOLUTION_H

#include <stdint.h>

#include "korva.h"

struct solution {
    double obj = 0.0;           /* user sense */
    double *x = nullptr;        /* n; one block of 2n + 2m with slack, dj, dual */
    double *slack = nullptr;    /* m */
    double *dj = nullptr;       /* n */
    double *dual = nullptr;     /* m */
    double pinf = 0.0;
    double dinf = 0.0;
    int32_t n = 0;
    int32_t m = 0;
    int32_t ncuts = 0;          /* cuts when the interior-point arrays were allocated */
    double cut_value = 0.0;
    int32_t cut_flag = 0;
    int32_t want_ipm = 0;
    int32_t has_ipm = 0;
    int32_t ipm_status = 0;
    double ipm_dist = 0.0;
    double ipm_pobj = 0.0;
    double ipm_dbound = 0.0;
    double *ipm_x = nullptr;    /* n; one block of 2n + m with ipm_slack, ipm_dj */
    double *ipm_slack = nullptr;
    double *ipm_dj = nullptr;
    double *ipm_dual = nullptr; /* m + cuts + 1 */
    double ipm_pinf = 0.0;
    double ipm_dinf = 0.0;
    double extra_a = 0.0;       /* info items 11239, 11240 */
    double extra_b = 0.0;
};

struct bnb;

/* Stores n, m, want_ipm and allocates x, slack, dj, dual.  0 or 2001. */
int solution_initialize(solution *sol, int n, int m, int want_ipm);
/* Fills the record from the search's working model; col_status (n ints),
 * when given, receives the column statuses and selects the basis rule of
 * cleaning.  0, 2015 when a query fails, or the code of KXgetBasis. */
int solution_load(solution *sol, bnb *b, int with_dj, int *col_status);
void solution_unload(solution *sol);

#endif
