/* What every solve of the top relaxation leaves for the fixing, probing
 * and heuristic code: the top point and reduced costs, the stored
 * reduced-cost parts (rebuilt, or merged with what earlier top solves
 * proved), the general-integer list, the binaries whose reduced costs can
 * close the gap to the incumbent, a rounded objective estimate and the
 * objective norm. */
#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_services.h"
#include "mip/root/root.h"
#include "mip/root/root_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

double cost_of(const bnb *b, int j)
{
    const KXmodel m = b->model;
    return m && m->obj_coef ? m->obj_coef[j] : 0.0;
}

/* Safety factor of reduced-cost reasoning against the gap to the
 * incumbent. */
double safety_factor(const bnb *b, double gap)
{
    double f = std::min(0.99999, b->strat.redcost_fix_cutoff);
    if (b->nonlinear) f = std::min(f, 0.99);
    const double P = b->prune_obj;
    if (P < 1e30) {
        const double r = gap / (std::fabs(P) + 1.0);
        const bool step = b->prune_step > 0;
        if (r < 1e-4) f = std::min(f, step ? 0.99 : 0.9);
        else if (r < 1e-3) f = std::min(f, step ? 0.999 : 0.99);
        else if (r < 1e-2) f = std::min(f, step ? 0.9999 : 0.999);
    }
    return f;
}

/* Rebuilds the stored reduced-cost parts and the general-integer list. */
void rebuild_rc(bnb *b, const double *d, const double *y)
{
    const lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const double s = lp.objsign;
    const int n = lp.n;
    b->n_gen_ints = 0;
    const int ngen_cap = ip.nint - ip.nbin;
    if (b->gen_int_cols && ngen_cap > 0) {
        b->gen_int_lb = b->gen_int_cols + ngen_cap;
        b->gen_int_ub = b->gen_int_cols + 2 * ngen_cap;
    }
    for (int j = 0; j < n; ++j) {
        b->rc_pos[j] = b->rc_neg[j] = 0.0;
        const double v = d ? d[j] * s : 0.0;
        (v >= 0.0 ? b->rc_pos : b->rc_neg)[j] = v;
        if (ip.col2int[j] >= 0 && b->col_ub[j] - b->col_lb[j] > 1.5 && b->gen_int_cols &&
            b->n_gen_ints < ngen_cap) {
            const int t = b->n_gen_ints++;
            b->gen_int_cols[t] = j;
            const double lo = b->col_lb[j], up = b->col_ub[j];
            b->gen_int_lb[t] = lo <= -2147483648.0 ? INT32_MIN : static_cast<int>(lo);
            b->gen_int_ub[t] = up >= 2147483647.0 ? INT32_MAX : static_cast<int>(up);
        }
    }
    if (b->row_rc && lp.m > 0) {
        for (int i = 0; i < lp.m; ++i) {
            const int sense = lp.rtype[i];
            const bool keep = (lp.rflag[i] & LPD_RF_INTCOEF) && sense != LPD_ROW_E && sense != LPD_ROW_N;
            b->row_rc[i] = keep && y ? y[i] * s : 0.0;
        }
    }
}

/* Merges one solution's reduced costs and duals into the stored parts,
 * strengthened through the switch columns and the rows. */
void merge_rc(bnb *b, const double *d, double *y, double z_prev, double z, double c0, bool merge, int *iwork,
              double *dwork)
{
    if (merge) {
        double *keep_duals = b->row_duals;
        const double keep_ref = b->rc_ref_obj;
        b->row_duals = y;
        /* the stored values were bounds above z_prev; they are carried to
         * the new objective z, which is the reference */
        b->rc_ref_obj = z;
        update_rc(b, d, b->lpdata.rflag, b->rc_pos, b->rc_neg, b->row_rc, z_prev, 0);
        b->row_duals = keep_duals;
        b->rc_ref_obj = keep_ref;
    }
    if (!b->nonlinear) {
        update_rc_use_sc(b, d, b->rc_pos, b->rc_neg);
        update_rc_use_rows(b, d, b->rc_pos, b->rc_neg, iwork, dwork, c0);
    }
}

}  // namespace

