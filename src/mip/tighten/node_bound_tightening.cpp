/* Propagation of a trial change of integer bounds and its undo.  A trial
 * saves the integer bounds, changes some, propagates here, reads what
 * follows and restores the saved bounds; only the integer bounds and the
 * row activity bounds move, never the working model. */
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_standin_calls.h"
#include "mip/tighten/top_tighten.h"
#include "mip/nodes/model_calls.h"

namespace {

/* Integer infinities of the propagation: lower bounds below -2147483645
 * and upper bounds above 2147483644. */
bool trial_lb_infinite(int v) { return v < -2147483645; }
bool trial_ub_infinite(int v) { return v > 2147483644; }

/* Values pushed to the model for saved integer bounds. */
double pushed_lb(int v) { return trial_lb_infinite(v) ? -1e30 : static_cast<double>(v); }
double pushed_ub(int v) { return trial_ub_infinite(v) ? 1e30 : static_cast<double>(v); }

enum { kMaxPasses = 11, kCgraphBit = 0x80 };

#if defined(KORVA_TEST_HOOKS)
kxi_top_calls g_calls{};
void count_row_tighing() { ++g_calls.row_tighing; }
#else
void count_row_tighing() {}
#endif

/* Raises the integer lower bound of position k (column j) to v with the
 * row activity bounds; -1 when it passes the upper bound. */
int raise_lb(bnb *b, int k, int j, int v)
{
    ipdata &ip = b->ipdata;
    lpdata_update_row_lbound(&b->lpdata, j, ip.ilb[k], v);
    ip.ilb[k] = v;
    return v > ip.iub[k] ? -1 : 0;
}

}  // namespace

#if defined(KORVA_TEST_HOOKS)
kxi_top_calls *kxi_test_top_calls(void) { return &g_calls; }
#endif

int bnb_bound_tighting(bnb *b, int *nfix, int *mark, int L, int col, int *saved_lo, int *saved_up, double *lb,
                       double *ub)
{
    int dummy = 0;
    int &count = nfix ? *nfix : dummy;
    count = 0;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int nint = ip.nint, n = lp.n, m = lp.m;
    int *ilb = ip.ilb, *iub = ip.iub;
    const int *intcol = ip.intcol;
    const int *col2int = ip.col2int;

    const bool queue_ok = mark && L >= nint;
    int *cmark = mark && L >= nint + n ? mark + nint : nullptr;
    int *rmark = mark && L >= nint + n + m ? mark + nint + n : nullptr;
    if (cmark) {
        for (int j = 0; j < n; ++j) cmark[j] = 0;
        const bnb_parts &pt = b->parts;
        if (pt.n_parts != 0 && pt.cur_part >= 0 && pt.col_part)
            for (int k = 0; k < nint; ++k)
                if (pt.col_part[intcol[k]] != pt.cur_part + 1) cmark[intcol[k]] = -1;
    }

    /* objective limits, model sense */
    const double s = lp.objsign;
    int known = 0;
    double upper = s * 1e30;
    if (b->search_status == 3) {
        upper = s * b->prune_obj;
        known = 1;
    } else if (b->strat.use_cutoff_obj) {
        upper = b->strat.cutoff_obj;
        known = 1;
    }
    const double lower = b->nonlinear ? -s * 1e30 : s * b->global_bound;

    const bool cgraph_on = queue_ok && (b->strat.pre_level_tree & kCgraphBit);
    bool changed = false;
    if (col != -1 && cgraph_on) {
        int c = 0;
        bnb_cgraph_fixing2(b, col, mark, &c);
        if (c < 0) return c;
        count += c;
        if (c > 0) changed = true;
        if (cmark && col2int[col] >= 0) cmark[col] = 1;
    }

    int row_counter = 0;
    const bool has_frac = b->has_intstep && b->intstep_mul && b->intstep_mod;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        /* divisibility of the integer values */
        if (has_frac) {
            for (int k = 0; k < nint; ++k) {
                const int j = intcol[k];
                const int a = b->intstep_mul[j], d = b->intstep_mod[j];
                if (a < 1 || d == 0 || (cmark && cmark[j] < 0)) continue;
                if (!trial_lb_infinite(ilb[k])) {
                    int v = ilb[k];
                    bnb_improve_bound_use_frac(b, j, a, d, &v, nullptr);
                    if (v > ilb[k]) {
                        if (raise_lb(b, k, j, v) < 0) return -1;
                        changed = true;
                    }
                }
                if (!trial_ub_infinite(iub[k])) {
                    int v = iub[k];
                    bnb_improve_bound_use_frac(b, j, a, d, nullptr, &v);
                    if (v < iub[k]) {
                        lpdata_update_row_ubound(&lp, j, iub[k], v);
                        iub[k] = v;
                        if (v < ilb[k]) return -1;
                        changed = true;
                    }
                }
            }
        }

        /* integer propagation over the rows */
        int fixed = 0;
        int r = lpdata_ip_tighing(&lp, nullptr, nint, known, intcol, b->tol.int_tol, lower, upper, col2int, ilb, iub,
                                  b->row_rhs, lb, ub, nullptr, cmark, nullptr, &fixed, 0, 0);
        count += fixed;
        if (r < 0) return r;

        /* semicontinuous links: an open indicator lifts the controlled
         * column to its threshold */
        const SClist &sc = b->sc_list;
        for (int e = 0; e < sc.len; ++e) {
            const SClist_entry &en = sc.entries[e];
            const int kz = col2int[en.swcol], kx = col2int[en.sccol];
            if (kz < 0 || kx < 0 || ilb[kz] < 1 || (cmark && cmark[en.sccol] != 0)) continue;
            const int t = static_cast<int>(en.loratio);
            if (t > ilb[kx]) {
                if (raise_lb(b, kx, en.sccol, t) < 0) return -1;
                ++r;
            }
        }
        /* semicontinuous thresholds of the integer columns */
        if (ip.sc_level) {
            for (int k = 0; k < nint; ++k) {
                const int j = intcol[k];
                const double base = b->col_lb[j] > 0.5 ? b->col_lb[j] : 0.5;
                if (!(ilb[k] > base) || ip.sc_level[k] <= ilb[k] || (cmark && cmark[j] != 0)) continue;
                if (raise_lb(b, k, j, ip.sc_level[k]) < 0) return -1;
                ++r;
            }
        }

        /* row-wise tightening as the fallback, at most twice per call */
        if (r == 0 && row_counter <= 1) {
            count_row_tighing();
            r = lpdata_ip_row_tighing(&lp, nullptr, col2int, ilb, iub, b->tol.int_tol, b->row_rhs, lb, ub, nullptr,
                                      cmark, nullptr, nullptr, 0, 0);
            if (r < 0) return r;
            row_counter += r > 0 ? 1 : 2;
        }
        if (r == 0) return changed ? 1 : 0;

        const int t = bnb_test_infeas_rows(b, &lp, rmark, lb, ub, 0, b->tol.feas_tol, b->tol.zero_tol);
        if (t < 0) return t;

        /* conflict-graph fixing of binaries the trial fixed */
        if (saved_lo && saved_up && cgraph_on) {
            for (int k = 0; k < nint; ++k) {
                if (saved_lo[k] != 0 || saved_up[k] != 1 || ilb[k] != iub[k]) continue;
                const int j = intcol[k];
                if (cmark) {
                    if (cmark[j] != 0) continue;
                    cmark[j] = 1;
                }
                int c = 0;
                bnb_cgraph_fixing2(b, j, mark, &c);
                if (c < 0) return c;
                count += c;
            }
        }
        changed = true;
    }
    return 1;
}

