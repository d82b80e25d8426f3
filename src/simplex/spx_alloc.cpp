/* Run settings, allocation and release of a simplex instance. */
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/list.h"
#include "env/memory.h"
#include "env/params/solver_pam.h"
#include "model/model.h"
#include "model/profiler.h"
#include "simplex/dual_rhscnd.h"
#include "simplex/lpini.h"
#include "simplex/lu_calls.h"
#include "simplex/splex_pam.h"

namespace {

/* Marks of the parameter block that only the library sets on models it
 * builds for its own solves. */
bool internal_model(const KXmodelRec *model, const SplexPam *p)
{
    return p->lp_drv || p->mip_mode || p->bnp_sub || p->nlp_sub || p->dual_sub || p->aggr_sub ||
           p->sbd_sub || p->stoc_sub || p->ga_sub || p->prealg_sub || p->cc_master || p->sdp_master ||
           p->mip_dual_sub || p->nlp_ranging || model->cbQueryMode == -1;
}

void split_lptool(glp *g)
{
    const int v = g->lptool;
    g->shiftreset = v & 0x1;
    g->expand = v & 0x2;
    g->lptool4 = v & 0x4;
    g->lptool8 = v & 0x8;
    g->oscaleps = v & 0x10;
    g->lptool32 = v & 0x20;
    g->objscal = v & 0x40;
    g->lptool128 = v & 0x80;
    g->lptool256 = v & 0x100;
    g->lptool768 = ((v & 0x300) == 0x300) ? 1 : 0;
    g->noeps2cond = v & 0x400;
    g->lptool2048 = v & 0x800;
    g->lptool4096 = v & 0x1000;
    g->ynormceps = v & 0x2000;
    g->dynpvteps = v & 0x4000;
    g->lptool32768 = v & 0x8000;
    g->rawload = v & 0x10000;
}

void split_xmode(glp *g)
{
    const int v = g->xmode;
    g->nzhist = v & 0x1;
    g->objrow = (v & 0x2) ? 1 : 0;
    g->objvar = v & 0x4;
    if (g->objvar) g->objrow = 1;
    g->xmode8 = v & 0x8;
    g->xmode16 = v & 0x10;
    g->xmode32 = v & 0x20;
    g->xmode64 = (v & 0x40) ? 1 : ((v & 0x400) ? 2 : 0);
    g->xmode128 = v & 0x80;
    g->geoscal = v & 0x800;
}

bool model_has_integers(const KXmodelRec *model)
{
    if (!model->var_type) return false;
    for (int j = 0; j < model->n_vars; ++j)
        if (model->var_type[j] == 'I' || model->var_type[j] == 'B') return true;
    return false;
}

int alloc_sparsv(sparsv *v, int64_t len, bool with_values)
{
    v->nnz = 0;
    v->aux = nullptr;
    v->flags = 0;
    v->ndense = 0;
    v->nsparse = 0;
    if (KX_CALLOC(IntMalloc, v->ind, len)) return 2001;
    if (with_values && KX_CALLOC(DoubleMalloc, v->val, len)) return 2001;
    return 0;
}

int alloc_hist(histlist *h, int kind, int64_t len, bool records)
{
    h->top = -1;
    h->bottom = 0;
    h->nwraps = 0;
    h->kind = kind;
    h->len = 0;
    h->recs = nullptr;
    if (!records || len <= 0) return 0;
    if (len > INT_MAX) return 2001;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&h->recs), static_cast<uint64_t>(len) * sizeof(histrec),
                        __FILE__, __LINE__))
        return 2001;
    h->len = static_cast<int32_t>(len);
    return 0;
}

void free_sparsv_arrays(sparsv *v)
{
    KXI_Free(&v->ind);
    KXI_Free(&v->val);
}

} // namespace

