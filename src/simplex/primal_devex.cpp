/* Reference-weight pricing of the primal simplex: a nonbasic variable with
 * a reduced cost of the wrong sign is worth d^2 / w; the weights w are
 * updated after every basis change by one of three rules, and the best
 * candidates are kept in merit classes. */
#include <cmath>

#include "env/memory.h"
#include "simplex/dual.h"
#include "simplex/int_lists.h"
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

int kxi_primal_pivot_row(glp *g, int flag, int mode)
{
    const int m = g->m, N = g->n + g->m;
    const int q = g->pivj;
    double b = g->aij_zerotol;
    if (flag == 0 && g->npinf > 0) b *= g->bigM;
    const sparsv &rho = g->binvi;
    sparsv &out = g->alpharow;
    const bool listed = rho.nnz >= 0;
    const int L = listed ? rho.nnz : m;
    bool rowwise = mode < 0 ? (listed && L > 0 && kxi_dual_rowwise(g, L)) : mode == 1;
    if (rowwise && !(g->rowmat && g->rowmat[0].ind) && (m == 0 || kxi_build_rows(g) != 0 || !g->rowmat[0].ind))
        rowwise = false; /* no row copy: the column-wise build serves */
    double piv = 0.0;
    if (rowwise) {
        /* over the rows of rho's entries, each touched variable listed once */
        double *acc = g->dscratch;
        int32_t *mark = g->iscratch;
        int cnt = 0;
        for (int k = 0; k < L; ++k) {
            const int i = listed ? rho.ind[k] : k;
            const double v = rho.val[k];
            if (!listed && std::fabs(v) <= b) continue;
            const colrec &r = g->rowmat[i];
            for (int p = 0; p < r.len; ++p) {
                const int j = r.ind[p];
                if (!mark[j]) {
                    mark[j] = 1;
                    out.ind[cnt++] = j;
                }
                acc[j] += v * r.val[p];
            }
        }
        int keep = 0;
        for (int k = 0; k < cnt; ++k) {
            const int j = out.ind[k];
            const double v = acc[j];
            acc[j] = 0.0;
            mark[j] = 0;
            if (j == q) piv = v;
            if (g->cbas[j] >= 0 || std::fabs(v) <= b) continue;
            out.ind[keep] = j;
            out.val[keep++] = v;
        }
        out.nnz = keep;
        out.nsparse += 1;
    } else {
        /* rho scattered, one product per nonbasic column */
        double *r = g->rlist.val; /* zero between uses */
        if (listed) {
            for (int k = 0; k < L; ++k) r[rho.ind[k]] = rho.val[k];
        } else {
            for (int i = 0; i < m; ++i)
                if (std::fabs(rho.val[i]) > b) r[i] = rho.val[i];
        }
        for (int j = 0; j < N; ++j) {
            const bool nonbasic = g->cbas[j] < 0;
            double v = 0.0;
            if (nonbasic || j == q) {
                const colrec &c = g->col[j];
                for (int e = 0; e < c.len; ++e) v += r[c.ind[e]] * c.val[e];
            }
            if (j == q) piv = v;
            out.val[j] = nonbasic && std::fabs(v) > b ? v : 0.0;
        }
        if (listed) {
            for (int k = 0; k < L; ++k) r[rho.ind[k]] = 0.0;
        } else {
            for (int i = 0; i < m; ++i) r[i] = 0.0;
        }
        out.nnz = -1;
        out.ndense += 1;
    }
    out.flags = 0;
    g->rowpivcoe = piv;
    return rowwise ? 1 : 0;
}

int pgetrow(glp *g, int flag) { return kxi_primal_pivot_row(g, flag, -1); }

} // extern "C"

