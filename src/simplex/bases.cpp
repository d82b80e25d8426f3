/* Basis loading, identity bases, counting and repair, and single exchanges. */
#include "simplex/bases.h"

#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "simplex/lpini.h"
#include "simplex/spx_standins.h"

namespace {

#define TRC(g) kxi_trc_char(g), (g)->nfact, (g)->niter

/* Gives the basic variables positions 0, 1, ... in index order; z keeps
 * the last position while the objective variable is on. */
void rebuild_positions(glp *g)
{
    const int N = g->n + g->m;
    const int z = (g->objrow && g->objvar) ? g->n - 1 : -1;
    const int limit = z >= 0 ? g->m - 1 : g->m;
    int p = 0;
    for (int v = 0; v < N; ++v) {
        if (g->cbas[v] < 0 || v == z) continue;
        if (p < limit) {
            g->cbas[v] = p;
            g->rbas[p] = v;
            ++p;
        }
    }
    for (int q = p; q < limit; ++q) g->rbas[q] = -1;
    if (z >= 0 && g->cbas[z] >= 0) {
        g->cbas[z] = g->m - 1;
        g->rbas[g->m - 1] = z;
    }
}

int count_basic(const glp *g)
{
    int b = 0;
    for (int v = 0; v < g->n + g->m; ++v)
        if (g->cbas[v] >= 0) ++b;
    return b;
}

/* Nonbasic code of a variable chosen from its bounds alone. */
int code_by_bounds(double lo, double up, double inf)
{
    if (lo <= -inf) {
        if (up >= inf) return CBAS_FREE;
        return std::fabs(up) < std::fabs(lo) ? CBAS_UPPER : CBAS_LOWER;
    }
    if (up >= inf) return CBAS_LOWER;
    return std::fabs(up) < std::fabs(lo) ? CBAS_UPPER : CBAS_LOWER;
}

void set_identity(glp *g, int *status, int *header, int fixed_code)
{
    const double inf = g->infinity;
    for (int j = 0; j < g->n; ++j) {
        if (g->clb[j] <= -inf && g->cub[j] >= inf) status[j] = CBAS_FREE;
        else if (g->clb[j] != g->cub[j]) status[j] = CBAS_LOWER;
        else status[j] = fixed_code;
    }
    for (int i = 0; i < g->m; ++i) {
        if (header) {
            status[g->n + i] = i;
            header[i] = g->n + i;
        } else {
            status[g->n + i] = 0;
        }
    }
}

} // namespace

extern "C" {

int KXI_spx_loadbas(glp *g, int *status, double *x)
{
    if (!status) return 0;
    const int m = g->m, n = g->n, N = m + n;
    const double tol = 10.0 * g->reps, INF = g->infinity;
    if (status != g->cbas)
        for (int v = 0; v < N; ++v) g->cbas[v] = status[v];
    if (g->scal && g->cscal)
        for (int j = 0; j < n; ++j) x[j] /= g->cscal[j];
    for (int k = 0; k < g->ncneg; ++k) x[g->cneglist[k]] = -x[g->cneglist[k]];
    if (N < 1) {
        g->nsuper = 0;
        g->slackbas = 0;
        return 0;
    }
    int ns = 0;
    for (int i = 0; i < N; ++i) {
        if (g->cbas[i] >= 0) continue;
        const double lb = g->clb[i], ub = g->cub[i], v = x[i];
        int code;
        bool rec = false;
        if (lb == ub) {
            code = CBAS_FIXED;
        } else if (lb > -INF) {
            if (std::fabs(v - lb) < tol) code = CBAS_LOWER;
            else if (ub < INF && std::fabs(v - ub) < tol) code = CBAS_UPPER;
            else {
                code = CBAS_FREE;
                rec = true;
            }
        } else if (ub >= INF) {
            code = CBAS_FREE;
            rec = std::fabs(v) > g->reps;
        } else if (std::fabs(v - ub) < tol) {
            code = CBAS_UPPER;
        } else {
            code = CBAS_FREE;
            rec = true;
        }
        g->cbas[i] = code;
        if (rec) {
            g->iscratch[ns] = i;
            g->dscratch[ns] = v;
            ++ns;
        }
    }
    g->nsuper = ns;
    /* A second load replaces the lists of the first. */
    KXI_Free(&g->superidx);
    KXI_Free(&g->superval);
    if (ns > 0) {
        kxi_spidx *recs = nullptr;
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&recs), sizeof(kxi_spidx) * static_cast<uint64_t>(ns), __FILE__,
                            __LINE__)) {
            for (int k = 0; k < ns; ++k) {
                g->iscratch[k] = 0;
                g->dscratch[k] = 0.0;
            }
            return 1;
        }
        for (int k = 0; k < ns; ++k) {
            recs[k].idx = g->iscratch[k];
            recs[k].val = g->dscratch[k];
            g->iscratch[k] = 0;
            g->dscratch[k] = 0.0;
        }
        std::qsort(recs, static_cast<size_t>(ns), sizeof(kxi_spidx), compare_sp);
        if (KX_CALLOC(IntMalloc, g->superidx, ns) || KX_CALLOC(DoubleMalloc, g->superval, ns)) {
            KXI_Free(&g->superidx);
            KXI_Free(&g->superval);
            KXI_Free(&recs);
            return 1;
        }
        for (int k = 0; k < ns; ++k) {
            g->superidx[k] = recs[k].idx;
            g->superval[k] = recs[k].val;
        }
        KXI_Free(&recs);
    }
    g->slackbas = 0;
    for (int v = 0; v < N; ++v) g->xsol[v] = x[v];
    if (count_basic(g) <= m) rebuild_positions(g);
    return 0;
}

