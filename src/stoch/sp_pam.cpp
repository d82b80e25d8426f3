/* Allocation and start values of the SPPam block. */
#include "stoch/sp_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXinitSPPam(SPPam **out) {
    if (!out) return 2010;
    *out = NULL;
    SPPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->method = -1;
    b->deteq_type = -1;
    b->print_level = 2;
    b->iter_lim = -1;
    b->bucket_size = -1;
    b->max_numscens = 40000;
    b->share_begstage = -1;
    b->nsample_stage = -1;
    b->nsample_spar = -1;
    b->rg_seed = 1031;
    b->calc_evpi = 1;
    b->varcontrol_method = 1;
    b->wsbas = -1;
    b->ald_inner_iter_lim = 1000;
    b->ald_outer_iter_lim = 200;
    b->core_order_by_stage = 1;
    b->nbd_walk_step = 1;
    b->autoaggr = 1;
    b->benchmark_scen = -2;
    b->elim_fxvar = 1;
    b->sbd_numcandid = -1;
    b->sbd_objcutflag = 1;
    b->sbd_maxcuts = -1;
    b->ds_subform = -1;
    b->deteq_nblocks = -1;
    b->relopttol = 1e-07;
    b->absopttol = 1e-07;
    b->time_lim = -1.0;
    b->feastol = 1e-07;
    b->rel_psteptol = 1e-08;
    b->rel_dsteptol = 1e-07;
    b->infbnd = 1000000000.0;
    b->bigm = 100000000.0;
    b->ald_dual_steplen = 0.9;
    b->ald_primal_steplen = 0.5;
    b->ald_primal_feastol = 0.0001;
    b->ald_dual_feastol = 0.0001;
    b->sbd_objcutval = -1e+30;
    snprintf(b->fmt_node_name, sizeof b->fmt_node_name, "%s", "_ND%06d");
    snprintf(b->fmt_scenario_name, sizeof b->fmt_scenario_name, "%s", "_SC%06d");
    *out = b;
    return 0;
}
