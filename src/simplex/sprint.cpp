/* SPRINT sifting: a sub-instance of all rows and a working set of columns
 * is solved, every column of the full instance is priced with its duals,
 * and the next working set takes the basic columns and the most attractive
 * nonbasic ones, until nothing prices out or a pass limit is reached; the
 * statuses then warm-start a reoptimisation of the whole model.  Also the
 * sub-instance builder and two small settings of an instance. */
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "env/env.h"
#include "model/art_columns.h"
#include "env/memory.h"
#include "env/run_control.h"
#include "env/timer.h"
#include "lu/lu_dispatch.h"
#include "model/model.h"
#include "model/profiler.h"
#include "simplex/int_lists.h"
#include "simplex/lpini.h"
#include "simplex/reject_lists.h"
#include "simplex/scaling.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_diag.h"
#include "simplex/spx_solve.h"
#include "stoch/rng.h"
#include "stoch/sort.h"


namespace {

/* Deleting the artificial columns releases the model's solver memory; the
 * instance driving this run stays alive across it. */
void del_art_columns(KXmodel model, glp *g)
{
    glp *kept = g && model->glp == g ? g : nullptr;
    if (kept) model->glp = nullptr;
    KXdelArtColumns(model, 0);
    if (kept) model->glp = kept;
}

constexpr double kEps = 2.220446049250313e-16;
constexpr const char *kSource = "clib/simplex/common";

#define SPRINT_CHECK(env, cond)                                                                                        \
    do {                                                                                                               \
        if (!(cond)) kxi_xassert((env), #cond, kSource, __LINE__);                                                     \
    } while (0)

int bound_status(const glp *g, int j)
{
    if (g->cub[j] - g->clb[j] <= kEps) return CBAS_FIXED;
    if (g->clb[j] > -1e30) return CBAS_LOWER;
    if (g->cub[j] < 1e30) return CBAS_UPPER;
    return CBAS_FREE;
}

double sub_objective(const glp *s) { return s->pord ? s->dobj : s->pobj; }

/* Duals of a finished sub-instance: y = B^-T c_B. */
int sub_duals(glp *s, double *y)
{
    const int m = s->m;
    sparsv *in = &s->bvec, *out = &s->yvec;
    in->flags = out->flags = 0;
    in->nnz = 0;
    for (int i = 0; i < m; ++i) {
        y[i] = 0.0;
        const double c = s->cost[s->rbas[i]];
        if (c != 0.0) {
            in->ind[in->nnz] = i;
            in->val[in->nnz++] = c;
        }
    }
    if (in->nnz == 0) return 0;
    const int r = KXI_lu_btran(s, in, out);
    in->nnz = 0;
    if (r) return r;
    if (out->nnz < 0) {
        for (int i = 0; i < m; ++i) y[i] = out->val[i];
    } else {
        for (int k = 0; k < out->nnz; ++k) y[out->ind[k]] = out->val[k];
    }
    out->nnz = 0;
    return 0;
}

/* The run's own profiler table: the whole run, the sub-solves and the two
 * sorts, closed by the row that ends every walk. */
enum { PROF_RUN = 0, PROF_SUBSOLVE = 1, PROF_SORT_KEYS = 2, PROF_SORT_COLS = 3, PROF_ROWS = 5 };

struct RunProfile {
    profiler_entry rows[PROF_ROWS] = {};
    bool on = false;
    void open()
    {
        on = true;
        static const char *const names[] = {"kxi_spx_sprint", "kxi_spx_solve subproblems", "sort redcost",
                                            "sort columns"};
        for (int k = 0; k < PROF_ROWS - 1; ++k) kxi_prof_defn(rows, k, names[k]);
        kxi_prof_defn(rows, PROF_ROWS - 1, "sz_last");
        rows[PROF_ROWS - 1].id = KXI_PROF_LAST;
        tic(PROF_RUN);
    }
    void tic(int k)
    {
        if (on) rows[k].start = lt_tic_cputime();
    }
    void toc(int k)
    {
        if (!on) return;
        rows[k].cpu += lt_tic_cputime() - rows[k].start;
        rows[k].calls += 1;
    }
    /* Written with the model's profiler level held at 99 for the call. */
    void show(KXmodel model)
    {
        if (!on) return;
        toc(PROF_RUN);
        int level = 0;
        const bool got = KXgetModelIntParameter(model, KX_IPARAM_PROFILER_LEVEL, &level) == 0;
        if (got) KXsetModelIntParameter(model, KX_IPARAM_PROFILER_LEVEL, 99);
        KXIprofDisplay(model, rows, PROF_SORT_COLS);
        if (got) KXsetModelIntParameter(model, KX_IPARAM_PROFILER_LEVEL, level);
    }
};

kxi_sprint_pass_fn g_observer = nullptr;
void *g_observer_data = nullptr;

/* Working data of one run. */
struct Sprint {
    glp *g;
    KXmodel model;
    int n = 0, m = 0, N = 0, nart = 0;
    int *cbas_ = nullptr, *list = nullptr, *inv = nullptr, *mark = nullptr;
    double *key = nullptr, *rfix = nullptr, *y = nullptr;
    glp *sub = nullptr;
    bool l1 = false, l3 = false;

    int alloc()
    {
        const int64_t room = static_cast<int64_t>(N) + 1;
        if (KX_CALLOC(IntCalloc, cbas_, room) || KX_CALLOC(IntCalloc, list, room + 1) ||
            KX_CALLOC(IntCalloc, inv, room) || KX_CALLOC(IntCalloc, mark, room) ||
            KX_CALLOC(DoubleCalloc, key, room) || KX_CALLOC(DoubleCalloc, rfix, static_cast<int64_t>(m) + 1) ||
            KX_CALLOC(DoubleCalloc, y, static_cast<int64_t>(m) + 1))
            return 2001;
        return 0;
    }
    /* Every exit: no artificial columns stay in the model, the flag goes. */
    int finish(int code)
    {
        freeglp(sub);
        sub = nullptr;
        KXI_Free(&cbas_);
        KXI_Free(&list);
        KXI_Free(&inv);
        KXI_Free(&mark);
        KXI_Free(&key);
        KXI_Free(&rfix);
        KXI_Free(&y);
        if (model->n_art_cols > 0) del_art_columns(model, g);
        if (g) g->spxflags &= ~SPXF_SPRINT_ON;
        return code;
    }
    __attribute__((format(printf, 2, 3))) void log1(const char *fmt, ...) const
    {
        if (!l1) return;
        va_list ap;
        va_start(ap, fmt);
        vlog(fmt, ap);
        va_end(ap);
    }
    __attribute__((format(printf, 2, 3))) void log3(const char *fmt, ...) const
    {
        if (!l3) return;
        va_list ap;
        va_start(ap, fmt);
        vlog(fmt, ap);
        va_end(ap);
    }
    /* Formats as the model log does (the line cut to its buffer) and hands
     * the text over unchanged. */
    __attribute__((format(printf, 2, 0))) void vlog(const char *fmt, va_list ap) const
    {
        char buf[512];
        if (std::vsnprintf(buf, sizeof buf, fmt, ap) < 0) return;
        KXlogmod(model, 1, "%s", buf);
    }
};

/* The time limit ends the run as a plain solve does; set after the
 * artificial columns went, whose removal resets the status. */
int time_up(KXmodel model, int code)
{
    if (model->sol) model->sol->model_status = KXI_STATUS_LOADED;
    model->err_optim = code;
    return code;
}

} // namespace

extern "C" {

void kxi_spx_sprint_set_observer(kxi_sprint_pass_fn fn, void *data)
{
    g_observer = fn;
    g_observer_data = fn ? data : nullptr;
}

int kxi_spx_sprint_size(int m, int n, int colfact, int *colfact_out)
{
    if (colfact == 0 && m > 0 && n > 0)
        colfact = std::max(3, static_cast<int>(std::floor(1.0 + 0.04 * std::max(m, n) / std::min(m, n))));
    if (colfact_out) *colfact_out = colfact;
    const int64_t N = static_cast<int64_t>(m) + n;
    const int64_t cm = static_cast<int64_t>(colfact) * m;
    return static_cast<int>(std::min<int64_t>(N, std::max<int64_t>(3000, std::min<int64_t>(N, cm))));
}

int kxi_spx_set_hiuflag(glp *g, int flag)
{
    g->iusol = flag;
    return 0;
}

int kxi_spx_is_prepert(glp *g)
{
    if (g->niter != 0.0 || g->nfact >= 2) return 0;
    return (g->umode & (g->pord == 1 ? 8 : 16)) ? 1 : 0;
}

glp *kxi_spx_glpsub(glp *g, int ncons, const int *rows, int ncols, const int *cols, int pass, int keepscale, int *err)
{
    int code = 0;
    glp *s = nullptr;
    KXmodel model = g ? g->model : nullptr;
    if (!g || !model || ncols < 0 || ncons != g->m || rows || (ncols > 0 && !cols)) {
        if (err) *err = (!g || !model) ? 2010 : 2015;
        return nullptr;
    }
    if (kxi_spx_runstats *rs = kxi_spx_runstats_of(model)) rs->nsubs += 1;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(glp), __FILE__, __LINE__)) {
        if (err) *err = 2001;
        return nullptr;
    }
    s->time = lt_get_cputime();
    const int N = g->n + g->m;
    int64_t nz = ncons;
    for (int i = 0; i < ncols; ++i) {
        if (cols[i] < 0 || cols[i] >= N) {
            if (err) *err = 2015;
            freeglp(s);
            return nullptr;
        }
        nz += g->col[cols[i]].len;
    }
    if (nz > INT32_MAX) code = 2001;
    if (!code) code = KXI_spx_param(s, ncons, ncols, static_cast<int>(nz), g->objsense, model);
    if (!code && s->objrow) {
        /* a sub-instance never carries the objective row */
        s->m -= 1;
        s->n -= 1;
        s->nzmax = static_cast<int32_t>(nz);
        s->objrow = s->objvar = 0;
        s->dynobjmode = 0;
    }
    if (!code) code = KXI_spx_malloc(s);
    if (!code) {
        SPRINT_CHECK(model->env, s->n == ncols);
        int64_t pos = 0;
        for (int i = 0; i < ncols; ++i) {
            const int j = cols[i];
            const colrec &src = g->col[j];
            colrec &c = s->col[i];
            s->cbeg[i] = static_cast<int32_t>(pos);
            c.ind = s->col[0].ind + pos;
            c.val = s->col[0].val + pos;
            std::memcpy(c.ind, src.ind, sizeof(int32_t) * static_cast<size_t>(src.len));
            std::memcpy(c.val, src.val, sizeof(double) * static_cast<size_t>(src.len));
            c.len = src.len;
            pos += src.len;
            s->clb[i] = g->clb[j];
            s->cub[i] = g->cub[j];
            s->cost[i] = g->cost[j];
            s->shift[i] = 0.0;
            s->shiftflag[i] = 0;
            if (src.len == 0) s->colflag[i] |= COLF_EMPTY;
            s->colflag[i] |= g->colflag[j] & COLF_FREE;
        }
        s->objconst = s->objconst0 = g->objconst;
        s->avgoc = g->avgoc;
        s->nzobj = -1;
        for (int h = 0; h < ncons; ++h) {
            const int v = ncols + h, ms = g->n + h;
            colrec &c = s->col[v];
            s->cbeg[v] = static_cast<int32_t>(pos);
            c.ind = s->col[0].ind + pos;
            c.val = s->col[0].val + pos;
            c.ind[0] = h;
            c.val[0] = g->col[ms].len > 0 ? g->col[ms].val[0] : 1.0;
            c.len = 1;
            ++pos;
            s->clb[v] = g->clb[ms];
            s->cub[v] = g->cub[ms];
            s->cost[v] = g->cost[ms];
            s->shift[v] = 0.0;
            s->shiftflag[v] = 0;
            s->colflag[v] |= g->colflag[ms] & COLF_FREE;
            s->rhs[h] = g->rhs[h];
            s->rhsf[h] = 'N';
            s->ctype[h] = g->ctype ? g->ctype[h] : 'E';
        }
        s->ctype[ncons] = '\0';
        s->cbeg[ncols + ncons] = static_cast<int32_t>(pos);
        if (s->objvbak) kxi_backup_objv(s, s->objvbak);
        if (s->dbgexport) fwrite_glp(s, "built3", pass, 1);
        kxi_chuz_scal(s);
        if (!keepscale) s->scal = 0;
        code = KXI_spx_mscale(s);
    }
    if (!code) code = KXI_lu_create(s);
    if (!code) {
        s->rg = KXcreateRG(model->env, -1);
        if (!s->rg) code = 2001;
        else kxi_set_rg_seed(s->rg, 10007);
    }
    if (code) {
        if (err) *err = code;
        freeglp(s);
        return nullptr;
    }
    if (err) *err = 0;
    return s;
}

