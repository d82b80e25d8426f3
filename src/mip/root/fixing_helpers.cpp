/* Small services on one column or row of the working data: the dual
 * rounding test, integer bounds allowed by an integer ratio, the integer
 * bounds a column's rows imply, slack bounds, rows whose stored dual
 * forbids any slack, and the objective between two points. */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/cuts/cut_pool.h"
#include "mip/data/lpdata.h"
#include "mip/root/root.h"
#include "model/model.h"

namespace {

double cost_of(const bnb *b, int j)
{
    const KXmodel m = b->model;
    return m && m->obj_coef ? m->obj_coef[j] : 0.0;
}

}  // namespace

int check_if_round_col(bnb *b, int j, const int *row_ignore)
{
    const lpdata &lp = b->lpdata;
    if (lp.cflag && (lp.cflag[j] & LPD_CF_NONLIN)) return 0;
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const int nz = m_b_get_acol_nnzj(b, j);
    auto counted = [&](int i) { return !(row_ignore && row_ignore[i] > 0) && lp.rtype[i] != LPD_ROW_N; };
    const double c = cost_of(b, j);
    int t = 0;
    if (std::fabs(c) > b->tol.zero_tol) {
        t = c * lp.objsign >= 0 ? 1 : -1;
        if (nz == 0) return t;
    } else {
        int p = 0;
        while (p < nz && !counted(rows[p])) ++p;
        if (p == nz) return 0;
        const double s = vals[p] * lp.rtype[rows[p]];
        t = s > 0 ? 1 : s < 0 ? -1 : 0;
        if (t == 0) return 0;
        if (b->cgraph) {
            int deg = 0;
            cgraph_get_adj_edges(b->cgraph, t > 0 ? j + lp.n : j, &deg, nullptr);
            if (deg > 0) return 0;
        }
    }
    for (int p = 0; p < nz; ++p) {
        const int i = rows[p];
        if (!counted(i)) continue;
        if (lp.rflag[i] & (LPD_RF_NONLIN | LPD_RF_ASEQ)) return 0;
        if (!(lp.rtype[i] * vals[p] * t > 0)) return 0;
    }
    return t;
}

void bnb_improve_bound_use_frac(bnb *b, int j, int a, int d, int *lb, int *ub)
{
    if (a == 0 || d == 0) return;
    const int k = b->ipdata.col2int[j];
    if (k < 0) return;
    const int64_t ilo = b->ipdata.ilb[k], iup = b->ipdata.iub[k];
    const int64_t A = a, D = d;
    const int64_t L = 2147483645LL / A;
    auto divisible = [&](int64_t v) { return (A * v) % D == 0; };
    if (lb && *lb > -2147483646 && !divisible(*lb) && *lb < L) {
        int64_t v = *lb;
        if (v <= iup) {
            for (;;) {
                ++v;
                if (divisible(v) || v >= L || v > iup) break;
            }
            *lb = static_cast<int>(v);
        }
    }
    if (ub && *ub <= 2147483644 && !divisible(*ub)) {
        int64_t v = *ub;
        while (v >= ilo && v < L) {
            --v;
            if (divisible(v)) break;
        }
        *ub = static_cast<int>(std::max<int64_t>(v, INT32_MIN));
    }
}

