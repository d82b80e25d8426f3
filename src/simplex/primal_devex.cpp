/* Reference-weight pricing of the primal simplex: a nonbasic variable with
 * a reduced cost of the wrong sign is worth d^2 / w; the weights w are
 * updated after every basis change by one of three rules, and the best
 * candidates are kept in merit classes. */
#include <cmath>

#include "env/memory.h"
#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "simplex/reject_lists.h"
#include "simplex/sparse_vec.h"
#include "simplex/spx_trace.h"

namespace {

bool flagged(const glp *g, int j) { return g->colflag && (g->colflag[j] & (COLF_REJECTED | COLF_EXCLUDED)); }

bool dual_infeasible(int s, double d, double t)
{
    if (s == CBAS_LOWER) return d < -t;
    if (s == CBAS_UPPER) return d > t;
    return false;
}

/* rho = B^-T e_r into dwork (dense), the pivot row into dscratch over all
 * variables; returns false when the solve failed. */
bool pivot_row(glp *g, int r, double *rho, double *row)
{
    const int m = g->m, N = g->n + g->m;
    sparsv *in = &g->bvec, *out = &g->binvi;
    in->nnz = 1;
    in->ind[0] = r;
    in->val[0] = 1.0;
    in->flags = 0;
    out->flags = 0;
    const int rc = KXI_lu_btran(g, in, out);
    in->nnz = 0;
    if (rc != 0) return false;
    for (int i = 0; i < m; ++i) rho[i] = 0.0;
    kxi_sparsv_scatter(out, m, rho);
    int cnt = out->nnz < 0 ? m : out->nnz;
    g->sumbinvi += cnt;
    for (int j = 0; j < N; ++j) {
        row[j] = 0.0;
        if (g->cbas[j] >= 0) continue;
        const colrec &c = g->col[j];
        double v = 0.0;
        for (int e = 0; e < c.len; ++e) v += rho[c.ind[e]] * c.val[e];
        row[j] = v;
    }
    return true;
}

} // namespace