void bnb_setup_ini_data(bnb *b, int *int_work, double *dbl_work, int update_bound)
{
    lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const solution &sol = b->node_sol;
    const int n = lp.n;
    const double s = lp.objsign;
    const double z = sol.obj, Z = s * z, P = b->prune_obj;
    const double gap = std::fabs(Z - P);
    const double *x = sol.x, *d = sol.dj;
    /* the stored reduced costs and the bound are proofs only after an
     * optimal top solve */
    const bool optimal = b->top_lp_status == 1 || b->top_lp_status == 2;

    /* 1 */
    const double f = safety_factor(b, gap);

    /* 2 */
    const bnb_parts &pt = b->parts;
    if (pt.n_parts >= 2 && pt.part_cols && pt.part_end) {
        for (int p = 0; p < pt.n_parts; ++p) {
            const int first = p > 0 ? pt.part_end[p - 1] : 0;
            double sum = 0.0;
            for (int t = first; t < pt.part_end[p]; ++t) {
                const int j = pt.part_cols[t];
                if (b->col_rc_int && d) b->col_rc_int[j] = d[j] * s;
                if (x) sum += cost_of(b, j) * x[j];
            }
            if (b->part_top_obj) b->part_top_obj[p] = sum;
        }
    }

    /* 3 */
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (ip.iub[k] != INT32_MAX) b->col_ub[j] = std::min(b->col_ub[j], static_cast<double>(ip.iub[k]));
        if (ip.ilb[k] != INT32_MIN) b->col_lb[j] = std::max(b->col_lb[j], static_cast<double>(ip.ilb[k]));
    }

    /* 4 */
    const double z_prev = b->top_obj;
    b->top_obj = z;
    b->top_row_dual_obj = sol.cut_value;

    /* 5 */
    double m1 = -1.0, m2 = -1.0;
    for (int j = 0; j < n; ++j) {
        const double dj = d ? d[j] : 0.0;
        if (b->top_rc) b->top_rc[j] = dj;
        if (b->top_x) b->top_x[j] = x ? x[j] : 0.0;
        if (ip.col2int[j] >= 0 && b->col_lb[j] == 0.0 && b->col_ub[j] == 1.0 && std::fabs(dj) < gap) {
            const double a = std::fabs(dj);
            if (a > m1) {
                m2 = std::max(m2, m1);
                m1 = a;
            } else {
                m2 = std::max(m2, a);
            }
        }
    }

    /* 6 */
    b->n_rc_bins = 0;
    if (n > 0 && b->is_sub_mip == 0 && m1 >= 0.0 && P < 1e30 && (m1 + std::max(m2, 0.0)) * f >= gap &&
        ip.nint > 0) {
        if (!b->rc_bin_list) KX_CALLOC(IntCalloc, b->rc_bin_list, ip.nint + 1);
        if (b->rc_bin_list) {
            int cnt = 0;
            for (int k = 0; k < ip.nint; ++k) {
                const int j = ip.intcol[k];
                if (b->col_lb[j] != 0.0 || b->col_ub[j] != 1.0) continue;
                const double a = d ? std::fabs(d[j]) : 0.0;
                if (gap <= (m1 + a) * f) b->rc_bin_list[cnt++] = j;
            }
            if (cnt >= 2) {
                /* decreasing |d_j|; equal keys keep the integer order */
                std::stable_sort(b->rc_bin_list, b->rc_bin_list + cnt,
                                 [d](int u, int v) { return std::fabs(d[u]) > std::fabs(d[v]); });
                b->n_rc_bins = cnt;
            }
        }
    }

    /* 7 - 10 */
    if (optimal && b->rc_pos && b->rc_neg) {
        const bool rebuild = b->rc_ready == 0 || b->nonlinear;
        if (rebuild) rebuild_rc(b, d, sol.dual);
        /* the scores through rows measure the dual bound against this
         * solve's objective */
        b->root_lp_obj = z;
        merge_rc(b, d, sol.dual, z_prev, z, sol.cut_value, !rebuild, int_work, dbl_work);
        /* 9: a usable interior-point solution of the same solve */
        const double tol = 10.0 * b->tol.feas_tol;
        if (sol.has_ipm && sol.ipm_status == 1 && sol.ipm_dj && sol.ipm_pinf <= tol && sol.ipm_dinf <= tol)
            merge_rc(b, sol.ipm_dj, sol.ipm_dual, z_prev, z, sol.ipm_dbound, true, int_work, dbl_work);
        b->rc_ready = 1;
        b->has_root_rcost = 1;
        b->root_lp_obj = z;
    }
    /* the top reduced costs with the constant of their dual bound, as the
     * dual fixing reads them: only from an optimal solve whose bound is
     * safe */
    if (optimal && b->top_rc && d && !sol.cut_flag) {
        b->root_rcost = b->top_rc;
        b->root_rcost_obj = b->top_row_dual_obj;
    } else {
        b->root_rcost = nullptr;
        b->root_rcost_obj = 0.0;
    }

    /* 11, 12 */
    double norm = 0.0, est = lp.objconst;
    for (int j = 0; j < n; ++j) {
        const double c = cost_of(b, j);
        norm += c * c;
        if (x) est += c * std::trunc(x[j] + (c * s > 0 ? 0.9 : b->tol.int_tol));
    }
    b->obj_norm = std::sqrt(norm);
    b->top_round_obj = s * est;
    if (b->nonlinear) b->top_round_obj = std::fabs(b->top_round_obj) + Z;

    /* 13 */
    if (optimal && update_bound && (pt.n_parts == 0 || pt.cur_part < 0))
        bnb_update_global_bound(b, x, nullptr, 0, 0, 1, Z, -1.0);
}