int bnb_ip_fix_j(bnb *b, int j, int side, int *new_lb, int *new_ub, int *flag)
{
    lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const int k = ip.col2int[j];
    if (flag) *flag = 0;
    if (k < 0) return 0;
    const int olo = ip.ilb[k], oup = ip.iub[k];
    *new_lb = olo;
    *new_ub = oup;
    if (!(b->strat.pre_level_tree & 0x2) || olo == oup) return 0;

    /* the objective bounded by the cutoff, as one more row */
    const double s = lp.objsign;
    bool has_cut = true;
    double cutoff = 0.0;
    if (b->search_status == 3) cutoff = b->prune_obj * s;
    else if (b->strat.use_cutoff_obj != 0) cutoff = b->strat.cutoff_obj;
    else has_cut = false;
    const double c = cost_of(b, j);
    bool useobj = has_cut && std::fabs(c) > b->tol.zero_tol;
    if (useobj && b->model && lp.obj_nnl > 0) {
        int convex = 0;
        KXgetModelIntParameter(b->model, KX_IPARAM_NLP_CONVEX, &convex);
        if (!convex && b->model->n_cones == 0) useobj = false;
    }
    /* the objective row's limits: objhi is the cutoff side in either
     * sense (a lower limit of the objective when maximising), objlo the
     * other side, absent here */
    const double objlo = s < 0 ? 1e30 : -1e30;
    const double objhi = has_cut ? cutoff : -objlo;

    const bool ufin = oup < 2147483645, lfin = olo >= -2147483645;
    const double curlb = lfin ? olo : -1e30, curub = ufin ? oup : 1e30;
    int haslb = 0, hasub = 0, lbrow = -2, ubrow = -2;
    double l = curlb, u = curub;
    find_imply_bounds_int(j, &lp, b->col_lb, b->col_ub, b->row_rhs, ip.col2int, objlo, objhi, curlb, curub,
                          b->tol.zero_tol, ip.ilb, ip.iub, useobj ? 1 : 0, m_b_get_acol_nnzj(b, j),
                          m_b_get_acol_subj(b, j), m_b_get_acol_valj(b, j), nullptr, lfin ? 1 : 0, ufin ? 1 : 0,
                          &haslb, &hasub, &l, &u, &lbrow, &ubrow);
    /* the working data name the objective -1 and no source -2 */
    auto source = [](int r) { return r == -1 ? -2 : r == -2 ? -1 : r; };
    bnb_recal_new_bounds(b, b->col_lb, b->col_ub, b->row_rhs, &haslb, &hasub, curlb, curub, c, cutoff, &l, &u, j,
                         source(lbrow), source(ubrow), lfin ? 1 : 0, ufin ? 1 : 0);
    if (!haslb) l = curlb;
    if (!hasub) u = curub;

    /* rounding */
    const double tol = std::max(10.0 * b->tol.int_tol, 1e-4);
    l = std::max(l, curlb);
    u = std::min(u, curub);
    int64_t nl = olo, nu = oup;
    if (lfin || l > -2147483645.0) nl = static_cast<int64_t>(std::ceil(std::max(l - tol, -2147483648.0)));
    if (ufin || u < 2147483645.0) nu = static_cast<int64_t>(std::floor(std::min(u + tol, 2147483647.0)));

    /* a positive value of a semicontinuous integer must reach its limit */
    if (ip.sc_level && b->col_lb[j] == 0.0) {
        const int lim = ip.sc_level[k];
        if (nu > 0 && nu < lim) nu = 0;
        if (nl > 0 && nl < lim) nl = lim;
    } else if (lp.cflag && (lp.cflag[j] & LPD_CF_CONTROLLED) && b->sc_list.entry_of && b->sc_list.entries) {
        const int e = b->sc_list.entry_of[j] - 1;
        if (e >= 0 && e < b->sc_list.len && b->sc_list.entries[e].sccol == j) {
            const double lim = b->sc_list.entries[e].loratio;
            if (nu > 0 && nu < oup && nu < lim) nu = 0;
            if (nl > 0 && nl < lim) nl = static_cast<int64_t>(std::ceil(lim - tol));
        }
    }

    if (nl > nu) return -1;
    if (nl == nu) {
        *new_lb = *new_ub = static_cast<int>(nl);
        const bool moved = side == 0 ? nl != olo : nu != oup;
        return moved ? 2 : 1;
    }
    *new_lb = static_cast<int>(nl);
    *new_ub = static_cast<int>(nu);
    return (nl > olo || nu < oup) ? 3 : 0;
}

