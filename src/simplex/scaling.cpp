/* Scaling of a simplex instance.  The hybrid scaler multiplies by powers of
 * two only, so scaling and unscaling are exact; the geometric scaler uses
 * exact square roots. */
#include "simplex/scaling.h"

#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "model/model.h"
#include "simplex/coef_ranges.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kEps52 = 2.220446049250313e-16;
constexpr double kIntFloor = 1.0 / 64.0;

bool has_callback(KXmodel model) { return model && model->log_relay != nullptr; }

/* Power of two q >= 4 with q < s <= 2q (s > 4). */
double band_q(double s)
{
    double q = 4.0;
    while (2.0 * q < s) q *= 2.0;
    return q;
}

/* Smallest power of two t >= 4 with t * s >= 1 (0 < s < 0.5). */
double band_t(double s)
{
    double t = 4.0;
    while (t * s < 1.0) t *= 2.0;
    return t;
}

struct Work {
    double *R = nullptr, *S = nullptr, *fr = nullptr, *fc = nullptr, *rmax = nullptr, *rmin = nullptr;
    int alloc(int m, int n)
    {
        const int64_t mm = m > 0 ? m : 1, nn = n > 0 ? n : 1;
        if (KX_CALLOC(DoubleMalloc, R, mm) || KX_CALLOC(DoubleMalloc, S, nn) || KX_CALLOC(DoubleMalloc, fr, mm) ||
            KX_CALLOC(DoubleMalloc, fc, nn) || KX_CALLOC(DoubleMalloc, rmax, mm) ||
            KX_CALLOC(DoubleMalloc, rmin, mm)) {
            release(true);
            return -1;
        }
        for (int i = 0; i < m; ++i) R[i] = 1.0;
        for (int j = 0; j < n; ++j) S[j] = 1.0;
        return 0;
    }
    void release(bool factors_too)
    {
        if (factors_too) {
            KXI_Free(&R);
            KXI_Free(&S);
        }
        KXI_Free(&fr);
        KXI_Free(&fc);
        KXI_Free(&rmax);
        KXI_Free(&rmin);
    }
};

/* Largest and smallest magnitude of every row, gathered column by column. */
void row_extremes(int m, int n, const colrec *col, double *rmax, double *rmin)
{
    for (int i = 0; i < m; ++i) {
        rmax[i] = 0.0;
        rmin[i] = 1e100;
    }
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < col[j].len; ++k) {
            const int i = col[j].ind[k];
            const double a = std::fabs(col[j].val[k]);
            if (a > rmax[i]) rmax[i] = a;
            if (a < rmin[i]) rmin[i] = a;
        }
}

void col_extremes(const colrec &c, double *cmax, double *cmin)
{
    double hi = 0.0, lo = 1e100;
    for (int k = 0; k < c.len; ++k) {
        const double a = std::fabs(c.val[k]);
        if (a > hi) hi = a;
        if (a < lo) lo = a;
    }
    *cmax = hi;
    *cmin = lo;
}

void scale_rows(int n, colrec *col, const double *f)
{
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < col[j].len; ++k) col[j].val[k] *= f[col[j].ind[k]];
}

void scale_col(colrec &c, double g)
{
    if (g == 1.0) return;
    for (int k = 0; k < c.len; ++k) c.val[k] *= g;
}

/* Column limit for integer columns under a MIP solve. */
struct IntLimit {
    bool active = false;
    double bound = 0.0;
    const char *types = nullptr;
    int ntypes = 0;
    double inf = 1e30;
    const double *clb = nullptr, *cub = nullptr;
    bool applies(int j) const
    {
        if (!active || !types || j >= ntypes || types[j] == 'C') return false;
        return clb[j] > -inf && cub[j] < inf && cub[j] - clb[j] < bound;
    }
    /* Multiplies S by the factor g, holding integer columns at the floor;
     * returns the factor applied to the column. */
    double apply(int j, double &S, double g) const
    {
        if (g < 1.0 && applies(j) && S * g < kIntFloor) {
            g = kIntFloor / S;
            S = kIntFloor;
        } else {
            S *= g;
        }
        return g;
    }
};

