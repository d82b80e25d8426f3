/* Row-wise copy of the simplex matrix for the dual: every row keeps its
 * nonbasic non-fixed entries in a prefix of length nnbrow, so the pivot row
 * is formed over those prefixes only. */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "simplex/dual.h"
#include "simplex/int_lists.h"

namespace {

/* The column-wise pivot row forms only the columns reached from the rows
 * of the basis-inverse row while those rows hold less than this share
 * (1/kReachShare) of the matrix entries. */
const int64_t kReachShare = 4;

bool in_prefix(const glp *g, int j) { return g->cbas[j] < 0 && g->cbas[j] != CBAS_FIXED; }

/* Swaps entries p and q of row i and repairs the cross positions of the
 * two columns. */
void swap_entries(glp *g, int i, int p, int q)
{
    if (p == q) return;
    colrec &r = g->rowmat[i];
    const int jp = r.ind[p], jq = r.ind[q];
    const int xp = r.xref[p], xq = r.xref[q];
    const double vp = r.val[p];
    r.ind[p] = jq;
    r.xref[p] = xq;
    r.val[p] = r.val[q];
    r.ind[q] = jp;
    r.xref[q] = xp;
    r.val[q] = vp;
    g->col[jq].xref[xq] = p;
    g->col[jp].xref[xp] = q;
}

} // namespace