int kxi_load_basis(glp *g, const int *row_status, int m_model, const int *col_status, int n_model, int *count_out)
{
    const double inf = g->infinity;
    int nb = 0;
    auto make_basic = [&](int v) {
        if (nb < m_model) {
            g->cbas[v] = nb;
            g->rbas[nb] = v;
        } else {
            g->cbas[v] = 0; /* counted; its position is settled below */
        }
        ++nb;
    };
    for (int j = 0; j < n_model; ++j) {
        const int s = col_status[j];
        if (s >= 0) make_basic(j);
        else if (s == -1) g->cbas[j] = g->cneg[j] ? CBAS_UPPER : CBAS_LOWER;
        else if (s == -2) g->cbas[j] = g->cneg[j] ? CBAS_LOWER : CBAS_UPPER;
        else if (s == -3) g->cbas[j] = CBAS_FREE;
        else g->cbas[j] = code_by_bounds(g->clb[j], g->cub[j], inf);
    }
    int rowbase = n_model;
    if (g->objrow) {
        if (g->objvar) {
            g->cbas[n_model] = m_model;
            g->rbas[m_model] = n_model;
        } else {
            g->cbas[n_model] = CBAS_FREE;
        }
        rowbase = n_model + 1;
    }
    for (int i = 0; i < m_model; ++i) {
        const int s = row_status[i];
        const int v = rowbase + i;
        if (s == -1 || s == -4) g->cbas[v] = CBAS_LOWER;
        else if (s == -3) g->cbas[v] = CBAS_FREE;
        else if (s >= 0) make_basic(v);
        else {
            if (count_out) *count_out = nb;
            return 2045;
        }
    }
    if (g->objrow && g->objvar) g->cbas[rowbase + m_model] = CBAS_LOWER;
    const int want = (g->objrow && g->objvar) ? g->m - 1 : g->m;
    int count = nb;
    if (nb != want) count = kxi_minifix_bas(g, "kxi_load_basis");
    else rebuild_positions(g);
    if (count_out) *count_out = count;
    return 0;
}

int kxi_copy_inibas(glp *g, int *status, int mode)
{
    const double inf = g->infinity;
    int j = 0, e = 0;
    for (int i = 0; i < g->n + g->m; ++i) {
        int s = status[i];
        if (s < 0) {
            const double lo = g->clb[i], up = g->cub[i];
            if (!(lo != up)) s = CBAS_FIXED;
            else if (lo <= -inf && up >= inf) s = CBAS_FREE;
            g->cbas[i] = s;
        } else if (j < g->m) {
            g->rbas[j] = i;
            g->cbas[i] = j;
            if (mode == 1) g->rhsf[j] = 'N';
            ++j;
        } else {
            KXlogmod(g->model, g->prtfg,
                     "\nWARNING: kxi_copy_inibas detected invalid initial basis, nbas(+)=%d < m=%d ??, cbas[%d]=%d, "
                     "changing as",
                     j + e, g->m, i, s);
            const double lo = g->clb[i], up = g->cub[i];
            if (lo <= -inf) s = up >= inf ? CBAS_FREE : (lo != up ? CBAS_UPPER : CBAS_FIXED);
            else s = lo != up ? CBAS_LOWER : CBAS_FIXED;
            g->cbas[i] = s;
            KXlogmod(g->model, g->prtfg, " cbas[%d]=%d, ok.", i, s);
            ++e;
        }
    }
    return j;
}