IntLimit int_limit(glp *g, double inf, const double *clb, const double *cub)
{
    IntLimit L;
    KXmodel model = g ? g->model : nullptr;
    if (!model || !model->SplexPam || !model->SplexPam->mip_mode) return L;
    const int b = model->BandBPam ? model->BandBPam->scaling_bound : 10000;
    if (b < 0) return L;
    L.active = true;
    L.bound = b;
    L.types = model->var_type;
    L.ntypes = model->n_vars;
    L.inf = inf;
    L.clb = clb;
    L.cub = cub;
    return L;
}

void apply_factors(int m, int n, double inf, double *clb, double *cub, double *rhs, double *cost, const double *R,
                   const double *S, double *rscalnorm, double *cscalnorm, double *rsmean, double *csmean)
{
    double smax = 1.0, lsum = 0.0;
    for (int j = 0; j < n; ++j) {
        if (clb[j] > -inf) clb[j] /= S[j];
        if (cub[j] < inf) cub[j] /= S[j];
        cost[j] *= S[j];
        if (std::fabs(S[j]) > smax) smax = std::fabs(S[j]);
        lsum += std::log(S[j]);
    }
    *cscalnorm = smax;
    *csmean = n > 0 ? std::exp(lsum / n) : 1.0;
    double rmax = 1.0;
    lsum = 0.0;
    for (int i = 0; i < m; ++i) {
        rhs[i] *= R[i];
        if (std::fabs(R[i]) > rmax) rmax = std::fabs(R[i]);
        lsum += std::log(R[i]);
    }
    *rscalnorm = rmax;
    *rsmean = m > 0 ? std::exp(lsum / m) : 1.0;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void log_range(KXmodel model, const char *fmt, double lo, double hi, double limit)
{
    KXlogmod(model, 1, fmt, KXS_FormatDou(model, 0, 12, 5, lo), KXS_FormatDou(model, 1, 12, 5, hi),
             KXS_FormatDou(model, 2, 12, 5, hi / lo), KXS_BadScaleMessage(model, 3, hi / lo, limit));
}
#pragma GCC diagnostic pop

/* Steps shared by both scalers after the factors are known: apply them,
 * measure, objective rule, statistics and logs.  Returns the rule result. */
int finish_scaler(glp *g, KXmodel model, int m, int n, colrec *col, double *clb, double *cub, double inf,
                  double *rhs, double *cost, Work &w, double *oscal, int lpprint, double *rscalnorm,
                  double *cscalnorm)
{
    double rsmean = 1.0, csmean = 1.0;
    apply_factors(m, n, inf, clb, cub, rhs, cost, w.R, w.S, rscalnorm, cscalnorm, &rsmean, &csmean);
    if (g) {
        g->rsmean = rsmean;
        g->csmean = csmean;
    }
    double amax, amin, cmax, cmin, bmax, bmin, lmax, lmin, umax, umin;
    coemax(n, m, col, cost, &amax, &amin, &cmax, &cmin);
    coemaxv(n, m, rhs, clb, cub, inf, &bmax, &bmin, &lmax, &lmin, &umax, &umin);
    *oscal = 1.0;
    int result = 0;
    if (g && g->objscal) {
        const double f = kxi_scal_obj_factor(cmax, cmin, &result);
        if (f != 1.0) {
            *oscal = f;
            for (int j = 0; j < n; ++j) cost[j] *= f;
            cmax *= f;
            cmin *= f;
        }
    }
    if (model && model->stats) {
        ModelStats *s = model->stats;
        const double v[10] = {amax, amin, bmax, bmin, cmax, cmin, umax, umin, lmax, lmin};
        std::memcpy(s->scaled_ranges, v, sizeof v);
        if (amax / amin > 999999999.9999999) s->badscale |= KXI_BADSCALE_A;
        if (cmax / cmin > 1e12) s->badscale |= KXI_BADSCALE_C;
        if (bmax / bmin > 1e12) s->badscale |= KXI_BADSCALE_B;
        if (lmax / lmin > 1e12) s->badscale |= KXI_BADSCALE_L;
        if (umax / umin > 1e12) s->badscale |= KXI_BADSCALE_U;
    }
    if (has_callback(model)) {
        if (lpprint > 5) {
            KXlogmod(model, 1, "\nScaling equ. (A): %s  %s  %s %s\n", KXS_FormatDou(model, 0, 12, 5, amin),
                     KXS_FormatDou(model, 1, 12, 5, amax), KXS_FormatDou(model, 2, 12, 5, amax / amin),
                     KXS_BadScaleMessage(model, 3, amax / amin, 1e-9));
        }
        if (lpprint >= 5) {
            KXlogmod(model, 1, "\nAbs. Ranges (Sc): %12s  %12s  %12s", "Min.", "Max.", "Condition");
            log_range(model, "\nMatrix Coef. (A): %s  %s  %s %s", amin, amax, 1e-9);
            log_range(model, "\nObj. Vector  (c): %s  %s  %s %s", cmin, cmax, 1e-12);
            log_range(model, "\nRHS Vector   (b): %s  %s  %s %s", bmin, bmax, 1e-12);
            log_range(model, "\nLower Bounds (l): %s  %s  %s %s", lmin, lmax, 1e-12);
            log_range(model, "\nUpper Bounds (u): %s  %s  %s %s", umin, umax, 1e-12);
            KXlogmod(model, 1, "\n");
        }
    }
    return result;
}

void trace_bigm(glp *g, double factor, int line)
{
    KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new bigM:%e (factor:%e), file=%s(%d)", 'X', g->nfact, g->niter,
             g->bigM, factor, "lpini", line);
}

} // namespace