extern "C" {

int kxi_primal_norms_init(glp *g)
{
    const int N = g->n + g->m;
    if (!g->pnorm && DoubleCalloc(&g->pnorm, static_cast<uint64_t>(N) + 1, __FILE__, __LINE__) != 0) return 1;
    if (!g->pnorm_sav && DoubleCalloc(&g->pnorm_sav, static_cast<uint64_t>(N) + 1, __FILE__, __LINE__) != 0) return 1;
    kxi_reset_norms(g, 0);
    for (int j = 0; j < N; ++j) g->pnorm_sav[j] = g->pnorm[j];
    g->nrdcupd = 0;
    return 0;
}

int kxi_primal_update_norms(glp *g, int r, int q, int vleave, double pivcoe, double sgn)
{
    if (g->stpedg != 2 || !g->pnorm) return 0;
    const int m = g->m, N = g->n + g->m;
    double *rho = g->rlist.val; /* zero between uses */
    double *row = g->dscratch;
    /* the pivot row of the old basis */
    if (!pivot_row(g, r, rho, row)) {
        for (int i = 0; i < m; ++i) rho[i] = 0.0;
        return 1;
    }
    /* reference norm of the entering column */
    const sparsv *col = &g->pivcol;
    const bool dense = col->nnz < 0;
    const int len = dense ? m : col->nnz;
    double G = g->pnorm[vleave] > 0.0 ? 1.0 + pivcoe * pivcoe : 1.0;
    for (int k = 0; k < len; ++k) {
        const int i = dense ? k : col->ind[k];
        if (i == r) continue;
        const double a = col->val[k];
        if (dense && std::fabs(a) <= g->aij_zerotol) continue;
        if (g->pnorm[g->rbas[i]] > 0.0) G += a * a;
    }
    const double gp = G / (pivcoe * pivcoe);
    double *tau = nullptr;
    if (g->pprice == 1) {
        /* tau = B^-T alpha for the first rule */
        sparsv *in = &g->bvec, *out = &g->rwork2;
        in->nnz = 0;
        for (int k = 0; k < len; ++k) {
            const int i = dense ? k : col->ind[k];
            if (col->val[k] == 0.0) continue;
            in->ind[in->nnz] = i;
            in->val[in->nnz++] = sgn * col->val[k];
        }
        in->flags = 0;
        out->flags = 0;
        if (KXI_lu_btran(g, in, out) == 0) {
            tau = g->dwork;
            for (int i = 0; i < m; ++i) tau[i] = 0.0;
            kxi_sparsv_scatter(out, m, tau);
        }
        in->nnz = 0;
        out->nnz = 0;
    }
    /* the pivot row is kept for the reduced-cost update: its listed
     * entries, the entering column, and the leaving variable with 1 */
    sparsv &arow = g->alpharow;
    arow.nnz = 0;
    arow.flags = 0;
    g->rowpivcoe = row[q];
    for (int j = 0; j < N; ++j) {
        const double a = row[j];
        row[j] = 0.0;
        if (j != q && (g->cbas[j] >= 0 || std::fabs(a) <= g->aij_zerotol)) continue;
        arow.ind[arow.nnz] = j;
        arow.val[arow.nnz++] = a;
    }
    arow.ind[arow.nnz] = vleave;
    arow.val[arow.nnz++] = 1.0;
    g->alpharow.nsparse += 1;
    for (int k = 0; k < arow.nnz - 1; ++k) {
        const int j = arow.ind[k];
        const double a = arow.val[k];
        if (j == q) continue;
        const double a2 = a * a;
        if (g->pprice == 1 && tau) {
            double v = 0.0;
            const colrec &c = g->col[j];
            for (int e = 0; e < c.len; ++e)
                if (std::fabs(tau[c.ind[e]]) > g->aij_zerotol) v += c.val[e] * tau[c.ind[e]];
            g->pnorm[j] = std::fmax(g->pnorm[j] + a2 * gp - 2.0 * (a / pivcoe) * v, 1.0 + a2 * gp);
        } else if (g->pprice == 3) {
            g->pnorm[j] = std::fmax(1.0 + a2, g->pnorm[j]) + a2 * (G - 2.0);
        } else {
            g->pnorm[j] = std::fmax(g->pnorm[j], a2 * gp + 1.0);
        }
    }
    if (tau)
        for (int i = 0; i < m; ++i) tau[i] = 0.0;
    for (int i = 0; i < m; ++i) rho[i] = 0.0;
    /* the leaving variable: its row entry is 1 */
    if (g->pprice == 1 || g->pprice == 3) g->pnorm[vleave] = gp;
    else g->pnorm[vleave] = std::fmax(g->pnorm[vleave], gp + 1.0);
    g->pnorm[q] = g->pprice == 3 ? 1.0 + g->col[q].len : 1.0;
    return 0;
}

void pdscancandy(glp *g)
{
    g->bestcandid = -1;
    if (g->ncandid <= 0) return;
    const double T = kxi_primal_dual_tol(g);
    double V = 0.0, D = 0.0;
    int F = -1;
    for (int k = 0; k < g->ncandid; ++k) {
        const int j = g->bucknext[k];
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s == CBAS_FREE) {
            if (std::fabs(d) > T && std::fabs(d) > D) {
                D = std::fabs(d);
                F = j;
            }
        } else if (dual_infeasible(s, d, T)) {
            const double w = g->pnorm[j] > 0.0 ? g->pnorm[j] : 1.0;
            const double merit = d * d / w;
            if (merit > V) {
                V = merit;
                g->bestcandid = j;
            }
        }
    }
    double xb = 0.0;
    const int x = kxi_get_xray(g, &xb);
    if (x >= 0) {
        g->bestcandid = x;
    } else if (F >= 0 && (g->bestcandid < 0 || D > 0.01 * V || (g->npinf > 0 && D > std::sqrt(T)))) {
        g->bestcandid = F;
    }
}