void bnb_set_slack_bounds(bnb *b, const double *lb, const double *ub, int pool_flag)
{
    lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const int n = lp.n;
    for (int i = 0; i < lp.m; ++i) {
        const int sense = lp.rtype[i];
        if (sense != LPD_ROW_L && sense != LPD_ROW_G) continue;
        if (lp.rflag[i] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow_prob(b->model, &lp, lb, ub, b->row_rhs, ip.col2int, ip.ilb, ip.iub, i);
        double g = 1e30;
        if (sense == LPD_ROW_L && lp.rnfin_min[i] == lp.rnterm[i]) g = lp.rres_min[i];
        else if (sense == LPD_ROW_G && lp.rnfin_max[i] == lp.rnterm[i]) g = -lp.rres_max[i];
        if (g < 1e8 && ip.col2int[n + i] >= 0) g = std::trunc(g + b->tol.int_tol);
        double &stored = b->row_slack_bound[i];
        if (lp.rflag[i] & LPD_RF_ASEQ) {
            if (stored > 0) stored = 0.0;
        } else if (g < stored && g < 1e8) {
            stored = g;
        }
    }
    if (pool_flag) cp_cal_slack_bounds(b->model, 0, lb, ub);
}

int bnb_rec_cost_fixing_ini_check_slacks(bnb *b, const double *slacks)
{
    lpdata &lp = b->lpdata;
    const int n = lp.n;
    if (b->parts.n_parts != 0 || !b->row_rc || b->rc_ready == 0 || b->strat.redcost_fix_cutoff <= 0) return 0;
    const double s = lp.objsign;
    bool any_cost = false;
    for (int j = 0; j < n && !any_cost; ++j) any_cost = cost_of(b, j) != 0.0;
    const bool has_cut = b->search_status == 3 || b->strat.use_cutoff_obj > 0;
    double R = 0.0;
    if (has_cut) {
        if (b->search_status == 3)
            R = b->strat.use_cutoff_obj != 0 ? std::min(b->prune_obj, b->strat.cutoff_obj * s) * s : b->prune_obj * s;
        else
            R = b->strat.cutoff_obj;
        if (b->nonlinear && !lp.nlp_convex) return 0;
    } else {
        if (any_cost || b->nonlinear) return 0;
    }
    if (!any_cost && !b->nonlinear) R = lp.objconst;

    const double e = std::min(std::max(1.0, std::sqrt(b->obj_norm / (n + 1))) * 1e-5, 0.1);
    const double gap = std::fabs(b->rcfix_target - b->top_obj);
    const double M = std::max(1.0, gap);
    const double r = gap / (std::fabs(R) + 1.0);
    const bool nl = b->nonlinear != 0;
    double factor;
    if (r < 1e-4) factor = nl ? 0.6499999999999999 : 0.85;
    else if (r < 1e-3) factor = nl ? 0.7 : 0.9;
    else if (r < 1e-2) factor = nl ? 0.75 : 0.95;
    else factor = nl ? 0.79 : 0.99;
    const double f = std::min(b->strat.redcost_fix_cutoff, factor);

    const char *types = b->model ? b->model->con_type : nullptr;
    int count = 0;
    for (int i = 0; i < lp.m; ++i) {
        const int fl = lp.rflag[i];
        if (!(fl & LPD_RF_INTCOEF) || (fl & LPD_RF_ASEQ)) continue;
        switch (lp.rclass[i]) {
        case 1: case 2: case 3: case 4: case 5: case 6: case 15: case 22: case 23: case 25: case 28: case 36:
            break;
        default:
            continue;
        }
        if (!types || (types[i] != 'L' && types[i] != 'G')) continue;
        if (std::abs(lp.rtype[i]) != 1 || b->row_rc[i] == 0.0) continue;
        if (slacks && !(std::fabs(slacks[i]) > 10.0 * b->tol.feas_tol)) continue;
        if (!(std::fabs(b->row_rc[i]) * f > e * M + gap)) continue;
        lp.rflag[i] |= LPD_RF_ASEQ;
        char t = 'E';
        KXmodifyConstraintType(b->model, 1, &i, &t);
        ++count;
    }
    return count;
}

double bnb_cal_dadd_dtwo_obj(bnb *b, const double *x1, const double *x2)
{
    const lpdata &lp = b->lpdata;
    const double s = lp.objsign;
    double sum = 0.0;
    for (int j = 0; j < lp.n; ++j) {
        const double c = cost_of(b, j);
        if (x1[j] == x2[j]) {
            sum += c * x1[j];
            continue;
        }
        if (std::fabs(c) <= b->tol.zero_tol) continue;
        const double lo = b->col_lb[j], up = b->col_ub[j];
        if (lo > -1e30) {
            sum += c * lo;
            if (c * s < 0) sum += c * (up - lo);
        } else if (c * s < 0) {
            sum += c * up;
        }
    }
    return sum;
}