extern "C" {

int double_comp(const void *a, const void *b)
{
    const double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
    if (x < y) return -1;
    if (x > y) return 1;
    return 0;
}

int reset_nnb(glp *g)
{
    if (!g->rowmat || !g->col[0].xref) {
        if (kxi_build_rows(g) != 0) return 2001;
    }
    for (int i = 0; i < g->m; ++i) {
        colrec &r = g->rowmat[i];
        int k = 0;
        for (int p = 0; p < r.len; ++p)
            if (in_prefix(g, r.ind[p])) swap_entries(g, i, p, k++);
        g->nnbrow[i] = k;
    }
    return 0;
}

int row_update(glp *g, int q, int p)
{
    bool bad = false;
    if (q >= 0) {
        /* the entering variable leaves the prefixes it stood in */
        const bool was_in = g->enterstat == CBAS_LOWER || g->enterstat == CBAS_UPPER || g->enterstat == CBAS_FREE;
        const colrec &c = g->col[q];
        for (int e = 0; e < c.len; ++e) {
            const int i = c.ind[e];
            const int pos = c.xref[e];
            if (pos < 0 || pos >= g->rowmat[i].len || (was_in && pos >= g->nnbrow[i])) {
                bad = true;
                break;
            }
            if (pos < g->nnbrow[i]) {
                swap_entries(g, i, pos, g->nnbrow[i] - 1);
                --g->nnbrow[i];
            }
        }
    }
    if (!bad && p >= 0 && in_prefix(g, p)) {
        const colrec &c = g->col[p];
        for (int e = 0; e < c.len; ++e) {
            const int i = c.ind[e];
            const int pos = c.xref[e];
            if (pos < g->nnbrow[i] || pos >= g->rowmat[i].len) {
                bad = true;
                break;
            }
            swap_entries(g, i, pos, g->nnbrow[i]);
            ++g->nnbrow[i];
        }
    }
    if (!bad) return 0;
    if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nERROR: row update failed due to numerical issues");
    return 1;
}

int check_row(glp *g)
{
    int bad = 0;
    for (int i = 0; i < g->m; ++i) {
        const colrec &r = g->rowmat[i];
        int cnt = 0;
        for (int p = 0; p < r.len; ++p) {
            const int j = r.ind[p];
            if (g->col[j].xref[r.xref[p]] != p || g->col[j].ind[r.xref[p]] != i) ++bad;
            if (in_prefix(g, j)) {
                ++cnt;
                if (p >= g->nnbrow[i]) ++bad;
            }
        }
        if (cnt != g->nnbrow[i]) ++bad;
    }
    if (bad && g->prtfg) KXlogmod(g->model, g->prtfg, "Internal Error. Contact Korva Systems.\n");
    return bad;
}

int kxi_dual_rowwise(const glp *g, int count)
{
    /* 3 nzmax count < m n in exact integer arithmetic: both sides can pass
     * 2^62, beyond 64-bit integers and beyond what a double holds exactly */
    if (count <= 0 || g->nzmax < 0 || g->m <= 0 || g->n <= 0) return 0;
    using wide = unsigned __int128;
    const wide lhs = static_cast<wide>(3U) * static_cast<wide>(static_cast<uint32_t>(g->nzmax)) *
                     static_cast<wide>(static_cast<uint32_t>(count));
    const wide rhs = static_cast<wide>(static_cast<uint32_t>(g->m)) * static_cast<wide>(static_cast<uint32_t>(g->n));
    return lhs < rhs ? 1 : 0;
}

void kxi_dual_pivot_row(glp *g)
{
    const int m = g->m, N = g->n + g->m;
    sparsv &rho = g->binvi;
    sparsv &out = g->alpharow;
    double *acc = g->dscratch;
    int32_t *mark = g->iscratch;
    out.nnz = 0;
    double beta = 0.0;
    /* entries up to the entry tolerance are dropped, and always those up
     * to 1e-12: such products are cancellation noise, and keeping them lets
     * the updated values drift from a fresh solve */
    const double drop = std::max(g->aij_zerotol, 1e-12);
    const bool dense_rho = rho.nnz < 0;
    const int cnt = dense_rho ? m : rho.nnz;
    g->sumbinvi += cnt;
    g->avgbinvi = (g->avgbinvi * g->fiter + cnt) / (g->fiter + 1.0);
    /* a fixed structural leaving the basis may exchange with the fixed
     * slacks of the rows the basis-inverse row touches */
    const int lv = g->pivi >= 0 && g->pivi < m ? g->rbas[g->pivi] : -1;
    const bool fixedleave = lv >= 0 && lv < g->n && g->clb[lv] == g->cub[lv];
    const bool rowwise = !dense_rho && kxi_dual_rowwise(g, cnt);
    if (rowwise) {
        for (int k = 0; k < rho.nnz; ++k) {
            const int i = rho.ind[k];
            const double v = rho.val[k];
            beta += v * v;
            const colrec &r = g->rowmat[i];
            for (int p = 0; p < g->nnbrow[i]; ++p) {
                const int j = r.ind[p];
                if (!mark[j]) {
                    mark[j] = 1;
                    out.ind[out.nnz++] = j;
                }
                acc[j] += v * r.val[p];
            }
            const int s = g->n + i;
            if (fixedleave && g->cbas[s] == CBAS_FIXED) {
                if (!mark[s]) {
                    mark[s] = 1;
                    out.ind[out.nnz++] = s;
                }
                acc[s] += v;
            }
        }
        int keep = 0;
        for (int k = 0; k < out.nnz; ++k) {
            const int j = out.ind[k];
            const double v = acc[j];
            acc[j] = 0.0;
            mark[j] = 0;
            if (std::fabs(v) > drop) {
                out.ind[keep] = j;
                out.val[keep++] = v;
            }
        }
        out.nnz = keep;
    } else {
        /* only the entries of the basis-inverse row above the drop
         * tolerance take part */
        double *d = g->dwork;
        /* nonbasic entries in the rows of d, when the row copy is at hand */
        const int32_t *nnb = g->rowmat != nullptr ? g->nnbrow : nullptr;
        int64_t cost = 0;
        if (dense_rho) {
            for (int i = 0; i < m; ++i)
                if (std::fabs(rho.val[i]) > drop) {
                    d[i] = rho.val[i];
                    beta += d[i] * d[i];
                    if (nnb) cost += nnb[i];
                }
        } else {
            for (int k = 0; k < rho.nnz; ++k)
                if (std::fabs(rho.val[k]) > drop) {
                    d[rho.ind[k]] = rho.val[k];
                    beta += rho.val[k] * rho.val[k];
                    if (nnb) cost += nnb[rho.ind[k]];
                }
        }
        /* A column with no entry in a row of d sums to zero and is dropped.
         * When the rows of d hold a small part of the nonbasic entries, the
         * row copy gives the columns they reach, and only those are formed,
         * each as the same column sum, in increasing order. */
        const bool reach = nnb != nullptr && kReachShare * cost < static_cast<int64_t>(g->nzmax);
        const auto form = [&](int j) {
            if (!in_prefix(g, j) && !(fixedleave && j >= g->n && g->cbas[j] == CBAS_FIXED)) return;
            const colrec &c = g->col[j];
            double s = 0.0;
            for (int e = 0; e < c.len; ++e) s += d[c.ind[e]] * c.val[e];
            if (std::fabs(s) > drop) {
                out.ind[out.nnz] = j;
                out.val[out.nnz++] = s;
            }
        };
        if (reach) {
            /* the reached columns as a bit set over the (zero) mark words,
             * read back word by word in increasing order and cleared */
            uint32_t *bits = reinterpret_cast<uint32_t *>(mark);
            /* the bit words may alias any int read here: lengths and
             * pointers are read once, before the stores */
            const auto touch = [&](int i) {
                const int32_t *ind = g->rowmat[i].ind;
                const int len = nnb[i];
                for (int p = 0; p < len; ++p) {
                    const uint32_t j = static_cast<uint32_t>(ind[p]);
                    bits[j >> 5] |= 1U << (j & 31U);
                }
                if (fixedleave) {
                    const uint32_t s = static_cast<uint32_t>(g->n + i);
                    bits[s >> 5] |= 1U << (s & 31U);
                }
            };
            if (dense_rho) {
                for (int i = 0; i < m; ++i)
                    if (d[i] != 0.0) touch(i);
            } else {
                const int nz = rho.nnz;
                const int32_t *rind = rho.ind;
                for (int k = 0; k < nz; ++k)
                    if (d[rind[k]] != 0.0) touch(rind[k]);
            }
            const int words = (N + 31) >> 5;
            for (int w = 0; w < words; ++w) {
                uint32_t b = bits[w];
                if (b == 0) continue;
                bits[w] = 0;
                while (b != 0) {
                    form((w << 5) + __builtin_ctz(b));
                    b &= b - 1;
                }
            }
        } else {
            for (int j = 0; j < N; ++j) form(j);
        }
        if (dense_rho)
            for (int i = 0; i < m; ++i) d[i] = 0.0;
        else
            for (int k = 0; k < rho.nnz; ++k) d[rho.ind[k]] = 0.0;
    }
    g->binvnorm = beta;
    /* the column-wise form counts as a full row */
    const int q = rowwise ? out.nnz : N;
    g->sumprow += q;
    g->avgprow = (g->avgprow * g->fiter + q) / (g->fiter + 1.0);
}

} // extern "C"
