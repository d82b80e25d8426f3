/* What a probing pass leaves besides bounds: lifting records of rows a
 * trial leaves strictly slack (and the gap rule on the same test),
 * disaggregation cuts from implied bounds, conflict edges through
 * continuous columns, and the closing re-solves. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_lp.h"
#include "mip/branch/cgraph.h"
#include "mip/probe/probe_int.h"
#include "mip/probe/probe_standin_calls.h"
#include "mip/tighten/tighten.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_probe_cut_fn g_cut_hook = nullptr;
#endif

int add_cut(bnb *b, int sense, const int *ind, const double *val, double rhs, int *count)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_cut_hook) {
        const int r = g_cut_hook(b, sense, ind, val, rhs);
        if (r == 1) ++*count;
        return r;
    }
#endif
    return bnb_add_cut(b, 1000000, sense, 2, ind, val, b->tol.zero_tol, rhs, count, 0, nullptr, 0, "DISAGG");
}

bool lift_class(int c)
{
    switch (c) {
    case 1: case 2: case 4: case 6: case 14: case 22: case 23: case 25: case 28: case 36: return true;
    default: return false;
    }
}

int key_row(const lift_entry &r)
{
    return r.row;
}

int key_col(const lift_entry &r)
{
    return r.col;
}

/* Least slack (<= row) or largest slack value (>= row) of row i under the
 * current bounds, when finite and beyond the margin; else NAN. */
double slack_value(const lpdata &lp, int i, double t)
{
    if (lp.rtype[i] == LPD_ROW_L) {
        if (lp.rnfin_max[i] == lp.rnterm[i] - 1 && lp.rres_max[i] > t) return lp.rres_max[i];
    } else if (lp.rtype[i] == LPD_ROW_G) {
        if (lp.rnfin_min[i] == lp.rnterm[i] - 1 && lp.rres_min[i] < -t) return lp.rres_min[i];
    }
    return NAN;
}

}  // namespace

void probe_gap_data(probe_pass &ps)
{
    bnb *b = ps.b;
    const lpdata &lp = b->lpdata;
    ps.F = 1.0;
    ps.G = 1e30;
    ps.eps = 1e-5;
    ps.gap_on = 0;
    const bool duals = b->has_root_rcost && b->root_rcost && b->row_rc;
    if (!duals || b->strat.redcost_fix_cutoff <= 0 || (b->nonlinear && !lp.nlp_convex)) return;
    const double s = lp.objsign;
    /* a cutoff must exist: an incumbent, a cutoff objective, or a feasibility
     * problem whose objective is its constant */
    bool has_cut = true;
    double O = 0.0;
    if (b->search_status == 3) {
        O = b->best_obj;
        if (b->strat.use_cutoff_obj && b->strat.cutoff_obj * s < O * s) O = b->strat.cutoff_obj;
    } else if (b->strat.use_cutoff_obj) {
        O = b->strat.cutoff_obj;
    } else if (!b->nonlinear && lp.obj_nnz == 0) {
        O = lp.objconst;
    } else {
        has_cut = false;
    }
    if (!has_cut) return;
    double W = 0.0;
    for (int t = 0; t < lp.obj_nnz; ++t) W += lp.obj_val[t] * lp.obj_val[t];
    const double q = W / (lp.n + 1);
    ps.eps = q > 1 ? std::min(0.1, 1e-5 * std::sqrt(q)) : 1e-5;
    ps.G = std::fabs(b->rcfix_target - b->root_lp_obj);
    const double r = ps.G / (1 + std::fabs(O));
    ps.F = r < 1e-4 ? 0.85 : r < 1e-3 ? 0.9 : r < 1e-2 ? 0.95 : 0.99;
    ps.gap_on = 1;
}