int kxi_spx_sprint(glp *g, KXmodel model)
{
    if (!model) return 2010;
    if (!g || !model->SplexPam) return 2010;
    RunProfile prof;
    if (g->proflevel & 1) prof.open();
    Sprint S{g, model};
    S.n = g->n;
    S.m = g->m;
    S.N = g->n + g->m;
    const int n = S.n, m = S.m, N = S.N;
    int maxpass = 0, colfact = 0;
    int code = KXgetModelIntParameter(model, KX_IPARAM_LP_SPRINT_MAXPASS, &maxpass);
    if (!code) code = KXgetModelIntParameter(model, KX_IPARAM_LP_SPRINT_COLFACT, &colfact);
    if (code) return code;
    const int pl = model->SplexPam->lp_printlevel;
    S.l1 = pl > 1;
    S.l3 = pl > 3;
    if (S.alloc()) return S.finish(2001);
    g->spxflags |= SPXF_SPRINT_ON;

    const int W = kxi_spx_sprint_size(m, n, colfact, &colfact);
    S.nart = std::max(0, std::min(model->n_art_cols, n));
    const int nart = S.nart;
    int k = 0;
    for (int j = n - nart; j < N; ++j) {
        S.list[k] = j;
        S.inv[j] = k++;
    }
    for (int j = 0; j < N; ++j) S.cbas_[j] = bound_status(g, j);
    double last_obj = 1e31, prev_npinf = 1e31, total = 0.0;
    int nbaslo = -1, nbasup = -1, nbas = -1, natlow = -1, natup = -1;

    for (int pass = 0; maxpass >= 1; ++pass) {
        S.log1("\nSPRINT");
        S.log1("\nSPRINT:Start of pass %d", pass);
        S.log3("\nSPRINT:cbas_[] stats: nbaslo=%d, nbasup=%d, nbas=%d, natlow=%d, natup=%d", nbaslo, nbasup, nbas,
               natlow, natup);
        S.log3("\nSPRINT:Sorting column indices (size:%d).. ", k);
        prof.tic(PROF_SORT_COLS);
        XSP_nqsort_I(S.list, k);
        prof.toc(PROF_SORT_COLS);
        for (int i = 0; i < k; ++i) S.inv[S.list[i]] = i;
        S.log3("Done.");

        S.log3("\nSPRINT:Creating subproblem with ncons:%d, nvars:%d.. ", m, k);
        int err = 0;
        S.sub = kxi_spx_glpsub(g, m, nullptr, k, S.list, pass, 0, &err);
        if (!S.sub) return S.finish(err ? err : 2001);
        glp *s = S.sub;
        SPRINT_CHECK(model->env, s->n == k);
        if (g->dbgexport) {
            S.log3("\nSPRINT:Exporting subproblem at pass %d.. ", pass);
            fwrite_glp(s, "sprint", pass, 1);
        }
        S.log3("Done.");

        /* starting statuses */
        int lo_s = 0, up_s = 0, fx_s = 0, bas_s = 0, fr_s = 0;
        if (pass == 0) {
            s->pord = 1;
            S.log3("\nSPRINT:Will crash an initial basis for subproblem using %d columns.. ", k);
        } else {
            S.log3("\nSPRINT:Setting up initial basis for subproblem from %d columns.. ", k);
            for (int v = 0; v < s->n + s->m; ++v) s->cbas[v] = bound_status(s, v);
            for (int i = 0; i < k; ++i) {
                const int j = S.list[i];
                const int st = S.cbas_[j];
                if (st < 0) {
                    s->cbas[i] = st;
                    if (st == CBAS_LOWER) ++lo_s;
                    else if (st == CBAS_UPPER) ++up_s;
                    else if (st == CBAS_FREE) ++fr_s;
                    else ++fx_s;
                } else {
                    ++bas_s;
                    if (j < n) s->cbas[i] = 1;
                    else s->cbas[k + (j - n)] = 1;
                }
            }
            if (lo_s + up_s + fr_s + fx_s + bas_s != W)
                S.log3("\nSPRINT:WARNING: basis setup encountered a column-count mismatch %d ? %d",
                       lo_s + up_s + fr_s + fx_s + bas_s, W);
            S.log3("\nSPRINT:cbas_s[] stats: nbaslo_s=%d, nbasup_s=%d, nbasfx_s=%d, nbas_s=%d", lo_s, up_s, fx_s,
                   bas_s);
            if (bas_s != s->m)
                S.log3("\nSPRINT:WARNING: invalid initial basis for glpsub;  nbas_s:%d ? m=%d . ", bas_s, s->m);
            s->slackbas = 0;
        }

        /* the columns outside the set sit at the bound of their status */
        std::memset(S.mark, 0, sizeof(int) * static_cast<size_t>(N));
        for (int i = 0; i < k; ++i) {
            g->xsol[S.list[i]] = 0.0;
            S.mark[S.list[i]] = 1;
        }
        double xnorm = 0.0;
        for (int j = 0; j < N; ++j) xnorm = std::max(xnorm, std::fabs(g->xsol[j]));
        std::memset(S.rfix, 0, sizeof(double) * static_cast<size_t>(m));
        double fixobj = 0.0;
        for (int j = 0; j < n; ++j) {
            if (S.mark[j]) continue;
            const int st = S.cbas_[j];
            double v = 0.0;
            if (st == CBAS_UPPER) v = g->cub[j];
            else if (st == CBAS_LOWER || st == CBAS_FIXED) v = g->clb[j];
            else continue;
            fixobj += g->cost[j] * v;
            if (std::fabs(v) > kEps) {
                const colrec &c = g->col[j];
                for (int e = 0; e < c.len; ++e) S.rfix[c.ind[e]] += v * c.val[e];
            }
        }
        s->objconst = g->objconst + fixobj;
        for (int i = 0; i < m; ++i)
            if (std::fabs(S.rfix[i]) > kEps) s->rhs[i] -= S.rfix[i];
        S.log3("\nSPRINT:Subproblem size: m_s:%d, n_s:%d, nt_s:%d, nbaslo_s:%d, nbasup_s:%d,  nbasfx_s:%d, xnorm:%g",
               s->m, s->n, s->n + s->m, lo_s, up_s, fx_s, xnorm);
        S.log3("\nSPRINT:LastObj:%g (npinf=%g), objc:%g, offset:%g, objc_sub:%g", last_obj, prev_npinf, g->objconst,
               -fixobj, s->objconst);
        S.log1("\nSPRINT:Optimizing subproblem..");

        /* limits */
        s->niter = total;
        if (g->ilim > 0) s->ilim = g->ilim;
        if (g->tlim > 0) {
            const int t = timelapsed(model, g->time, 0, 1, g->tlim);
            if (t > 0) {
                g->xstat = XSTAT_TIMELIM;
                return time_up(model, S.finish(2017));
            }
            if (t < 0) {
                const int rc = S.finish(2023);
                model->err_optim = rc;
                return rc;
            }
            const lt_time now = lt_get_cputime();
            const lt_time start = model->sol ? model->sol->solve_start : g->time;
            const lt_time d = lt_diff_time(&now, &start);
            s->tlim = g->tlim - (d.sec + d.msec / 1000.0);
        }

        prof.tic(PROF_SUBSOLVE);
        code = kxi_spx_solve(s, nullptr, -1);
        prof.toc(PROF_SUBSOLVE);
        if (code) return S.finish(code);
        total = s->niter;
        if (g->dbgexport) fwrite_glprow(s, "sprint", pass);

        /* statuses and values back to the master */
        S.log3("\nSPRINT:Copying optimal basis of subproblem to cbas_");
        nbaslo = nbasup = nbas = 0;
        for (int i = 0; i < k; ++i) {
            const int j = S.list[i];
            S.cbas_[j] = s->cbas[i];
            g->xsol[j] = kxi_var_value(s, i);
            if (s->cbas[i] >= 0) ++nbas;
            else if (s->cbas[i] == CBAS_UPPER) ++nbasup;
            else ++nbaslo;
        }
        for (int p = 0; p < s->m; ++p) {
            const int v = s->rbas[p];
            if (v >= k) {
                S.cbas_[n + (v - k)] = 1;
                ++nbas;
            }
        }
        if (nbas != s->m) S.log1("\nSPRINT:WARNING: invalid basis for glp;  nbas:%d ? m=%d . ", nbas, s->m);
        const double subobj = sub_objective(s);
        prev_npinf = s->npinf;

        /* stopping tests */
        if (pass > 50 && subobj > last_obj - 1e-7) {
            S.log1("\nSPRINT: No improvements in the objective function value (%g)", subobj);
            break;
        }
        if (total == 0 && pass != 0) {
            S.log1("\nSPRINT: Unexpected terminated at first iteration at pass %d", pass);
            break;
        }
        if (pass == maxpass - 1) {
            S.log1("\nSPRINT: Maximum passes has been reached %d.", pass);
            break;
        }

        /* pricing of every master column */
        code = sub_duals(s, S.y);
        if (code) return S.finish(code);
        S.log3("\nSPRINT:Calculating dj[] of master (%d cols)", N);
        S.log3("\nSPRINT:Updating weight[] of master (%d cols)", N);
        const double w = 1.0 / std::min(10, 2 * pass + 2);
        double minkey = 1e50;
        natlow = natup = 0;
        for (int j = 0; j < N; ++j) {
            const colrec &c = g->col[j];
            double d = g->cost[j];
            for (int e = 0; e < c.len; ++e) d -= S.y[c.ind[e]] * c.val[e];
            const int st = S.cbas_[j];
            double kv;
            if (st >= 0) {
                kv = -1e50;
            } else {
                const double x = g->xsol[j];
                if (d < 0 && x < g->cub[j]) kv = d;
                else if (d > 0 && x > g->clb[j]) kv = -d;
                else kv = g->clb[j] < g->cub[j] ? std::fabs(d) : 1e50;
                if (st != CBAS_FIXED) minkey = std::min(minkey, kv);
                if (std::fabs(x - g->clb[j]) <= kEps) ++natlow;
                else if (std::fabs(x - g->cub[j]) <= kEps) ++natup;
            }
            const double u = KXgetDoubleRV(g->rg);
            S.key[j] = (kv - w * g->ceps * u) / std::max(c.len, 1);
            S.list[j] = j;
        }
        if (g_observer) g_observer(g, s, S.cbas_, S.key, g_observer_data);
        if (minkey > -g->ceps) {
            S.log1("\nSPRINT:Done pass #%d, min(dj[]|j in N):%g", pass, minkey);
            break;
        }
        S.log3("\nSPRINT:Sorting dj[] (size:%d).. ", N);
        prof.tic(PROF_SORT_KEYS);
        XSP_nqsort_ID(S.list, S.key, N);
        prof.toc(PROF_SORT_KEYS);
        for (int i = 0; i < N; ++i) S.inv[S.list[i]] = i;
        S.log1("\nSPRINT:Done pass #%d, min(dj[]|j in N):%g", pass, minkey);
        freeglp(S.sub);
        S.sub = nullptr;
        last_obj = subobj;
        k = W;
    }

    /* final phase */
    freeglp(S.sub);
    S.sub = nullptr;
    int nb = 0, nbart = 0;
    for (int j = 0; j < N; ++j)
        if (S.cbas_[j] >= 0) {
            ++nb;
            if (j >= n - nart && j < n) ++nbart;
        }
    if (nbart) {
        S.log3("\nSPRINT:WARNING: Forcing %d basic artificials out of basis", nbart);
        int moved = 0;
        for (int j = n - nart; j < n; ++j) {
            if (S.cbas_[j] < 0) continue;
            const colrec &c = g->col[j];
            SPRINT_CHECK(model->env, c.len == 1);
            const int r = c.ind[0];
            SPRINT_CHECK(model->env, g->col[n + r].len == c.len);
            SPRINT_CHECK(model->env, S.cbas_[n + r] < 0);
            S.cbas_[n + r] = S.cbas_[j];
            S.cbas_[j] = -5;
            ++moved;
        }
        SPRINT_CHECK(model->env, moved == nbart);
    }
    if (nb != m) S.log3("\nSPRINT:WARNING: final basis in not valid, %d ? %d", nb, m);
    const bool had_art = model->n_art_cols > 0;
    if (had_art) del_art_columns(model, g);
    if (model->sol) model->sol->sim_iter = total;

    glp *full = model->glp;
    if (had_art || !full) {
        int err = 0;
        full = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const, model->obj_coef,
                     model->col_beg, model->col_len, model->row_ndx, model->coef, model->rhs, model->lower,
                     model->upper, model->con_type, &err);
        if (!full) {
            if (model->sol) model->sol->model_status = KXI_STATUS_LOADED;
            model->err_optim = 2001;
            return S.finish(2001);
        }
        if (model->glp && model->glp != g) freeglp(model->glp);
        model->glp = full;
    }
    if (model->sol) full->time = model->sol->solve_start;
    S.log1("\nSPRINT:Loading final basis and re-optimizing full model\n");
    const int nf = full->n;
    for (int j = 0; j < nf && j < N; ++j) full->cbas[j] = S.cbas_[j];
    for (int i = 0; i < full->m && nart + nf + i < N; ++i) full->cbas[nf + i] = S.cbas_[nart + nf + i];
    full->slackbas = 0;
    g->spxflags &= ~SPXF_SPRINT_ON;
    code = KXsplexReoptimize(model, 1);
    if (model->sol) model->sol->method = KX_METHOD_SPRINT + 1;
    prof.show(model);
    return S.finish(code);
}

} // extern "C"
