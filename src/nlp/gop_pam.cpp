/* Allocation and start values of the GOPPam block. */
#include "nlp/gop_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXinitGOPPam(GOPPam **out) {
    if (!out) return 2010;
    *out = NULL;
    GOPPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->relopttol = 1e-05;
    b->absopttol = 1e-06;
    b->main_tol = 1e-05;
    b->flttol = 1e-10;
    b->dup_dist = 0.05;
    b->boxtol = 1e-06;
    b->widtol = 0.0001;
    b->deltatol = 1e-07;
    b->rep_rat = 0.6;
    b->tighten_ratio = 0.9999;
    b->bndlim = 10000000000.0;
    b->obj_threshold = -1e+30;
    b->bndlim_mode = 2;
    b->obj_upper = 1e+30;
    b->obj_lower = -1e+30;
    b->printlevel = 1;
    b->opt_model_mode = 1;
    b->optchkmd = 2;
    b->branchmd = 5;
    b->prelevel = 1022;
    b->corelevel = 30;
    b->postlevel = 14;
    b->bbsrchmd = 1;
    b->decompptmd = 1;
    b->algreformmd = 18;
    b->nlp_method = 4;
    b->subout_mode = 1;
    b->use_nlpsolve = 1;
    b->lsolbranlim = -1;
    b->quad_method = -1;
    b->multilinear = 1;
    b->lim_mode = 4;
    b->linearz = -1;
    b->conic_reform = 1;
    b->timlim = -1.0;
    b->pseudo_timlim = -1.0;
    b->internal_b = -1.0;
    b->branch_limit = -1.0;
    b->itrlim = -1.0;
    b->itrlim_sim = -1.0;
    b->itrlim_ipm = -1.0;
    b->itrlim_nlp = -1.0;
    b->sollim = -1;
    b->num_threads = 1;
    *out = b;
    return 0;
}
