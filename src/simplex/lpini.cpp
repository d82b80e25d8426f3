/* Building a simplex instance from a model's column-major LP. */
#include "simplex/lpini.h"
#include "optimize/lp_diagnostics.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "model/profiler.h"
#include "simplex/int_lists.h"
#include "simplex/lu_calls.h"
#include "simplex/objrow.h"
#include "simplex/scaling.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_diag.h"
#include "simplex/spx_standins.h"
#include "stoch/rng.h"

namespace {

constexpr double kCostEps = 2.220446049250313e-16;

inline int col_len(const int *colbeg, const int *collen, int j)
{
    return collen ? collen[j] : colbeg[j + 1] - colbeg[j];
}

double clip_lower(double v, double inf) { return v < -inf ? -inf : (v < inf ? v : inf); }
double clip_upper(double v, double inf) { return v > inf ? inf : (v > -inf ? v : -inf); }

/* Columns bounded only above are negated (x' = -x); free columns flagged. */
void negate_upper_only(glp *g, int ncols, bool flag_free)
{
    const double inf = g->infinity;
    for (int j = 0; j < ncols; ++j) {
        if (g->clb[j] != -inf) continue;
        if (g->cub[j] < inf) {
            g->cneglist[g->ncneg++] = j;
            g->clb[j] = -g->cub[j];
            g->cub[j] = inf;
            colrec &c = g->col[j];
            for (int k = 0; k < c.len; ++k) c.val[k] = -c.val[k];
            g->cost[j] = -g->cost[j];
            g->cneg[j] = 1;
        } else if (flag_free) {
            g->colflag[j] |= COLF_FREE;
        }
    }
    if (g->costorig)
        for (int k = 0; k < g->ncneg; ++k) g->costorig[g->cneglist[k]] = -g->costorig[g->cneglist[k]];
}

void set_slack(glp *g, int i, int64_t &pos, double coef, char type, double rhs)
{
    const int s = g->n + i;
    colrec &c = g->col[s];
    g->cbeg[s] = static_cast<int32_t>(pos);
    c.ind = g->col[0].ind + pos;
    c.val = g->col[0].val + pos;
    c.ind[0] = i;
    c.val[0] = coef;
    c.len = 1;
    ++pos;
    g->rhs[i] = rhs;
    g->rhsf[i] = 'N';
    if (type == 'N') {
        g->clb[s] = -g->infinity;
        g->colflag[s] |= COLF_FREE;
    } else {
        g->clb[s] = 0.0;
    }
    g->cub[s] = (type == 'E') ? 0.0 : g->infinity;
    g->cost[s] = 0.0;
    g->shift[s] = 0.0;
    g->shiftflag[s] = 0;
}

/* Copies structural column j into the packed store at pos; returns the
 * entries stored.  G-row entries negated when negate_g is set. */
int copy_column(glp *g, int j, int64_t pos, const int *colbeg, const int *collen, const int *rowidx,
                const double *val, const char *contype, bool negate_g, int *rowcnt)
{
    colrec &c = g->col[j];
    c.ind = g->col[0].ind + pos;
    c.val = g->col[0].val + pos;
    const int len = col_len(colbeg, collen, j);
    int k = 0;
    for (int e = colbeg[j]; e < colbeg[j] + len; ++e) {
        if (val[e] == 0.0) continue;
        const int r = rowidx[e];
        c.ind[k] = r;
        c.val[k] = (negate_g && contype[r] == 'G') ? -val[e] : val[e];
        if (rowcnt) ++rowcnt[r];
        ++k;
    }
    c.len = k;
    return k;
}

int default_load(glp *g, int m0, int n0, double objconst, const double *c, const int *colbeg,
                 const int *collen, const int *rowidx, const double *val, const double *rhs,
                 const double *lower, const double *upper, const char *contype)
{
    const double inf = g->infinity;
    const bool objrow = g->objrow != 0;
    const int m = g->m, n = g->n;
    if (objrow && !g->costorig && KX_CALLOC(DoubleCalloc, g->costorig, static_cast<int64_t>(m) + n + 1))
        return 2001;
    int *colcnt = g->nzhist ? reinterpret_cast<int *>(g->dwork) : nullptr;
    int *rowcnt = g->nzhist ? reinterpret_cast<int *>(g->dwork + n) : nullptr;
    int64_t pos = 0;
    g->avgoc = 0.0;
    for (int j = 0; j < n0; ++j) {
        g->cbeg[j] = static_cast<int32_t>(pos);
        if (col_len(colbeg, collen, j) == 0) g->colflag[j] |= COLF_EMPTY;
        int len = copy_column(g, j, pos, colbeg, collen, rowidx, val, contype, false, rowcnt);
        if (objrow && std::fabs(c[j]) >= kCostEps) {
            g->col[j].ind[len] = m - 1;
            g->col[j].val[len] = g->objsense == -1 ? -c[j] : c[j];
            g->col[j].len = ++len;
            if (rowcnt) ++rowcnt[m - 1];
            g->colflag[j] |= COLF_OBJROW;
        }
        if (colcnt) colcnt[j] = len;
        pos += len;
        g->clb[j] = clip_lower(lower[j], inf);
        g->cub[j] = clip_upper(upper[j], inf);
        g->cost[j] = c[j];
        if (std::fabs(c[j]) >= kCostEps) {
            g->avgoc += std::log(std::fabs(c[j]));
            ++g->nzobj;
        }
        if (objrow) g->costorig[j] = g->objsense == -1 ? -c[j] : c[j];
        g->shift[j] = 0.0;
        g->shiftflag[j] = 0;
    }
    g->objconst = g->objconst0 = objconst;
    g->avgoc = g->nzobj > 0 ? std::exp(g->avgoc / g->nzobj) : 0.0;
    const int64_t total = pos;
    if (objrow) {
        const int z = n - 1;
        g->cbeg[z] = static_cast<int32_t>(pos);
        g->col[z].ind = g->col[0].ind + pos;
        g->col[z].val = g->col[0].val + pos;
        g->col[z].ind[0] = m - 1;
        g->col[z].val[0] = -1.0;
        g->col[z].len = 1;
        if (colcnt) colcnt[z] = 1;
        ++pos;
        g->rhs[m - 1] = 0.0;
        g->rhsf[m - 1] = 'N';
        g->clb[z] = -inf;
        g->cub[z] = inf;
        g->colflag[z] |= COLF_FREE;
        g->cost[z] = 0.0;
        g->shift[z] = 0.0;
        g->shiftflag[z] = 0;
    }
    if (g->objsense == -1 && !g->objvar) {
        for (int j = 0; j < n0; ++j) g->cost[j] = -g->cost[j];
        g->objconst = -g->objconst;
    }
    if (objrow && g->objsense == -1) {
        /* the model's objective saved beside the row is restored into cost,
         * so it takes the minimisation form of cost */
        g->objconst0 = -objconst;
        if (g->objvar) g->objconst = -objconst;
    }
    for (int i = 0; i < m0; ++i) set_slack(g, i, pos, contype[i] == 'G' ? -1.0 : 1.0, contype[i], rhs[i]);
    if (objrow) {
        KXlogmod(g->model, g->prtfg, "\nAllocating objective row");
        set_slack(g, m - 1, pos, 1.0, 'L', 0.0);
        if (rowcnt) ++rowcnt[m - 1];
    }
    for (int i = 0; i < m0; ++i) g->ctype[i] = contype[i];
    g->ctype[m0] = '\0';
    g->cbeg[n + m] = static_cast<int32_t>(pos);
    negate_upper_only(g, n0, true);
    (void)total;

    int code = 0;
    if (objrow) {
        if (g->dbgexport) fwrite_glp(g, "objrowz", 0, 1);
        g->spxflags |= SPXF_OBJROW_ADDED | SPXF_ORIGOBJ_ON | SPXF_ORIGOBJ_SAVED;
        if (g->objvar) {
            KXlogmod(g->model, g->prtfg, "\nEnabled objective row, m:%d, n:%d, nonz:%d", g->m, g->n, g->nzmax);
            for (int j = 0; j < n0; ++j) g->cost[j] = 0.0;
            g->cost[n - 1] = 1.0;
        } else {
            code = kxi_remove_objrow(g, 0);
        }
    } else {
        g->spxflags |= SPXF_ORIGOBJ_ON | SPXF_ORIGOBJ_SAVED;
    }
    if (g->nzhist) {
        kxi_glp_whist_n(g->model, colcnt, n, "Col Nonzero Hist.", 0, rowcnt, m, "Row Nonzero Hist.", 1.0, 1.0, 1, 0);
        std::memset(g->dwork, 0, sizeof(double) * static_cast<size_t>(m + n));
    }
    if (g->dbgexport) fwrite_glp(g, "built", 0, 1);
    return code;
}

int raw_load(glp *g, int m, int n, double objconst, const double *c, const int *colbeg, const int *collen,
             const int *rowidx, const double *val, const double *rhs, const double *lower,
             const double *upper, const char *contype)
{
    const double inf = g->infinity;
    int64_t pos = 0;
    for (int j = 0; j < n; ++j) {
        g->cbeg[j] = static_cast<int32_t>(pos);
        pos += copy_column(g, j, pos, colbeg, collen, rowidx, val, contype, true, nullptr);
        g->clb[j] = clip_lower(lower[j], inf);
        g->cub[j] = clip_upper(upper[j], inf);
        g->cost[j] = c[j];
        g->shift[j] = 0.0;
        g->shiftflag[j] = 0;
    }
    g->objconst = objconst;
    if (g->objsense == -1) {
        for (int j = 0; j < n; ++j) g->cost[j] = -g->cost[j];
        g->objconst = -g->objconst;
    }
    for (int i = 0; i < m; ++i)
        set_slack(g, i, pos, 1.0, contype[i], contype[i] == 'G' ? -rhs[i] : rhs[i]);
    g->cbeg[n + m] = static_cast<int32_t>(pos);
    negate_upper_only(g, n, false);
    return 0;
}

int fail(glp *g, int code, int *err)
{
    if (err) *err = code;
    freeglp(g);
    return code;
}

} // namespace