int probe_lift_records(probe_pass &ps, int j, int v)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    if (!ps.lift) return 0;
    std::sort(ps.rlist, ps.rlist + ps.nrl);
    for (int t = 0; t < ps.nrl; ++t) {
        const int i = ps.rlist[t];
        if ((lp.rflag[i] & PROBE_RF_TIGHT) || (lp.rtype[i] != LPD_ROW_L && lp.rtype[i] != LPD_ROW_G)) continue;
        if (lp.rclass[i] == 10 || ps.nlift >= ps.lift_cap) continue;
        double s = slack_value(lp, i, ps.margin);
        const bool unsafe = lp.rflag[i] & LPD_RF_UNSAFE;
        if (unsafe || (!(lp.rflag[i] & LPD_RF_INTCOEF) && !lift_class(lp.rclass[i]) && !std::isnan(s))) {
            lpdata_setup_rowbounds_irow_prob(b->model, &lp, ps.tlb, ps.tub, b->row_rhs, b->ipdata.col2int,
                                             b->ipdata.ilb, b->ipdata.iub, i);
            s = slack_value(lp, i, ps.margin);
        }
        if (std::isnan(s)) continue;
        if (ps.gap_on && b->row_rc &&
            std::fabs(b->row_rc[i]) * ps.F > ps.eps * std::max(1.0, ps.G) + ps.G)
            return 1;
        const lift_entry rec{j, i, v ? s : -s, v ? 0.0 : -s};
        const int at = ps.row_map[i];
        if (at == 0) {
            ps.lift[ps.nlift] = rec;
            ps.row_map[i] = ++ps.nlift;
        } else if (lp.rclass[i] == 3 || lp.rclass[i] == 15) {
            const double sg = lp.rclass[i] == 15 ? -1.0 : 1.0;
            lift_entry &old = ps.lift[at - 1];
            double xo = ps.x ? ps.x[key_col(old)] : 0.5, xn = ps.x ? ps.x[j] : 0.5;
            if (sg * old.dcoef < 0) xo = 1 - xo;
            if (sg * rec.dcoef < 0) xn = 1 - xn;
            if (xn > xo) old = rec;
        }
    }
    return 0;
}