void KXI_spx_set_biden(glp *g, int *status, int *header)
{
    set_identity(g, status, header, CBAS_FIXED);
    if (status == g->cbas && g->objvar && !(g->spxflags & SPXF_OBJCUT_ACTIVE) && g->cbas[g->n - 1] < 0)
        kxi_spx_baschg(g, g->n - 1, g->n + g->m - 1, CBAS_LOWER, nullptr);
    if (status == g->cbas)
        KXlogmod(g->model, g->prtfg, "\nSetting identity matrix (I) as initial basis (bhash=%llx).", 0ULL);
    else
        KXlogmod(g->model, g->prtfg, "\nSetting identity matrix (I) as fallback basis (bhash=%llx).", 0ULL);
}

void KXI_spx_set_biden2(glp *g, int *status, int *header) { set_identity(g, status, header, CBAS_UPPER); }

int countbas(glp *g, const char *name)
{
    KXlogmod(g->model, g->prtfg, "\n%s is verifying resident basis... ", name);
    const int b = count_basic(g);
    if (b != g->m) {
        KXlogmod(g->model, g->prtfg, "failed (top:%d, bhash:%llx)", g->hist1.top, 0ULL);
        KXlogmod(g->model, g->prtfg,
                 b > g->m ? "\n%c%6d %8.0f :WARNING: countbas found too many basic columns (m=%d,#basics=%d)"
                          : "\n%c%6d %8.0f :WARNING: countbas found too few basic columns (m=%d,#basics=%d)",
                 TRC(g), g->m, b);
        return b > g->m ? 1 : 2;
    }
    KXlogmod(g->model, g->prtfg, "ok (top:%d, bhash:%llx)", g->hist1.top, 0ULL);
    if (g->objvar)
        KXlogmod(g->model, g->prtfg, "\nchksolution: pi_m=%g, cbas[%d]=%d, rbas[%d]=%d",
                 g->ydual ? g->ydual[g->m - 1] : 0.0, g->n - 1, g->cbas[g->n - 1], g->m - 1, g->rbas[g->m - 1]);
    return 0;
}

int kxi_minifix_bas(glp *g, const char *name)
{
    KXlogmod(g->model, g->prtfg, "\n%s is fixing resident basis... ", name);
    const int n = g->n, m = g->m;
    int b = count_basic(g);
    if (b > m) {
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :WARNING: dropping %d basic columns (m=%d,#basics=%d)", TRC(g),
                 b - m, m, b);
        for (int v = n; v < n + m && b > m; ++v)
            if (g->cbas[v] >= 0) {
                g->cbas[v] = CBAS_LOWER;
                --b;
            }
        for (int j = 0; j < n && b > m; ++j)
            if (g->cbas[j] >= 0) {
                g->cbas[j] = (g->clb[j] <= -1e30 && g->cub[j] >= 1e30) ? CBAS_FREE : CBAS_LOWER;
                --b;
            }
    } else if (b < m) {
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :WARNING: adding %d slack columns (m=%d,#basics=%d)", TRC(g),
                 m - b, m, b);
        for (int v = n; v < n + m && b < m; ++v)
            if (g->cbas[v] < 0) {
                g->cbas[v] = b;
                ++b;
            }
    }
    rebuild_positions(g);
    return b;
}

int kxi_spx_baschg(glp *g, int j, int k, int status, int *pos_out)
{
    const int N = g->n + g->m;
    if (j < 0 || k < 0 || (j > k ? j : k) >= N) return 2049;
    if (g->cbas[k] < 0) return 2043;
    if (g->cbas[j] >= 0 && g->cbas[j] < g->m) return 2043;
    if (status > -1 || status < -4) return 2025;
    const int p = g->cbas[k];
    if (p >= g->m || g->rbas[p] != k) return 2044;
    g->rbas[p] = j;
    g->cbas[j] = p;
    int code;
    if (k >= g->n) code = CBAS_LOWER;
    else if (g->clb[k] <= -1e30) code = g->cub[k] >= 1e30 ? CBAS_FREE : status;
    else code = (status == CBAS_UPPER && g->cub[k] >= 1e30) ? CBAS_LOWER : status;
    g->cbas[k] = code;
    g->lastleave = code;
    if (pos_out) *pos_out = p;
    if (g->pord) reset_nnb(g);
    else g->rhsf[p] = 'N';
    g->xstat = XSTAT_CONT;
    return 0;
}

void kxi_assign_basic2row(glp *g, int j, int pos)
{
    const int q = g->cbas[j];
    if (q < 0 || pos < 0 || pos >= g->m) return;
    const int v = g->rbas[pos];
    g->cbas[j] = pos;
    g->rbas[pos] = j;
    g->rbas[q] = v;
    if (v >= 0) g->cbas[v] = q;
}

} // extern "C"