extern "C" {

int kxi_check_columns(int m, int n, const int *colbeg, const int *collen, const int *rowidx, int64_t *total)
{
    *total = 0;
    if (m < 0 || n < 0) return 2015;
    if (n == 0) return 0;
    if (!colbeg) return 2010;
    const int end = colbeg[n];
    if (end < 0) return 2015;
    for (int j = 0; j < n; ++j) {
        const int64_t len = collen ? collen[j] : static_cast<int64_t>(colbeg[j + 1]) - colbeg[j];
        if (len < 0 || colbeg[j] < 0 || colbeg[j] + len > end) return 2015;
        if (len > 0 && !rowidx) return 2010;
        for (int64_t e = colbeg[j]; e < colbeg[j] + len; ++e)
            if (rowidx[e] < 0 || rowidx[e] >= m) return 2015;
        *total += len;
    }
    return 0;
}

glp *lpini(KXmodel model, int objsense, int m, int n, double objconst, const double *c, const int *colbeg,
           const int *collen, const int *rowidx, const double *val, const double *rhs, const double *lower,
           const double *upper, const char *contype, int *err)
{
    if (!model) {
        if (err) *err = 2010;
        return nullptr;
    }
    if (!model->SplexPam) {
        if (err) *err = 2015;
        return nullptr;
    }
    kxi_prof_count_event(model, KXI_CNT_LPINI);
    glp *g = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&g), sizeof(glp), __FILE__, __LINE__)) {
        if (err) *err = 2001;
        return nullptr;
    }
    const int printlevel = model->SplexPam->lp_printlevel;
    if (printlevel > 0) KXlogmod(model, 1, "\nInitializing a new GLP instance, lp_print_level:%d", printlevel);
    g->time = lt_get_cputime();

    int64_t total = 0;
    int code = kxi_check_columns(m, n, colbeg, collen, rowidx, &total);
    if (code == 0 && (n > 0 || m > 0) && ((n > 0 && (!c || !lower || !upper || (total > 0 && !val))) ||
                                          (m > 0 && (!rhs || !contype))))
        code = 2010;
    if (code) {
        fail(g, code, err);
        return nullptr;
    }
    const int64_t stored = n > 0 && colbeg[n] > total ? colbeg[n] : total;
    if (stored + m > INT_MAX) {
        fail(g, 2001, err);
        return nullptr;
    }
    code = KXI_spx_param(g, m, n, static_cast<int>(stored + m), objsense, model);
    if (!code && g->rawload && (g->objrow || g->dynobjmode > 0)) code = 2015;
    if (!code) code = KXI_spx_malloc(g);
    if (!code) {
        code = g->rawload ? raw_load(g, m, n, objconst, c, colbeg, collen, rowidx, val, rhs, lower, upper, contype)
                          : default_load(g, m, n, objconst, c, colbeg, collen, rowidx, val, rhs, lower, upper,
                                         contype);
    }
    if (!code) {
        kxi_chuz_scal(g);
        code = KXI_spx_mscale(g);
    }
    if (!code) code = KXI_lu_create(g);
    if (!code) {
        g->rg = KXcreateRG(model->env, -1);
        if (!g->rg) code = 2001;
        else kxi_set_rg_seed(g->rg, 10007);
    }
    if (code) {
        fail(g, code, err);
        return nullptr;
    }
    if (g->intlist && !(g->spxflags & SPXF_INTMARKED)) kxi_mark_int(g);
    return g;
}

} // extern "C"