void probe_cont_conflicts(probe_pass &ps)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = ps.n;
    int ncand = 0;
    for (int q = 0; q < n; ++q)
        if (ip.col2int[q] < 0 && b->col_lb[q] != b->col_ub[q] && m_b_get_acol_nnzj(b, q) > 100 &&
            !(lp.cflag[q] & PROBE_CF_PROBED))
            ++ncand;
    if (ncand == 0 || ncand > 100 || n < 100 * ncand || ps.nint == 0) return;
    double *area = nullptr;
    if (KX_CALLOC(DoubleCalloc, area, 6 * static_cast<int64_t>(ps.nint))) return;
    double *bnd = area; /* per integer: lo0, hi0, lo1, hi1 */
    auto *listA = reinterpret_cast<bnb_iw_rec *>(area + 4 * ps.nint);
    auto *listB = listA + ps.nint;
    const double tau = std::max(b->tol.feas_tol, 1e-5);
    for (int x = 0; x < n; ++x) {
        if (ip.col2int[x] >= 0 || b->col_lb[x] == b->col_ub[x] || m_b_get_acol_nnzj(b, x) <= 100 ||
            (lp.cflag[x] & PROBE_CF_PROBED))
            continue;
        if (!b->cgraph) b->cgraph = cgraph_create(n, n + 1000);
        lp.cflag[x] |= PROBE_CF_PROBED;
        if (!b->cgraph) continue;
        const int nz = m_b_get_acol_nnzj(b, x);
        const int *rows = m_b_get_acol_subj(b, x);
        const double *vals = m_b_get_acol_valj(b, x);
        int nvb = 0;
        for (int p = 0; p < nz; ++p) {
            const int c = lp.rclass[rows[p]];
            if (c == 7 || c == 12 || c == 19 || c == 27) ++nvb;
        }
        if (nvb < 10) continue;
        /* bounds of x per binary value, intersected over the binary's rows */
        int nb = 0;
        auto *bins = ps.queue; /* binaries met, by integer position */
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            if (lp.rclass[i] != 12 || lp.rtype[i] == LPD_ROW_N || i >= lp.m) continue;
            int y = -1;
            double by = 0, ax = vals[p];
            bool ok = true;
            for (int e = lp.arow->adjlist[i]; e < lp.arow->adjlist[i + 1]; ++e) {
                const int c = lp.arow->subs[e];
                if (c == x) continue;
                if (y >= 0) ok = false;
                y = c, by = lp.arow->vals[e];
            }
            if (!ok || y < 0 || ip.col2int[y] < 0 || b->col_lb[y] != 0.0 || b->col_ub[y] != 1.0) continue;
            const int ky = ip.col2int[y];
            double *bd = bnd + 4 * ky;
            if (!ps.cmark[y]) {
                ps.cmark[y] = 1;
                bins[nb++] = y;
                bd[0] = bd[2] = -1e30;
                bd[1] = bd[3] = 1e30;
            }
            const double rhs = b->row_rhs[i];
            for (int form = 0; form < 2; ++form) {
                double a = ax, bb = by, r = rhs;
                if (form == 0 && lp.rtype[i] == LPD_ROW_G) continue;
                if (form == 1) {
                    if (lp.rtype[i] == LPD_ROW_L) continue;
                    a = -a, bb = -bb, r = -r;
                }
                if (a == 0) continue;
                const bool at1 = bb >= 0;
                const double v = at1 ? (r - bb) / a : r / a;
                double *lo = bd + (at1 ? 2 : 0), *hi = lo + 1;
                if (a > 0 && v < b->col_ub[x]) *hi = std::min(*hi, v);
                if (a < 0 && v > b->col_lb[x]) *lo = std::max(*lo, v);
            }
        }
        double L = -1e30, U = 1e30;
        for (int t = 0; t < nb; ++t) {
            const double *bd = bnd + 4 * ip.col2int[bins[t]];
            L = std::max(L, std::max(bd[0], bd[2]));
            U = std::min(U, std::min(bd[1], bd[3]));
        }
        int na = 0, nbl = 0;
        if (U < L - (std::fabs(L) + 1) * tau && nb <= ps.nint) {
            for (int t = 0; t < nb; ++t) {
                const int y = bins[t];
                const double *bd = bnd + 4 * ip.col2int[y];
                const double lo = std::max(bd[0], bd[2]), hi = std::min(bd[1], bd[3]);
                if (lo > U + tau) listA[na++] = bnb_iw_rec{y, static_cast<float>(lo)};
                if (hi < L - tau) listB[nbl++] = bnb_iw_rec{y, static_cast<float>(hi)};
            }
            qsort(listA, na, sizeof(bnb_iw_rec), compare_f_sort2);
            qsort(listB, nbl, sizeof(bnb_iw_rec), compare_f_sort2);
        }
        for (int t = 0; t < nb; ++t) ps.cmark[bins[t]] = 0;
        for (int tb = nbl - 1; tb >= 0; --tb) {
            const int y = listB[tb].index;
            const double *by_ = bnd + 4 * ip.col2int[y];
            const double h = std::min(by_[1], by_[3]);
            const int ly = by_[3] <= by_[1] ? y : y + n;
            int nm = 0;
            for (int ta = na - 1; ta >= 0; --ta) {
                const int y2 = listA[ta].index;
                if (y2 == y) continue;
                const double *b2 = bnd + 4 * ip.col2int[y2];
                /* the doubles decide, the float only orders */
                const double lo2 = std::max(b2[0], b2[2]);
                if (!(lo2 > h + (std::fabs(h) + 1) * tau)) break;
                if (std::min(b2[1], b2[3]) < h) break;
                if (ps.cmark[y2]) continue;
                const double thr = h + (std::fabs(h) + 1) * tau;
                ps.cmark[y2] = b2[0] > thr ? 1 : 2; /* 1: literal y2 = 0, 2: y2 = 1 */
                bins[nm++] = y2;
            }
            int deg = 0;
            cgraph_get_adj_edges(b->cgraph, ly, &deg, ps.nbr);
            for (int t = 0; t < deg; ++t) {
                const int c = ps.nbr[t] < n ? ps.nbr[t] : ps.nbr[t] - n;
                if (ps.cmark[c] && ((ps.cmark[c] == 1) == (ps.nbr[t] >= n))) ps.cmark[c] = 0;
            }
            for (int t = 0; t < nm; ++t) {
                const int y2 = bins[t];
                if (ps.cmark[y2]) cgraph_add_edge(b->cgraph, ly, ps.cmark[y2] == 1 ? y2 + n : y2, 0, 0);
                ps.cmark[y2] = 0;
            }
        }
    }
    KXI_Free(&area);
}

namespace {

void resolve_lp(probe_pass &ps, int *lpstatus)
{
    bnb *b = ps.b;
    int st = -1, suspect = 0;
    const double gb = bnb_get_globalbound_opt(b);
    bnb_optimizeLP(b, &st, 4, b->dbl_work, 0, &suspect, -1, -1, gb, 0, 0, 0);
    if (lpstatus) *lpstatus = st;
}

}  // namespace