extern "C" {

double kxi_scal_geo_factor(double p)
{
    if (!(p > 0.0)) return 1.0;
    if (p > 16.000000000000004) return 1.0 / band_q(std::sqrt(p));
    if (p > 4.0) return 0.5;
    if (p >= 1.0) return 1.0;
    if (p >= 0.25) return 2.0;
    return band_t(std::sqrt(p));
}

double kxi_scal_equ_factor(double v)
{
    if (!(v > 0.0)) return 1.0;
    if (v > 4.0) return 1.0 / band_q(v);
    if (v > 2.0) return 0.5;
    if (v >= 1.0) return 1.0;
    if (v >= 0.5) return 2.0;
    return band_t(v);
}

double kxi_scal_obj_factor(double cmax, double cmin, int *result)
{
    *result = 0;
    if (cmax == 1e-100) return 1.0;
    if (cmax > 1e8 * cmin) {
        *result = 1;
        return 1.0;
    }
    if (cmax > 4.0) {
        const double q = band_q(cmax);
        return q <= 512.0 ? 1.0 / q : 1.0;
    }
    if (cmax > 2.0) return 0.5;
    if (cmax >= 1.0) return 1.0;
    if (cmax >= 0.5) return 2.0;
    return band_t(cmax);
}

int hyb_scaler(double infinity, int m, int n, colrec *col, double *clb, double *cub, double *rhs, double *cost,
               double **rscal, double **cscal, double *oscal, int lpprint, int rows, int cols, double *acond,
               double *rscalnorm, double *cscalnorm, glp *g)
{
    KXmodel model = g ? g->model : nullptr;
    Work w;
    if (w.alloc(m, n)) return -1;
    const bool cb = has_callback(model);
    if (cb && lpprint > 0) KXlogmod(model, 1, "\nScaling LP data (c,A,b,l,u)...");
    if (cb && lpprint > 5) KXlogmod(model, 1, "\nAbs. Ranges (Or): %12s  %12s  %12s", "Min.", "Max.", "Condition.");
    const IntLimit L = int_limit(g, infinity, clb, cub);
    double prev = infinity;
    for (int pass = 0; pass < 10; ++pass) {
        double amax, amin, cmx, cmn;
        coemax(n, m, col, cost, &amax, &amin, &cmx, &cmn);
        const double cond = amax / amin;
        if (cb && lpprint > 5) log_range(model, "\nScaling geo. (A): %s  %s  %s %s", amin, amax, 1e-9);
        if (pass == 0) *acond = cond;
        if (prev * 0.05 > prev - cond) break;
        prev = cond;
        row_extremes(m, n, col, w.rmax, w.rmin);
        int nr = 0, nc = 0;
        if (rows) {
            for (int i = 0; i < m; ++i) {
                w.fr[i] = kxi_scal_geo_factor(w.rmax[i] * w.rmin[i]);
                w.R[i] *= w.fr[i];
                if (w.fr[i] != 1.0) ++nr;
            }
            scale_rows(n, col, w.fr);
        }
        for (int j = 0; j < n; ++j) {
            double hi, lo;
            col_extremes(col[j], &hi, &lo);
            if (!cols) continue;
            double gj = col[j].len > 0 ? kxi_scal_geo_factor(hi * lo) : 1.0;
            gj = L.apply(j, w.S[j], gj);
            if (gj != 1.0) ++nc;
            scale_col(col[j], gj);
        }
        if (!cols) break;
        if (10 * (nr + nc) < m + n || !rows) break;
    }
    if (rows) {
        row_extremes(m, n, col, w.rmax, w.rmin);
        for (int i = 0; i < m; ++i) {
            w.fr[i] = kxi_scal_equ_factor(w.rmax[i]);
            w.R[i] *= w.fr[i];
        }
        scale_rows(n, col, w.fr);
    }
    if (cols) {
        for (int j = 0; j < n; ++j) {
            double hi, lo;
            col_extremes(col[j], &hi, &lo);
            const double gj = L.apply(j, w.S[j], kxi_scal_equ_factor(hi));
            scale_col(col[j], gj);
        }
    }
    const int result =
        finish_scaler(g, model, m, n, col, clb, cub, infinity, rhs, cost, w, oscal, lpprint, rscalnorm, cscalnorm);
    *rscal = w.R;
    *cscal = w.S;
    w.release(false);
    return result;
}

int geo_scaler(glp *g, int m, int n, colrec *col, double *clb, double *cub, double infinity, double *rhs,
               double *cost, double **rscal, double **cscal, double *oscal, int lpprint, int rows, int cols,
               double *acond, double *rscalnorm, double *cscalnorm, KXmodel model)
{
    Work w;
    if (w.alloc(m, n)) return -1;
    const bool cb = has_callback(model);
    if (cb && lpprint > 4) KXlogmod(model, 1, "\nScaling    : %12s %12s %12s", "MIN-COEF", "MX-COEF", "COND");
    double prev = infinity;
    for (int pass = 0; pass < 10; ++pass) {
        double amax, amin, cmx, cmn;
        coemax(n, m, col, cost, &amax, &amin, &cmx, &cmn);
        const double cond = amax / amin;
        if (cb && lpprint > 4) KXlogmod(model, 1, "\nScaling (g): %12.3g %12.3g %12.3g", amin, amax, cond);
        if (pass == 0) *acond = cond;
        if (prev * 0.05 > prev - cond) break;
        prev = cond;
        if (rows) {
            row_extremes(m, n, col, w.rmax, w.rmin);
            for (int i = 0; i < m; ++i) {
                const double p = w.rmax[i] * w.rmin[i];
                w.fr[i] = p > 1e-12 ? 1.0 / std::sqrt(p) : 1.0;
                w.R[i] *= w.fr[i];
            }
            scale_rows(n, col, w.fr);
        }
        if (cols) {
            for (int j = 0; j < n; ++j) {
                double hi, lo;
                col_extremes(col[j], &hi, &lo);
                const double p = hi * lo;
                const double gj = (col[j].len > 0 && p > 1e-12) ? 1.0 / std::sqrt(p) : 1.0;
                w.S[j] *= gj;
                scale_col(col[j], gj);
            }
        }
        if (!(rows && cols)) break;
    }
    if (lpprint > 4 && model) KXlogmod(model, g ? g->prtfg : 0, "\n");
    const int result =
        finish_scaler(g, model, m, n, col, clb, cub, infinity, rhs, cost, w, oscal, lpprint, rscalnorm, cscalnorm);
    *rscal = w.R;
    *cscal = w.S;
    w.release(false);
    return result;
}

int KXI_spx_mscale(glp *g)
{
    KXmodel model = g->model;
    int lpprint = 0;
    if (KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &lpprint) != 0) lpprint = 0;
    g->rscalnorm = g->cscalnorm = g->rsmean = g->csmean = g->oscal = 1.0;
    if (model && model->stats) {
        g->maxoc = model->stats->c_max;
        g->minoc = model->stats->c_min;
        g->acond0 = g->acond = model->stats->a_min != 0.0 ? model->stats->a_max / model->stats->a_min : 0.0;
    }
    const int n = g->n, m = g->m;
    int result = 0;
    if (g->scal >= 1) {
        const int rows = (g->scal == 1 || g->scal == 2), cols = (g->scal == 1 || g->scal == 3);
        double *R = nullptr, *S = nullptr, osc = 1.0;
        const int r = g->geoscal ? geo_scaler(g, m, n, g->col, g->clb, g->cub, g->infinity, g->rhs, g->cost, &R, &S,
                                              &osc, lpprint, rows, cols, &g->acond, &g->rscalnorm, &g->cscalnorm,
                                              model)
                                 : hyb_scaler(g->infinity, m, n, g->col, g->clb, g->cub, g->rhs, g->cost, &R, &S,
                                              &osc, lpprint, rows, cols, &g->acond, &g->rscalnorm, &g->cscalnorm, g);
        if (r == -1) return 2001;
        KXI_Free(&g->rscal);
        KXI_Free(&g->cscal);
        g->rscal = R;
        g->cscal = S;
        g->oscal = osc;
        g->spxflags |= SPXF_SCALED;
        result = r;
    }
    double lsum = 0.0, cmax = 0.0;
    int cnt = 0;
    for (int j = 0; j < n; ++j) {
        const double a = std::fabs(g->cost[j]);
        if (a >= kEps52) {
            lsum += std::log(a);
            ++cnt;
        }
        if (a > cmax) cmax = a;
    }
    double cmin;
    if (n == 0) {
        g->savgoc = cmax = cmin = 1.0;
    } else {
        g->savgoc = cnt > 0 ? std::exp(lsum / cnt) : 1.0;
        double eps;
        if (cmax == 0.0) {
            cmax = 1.0;
            eps = 2e-10;
        } else {
            eps = (std::sqrt(cmax) + 1.0) * 1e-10;
        }
        cmin = 1e50;
        for (int j = 0; j < n; ++j) {
            const double a = std::fabs(g->cost[j]);
            if (a >= eps && a < cmin) cmin = a;
        }
        if (cmin > cmax) cmin = cmax;
    }
    if (result == 1) {
        double o = 1.0 / g->savgoc;
        if (o < 1e-6) {
            double before;
            do {
                before = o;
                o *= 10.0;
            } while (before < 1e-7);
        }
        while (o * cmin < 1e-6) o *= 10.0;
        g->oscal = o;
        for (int j = 0; j < n; ++j) g->cost[j] *= o;
        cmax *= o;
        cmin *= o;
        if (model && model->stats) {
            model->stats->scaled_ranges[4] *= o;
            model->stats->scaled_ranges[5] *= o;
        }
        const bool logging = lpprint > 0 && has_callback(model);
        if (logging) {
            KXlogmod(model, 1, "\nRescaling    (c): %s  %s  %s %s (*)", KXS_FormatDou(model, 0, 12, 5, cmin),
                     KXS_FormatDou(model, 1, 12, 5, cmax), KXS_FormatDou(model, 2, 12, 5, cmax / cmin),
                     KXS_BadScaleMessage(model, 3, cmax / cmin, 1e-12));
            KXlogmod(model, 1, "\nBadScale Post-Measure: %d", model->stats ? model->stats->badscale : 0);
        }
        if (cmin / cmax < 1e-12) {
            /* Expand applies to this instance only; the model's setting is
             * left as the user gave it. */
            g->expand = 2;
            g->lptool |= 2;
            if (logging) KXlogmod(model, 1, "\nWarning: Enabling expand (GLP_LPZ_USE_EXPAND: %d)", 2);
        }
        if (logging) KXlogmod(model, 1, "\n");
        g->bigM *= cmax;
        trace_bigm(g, cmax, __LINE__);
        SplexPam *p = model ? model->SplexPam : nullptr;
        if (cmax > 1e7 * cmin && cmax < 1000.0) {
            if (p) p->scaled_mark = 1;
            g->bigM *= 10000.0;
            trace_bigm(g, 10000.0, __LINE__);
        } else {
            if (cmax > 1e5 * cmin && cmin < 100.0) {
                g->bigM *= 100.0;
                trace_bigm(g, 100.0, __LINE__);
            }
            if (p) p->scaled_mark = 0;
        }
    } else {
        g->bigM *= cmax;
        trace_bigm(g, cmax, __LINE__);
        if (cmax > 1e5 * cmin && cmin < 100.0) {
            g->bigM *= 1000.0;
            trace_bigm(g, 1000.0, __LINE__);
        }
    }
    g->smaxoc = cmax;
    g->sminoc = cmin;
    if (g->oscal < 0.1) {
        KXlogmod(model, g->prtfg, "\nWarning: turned off OSCAL_CEPS (scaling of ceps w.r.t. oscal). oscal:%g", g->oscal);
        g->oscaleps = 0;
    }
    return 0;
}

} // extern "C"
