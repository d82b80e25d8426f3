/* Harris two-pass ratio tests of the primal simplex: ratio1 while the basis
 * is infeasible (infeasible basics may become feasible at a breakpoint),
 * ratio2 once it is feasible.  A step theta >= 0 moves basic i to
 * xbas[i] - theta * alpha_i.  The candidate list lives in iscratch and
 * dscratch, which are zero again on return. */
#include <cmath>

#include "simplex/primal.h"

namespace {

/* The solution-pool search flag of the run settings; the pool search is not
 * part of the run settings yet, so it reads as clear. */
bool pool_search(const glp *g) { return kxi_primal_pool_search(g) != 0; }

/* Bound that limits the step for entry alpha at position i, or false. */
bool limit(const glp *g, bool phase1, int i, double a, double pivtol, const char *rhsf, double infinity, double *b)
{
    const int j = g->rbas[i];
    const char s = rhsf[i];
    if (a > pivtol) {
        if (phase1) {
            if (s == 'A') *b = g->cub[j];
            else if (s == 'L' || s == 'X' || s == 'N' || s == 'U') *b = g->clb[j];
            else return false;
            return true;
        }
        if (s == 'F') return false;
        *b = g->clb[j];
        return true;
    }
    if (a < -pivtol) {
        if (phase1) {
            if (s == 'B') *b = g->clb[j];
            else if (s == 'U' || s == 'X') *b = g->cub[j];
            else if ((s == 'L' || s == 'N') && g->cub[j] < infinity) *b = g->cub[j];
            else return false;
            return true;
        }
        if (g->cub[j] < infinity) {
            *b = g->cub[j];
            return true;
        }
    }
    return false;
}

double entry_val(const sparsv *col, int k) { return col->val[k]; }
int entry_pos(const sparsv *col, int k) { return col->nnz < 0 ? k : col->ind[k]; }

int ratio_test(glp *g, bool phase1, int m, const sparsv *pivcol, const double *xbas, const char *rhsf, double delta,
               double pivtol, double infinity, int *iscratch, double *dscratch, double *mrat, int rndratio)
{
    *mrat = infinity;
    double H = infinity;
    int npcand = 0;
    const int len = pivcol->nnz < 0 ? m : pivcol->nnz;
    for (int k = 0; k < len; ++k) {
        const int i = entry_pos(pivcol, k);
        const double a = entry_val(pivcol, k);
        double b;
        if (!limit(g, phase1, i, a, pivtol, rhsf, infinity, &b)) continue;
        const double x = xbas[i];
        const double r = (x - b) / a;
        if (r > H) continue;
        dscratch[npcand] = r;
        iscratch[npcand] = k;
        ++npcand;
        const double h = a > 0.0 ? (x - b + delta) / a : (x - b - delta) / a;
        if (h < H) H = h;
    }
    auto clear = [&]() {
        for (int c = 0; c < npcand; ++c) {
            iscratch[c] = 0;
            dscratch[c] = 0.0;
        }
    };
    if (H >= infinity || npcand == 0) {
        clear();
        return -2;
    }
    int randix = -2;
    double S = 0.0;
    const bool pmrat = !phase1 && (g->ppartial == -1 || pool_search(g));
    if ((rndratio || g->nused > 5) && (phase1 || (g->ppartial >= 0 && !pool_search(g)))) {
        unsigned tries = 0;
        int last = -1;
        for (int d = 0; d < 2 * npcand; ++d) {
            const int r = KXgetInt32RV(g->rg, 0, npcand - 1);
            last = r;
            const double a = std::fabs(entry_val(pivcol, iscratch[r]));
            if (dscratch[r] <= H && a > pivtol) {
                randix = iscratch[r];
                *mrat = dscratch[r];
                S = a;
                break;
            }
            ++tries;
        }
        if (g->prtfg & 0x400)
            KXlogmod(g->model, g->prtfg,
                     phase1 ? "\n%c%6d %8.0f : WARNING: randomized pivot ratio-1 due to stalling: %d of %d, (tries=%u)"
                            : "\n%c%6d %8.0f : WARNING: randomized pivot ratio-2 due to stalling : %d of %d, (tries=%u)",
                     kxi_trc_char(g), g->nfact, g->niter, last, npcand, tries);
    }
    g->nrat = 0;
    int best = -1;
    if (pmrat && randix < 0) {
        best = kxi_get_pmrat_ixmin(g, npcand, randix, H, pivcol, iscratch, dscratch, mrat, &S);
    } else {
        for (int c = 0; c < npcand; ++c) {
            if (randix < 0 && dscratch[c] <= H) {
                ++g->nrat;
                const double a = std::fabs(entry_val(pivcol, iscratch[c]));
                if (a > S) {
                    S = a;
                    best = iscratch[c];
                    *mrat = dscratch[c];
                }
            }
        }
    }
    clear();
    const int chosen = randix >= 0 ? randix : best;
    if ((g->prtfg & 0x400) && chosen >= 0 && (S < 100.0 * g->reps || *mrat < -(phase1 ? g->pvteps : pivtol))) {
        const int p = entry_pos(pivcol, chosen);
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : WARNING: rat1=%e, mrat1=%e, pivcoe=%e, rhsi=%e, rhsi-u=%e, rhsf=%c, npcand=%d, randix=%d, "
                 "ix=%d",
                 kxi_trc_char(g), g->nfact, g->niter, H, *mrat, S, xbas[p], xbas[p] - g->cub[g->rbas[p]], rhsf[p], npcand,
                 randix, best);
    }
    return chosen >= 0 ? chosen : -2;
}

