/* Allocation and start values of the SplexPam block. */
#include "simplex/splex_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXloadSplexPam(void *env, SplexPam **out) {
    (void)env;
    if (!out) return 2010;
    *out = NULL;
    SplexPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->lp_prelevel = 254;
    b->pre_elim_fill = 1000;
    b->lp_itrlmt = -1.0;
    b->lp_oprfree = 16468;
    b->lp_palloc = 5;
    b->refacfrq = 200;
    b->presolve_fill = 10;
    b->presolve_subst = 1;
    b->presolve_dual = 1;
    b->presolve_relax = 2;
    b->lp_scale = -1;
    b->ppricing = -1;
    b->dpricing = -1;
    b->lp_dpswitch = 1;
    b->lp_infinity = 1e+30;
    b->lp_bndinf = 1000000000000000.0;
    b->pert_feastol = 1e-12;
    b->feastol = 1e-07;
    b->opttol = 1e-07;
    b->min_feastol = 1e-09;
    b->min_opttol = 1e-09;
    b->max_feastol = 1e-05;
    b->max_opttol = 1e-05;
    b->min_pivtol = 1e-10;
    b->max_pivtol = 1e-05;
    b->piv_zerotol = 1e-08;
    b->piv_bigtol = 1e-05;
    b->aij_zerotol = 2.220446049250313e-16;
    b->lp_ratrange = 4;
    b->lp_bigm = 1000000.0;
    b->cutoffval = -1e+30;
    b->lp_printlevel = 2;
    b->callbackfreq = 0.5;
    b->allow_cntrlbreak = 1;
    b->barrier_solver = 4;
    b->lp_dratio = 1;
    b->mps_obj_writestyle = 2;
    b->internal_switch_a = 1;
    b->internal_switch_b = 1;
    b->ipm_num_threads = 1;
    b->lu_num_candits = 4;
    b->lu_max_updates = 500;
    b->lu_update_type = 1;
    b->lu_eps_diag = 2.220446049250313e-16;
    b->lu_eps_nonz = 2.220446049250313e-16;
    b->lu_eps_pivabs = 1e-08;
    b->lu_eps_pivrel = 0.5;
    b->lu_ini_rcond = 0.01;
    b->lu_spvtol_update = 0.001;
    b->lu_spvtol_ftran = 0.2;
    b->lu_spvtol_btran = 0.1;
    b->decomposition_type = 1;
    b->sbd_num_threads = 1;
    b->num_threads = 1;
    b->multithread_mode = -1;
    b->instruct_readmode = 1;
    b->instruct_subout = -1;
    b->lp_xmode = 192;
    b->lp_dynobjfact = 0.75;
    b->solpool_lim = 20;
    b->lp_mergefact = 0.7;
    b->lp_umode = 30;
    b->sprint_maxpass = 100;
    b->sprint_colfact = 10;
    *out = b;
    return 0;
}