extern "C" {

int32_t iGLP_CLEAR_STATE = 0;

KXenv KXI_spx_getenv(glp *g) { return (g && g->model) ? g->model->env : nullptr; }
KXmodel KXI_spx_getmod(glp *g) { return g ? g->model : nullptr; }

void kxi_chuz_scal(glp *g)
{
    if (g->scal == -1) g->scal = 1;
}

int compare_sp(const void *a, const void *b)
{
    const double x = std::fabs(static_cast<const kxi_spidx *>(a)->val);
    const double y = std::fabs(static_cast<const kxi_spidx *>(b)->val);
    if (x > y) return 1;
    if (x < y) return -1;
    return 0;
}

int KXI_spx_param(glp *g, int m, int n, int nzcap, int objsense, KXmodel model)
{
    if (!model) return 2010;
    const SplexPam *p = model->SplexPam;
    if (!p) return 2015;
    g->n = n;
    g->nzmax = nzcap;
    g->m = m;
    g->model = model;
    g->objsense = objsense;

    g->polish_itrlmt = p->baspolish_itrlmt;
    g->polish_depth = p->baspolish_depth;
    g->polish_mode = p->baspolish_mode;
    g->basrecov = p->basrecov_method > 0 ? p->basrecov_method : 1;
    g->basrecov3 = (p->basrecov_method == 3) ? 1 : 0;
    g->lptool = p->lp_oprfree;
    split_lptool(g);
    g->xmode = p->lp_xmode;
    split_xmode(g);
    g->prtfg = p->lp_prtfg;
    g->dbgexport = p->lp_prtfg & 0x80000;
    g->prtfg_bit25 = p->lp_prtfg & 0x2000000;
    g->palloc = p->lp_palloc;
    g->infinity = p->lp_infinity;
    g->bndinf = p->lp_bndinf;
    g->dpswitch = p->lp_dpswitch;
    g->reps = g->reps0 = p->feastol;
    g->ceps = g->ceps0 = g->opttol = p->opttol;
    g->min_feastol = p->min_feastol;
    g->max_feastol = p->max_feastol;
    g->min_opttol = p->min_opttol;
    g->max_opttol = p->max_opttol;
    g->min_pivtol = p->min_pivtol;
    g->max_pivtol = p->max_pivtol;
    g->pvteps = g->pvteps0 = p->piv_zerotol;
    g->piv_bigtol = p->piv_bigtol;
    g->aij_zerotol = p->aij_zerotol;
    g->mkweps = p->lu_eps_pivrel;
    g->bigM = p->lp_bigm;
    g->pprice = p->ppricing;
    g->dprice = p->dpricing;
    g->ilim = p->lp_itrlmt;
    g->ppartial = p->lp_ppartial;
    g->scal = p->lp_scale;
    g->iusol = p->iusol;
    g->usecutoff = p->use_cutoffval;
    g->refacfrq = p->refacfrq;
    g->dphase = p->dual_phase;
    g->dphase_aux = p->internal_switch_a;
    g->ratrange = g->ratrange0 = p->lp_ratrange;
    g->histon = p->internal_switch_b;
    g->lupdtype = p->lu_update_type;
    g->tlim = model->SolverPam ? model->SolverPam->time_limit : -1.0;
    g->proflevel = ((p->profiler_level & 0x80) ? 1 : 0) | ((p->profiler_level & 0x100) ? 2 : 0) |
                   ((p->profiler_level & 0x200) ? 4 : 0);
    g->pcolal = p->lp_pcolal_factor * 0.01;
    if (!(g->pcolal > 0.0)) g->pcolal = 0.1;
    if (p->lp_maxmerge > 0) {
        g->maxmerge = p->lp_maxmerge;
    } else {
        const int64_t f = g->refacfrq < 200 ? g->refacfrq : 200;
        const int64_t mm = f * static_cast<int64_t>(m);
        g->maxmerge = mm > INT_MAX ? INT_MAX : static_cast<int32_t>(mm);
    }
    g->mergefact = p->lp_mergefact;
    g->pertfact = p->lp_pertfact > 0.0 ? p->lp_pertfact : 0.999 * p->opttol;
    g->dynof = p->lp_dynobjfact;
    g->dynobjmode = p->lp_dynobjmode;
    if (g->dynobjmode > 0) g->objrow = g->objvar = 1;
    g->solvermode = p->solver_mode;
    g->lucore = p->lu_core == 0 ? 4 : p->lu_core;
    g->umode = p->lp_umode;
    g->umode1 = g->umode & 1;
    g->umode2 = g->umode & 2;
    g->umode4 = g->umode & 4;
    g->lumode2 = p->lu_mode & 2;

    if (internal_model(model, p)) {
        if (g->nzhist)
            KXlogmod(model, g->prtfg, "\nWarning: ignoring 'NZ_HISTOGRAM' setting for internal models");
        g->nzhist = 0;
    }

    g->crcflag = g->xbasrel = 0;
    g->nbad = 0;
    g->nsuper = 0;
    g->nfact = 0;
    g->zerostep = 0;
    g->slackbas = 1;
    g->ncneg = 0;
    g->ncutoff1 = g->ncutoff2 = 0;
    g->maxoc = 0.0;
    g->npinf = -1;
    g->xstat = XSTAT_CONT;
    g->wfact = WFACT_INIT;
    g->nworse = g->noimp = 0;
    g->ptval = 0.0002;
    g->pord = 0;
    g->ndegit = g->ndegit_mark = g->perturb = 0;
    g->rndratio = 0;
    g->niter = g->niter_mark = 0.0;
    g->pcolaltot = g->pcolalv = g->sumprow = g->avgprow = g->avgbinvi = g->sumbinvi = g->binvifsum = 0.0;
    g->pinfref = g->dinfref = 1e30;
    g->pobj = g->dobj = 0.0;
    if (model->linked_model) g->spxflags |= SPXF_MODLINK;
    else g->spxflags &= ~SPXF_MODLINK;
    g->cond1est_B = 1.0;
    g->rhscndmax = kxi_init_rhscndmax(g);
    g->refacmin = 50;
    g->niter0 = model->sol ? model->sol->sim_iter : 0.0;
    std::memset(g->wfactcnt, 0, sizeof g->wfactcnt);
    if (g->objrow) {
        g->m += 1;
        g->n += 1;
        const int64_t nz = static_cast<int64_t>(g->nzmax) + n + 2;
        if (nz > INT_MAX) return 2001;
        g->nzmax = static_cast<int32_t>(nz);
        g->nzobj += 2;
    }
    g->progtol1 = 1e-10;
    g->progtol2 = 1e-5;
    g->progtol3 = 1e-12;
    return 0;
}

int KXI_spx_malloc(glp *g)
{
    const int64_t m = g->m, n = g->n, N = m + n;
    if (KX_CALLOC(DoubleMalloc, g->cost, N)) return 2001;
    if (KX_CALLOC(DoubleMalloc, g->rhs, m)) return 2001;
    if (KX_CALLOC(DoubleMalloc, g->clb, 2 * N)) return 2001;
    g->clb0 = g->clb + N;
    if (KX_CALLOC(DoubleMalloc, g->cub, 2 * N)) return 2001;
    g->cub0 = g->cub + N;
    if (KX_CALLOC(DoubleCalloc, g->shift, N)) return 2001;
    if (KX_CALLOC(IntCalloc, g->shiftflag, N)) return 2001;
    if (KX_CALLOC(IntCalloc, g->cbas, N)) return 2001;
    if (KX_CALLOC(DoubleCalloc, g->dj, N)) return 2001;
    g->oldbas.tag = 0;
    g->bestbas.tag = 1;
    g->polbas.tag = 2;
    if (KX_CALLOC(IntCalloc, g->oldbas.cbas, N)) return 2001;
    if (KX_CALLOC(IntMalloc, g->bestbas.cbas, N)) return 2001;
    if (KX_CALLOC(IntMalloc, g->rbas, 2 * m + n + 1)) return 2001;
    g->cbeg = g->rbas + m;
    if (KX_CALLOC(IntCalloc, g->colflag, N)) return 2001;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&g->col), static_cast<uint64_t>(N > 0 ? N : 1) * sizeof(colrec),
                        __FILE__, __LINE__))
        return 2001;
    if (KX_CALLOC(IntMalloc, g->col[0].ind, g->nzmax > 0 ? g->nzmax : 1)) return 2001;
    if (KX_CALLOC(DoubleMalloc, g->col[0].val, g->nzmax > 0 ? g->nzmax : 1)) return 2001;
    if (KX_CALLOC(IntMalloc, g->iwork2, 2 * N + 2)) return 2001;
    if (KXI_BytesCalloc(&g->flipq, static_cast<uint64_t>(n > 0 ? n : 1) * 16u, __FILE__, __LINE__)) return 2001;
    if (g->model) {
        g->prof = g->model->counters;  /* event counters */
        g->profrec = g->model->prof;   /* per-routine timers */
    }
    if (KX_CALLOC(IntMalloc, g->iwork_n, n)) return 2001;
    if (KX_CALLOC(IntMalloc, g->nnbrow, m)) return 2001;
    if (KX_CALLOC(DoubleMalloc, g->xbas, m + 1)) return 2001;
    if (KX_CALLOC(CharCalloc, g->rhsf, 2 * m + 1)) return 2001;
    g->ctype = g->rhsf + m;
    if (KX_CALLOC(IntCalloc, g->cneg, N)) return 2001;
    if (KX_CALLOC(IntCalloc, g->iscratch, N)) return 2001;
    if (KX_CALLOC(DoubleCalloc, g->dscratch, N)) return 2001;
    if (KX_CALLOC(DoubleCalloc, g->dwork, N)) return 2001;
    if (KX_CALLOC(DoubleCalloc, g->xsol, N)) return 2001;
    if (g->xmode128 && g->model && model_has_integers(g->model) && n > 0) {
        if (KX_CALLOC(IntMalloc, g->intlist, 3 * n)) return 2001;
        g->intlist2 = g->intlist + n;
        g->intlist3 = g->intlist + 2 * n;
    }
    if (KX_CALLOC(IntMalloc, g->cneglist, n)) return 2001;
    if (alloc_sparsv(&g->alpharow, N + 1, true)) return 2001;
    if (alloc_sparsv(&g->bvec, N + 1, true)) return 2001;
    if (alloc_sparsv(&g->pivcol, m + 1, true)) return 2001;
    if (alloc_sparsv(&g->binvi, m + 1, true)) return 2001;
    if (alloc_sparsv(&g->yvec, m + 1, true)) return 2001;
    if (alloc_sparsv(&g->rwork2, m + 1, true)) return 2001;
    if (alloc_sparsv(&g->rlist, m + 1, true)) return 2001;
    if (alloc_sparsv(&g->dinflo, N + 1, true)) return 2001; /* slacks may be dual infeasible too */
    if (alloc_sparsv(&g->dinfup, N + 1, true)) return 2001;
    if (alloc_sparsv(&g->rejrow, n + 1, false)) return 2001;
    if (alloc_sparsv(&g->fraclist, n + 1, false)) return 2001;
    const int64_t hlen = 2 * static_cast<int64_t>(g->refacfrq);
    if (alloc_hist(&g->hist1, 1, hlen, g->histon != 0)) return 2001;
    if (alloc_hist(&g->hist2, 2, hlen, g->histon != 0)) return 2001;
    return 0;
}

