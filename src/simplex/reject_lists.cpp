#include "simplex/reject_lists.h"

#include <cmath>
#include <cstring>

#include "simplex/spx_diag.h"
#include "simplex/vec_norms.h"

namespace {

int mark(glp *g, int j, int bit, int *count, const char *what, const char *file, int line)
{
    if (g->colflag[j] & bit) return 0;
    g->colflag[j] |= bit;
    ++*count;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new %s col %d, total: %d, %s(%d)", kxi_trc_char(g), g->nfact,
                 g->niter, what, j, *count, file ? file : __FILE__, line > 0 ? line : __LINE__);
    return 0;
}

int unmark_all(glp *g, int bit, int *count, const char *what)
{
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :WARNING: removing %s flags from %d cols, nloop:%d",
                 kxi_trc_char(g), g->nfact, g->niter, what, *count, g->npass);
    int cleared = 0;
    for (int j = 0; j < g->n + g->m; ++j)
        if (g->colflag[j] & bit) {
            g->colflag[j] &= ~bit;
            --*count;
            ++cleared;
        }
    return cleared;
}

} // namespace

extern "C" {

int kxi_reject_col(glp *g, int j, const char *file, int line)
{
    return mark(g, j, COLF_REJECTED, &g->nrejcol, "rejected", file, line);
}

int kxi_exclude_col(glp *g, int j, const char *file, int line)
{
    return mark(g, j, COLF_EXCLUDED, &g->nexcol, "excluded", file, line);
}

int kxi_unreject_allcol(glp *g) { return unmark_all(g, COLF_REJECTED, &g->nrejcol, "rejection"); }
int kxi_unexclude_allcol(glp *g) { return unmark_all(g, COLF_EXCLUDED, &g->nexcol, "exclude"); }

int kxi_unreject_allrow(glp *g)
{
    const int n = g->rejrow.nnz;
    for (int k = 0; k < n; ++k) g->rhsf[g->rejrow.ind[k]] = 'N';
    g->rejrow.nnz = 0;
    g->rejrowflag = 0;
    return n;
}

int kxi_backup_bnds(glp *g)
{
    const size_t N = static_cast<size_t>(g->n + g->m);
    std::memcpy(g->clb0, g->clb, N * sizeof(double));
    std::memcpy(g->cub0, g->cub, N * sizeof(double));
    return 0;
}

int kxi_restore_bnds(glp *g)
{
    const size_t N = static_cast<size_t>(g->n + g->m);
    std::memcpy(g->clb, g->clb0, N * sizeof(double));
    std::memcpy(g->cub, g->cub0, N * sizeof(double));
    return 0;
}

int kxi_truncate_bnds(glp *g)
{
    for (int j = 0; j < g->n + g->m; ++j) {
        if (g->clb[j] < -g->bndinf) g->clb[j] = -g->bndinf;
        if (g->cub[j] > g->bndinf) g->cub[j] = g->bndinf;
    }
    return 0;
}

int kxi_remove_pshifts(glp *g)
{
    const int N = g->n + g->m;
    if (g->npshift) {
        ++g->nshiftrm;
        if (g->prtfg) {
            KXlogmod(g->model, g->prtfg, "\nWARNING: removing %d shifts, wfact:%d, nloop:%d, cnt:%d, |shift|=%g",
                     g->npshift, g->wfact, g->npass, g->nshiftrm, vec_absmax(g->shift, N, "double", 0));
            if (g->prtfg & 0x200) dbg_disp_shifts(g);
        }
    }
    kxi_restore_bnds(g);
    for (int j = 0; j < N; ++j) {
        g->shiftflag[j] = 0;
        g->shift[j] = 0.0;
    }
    g->npshift = 0;
    return 0;
}

int kxi_reset_norms(glp *g, int restore)
{
    const int N = g->n + g->m;
    if (g->stpedg == 1 && g->dpwt) {
        if (g->niter == 0) {
            for (int i = 0; i < g->m; ++i) g->dpwt[i] = 1.0;
        } else if (g->dpwt_sav) {
            std::memcpy(g->dpwt, g->dpwt_sav, sizeof(double) * static_cast<size_t>(g->m));
        }
    } else if (g->stpedg == 2) {
        if (g->pnorm) {
            if (g->pprice == 1 || g->pprice == 2 || g->pprice == -1) {
                for (int j = 0; j < N; ++j) g->pnorm[j] = g->cbas[j] < 0 ? 1.0 : 0.0;
            } else if (g->pprice == 3) {
                for (int j = 0; j < N; ++j) g->pnorm[j] = g->cbas[j] < 0 ? g->col[j].len : 0.0;
            }
        }
        g->normtick = 5000;
    }
    ++g->nnormreset;
    if (restore) kxi_restore_pertold(g);
    return 0;
}

void kxi_restore_pertold(glp *g)
{
    const size_t N = static_cast<size_t>(g->n + g->m), m = static_cast<size_t>(g->m);
    if (g->pord == 0) {
        if (g->pnorm_sav && g->pnorm) std::memcpy(g->pnorm, g->pnorm_sav, N * sizeof(double));
        if (g->pertrhs_sav && g->pertrhs) std::memcpy(g->pertrhs, g->pertrhs_sav, m * sizeof(double));
    } else {
        if (g->cshift_sav && g->cshift) std::memcpy(g->cshift, g->cshift_sav, N * sizeof(double));
        if (g->dpwt_sav && g->dpwt) std::memcpy(g->dpwt, g->dpwt_sav, m * sizeof(double));
    }
}

int kxi_backup_objv(glp *g, double *dest)
{
    if (dest) std::memcpy(dest, g->cost, sizeof(double) * static_cast<size_t>(g->n + g->m));
    return 0;
}

} // extern "C"