int maxcoe(glp *g, bool phase1, double x)
{
    const sparsv *col = &g->pivcol;
    const int len = col->nnz < 0 ? g->m : col->nnz;
    double best = -1.0;
    int ix = -1;
    for (int k = 0; k < len; ++k) {
        double b;
        const double a = entry_val(col, k);
        if (!limit(g, phase1, entry_pos(col, k), a, x, g->rhsf, g->infinity, &b)) continue;
        if (std::fabs(a) > best) {
            best = std::fabs(a);
            ix = k;
        }
    }
    return ix;
}

} // namespace

extern "C" {

int kxi_get_pmrat_ixmin(glp *g, int npcand, int randix, double bound, const sparsv *pivcol, int *iscratch,
                        double *dscratch, double *mrat, double *best)
{
    int chosen = -1, chosen_var = 0;
    double S = *best;
    for (int c = 0; c < npcand; ++c) {
        if (randix >= 0 || dscratch[c] > bound) continue;
        ++g->nrat;
        const int k = iscratch[c];
        const double a = std::fabs(entry_val(pivcol, k));
        if (a <= S) continue;
        S = a;
        const int v = g->rbas[entry_pos(pivcol, k)];
        if (chosen < 0 || v < chosen_var) {
            chosen = k;
            chosen_var = v;
            /* the step belongs to the chosen row */
            *mrat = dscratch[c];
        }
    }
    *best = S;
    return chosen;
}

int ratio1(glp *g, int m, const sparsv *pivcol, const double *xbas, const char *rhsf, double delta, double pivtol,
           double infinity, int *iscratch, double *dscratch, double *mrat, int rndratio)
{
    return ratio_test(g, true, m, pivcol, xbas, rhsf, delta, pivtol, infinity, iscratch, dscratch, mrat, rndratio);
}

int ratio2(glp *g, int m, const sparsv *pivcol, const double *xbas, const char *rhsf, double delta, double pivtol,
           double infinity, int *iscratch, double *dscratch, double *mrat, int rndratio)
{
    return ratio_test(g, false, m, pivcol, xbas, rhsf, delta, pivtol, infinity, iscratch, dscratch, mrat, rndratio);
}

int ratio1maxcoe(glp *g, double x) { return maxcoe(g, true, x); }
int ratio2maxcoe(glp *g, double x) { return maxcoe(g, false, x); }

void kxi_primal_set_rhsf(glp *g)
{
    const double inf = g->infinity, tol = g->reps;
    for (int i = 0; i < g->m; ++i) {
        const int j = g->rbas[i];
        const double x = g->xbas[i], lb = g->clb[j], ub = g->cub[j];
        char s;
        if (lb <= -inf && ub >= inf) s = 'F';
        else if (x < lb - tol) s = 'B';
        else if (x > ub + tol) s = 'A';
        else if (lb == ub) s = 'X';
        else if (lb > -inf && x <= lb + tol) s = 'L';
        else if (ub < inf && x >= ub - tol) s = 'U';
        else s = 'N';
        g->rhsf[i] = s;
    }
}

} // extern "C"