void freesparsv(sparsv *v)
{
    if (!v) return;
    free_sparsv_arrays(v);
    KXI_Free(&v);
}

void freesparsv2(colrec *r)
{
    if (!r) return;
    KXI_Free(&r[0].ind);
    KXI_Free(&r[0].xref);
    KXI_Free(&r[0].val);
    KXI_Free(&r);
}

void freeglp(glp *g)
{
    if (!g) return;
    /* counted in the model's counters the instance took at allocation */
    if (g->prof) kxi_prof_count_event(g->model, KXI_CNT_FREEGLP);
    KXI_Free(&g->objvbak);
    KXI_Free(&g->cost);
    KXI_Free(&g->costorig);
    KXI_Free(&g->rhs);
    KXI_Free(&g->clb);
    g->clb0 = nullptr;
    KXI_Free(&g->cub);
    g->cub0 = nullptr;
    KXI_Free(&g->cbas);
    KXI_Free(&g->xsol);
    KXI_Free(&g->oldbas.cbas);
    KXI_Free(&g->oldbas.rbas);
    KXI_Free(&g->bestbas.cbas);
    KXI_Free(&g->bestbas.rbas);
    KXI_Free(&g->polbas.cbas);
    KXI_Free(&g->polbas.rbas);
    KXI_Free(&g->dj);
    KXI_Free(&g->rbas);
    g->cbeg = nullptr;
    KXI_Free(&g->cneg);
    KXI_Free(&g->iwork2);
    KXI_Free(&g->shift);
    KXI_Free(&g->shiftflag);
    KXI_Free(&g->colflag);
    KXI_Free(&g->intlist);
    g->intlist2 = g->intlist3 = nullptr;
    freesparsv2(g->col);
    g->col = nullptr;
    freesparsv2(g->rowmat);
    g->rowmat = nullptr;
    KXI_Free(&g->nnbrow);
    KXI_Free(&g->rscal);
    KXI_Free(&g->cscal);
    KXI_Free(&g->xbas);
    KXI_Free(&g->rhsf);
    g->ctype = nullptr;
    sparsv *vs[] = {&g->alpharow, &g->pivcol, &g->binvi, &g->bvec, &g->yvec, &g->rwork2,
                    &g->rlist, &g->dinflo, &g->dinfup, &g->rejrow, &g->fraclist};
    for (sparsv *v : vs) free_sparsv_arrays(v);
    KXI_Free(&g->iscratch);
    KXI_Free(&g->dscratch);
    KXI_Free(&g->dwork);
    KXI_Free(&g->cshift);
    KXI_Free(&g->cshift_sav);
    KXI_Free(&g->dpwt);
    KXI_Free(&g->dpwt_sav);
    KXI_Free(&g->clist);
    KXI_Free(&g->pertrhs);
    KXI_Free(&g->pertrhs_sav);
    KXI_Free(&g->ydual);
    KXI_Free(&g->pnorm);
    KXI_Free(&g->pnorm_sav);
    KXI_Free(&g->bucknext);
    KXI_Free(&g->iwork_n);
    if (g->djnul) {
        list_destroy_nodes(g->djnul);
        list_destroy(g->djnul);
        g->djnul = nullptr;
    }
    KXI_Free(&g->cneglist);
    KXI_Free(&g->superidx);
    KXI_Free(&g->superval);
    KXI_Free(&g->hist1.recs);
    KXI_Free(&g->hist2.recs);
    KXI_Free(&g->flipq);
    KXI_Free(&g->bndbak);
    KXI_Free(&g->boundPref);
    KXdisposeRG(&g->rg);
    KXI_lu_delete(g);
    KXI_Free(&g);
}

} // extern "C"
