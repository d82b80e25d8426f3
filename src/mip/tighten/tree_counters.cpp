/* Counters, limits and point checks of one search: the latched run-control
 * check, sub-task deadlines, row slacks against the search's right-hand
 * sides, violation measures of candidate points, the best bound and best
 * objective, and the sizing of the shared work areas. */
#include <algorithm>
#include <atomic>
#include <cmath>

#include "env/memory.h"
#include "env/run_control.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_standin_calls.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
/* searches on several threads count into it */
std::atomic<long> g_timelapsed_calls{0};
#endif

double sense_of(const bnb *b) { return b->lpdata.objsign < 0 ? -1.0 : 1.0; }

int model_rows(const bnb *b) { return b->model ? b->model->n_cons : 0; }

int pool_cuts(const bnb *b)
{
    int k = 0;
    if (!b->model || KXgetCutsInfo(b->model, &k, nullptr) != 0 || k < 0) k = 0;
    return k;
}

/* Work-area sizes for k pool cuts. */
long need_int_work(const bnb *b, int k)
{
    const long n = b->lpdata.n, m = b->lpdata.m, q = b->ipdata.nint, e = b->n_removed_ints;
    const long r = m + k;
    return std::max(q, m) + 2 * (q + e + n + r) + std::max(n, r) + 8;
}

long need_dbl_work(const bnb *b, int k)
{
    const long n = b->lpdata.n, m = b->lpdata.m, q = b->ipdata.nint, e = b->n_removed_ints;
    const long r = m + k;
    return e + 2 * q + 3 * std::max(n, r) + 10 + n + std::max(n, m);
}

}  // namespace

extern "C" {

int bnb_timelapsed(KXmodel model, lt_time start, int code, int force, double limit)
{
#if defined(KORVA_TEST_HOOKS)
    ++g_timelapsed_calls;
#endif
    if (!model) return 0;
    if (model->mip_stop_latch) return -1;
    const int r = timelapsed(model, start, code, force, limit);
    if (r < 0) {
        model->mip_stop_latch = 1;
        return -1;
    }
    return r;
}

#if defined(KORVA_TEST_HOOKS)
long kxi_test_bnb_timelapsed_calls(int reset)
{
    return reset ? g_timelapsed_calls.exchange(0) : g_timelapsed_calls.load();
}
#endif

}  // extern "C"

double bnb_cal_time_limit(bnb *b, double limit, double allowance)
{
    const lt_time now = lt_get_cputime();
    const double elapsed = lt_get_dsec(lt_diff_time(&now, &b->lim.start_time));
    double a = allowance;
    if (limit > -1) {
        const double half = 0.5 * limit;
        a = a > half ? std::max(0.1, half) : std::max(0.1, a);
    }
    double deadline = elapsed + a;
    /* A sub-task never runs past the search's own limit. */
    if (limit >= 0) deadline = std::min(deadline, limit);
    return deadline;
}

void bnb_KXcalSlacks(bnb *b, const double *x, double *slack, int *err)
{
    const lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    if (b->cut_node_depth != 0 && lp.acol && !lp.has_nl && b->row_rhs) {
        if (err) *err = 0;
        for (int i = 0; i < m; ++i) slack[i] = b->row_rhs[i];
        const lmat *a = lp.acol;
        for (int j = 0; j < n; ++j) {
            const double v = x[j];
            if (v == 0.0) continue;
            for (int p = a->adjlist[j]; p < a->adjlist[j + 1]; ++p) slack[a->subs[p]] -= v * a->vals[p];
        }
        return;
    }
    int status = 0;
    const int rc = KXcalSlacks(b->model, x, slack, &status, 0, 0);
    if (err) *err = rc != 0 ? rc : status;
    if (rc != 0) return;
    if (b->cut_node_depth != 0 && b->row_rhs && b->model && b->model->rhs) {
        const int mm = std::min(m, b->model->n_cons);
        for (int i = 0; i < mm; ++i)
            if (b->row_rhs[i] != b->model->rhs[i]) slack[i] += b->row_rhs[i] - b->model->rhs[i];
    }
}

void bnb_check_int_feas_prob(bnb *b, const double *x, double *pfeas, double *int_pfeas, int *err)
{
    *pfeas = 0;
    *int_pfeas = 0;
    *err = 0;
    const lpdata &lp = b->lpdata;
    const int n = lp.n;
    double *work = nullptr;
    if (KX_CALLOC(DoubleCalloc, work, std::max(model_rows(b), lp.m) + 1)) {
        *err = KXERR_OUT_OF_MEMORY;
        *pfeas = *int_pfeas = 1e30;
        return;
    }
    double bound_vio = 0;
    if (lp.lb0 && lp.ub0)
        for (int j = 0; j < n; ++j) {
            if (x[j] < lp.lb0[j]) bound_vio = std::max(bound_vio, lp.lb0[j] - x[j]);
            else if (x[j] > lp.ub0[j]) bound_vio = std::max(bound_vio, x[j] - lp.ub0[j]);
        }
    const char *types = b->model ? b->model->var_type : nullptr;
    const int *col2int = b->int_index();
    if (types && col2int)
        for (int j = 0; j < n && j < b->model->n_vars; ++j) {
            if ((types[j] != 'I' && types[j] != 'B') || col2int[j] < 0 || std::fabs(x[j]) >= 1e8) continue;
            const double t = std::trunc(x[j]);
            double f = x[j] - t;
            if (f >= 0.5) f = x[j] - (t + 1);
            else if (f < -0.5) f = x[j] - (t - 1);
            *int_pfeas = std::max(*int_pfeas, std::fabs(f));
        }
    int e = 0;
    bnb_KXcalSlacks(b, x, work, &e);
    *err = e;
    if (e == 0) *pfeas = std::max(bound_vio, do_slack_feas(work, &lp));
    else *pfeas = *int_pfeas = 1e30;
    KXI_Free(&work);
}