void pdscanfull(glp *g)
{
    const int N = g->n + g->m;
    const double T = kxi_primal_dual_tol(g);
    g->nfullprice += 1;
    KXlogmod(g->model, g->prtfg & 0x400, "\n%c%6d %8.0f : pricer-list #%d isempty (%d), performing full-pricing.",
             kxi_trc_char(g), g->nfact, g->niter, g->candbuck, g->ncandid);
    g->candbuck = 0;
    g->ncandid = 0;
    int *list = g->bucknext;
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        if (flagged(g, j)) continue;
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s == CBAS_FREE) {
            if (std::fabs(d) <= T) continue;
            ++cnt;
            if (g->candbuck == 58) {
                list[g->ncandid++] = j;
            } else {
                g->candbuck = 58;
                list[0] = j;
                g->ncandid = 1;
            }
            continue;
        }
        if (!dual_infeasible(s, d, T)) continue;
        ++cnt;
        const double w = g->pnorm && g->pnorm[j] > 0.0 ? g->pnorm[j] : 1.0;
        const double M = d * d / w;
        if (M > g->candthr[g->candbuck]) {
            if (M > g->candthr[g->candbuck + 1]) {
                int k = g->candbuck + 1;
                while (k < 59 && !(g->candthr[k] < M && M <= g->candthr[k + 1])) ++k;
                g->candbuck = k;
                list[0] = j;
                g->ncandid = 1;
            } else {
                list[g->ncandid++] = j;
            }
        }
    }
    g->scanfull = 1;
    g->ndinf = cnt;
    pdscancandy(g);
}

int kxi_primal_count_rdc_update(glp *g, int K)
{
    g->nrdcupd += 40 + K;
    g->sumprow += K;
    g->avgprow = (g->avgprow * g->fiter + K) / (g->fiter + 1.0);
    g->nrdcupdcall += 1;
    if (g->nrdcupd <= 40.0 * g->m + 10.0 * g->n) return 0;
    KXlogmod(g->model, g->prtfg & 0x400,
             "\n%c%6d %8.0f : too many rdc[] updates. steepest-edge scalers will reset, pricer-list has %d cands",
             kxi_trc_char(g), g->nfact, g->niter, g->ncandid);
    kxi_reset_norms(g, 0);
    g->nrdcdiff += 1;
    g->nrdcupd = 0;
    return 1;
}

void pdupdrdc(glp *g, double dq)
{
    const int q = g->pivj;
    const sparsv &row = g->alpharow;
    const double T = kxi_primal_dual_tol(g);
    const double theta = g->rowpivcoe != 0.0 ? dq / g->rowpivcoe : 0.0;
    int *fresh = g->iwork2;
    int nfresh = 0;
    for (int k = 0; k < row.nnz; ++k) {
        const int j = row.ind[k];
        if (flagged(g, j)) continue;
        if (j == q) {
            g->dj[j] = 0.0;
            continue;
        }
        g->dj[j] -= theta * row.val[k];
        if (std::fabs(row.val[k]) <= g->aij_zerotol) continue;
        /* candidate test against the current class */
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s == CBAS_FREE) {
            if (std::fabs(d) > T) fresh[nfresh++] = j;
            continue;
        }
        if (!dual_infeasible(s, d, T)) continue;
        const double w = g->pnorm[j] > 0.0 ? g->pnorm[j] : 1.0;
        const double M = d * d / w;
        if (M <= g->candthr[g->candbuck]) continue;
        if (M > g->candthr[g->candbuck + 1] && g->candbuck < 58) {
            int c = g->candbuck + 1;
            while (c < 58 && !(g->candthr[c] < M && M <= g->candthr[c + 1])) ++c;
            g->candbuck = c;
            g->ncandid = 0;
            nfresh = 0;
        }
        fresh[nfresh++] = j;
    }
    if (kxi_primal_count_rdc_update(g, row.nnz)) {
        pdscanfull(g);
        return;
    }
    /* merge: the old entries still candidates and not listed again, then
     * the new ones */
    int *mark = g->iscratch;
    for (int k = 0; k < nfresh; ++k) mark[fresh[k]] = 1;
    int *list = g->bucknext;
    int cnt = 0;
    for (int k = 0; k < g->ncandid; ++k) {
        const int j = list[k];
        if (mark[j] || flagged(g, j) || j == q) continue;
        const int s = g->cbas[j];
        const double d = g->dj[j];
        bool keep;
        if (s == CBAS_FREE) {
            keep = std::fabs(d) > T;
        } else {
            const double w = g->pnorm[j] > 0.0 ? g->pnorm[j] : 1.0;
            keep = dual_infeasible(s, d, T) && d * d / w > g->candthr[g->candbuck];
        }
        if (keep) list[cnt++] = j;
    }
    for (int k = 0; k < nfresh; ++k) {
        list[cnt++] = fresh[k];
        mark[fresh[k]] = 0;
    }
    g->ncandid = cnt;
    if (cnt == 0) pdscanfull(g);
    else pdscancandy(g);
}

} // extern "C"
