#include "simplex/int_lists.h"

#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "model/model.h"
#include "simplex/mattpos.h"

namespace {

constexpr double kIntBig = 2147483646.0;

struct Tols {
    double tiny, band, slight1, slight2;
    Tols(double inttol, double relinttol)
    {
        tiny = std::max(std::min(inttol * inttol, 1e-10), 1e-16);
        band = std::max(std::max(inttol, relinttol), 1e-5);
        slight1 = inttol < 1e-6 ? 100 * inttol : 1e-4;
        slight2 = relinttol < 1e-6 ? 100 * relinttol : 1e-4;
    }
};

double nearest_dist(double x)
{
    double w = std::fabs(x - std::trunc(x));
    if (w > 0.5) w = 1.0 - w;
    return w;
}

} // namespace

extern "C" {

double kxi_var_value(const glp *g, int j)
{
    const int s = g->cbas[j];
    if (s >= 0) {
        double x = g->xbas[s];
        if (g->xbasrel && g->clb[j] > -g->infinity) x += g->clb[j];
        return x;
    }
    if (s == CBAS_LOWER) return g->clb[j];
    if (s == CBAS_UPPER || s == CBAS_FIXED) return g->cub[j];
    return 0.0;
}

int kxi_mark_int(glp *g)
{
    if (!g->intlist) return 0;
    const char *types = g->model ? g->model->var_type : nullptr;
    const int ntypes = g->model ? g->model->n_vars : 0;
    int nint = 0, nbin = 0, ngen = 0;
    for (int k = 0; k < g->n; ++k) {
        g->colflag[k] &= ~COLF_GENINT;
        const char t = (types && k < ntypes) ? types[k] : 'C';
        if (t == 'I') {
            g->colflag[k] |= COLF_GENINT;
            g->intlist[nint++] = k;
            g->intlist3[ngen++] = k;
        } else if (t == 'B') {
            g->colflag[k] |= COLF_BINARY;
            g->intlist[nint++] = k;
            g->intlist2[nbin++] = k;
        }
    }
    g->spxflags |= SPXF_INTMARKED;
    g->nint = nint;
    g->nbin = nbin;
    g->ngen = ngen;
    return nint;
}

int kxi_is_frac(glp *g, int j, double *wout)
{
    double inttol = 1e-6, relinttol = 8e-6;
    if (g->model && g->model->BandBPam) {
        inttol = g->model->BandBPam->inttol;
        relinttol = g->model->BandBPam->relinttol;
    }
    const Tols t(inttol, relinttol);
    const double x = kxi_var_value(g, j);
    double w;
    if (g->clb[j] != g->cub[j]) {
        if (x < g->clb[j] - (std::fabs(g->clb[j]) + 1) * t.band || x > g->cub[j] + (std::fabs(g->cub[j]) + 1) * t.band)
            w = 0.5;
        else if (std::fabs(x) > kIntBig)
            w = 0.0;
        else
            w = nearest_dist(x);
    } else {
        if (std::fabs(x) >= kIntBig) {
            if (wout) *wout = 0.0;
            return 0;
        }
        w = nearest_dist(x);
    }
    if (wout) *wout = w;
    return (w > inttol || w / (std::fabs(x) + 1) > relinttol) ? 1 : 0;
}

int kxi_count_frac(glp *g)
{
    if (!g->intlist) return 0;
    const char *types = g->model ? g->model->var_type : nullptr;
    if (!types) return 0;
    int cnt = 0;
    for (int p = 0; p < g->m; ++p) {
        const int j = g->rbas[p];
        if (j < 0 || j >= g->n || j >= g->model->n_vars || types[j] == 'C') continue;
        if (kxi_is_frac(g, j, nullptr)) ++cnt;
    }
    return cnt;
}

int kxi_count_frac_b(glp *g)
{
    /* Outside a branch-and-bound solve there is no integer data to test. */
    g->fraclist.nnz = 0;
    return 0;
}

void f_set_vio_list(glp *, int *list, int, int k, int v) { list[k] = v; }
int f_get_vio_list(glp *, const int *list, int, int k) { return list[k]; }

int kxi_vio_list_basis_b(glp *g, const kxi_ipdata *ip, const int *, const int *cbas, const double *xbas, int *list,
                         double inttol, double relinttol, int *nslight, int *nintegral, int *nfixedvio)
{
    const Tols t(inttol, relinttol);
    const int nint = ip ? ip->nint : 0;
    int front = 0, back = nint, nsl = 0, nin = 0, nfix = 0;
    /* Back part: slight and integral columns in order met, kept apart. */
    int *slight = g->iscratch;
    int *integral = g->iwork2;
    for (int q = 0; q < nint; ++q) {
        const int o = ip->cols[q];
        const int s = cbas[o];
        if (s < 0) continue;
        double tv = xbas[s];
        if (g->xbasrel && g->clb[o] > -g->infinity) tv += g->clb[o];
        double lo = g->clb[o], up = g->cub[o];
        if (g->scal && g->cscal && o < g->n) {
            tv *= g->cscal[o];
            if (lo > -g->infinity) lo *= g->cscal[o];
            if (up < g->infinity) up *= g->cscal[o];
        }
        const int fl = ip->flags ? ip->flags[o] : 0;
        if (lo != up) {
            double w;
            if (tv < lo - (std::fabs(lo) + 1) * t.band || tv > up + (std::fabs(up) + 1) * t.band) {
                w = 0.5;
            } else if (std::fabs(tv) > kIntBig) {
                w = 0.0;
            } else {
                w = std::fabs(tv - std::trunc(tv));
                if (ip->E && ip->flags && !(fl & 0x2000) && ip->E[q] > 1 && tv < ip->E[q])
                    w = (ip->E[q] - tv) / ip->E[q];
                if (w > 0.5) w = 1.0 - w;
            }
            const double r = w / (std::fabs(tv) + 1);
            const bool tinyhit = (fl & 0x800) && w > t.tiny;
            if (w <= inttol && r <= relinttol && !tinyhit) {
                integral[nin++] = o;
            } else if ((w <= t.slight1 || r <= t.slight2) && !tinyhit) {
                slight[nsl++] = o;
            } else {
                list[front++] = o;
            }
        } else if (std::fabs(tv) <= kIntBig) {
            const double w = nearest_dist(tv);
            if (w > inttol || w / (std::fabs(tv) + 1) > relinttol || ((fl & 0x800) && w > t.tiny)) ++nfix;
        }
    }
    (void)back;
    for (int k = 0; k < nsl; ++k) {
        list[front + k] = slight[k];
        slight[k] = 0;
    }
    for (int k = 0; k < nin; ++k) list[front + nsl + k] = integral[k];
    const int result = front + nsl;
    if (nslight) *nslight = nsl;
    if (nintegral) *nintegral = nin;
    if (nfixedvio) *nfixedvio = nfix;
    if (g->prtfg > 200) KXlogmod(g->model, g->prtfg, "\nNumber of frac. basics: %d (%d)", result, nint);
    return result;
}

int kxi_mark_ddeg(glp *g, double tol)
{
    int cnt = 0;
    for (int j = 0; j < g->n; ++j) {
        if (g->cbas[j] >= 0 || !(std::fabs(g->dj[j]) < tol)) continue;
        g->colflag[j] |= COLF_DDEG;
        ++cnt;
        if (g->prtfg > 10)
            KXlogmod(g->model, g->prtfg, "\n%03d: cbas[%d]=%d  rdc[%d]=%g", cnt, j, g->cbas[j], j, g->dj[j]);
    }
    KXlogmod(g->model, g->prtfg, "\nNumber of degen nonbasics: %d (%d)", cnt, g->n);
    return cnt;
}

int kxi_build_rows(glp *g)
{
    const int m = g->m, N = g->n + g->m;
    const int64_t cap = static_cast<int64_t>(g->nzmax) + 1;
    if (!g->rowmat) {
        vecpool pool{};
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&g->rowmat), static_cast<uint64_t>(m > 0 ? m : 1) * sizeof(colrec),
                            __FILE__, __LINE__))
            return 1;
        if (KX_CALLOC(IntMalloc, pool.ind, cap) || KX_CALLOC(IntMalloc, pool.xref, cap) ||
            KX_CALLOC(DoubleMalloc, pool.val, cap)) {
            KXI_Free(&pool.ind);
            KXI_Free(&pool.xref);
            KXI_Free(&pool.val);
            return 1;
        }
        pool.capacity = static_cast<int32_t>(cap);
        mattpos(g, N, m, g->col, nullptr, g->rowmat, &pool);
        g->rowmat[0].ind = pool.ind;
        g->rowmat[0].xref = pool.xref;
        g->rowmat[0].val = pool.val;
    }
    if (!g->col[0].xref) {
        vecpool pool{};
        pool.ind = g->col[0].ind;
        pool.val = g->col[0].val;
        if (KX_CALLOC(IntMalloc, pool.xref, g->nzmax > 0 ? g->nzmax : 1)) return 1;
        pool.capacity = g->nzmax;
        mattpos(g, m, N, g->rowmat, nullptr, g->col, &pool);
        g->col[0].ind = pool.ind;
        g->col[0].xref = pool.xref;
        g->col[0].val = pool.val;
        /* Positions of the packed columns stay where they were. */
        int pos = 0;
        for (int j = 0; j < N; ++j) {
            g->cbeg[j] = pos;
            pos += g->col[j].len;
        }
        g->cbeg[N] = pos;
        vecpool rpool{};
        rpool.ind = g->rowmat[0].ind;
        rpool.xref = g->rowmat[0].xref;
        rpool.val = g->rowmat[0].val;
        rpool.capacity = static_cast<int32_t>(cap);
        mattpos(g, N, m, g->col, nullptr, g->rowmat, &rpool);
    }
    return 0;
}

} // extern "C"