void probe_closing(probe_pass &ps, int *result, int *lpstatus)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    if (ps.err || ps.infeasible) return;
    int st = -1;
    bool skip = false;
    if (ps.lift && ps.nlift > 0) {
        int keep = 0;
        for (int t = 0; t < ps.nlift; ++t) {
            const lift_entry r = ps.lift[t];
            const int i = key_row(r), j = key_col(r);
            ps.row_map[i] = 0;
            if (b->col_lb[j] == b->col_ub[j] || (lp.rflag[i] & PROBE_RF_TIGHT) || lp.rtype[i] < -1) continue;
            ps.lift[keep++] = r;
        }
        ps.nlift = keep;
        if (ps.resolve && ps.nchg > 0 && keep > 0) {
            resolve_lp(ps, &st);
            if (st != 1 && st != 2) skip = true;
        }
        if (!skip && keep > 0 && !ps.again && !b->nonlinear && (b->strat.pre_level_tree & 512) &&
            (b->orig_model || lp.aimpl)) {
            for (int t = 0; t < keep; ++t) ps.row_map[key_row(ps.lift[t])] = t + 1;
            const int changed = bnb_add_lift_coefs(b, keep, ps.lift, ps.rmark, ps.cmark, 1, ps.row_map);
            std::fill(ps.rmark, ps.rmark + ps.m, 0);
            std::fill(ps.cmark, ps.cmark + ps.n, 0);
            if (changed > 0) {
                *result = 2;
                if (ps.resolve) {
                    bnb_clean_A_fixed_binaries(b, ps.x, ps.lift, 0, ps.queue, b->dbl_work);
                    resolve_lp(ps, &st);
                }
            }
        }
    }
    if (lpstatus) *lpstatus = st;
    if (skip || ps.ndisagg == 0 || !(b->strat.cut_level_top & 32)) return;
    const double *x = ps.x;
    if (ps.resolve && (st == 1 || st == 2)) {
        solution_load(&b->node_sol, b, 1, nullptr);
        x = b->node_sol.x;
    } else if (st != -1) {
        return;
    }
    if (!x) return;
    const double tau = b->tol.feas_tol > 1e-6 ? b->tol.feas_tol : 1e-6;
    const double mu = b->tol.abs_cut_tol > 0 ? b->tol.abs_cut_tol : 0.0055625;
    int added = 0, count = 0;
    for (int t = 0; t < ps.ndisagg; ++t) {
        const disagg_rec &d = ps.disagg[t];
        const int ky = b->ipdata.col2int[d.bin];
        if (ky < 0 || b->ipdata.ilb[ky] != 0 || b->ipdata.iub[ky] != 1) continue;
        const double l = b->col_lb[d.col], u = b->col_ub[d.col];
        if (l == u) continue;
        const double z = d.comp ? x[d.bin] : 1 - x[d.bin], xs = x[d.col];
        double cy = 0, rhs = 0;
        int sense = 0;
        if (d.kind == 1) {
            if (!(d.bound > l + tau && l + z * (d.bound - l) - xs > mu)) continue;
            sense = -1;
            cy = d.comp ? -(d.bound - l) : d.bound - l;
            rhs = d.comp ? l : d.bound;
        } else {
            if (!(d.bound < u - tau && xs - (u + z * (d.bound - u)) > mu)) continue;
            sense = 1;
            cy = d.comp ? -(d.bound - u) : d.bound - u;
            rhs = d.comp ? u : d.bound;
        }
        int ind[2];
        double val[2];
        if (d.col < d.bin) ind[0] = d.col, val[0] = 1, ind[1] = d.bin, val[1] = cy;
        else ind[0] = d.bin, val[0] = cy, ind[1] = d.col, val[1] = 1;
        if (add_cut(b, sense, ind, val, rhs, &count) != 1) break;
        ++added;
    }
    if (added == 0) return;
    ps.err = bnb_increase_work(b);
    if (ps.resolve) {
        if (!ps.again) bnb_clean_A_fixed_binaries(b, ps.x, ps.lift, 0, ps.queue, b->dbl_work);
        resolve_lp(ps, &st);
        if (lpstatus) *lpstatus = st;
    }
    *result = 2;
}

#if defined(KORVA_TEST_HOOKS)
void kxi_test_probe_cut_hook(kxi_probe_cut_fn fn)
{
    g_cut_hook = fn;
}
#endif
