/* Row-wise copy of the simplex matrix for the dual: every row keeps its
 * nonbasic non-fixed entries in a prefix of length nnbrow, so the pivot row
 * is formed over those prefixes only. */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "simplex/dual.h"
#include "simplex/int_lists.h"

namespace {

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
        /* Every column of the row is the sum of d_i a_ij over its entries in
         * increasing row order, d the entries of the basis-inverse row above
         * the drop tolerance.  The rows of d are walked in that order over
         * their nonbasic prefixes, so each column receives the same products
         * in the same order as a column sum would add them, while the rows
         * with d_i = 0 and the basic columns are never touched. */
        double *d = g->dwork;
        const int32_t *nnb = g->nnbrow;
        /* The reached columns are read back in increasing order, by one of
         * three records of the reach: a pass over all accumulators when the
         * walk is long against n+m (it then costs less than any record); a
         * byte per column over the (zero) mark words, read eight at a time,
         * for a walk of at least an eighth of n+m and for a dense row, whose
         * walk is not counted first; else a bit per column, fewer words to
         * read back for a short walk.  A dense row is walked in the same
         * pass that reads it. */
        enum Reach { kScan, kBits, kBytes };
        Reach reach = kBytes;
        if (!dense_rho) {
            int64_t walk = 0; /* prefix entries the walk will visit */
            for (int k = 0; k < rho.nnz; ++k)
                if (std::fabs(rho.val[k]) > drop) {
                    d[rho.ind[k]] = rho.val[k];
                    beta += rho.val[k] * rho.val[k];
                    walk += nnb[rho.ind[k]];
                }
            if (2 * walk > static_cast<int64_t>(N)) reach = kScan;
            else if (8 * walk < static_cast<int64_t>(N)) reach = kBits;
        }
        /* the records are read by whole words of the mark array */
        if (N < 8) reach = kScan;
        unsigned char *flag = reinterpret_cast<unsigned char *>(mark);
        uint32_t *bits = reinterpret_cast<uint32_t *>(mark);
        const auto note = [&](uint32_t j, auto how) {
            if constexpr (decltype(how)::value == kBits) bits[j >> 5] |= 1U << (j & 31U);
            else if constexpr (decltype(how)::value == kBytes) flag[j] = 1;
        };
        const auto walk_row = [&](int i, double v, auto how) {
            const colrec &r = g->rowmat[i];
            const int32_t *ind = r.ind;
            const double *val = r.val;
            const int len = nnb[i];
            for (int p = 0; p < len; ++p) {
                const uint32_t j = static_cast<uint32_t>(ind[p]);
                note(j, how);
                acc[j] += v * val[p];
            }
            if (fixedleave) {
                /* a fixed slack is outside the prefix: its single entry
                 * sits in row i */
                const int s = g->n + i;
                if (g->cbas[s] == CBAS_FIXED) {
                    const colrec &c = g->col[s];
                    for (int e = 0; e < c.len; ++e)
                        if (c.ind[e] == i) acc[s] += v * c.val[e];
                    note(static_cast<uint32_t>(s), how);
                }
            }
        };
        const auto walk_all = [&](auto how) {
            if (dense_rho) {
                /* the same pass packs the row of the basis inverse in place
                 * (every nonzero, in increasing position), so the solve
                 * for the weights reads a list instead of all m values */
                int packed = 0;
                for (int i = 0; i < m; ++i) {
                    const double v = rho.val[i];
                    if (v == 0.0) continue;
                    rho.ind[packed] = i;
                    rho.val[packed++] = v;
                    if (std::fabs(v) > drop) {
                        beta += v * v;
                        walk_row(i, v, how);
                    }
                }
                rho.nnz = packed;
            } else {
                for (int i = 0; i < m; ++i) {
                    const double v = d[i];
                    if (v == 0.0) continue;
                    d[i] = 0.0;
                    walk_row(i, v, how);
                }
            }
        };
        const auto take = [&](int j) {
            const double s = acc[j];
            acc[j] = 0.0;
            if (std::fabs(s) > drop) {
                out.ind[out.nnz] = j;
                out.val[out.nnz++] = s;
            }
        };
        if (reach == kScan) {
            walk_all(std::integral_constant<int, kScan>{});
            for (int j = 0; j < N; ++j)
                if (acc[j] != 0.0) take(j);
        } else if (reach == kBits) {
            walk_all(std::integral_constant<int, kBits>{});
            const int words = (N + 31) >> 5;
            for (int w = 0; w < words; ++w) {
                uint32_t b = bits[w];
                if (b == 0) continue;
                bits[w] = 0;
                while (b != 0) {
                    take((w << 5) + __builtin_ctz(b));
                    b &= b - 1;
                }
            }
        } else {
            walk_all(std::integral_constant<int, kBytes>{});
            const int words = (N + 7) >> 3;
            for (int w = 0; w < words; ++w) {
                uint64_t b;
                std::memcpy(&b, flag + 8 * static_cast<size_t>(w), sizeof b);
                if (b == 0) continue;
                std::memset(flag + 8 * static_cast<size_t>(w), 0, sizeof b);
                while (b != 0) {
                    take((w << 3) + (__builtin_ctzll(b) >> 3));
                    b &= b - 1;
                }
            }
        }
    }
    g->binvnorm = beta;
    /* the column-wise form counts as a full row */
    const int q = rowwise ? out.nnz : N;
    g->sumprow += q;
    g->avgprow = (g->avgprow * g->fiter + q) / (g->fiter + 1.0);
}

} // extern "C"
