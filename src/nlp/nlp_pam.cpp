/* Allocation and start values of the NLPPam block. */
#include "nlp/nlp_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXloadNLPPam(int unused, NLPPam **out) {
    (void)unused;
    if (!out) return 2010;
    *out = NULL;
    NLPPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->itrlmt = 2147483647.0;
    b->errlim_factor = 5;
    b->solver = 7;
    b->print_level = 1;
    b->penalty_weight = 256.0;
    b->inf = 1e+30;
    b->pstep_finitediff = 5e-07;
    b->jac_zero_tol = 1e-10;
    b->max_retry = 6.0;
    b->iters_per_logline = 50;
    b->opt_cursor = 27;
    b->opt_count = 27;
    b->feastol = 1e-06;
    b->redgtol = 1e-07;
    b->obj_reltol = 1e-08;
    b->stall_itrlmt = 100;
    b->use_slp = 1;
    b->xsmode = 197152;
    b->bound_tol = 1e-07;
    b->ipm2grg = 1;
    b->use_sdp = 1;
    b->autoderiv = 2;
    b->quadchk = 1;
    b->conic_reform = 1;
    b->qp_reform_level = 31;
    b->startpoint = 1;
    b->maxlocalsearch = 5;
    b->conopt_ver = 3;
    b->maxsup = -1;
    b->msw_norm = 2;
    b->msw_maxpop = -1;
    b->msw_popsize = -1;
    b->msw_maxnoimp = -1;
    b->msw_filtmode = -1;
    b->msw_poxdist_thres = 0.01;
    b->msw_eucdist_thres = 0.001;
    b->msw_xnulrad_factor = 0.5;
    b->msw_xkktrad_factor = 0.85;
    b->maxlocalsearch_tree = 1;
    b->msw_num_threads = 1;
    b->msw_rg_seed = 1019;
    b->msw_prepmode = -1;
    b->msw_rmapmode = -1;
    b->msw_overlap_ratio = 0.1;
    b->cutoffobj = -1e+30;
    b->nlopt_algo = 25;
    *out = b;
    return 0;
}