void bnb_improve_bound_use_frac2(bnb *, int a, int d, int *lb, int *ub, int lo, int hi)
{
    if (a <= 0 || d == 0) return;
    const long g = 2147483645L / a;
    auto admissible = [&](long v) { return (static_cast<long>(a) * v) % d == 0; };
    if (lb) {
        long l = *lb;
        if (l >= -2147483645L && !admissible(l) && l < g && l <= hi) {
            while (!admissible(l) && l <= hi && l < g) ++l;
            *lb = static_cast<int>(l);
        }
    }
    if (ub) {
        long u = *ub;
        if (u <= 2147483644L && !admissible(u) && u >= lo && u < g) {
            while (!admissible(u) && u >= lo && u < g) --u;
            *ub = static_cast<int>(u);
        }
    }
}

double bnb_get_globalbound_opt(bnb *b)
{
    const bnb_parts &pt = b->parts;
    if (pt.n_parts != 0 && pt.cur_part >= 0 && pt.part_bound) return pt.part_bound[pt.cur_part];
    return b->global_bound;
}

/* The sub-search level is outer_bound_mode: 1 reports the caller's bound,
 * 2 and more report like a search of its own. */
void bnb_set_bestbound(bnb *b, double bound)
{
    const double s = sense_of(b);
    MIPSolution *own = b->model ? b->model->mipsol : nullptr;
    MIPSolution *user = b->orig_model ? b->orig_model->mipsol : nullptr;
    if (b->outer_bound_mode >= 2) {
        if (own) own->best_bound = bound;
        if (user) user->best_bound = bound;
        return;
    }
    if (b->outer_bound_mode == 0 && own) own->best_bound = s * std::min(bound * s, b->max_global_bound);
    if (user && own && b->is_sub_mip == 0) user->best_bound = own->best_bound;
}

void bnb_get_best_obj(bnb *b, double *bound, double *obj)
{
    const double s = sense_of(b);
    if (obj) {
        if (b->search_status == 3) {
            double v = b->best_obj * s;
            if (b->strat.use_cutoff_obj != 0) v = std::min(b->strat.cutoff_obj * s, v);
            *obj = v * s;
        } else {
            *obj = b->strat.use_cutoff_obj ? b->strat.cutoff_obj : b->best_obj;
        }
    }
    if (bound) *bound = b->outer_bound_mode != 0 ? std::max(b->global_bound, b->outer_bound) : b->global_bound;
}

int bnb_increase_work(bnb *b)
{
    const int k = pool_cuts(b);
    if (k == 0) return 0;
    const long ni = need_int_work(b, k);
    if (b->int_work_len < ni) {
        if (ni + 1 > INT32_MAX) return KXERR_OUT_OF_MEMORY;
        int *p = b->int_work;
        /* IntRealloc frees the old block on failure: grow a copy instead. */
        int *fresh = nullptr;
        if (KX_CALLOC(IntCalloc, fresh, ni + 1)) return KXERR_OUT_OF_MEMORY;
        if (p) std::copy(p, p + b->int_work_len + 1, fresh);
        KXI_Free(&b->int_work);
        b->int_work = fresh;
        b->int_work_len = static_cast<int>(ni);
    }
    const long nd = need_dbl_work(b, k);
    if (b->dbl_work_len < nd) {
        if (nd + 1 > INT32_MAX) return KXERR_OUT_OF_MEMORY;
        double *fresh = nullptr;
        if (KX_CALLOC(DoubleCalloc, fresh, nd + 1)) return KXERR_OUT_OF_MEMORY;
        if (b->dbl_work) std::copy(b->dbl_work, b->dbl_work + b->dbl_work_len + 1, fresh);
        KXI_Free(&b->dbl_work);
        b->dbl_work = fresh;
        b->dbl_work_len = static_cast<int>(nd);
    }
    return 0;
}

int bnb_work_ok_for_add_onecut(bnb *b)
{
    /* The room for one more cut is judged by the growth formula itself, so
     * that every layout sized by it fits after the cut is added. */
    const int k = pool_cuts(b) + 1;
    return b->int_work_len >= need_int_work(b, k) && b->dbl_work_len >= need_dbl_work(b, k) ? 1 : 0;
}

void bnb_tighten_release(bnb *b)
{
    KXI_Free(&b->intstep_mul);
    b->intstep_mod = nullptr;
    b->has_intstep = 0;
}