namespace {

/* The start all three weight rules share, for the exchange at pivi
 * (entering pivj, leaving vleave, pivot entry pivcoe of pivcol): rho =
 * B^-T e_r into binvi, where it stays (the dual update scales it into the
 * change of the duals), its statistics, the pivot row of the old basis in
 * alpharow with the leaving variable's entry 1 added, and the reference
 * norm G of the entering column.  With want_tau, tau = B^-T alpha scattered
 * into dwork (null when that solve fails).  False when rho cannot be
 * formed. */
bool norms_start(glp *g, bool want_tau, double &G, double *&tau)
{
    const int m = g->m, r = g->pivi, vleave = g->vleave;
    const double pivcoe = g->pivcoe;
    sparsv *in = &g->bvec, *rho = &g->binvi;
    in->nnz = 1;
    in->ind[0] = r;
    in->val[0] = 1.0;
    in->flags = 0;
    rho->flags = 0;
    const int rc = KXI_lu_btran(g, in, rho);
    in->nnz = 0;
    if (rc != 0) {
        rho->nnz = 0;
        return false;
    }
    const double F = g->fiter + 1.0; /* this exchange counted */
    const int L = rho->nnz;
    /* The previous mean only decides whether a dense row counts as m. */
    g->avgbinvi = ((g->avgbinvi * F + L) < 0.0 ? m : L) / (F + 1.0);
    g->sumbinvi += L < 0 ? m : L;
    pgetrow(g, 1);
    sparsv &arow = g->alpharow;
    if (arow.nnz < 0) {
        arow.val[vleave] = 1.0;
    } else {
        arow.ind[arow.nnz] = vleave;
        arow.val[arow.nnz++] = 1.0;
    }
    const sparsv *col = &g->pivcol;
    const bool dense = col->nnz < 0;
    const int len = dense ? m : col->nnz;
    G = g->pnorm[vleave] > 0.0 ? 1.0 + pivcoe * pivcoe : 1.0;
    for (int k = 0; k < len; ++k) {
        const int i = dense ? k : col->ind[k];
        if (i == r) continue;
        const double a = col->val[k];
        if (dense && std::fabs(a) <= g->aij_zerotol) continue;
        if (g->pnorm[g->rbas[i]] > 0.0) G += a * a;
    }
    tau = nullptr;
    if (want_tau) {
        /* tau = B^-T alpha over the whole column, pivot entry included */
        sparsv *out = &g->rwork2;
        in->nnz = 0;
        for (int k = 0; k < len; ++k) {
            if (col->val[k] == 0.0) continue;
            in->ind[in->nnz] = dense ? k : col->ind[k];
            in->val[in->nnz++] = col->val[k];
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
    return true;
}

/* Applies f(j, alpha_rj) to every entry of the pivot row; a dense row only
 * where |alpha_rj| > aij_zerotol. */
template <class F> void each_row_entry(glp *g, F f)
{
    const sparsv &arow = g->alpharow;
    if (arow.nnz < 0) {
        const int N = g->n + g->m;
        for (int j = 0; j < N; ++j)
            if (std::fabs(arow.val[j]) > g->aij_zerotol) f(j, arow.val[j]);
    } else {
        for (int k = 0; k < arow.nnz; ++k) f(arow.ind[k], arow.val[k]);
    }
}

} // namespace

extern "C" {

int pupdnorm1(glp *g)
{
    double G = 0.0, *tau = nullptr;
    if (!norms_start(g, true, G, tau)) return 1;
    const int q = g->pivj, vleave = g->vleave, m = g->m;
    const double pivcoe = g->pivcoe, gp = G / (pivcoe * pivcoe);
    each_row_entry(g, [&](int j, double a) {
        if (j == q || j == vleave) return;
        const double a2 = a * a;
        double v = 0.0;
        if (tau) {
            const colrec &c = g->col[j];
            for (int e = 0; e < c.len; ++e)
                if (std::fabs(tau[c.ind[e]]) > g->aij_zerotol) v += c.val[e] * tau[c.ind[e]];
        }
        g->pnorm[j] = std::fmax(g->pnorm[j] + a2 * gp - 2.0 * (a / pivcoe) * v, 1.0 + a2 * gp);
    });
    if (tau)
        for (int i = 0; i < m; ++i) tau[i] = 0.0;
    g->pnorm[vleave] = gp;
    g->pnorm[q] = 1.0;
    return 0;
}

int pupdnorm2(glp *g)
{
    double G = 0.0, *tau = nullptr;
    if (!norms_start(g, false, G, tau)) return 1;
    const int q = g->pivj;
    const double gp = G / (g->pivcoe * g->pivcoe);
    /* the leaving variable is one of the row's entries (its entry is 1) */
    each_row_entry(g, [&](int j, double a) {
        if (j == q) return;
        g->pnorm[j] = std::fmax(g->pnorm[j], a * a * gp + 1.0);
    });
    g->pnorm[q] = 1.0;
    return 0;
}

int pupdnorm3(glp *g)
{
    double G = 0.0, *tau = nullptr;
    if (!norms_start(g, false, G, tau)) return 1;
    const int q = g->pivj, vleave = g->vleave;
    each_row_entry(g, [&](int j, double a) {
        if (j == q || j == vleave) return;
        const double a2 = a * a;
        g->pnorm[j] = std::fmax(1.0 + a2, g->pnorm[j]) + a2 * (G - 2.0);
    });
    g->pnorm[vleave] = G / (g->pivcoe * g->pivcoe);
    g->pnorm[q] = 1.0 + g->col[q].len;
    return 0;
}

int kxi_primal_update_norms(glp *g, int r, int q, int vleave, double pivcoe, double sgn)
{
    if (g->stpedg != 2 || !g->pnorm) return 0;
    /* the rules read the exchange from the instance; the pivot entry as
     * pivcol holds it (the sign of the column cancels in every rule) */
    g->pivi = r;
    g->pivj = q;
    g->vleave = vleave;
    g->pivcoe = pivcoe * sgn;
    if (g->pprice == 1) return pupdnorm1(g);
    if (g->pprice == 3) return pupdnorm3(g);
    return pupdnorm2(g);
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

void pdupdrdc(glp *g)
{
    const int q = g->pivj, N = g->n + g->m;
    const sparsv &row = g->alpharow;
    const double T = kxi_primal_dual_tol(g);
    int *fresh = g->iwork2;
    int nfresh = 0;
    if (q >= 0 && g->cbas[q] >= 0) g->dj[q] = 0.0;
    auto visit = [&](int j, double a) {
        if (j == q) {
            g->dj[j] = 0.0;
            return;
        }
        g->dj[j] -= a;
        if (std::fabs(a) <= g->aij_zerotol) return;
        /* candidate test against the current class */
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s == CBAS_FREE) {
            if (std::fabs(d) > T) fresh[nfresh++] = j;
            return;
        }
        if (!dual_infeasible(s, d, T)) return;
        const double w = g->pnorm[j] > 0.0 ? g->pnorm[j] : 1.0;
        const double M = d * d / w;
        if (M <= g->candthr[g->candbuck]) return;
        if (M > g->candthr[g->candbuck + 1] && g->candbuck < 58) {
            int c = g->candbuck + 1;
            while (c < 58 && !(g->candthr[c] < M && M <= g->candthr[c + 1])) ++c;
            g->candbuck = c;
            g->ncandid = 0;
            nfresh = 0;
        }
        fresh[nfresh++] = j;
    };
    int K = 0;
    if (row.nnz < 0) {
        for (int j = 0; j < N; ++j) {
            const double a = row.val[j];
            if (std::fabs(a) <= g->aij_zerotol || flagged(g, j)) continue;
            visit(j, a);
            ++K;
        }
    } else {
        for (int k = 0; k < row.nnz; ++k)
            if (!flagged(g, row.ind[k])) visit(row.ind[k], row.val[k]);
        K = row.nnz;
    }
    if (kxi_primal_count_rdc_update(g, K)) {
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