void bnb_restore_int_bounds(bnb *b, const int *saved_lo, const int *saved_up, int *index_buffer, double *value_buffer,
                            int push)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int nint = ip.nint;
    int *ilb = ip.ilb, *iub = ip.iub;
    const int *intcol = ip.intcol;

    if (index_buffer && value_buffer && push) {
        int len = 0;
        for (int k = 0; k < nint; ++k) {
            if (ilb[k] == saved_lo[k]) continue;
            const int j = intcol[k];
            index_buffer[len] = j;
            value_buffer[len++] = pushed_lb(saved_lo[k]);
            lpdata_update_row_lbound(&lp, j, ilb[k], saved_lo[k]);
            ilb[k] = saved_lo[k];
        }
        if (len > 0) bnb_KXmodifyLowerBounds(b, len, index_buffer, value_buffer);
        len = 0;
        for (int k = 0; k < nint; ++k) {
            if (iub[k] == saved_up[k]) continue;
            const int j = intcol[k];
            index_buffer[len] = j;
            value_buffer[len++] = pushed_ub(saved_up[k]);
            lpdata_update_row_ubound(&lp, j, iub[k], saved_up[k]);
            iub[k] = saved_up[k];
        }
        if (len > 0) bnb_KXmodifyUpperBounds(b, len, index_buffer, value_buffer);
        return;
    }

    for (int k = 0; k < nint; ++k) {
        const int j = intcol[k];
        if (ilb[k] != saved_lo[k]) {
            if (push) {
                const double v = pushed_lb(saved_lo[k]);
                bnb_KXmodifyLowerBounds(b, 1, &j, &v);
            }
            lpdata_update_row_lbound(&lp, j, ilb[k], saved_lo[k]);
            ilb[k] = saved_lo[k];
        }
        if (iub[k] != saved_up[k]) {
            if (push) {
                const double v = pushed_ub(saved_up[k]);
                bnb_KXmodifyUpperBounds(b, 1, &j, &v);
            }
            lpdata_update_row_ubound(&lp, j, iub[k], saved_up[k]);
            iub[k] = saved_up[k];
        }
    }
}
