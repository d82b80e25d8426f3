/* Services of probing on one column: row marks and conflict edges for a
 * probe's implications, the combination of the two probes of a column,
 * the cost test of a move with the GUB moves it forces, and GUB fixing. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_pool.h"
#include "model/model.h"

namespace {

int col_of(int sub) { return sub < 0 ? ~sub : sub; }

}  // namespace

void setup_markers(bnb *b, int *row_marks, int *col_marks, const int *list, int j, int len)
{
    const lpdata &lp = b->lpdata;
    const int n = lp.n;
    for (int t = 0; t < len; ++t) col_marks[list[t] < n ? list[t] : list[t] - n] = 1;
    const int nz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    for (int p = 0; p < nz; ++p) {
        const int r = rows[p];
        const double a = vals[p];
        const int cls = lp.rclass[r];
        const double sa = lp.rtype[r] < 0 ? -a : a;
        if (cls == 3) row_marks[r] = sa > 0 ? 1 : -1;
        else if (cls == 15) row_marks[r] = -a > 0 ? 1 : -1;
        else if ((cls == 6 || cls == 26 || cls == 23) && std::fabs(a) > 1.5) row_marks[r] = sa > 0 ? 1 : -1;
        else if ((cls == 6 || cls == 26) && std::fabs(a) <= 1.5) row_marks[r] = sa > 0 ? 2 : -2;
    }
}

void bnb_update_cgraph_probe(bnb *b, int j, const int *col_marks, const int *row_marks)
{
    const ipdata &ip = b->ipdata;
    const int n = b->lpdata.n;
    const int kj = ip.col2int[j];
    if (kj < 0) return;
    const bool at_one = ip.ilb[kj] != 0;
    const int jlit = at_one ? j : j + n;
    const int m1 = at_one ? 1 : -1, m2 = at_one ? 2 : -2;
    for (int p = 0; p < ip.nint; ++p) {
        const int k = ip.intcol[p];
        if (k == j || col_marks[k]) continue;
        if (b->col_lb[k] == b->col_ub[k] || ip.ilb[p] != ip.iub[p]) continue;
        if (b->col_lb[k] != 0 || b->col_ub[k] != 1) continue;
        const int val = ip.ilb[p];
        const int nz = m_b_get_acol_nnzj(b, k);
        const int *rows = m_b_get_acol_subj(b, k);
        const double *vals = m_b_get_acol_valj(b, k);
        bool stated = false;
        for (int t = 0; t < nz && !stated; ++t) {
            const int mk = row_marks[rows[t]];
            stated = mk == m1 || (mk == m2 && std::fabs(vals[t]) > 1.5);
        }
        if (stated) continue;
        if (!b->cgraph) {
            b->cgraph = cgraph_create(n, n + 1000);
            if (!b->cgraph) return;
        }
        cgraph_add_edge(b->cgraph, jlit, val == 1 ? k + n : k, 0, 0);
    }
}

void check_collist(bnb *b, int *count, int *cols, double *pairs, double *probe_lb, double *probe_ub, int *saved_lb,
                   int *saved_ub, int *nchange, int j, int flag, const double *x)
{
    ipdata &ip = b->ipdata;
    lpdata &lp = b->lpdata;
    const int n = lp.n;
    const double tol = std::max(b->tol.feas_tol, 1e-5);
    if (flag && pairs) {
        for (int p = 0; p < ip.nint; ++p) {
            const int k = ip.intcol[p];
            if (k == j) continue;
            if (ip.ilb[p] > saved_lb[p] || ip.iub[p] < saved_ub[p]) {
                cols[*count] = k;
                pairs[2 * *count] = ip.ilb[p];
                pairs[2 * *count + 1] = ip.iub[p];
                ++*count;
            }
        }
    } else if (!flag && pairs && *count) {
        int out = 0;
        for (int i = 0; i < *count; ++i) {
            const int e = cols[i];
            const double L1 = pairs[2 * i], U1 = pairs[2 * i + 1];
            const int k = ip.col2int[e];
            if (k >= 0) {
                if (saved_lb[k] == saved_ub[k]) continue;
                const double L = std::min(L1, static_cast<double>(ip.ilb[k]));
                bool listed = false;
                if (L > b->col_lb[e]) {
                    if (saved_lb[k] == 0 && saved_ub[k] == 1 && !listed) {
                        cols[out] = e, pairs[2 * out] = L1, pairs[2 * out + 1] = U1, ++out;
                        listed = true;
                    }
                    change_bound2(b, e, 0, saved_lb, saved_ub, static_cast<int>(L));
                    ++*nchange;
                }
                const double U = std::max(U1, static_cast<double>(ip.iub[k]));
                if (U < b->col_ub[e]) {
                    if (saved_lb[k] == 0 && saved_ub[k] == 1 && !listed) {
                        cols[out] = e, pairs[2 * out] = L1, pairs[2 * out + 1] = U1, ++out;
                        listed = true;
                    }
                    change_bound2(b, e, 1, saved_lb, saved_ub, static_cast<int>(U));
                    ++*nchange;
                }
                continue;
            }
            if (!probe_lb || !probe_ub) continue;
            if (probe_lb[e] <= b->col_lb[e] && probe_ub[e] >= b->col_ub[e]) continue;
            double L = std::min(L1, probe_lb[e]), U = std::max(U1, probe_ub[e]);
            check_imp_int_j(b, e, &L, &U);
            bool cut_mark = false;
            if (L > b->col_lb[e] + tol) {
                if (x && x[e] < L - tol) {
                    cut_mark = true;
                    ++*nchange;
                }
                b->col_lb[e] = L;
                if (L == b->col_ub[e] || (L > -1e8 && !(lp.cflag[e] & LPD_CF_NONLIN))) {
                    bnb_KXmodifyLowerBounds(b, 1, &e, &L);
                    if (b->col_lb[e] == b->col_ub[e]) ++b->n_fixed_ints, ++b->top_change_count;
                }
            }
            if (U < b->col_ub[e] - tol) {
                if (!cut_mark && x && x[e] > U + tol) ++*nchange;
                b->col_ub[e] = U;
                if (U == b->col_lb[e] || (U < 1e8 && !(lp.cflag[e] & LPD_CF_NONLIN))) {
                    bnb_KXmodifyUpperBounds(b, 1, &e, &U);
                    if (b->col_lb[e] == b->col_ub[e]) ++b->n_fixed_ints, ++b->top_change_count;
                }
                ++*nchange;
            }
        }
        *count = out;
    }
    if (!probe_lb || !probe_ub) return;
    for (int q = 0; q < n; ++q) {
        if (ip.col2int[q] >= 0) continue;
        if (!(probe_lb[q] > b->col_lb[q] || probe_ub[q] < b->col_ub[q])) continue;
        if (flag && pairs) {
            cols[*count] = q;
            pairs[2 * *count] = probe_lb[q];
            pairs[2 * *count + 1] = probe_ub[q];
            ++*count;
        }
        if (probe_lb[q] != b->col_lb[q]) lpdata_update_row_lp_lbound(&lp, q, probe_lb[q], b->col_lb[q]);
        if (probe_ub[q] != b->col_ub[q]) lpdata_update_row_lp_ubound(&lp, q, probe_ub[q], b->col_ub[q]);
        probe_lb[q] = b->col_lb[q];
        probe_ub[q] = b->col_ub[q];
    }
}

int probe_fix_j_imply_cost(int j, int side, bnb *b, const double *lb, const double *ub, int kind, double x, int *list,
                           int *col_marks, int *row_marks)
{
    lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const int n = lp.n;
    const double sigma = lp.objsign;
    const double tol = b->tol.zero_tol;
    const double *cost = b->model ? b->model->obj_coef : nullptr;
    const auto u_of = [&](int q) { return cost ? sigma * cost[q] : 0.0; };
    if (lp.obj_flags & 0x02) lpdata_setup_rowbounds_obj(&lp, lb, ub, ip.col2int, ip.ilb, ip.iub, nullptr);
    /* the objective's finite parts: res_min = -(finite minimum), res_max = -(finite maximum) */
    const double minobj = -lp.obj_res_min, maxobj = -lp.obj_res_max;
    const double cst = lp.objconst;
    double s;
    int have;
    if (kind == 1) {
        if (sigma > 0) s = x - cst - minobj, have = lp.obj_nfin_min;
        else s = cst + maxobj - x, have = lp.obj_nfin_max;
    } else {
        if (sigma > 0) s = x - cst - maxobj, have = lp.obj_nfin_max;
        else s = cst + minobj - x, have = lp.obj_nfin_min;
    }
    if (have != lp.obj_nterm) return 0;

    int nlist = 0, nrows = 0;
    int *rowlist = list + n;
    list[nlist++] = side ? j + 1 : ~j;
    col_marks[j] = 1;
    double range;
    const int kj = ip.col2int[j];
    if (kj >= 0) range = static_cast<double>(ip.iub[kj]) - ip.ilb[kj];
    else range = ub[j] - lb[j];
    const double uj = u_of(j);
    double sum = 0;
    if (kind == 1 && ((uj > 0 && side) || (uj < 0 && !side))) sum += std::fabs(uj) * range;
    if (kind == 0 && ((uj < 0 && side) || (uj > 0 && !side))) sum -= std::fabs(uj) * range;

    const auto stop_now = [&]() { return kind == 1 ? sum >= s - tol : sum <= s + tol; };
    bool hit = stop_now();
    for (int t = 0; t < nlist && !hit; ++t) {
        const int lit = list[t];
        const bool up = lit > 0;
        const int q = up ? lit - 1 : ~lit;
        const int kq = ip.col2int[q];
        if (kq >= 0 && ip.ilb[kq] == 0 && ip.iub[kq] == 1 && b->mod_cost_rank && b->mod_cost_rank[q]) {
            const int nz = m_b_get_acol_nnzj(b, q);
            const int *rows = m_b_get_acol_subj(b, q);
            const double *vals = m_b_get_acol_valj(b, q);
            for (int p = 0; p < nz; ++p) {
                const int r = rows[p];
                const int cls = lp.rclass[r];
                if (row_marks[r] || (cls != 3 && cls != 15)) continue;
                const double o = cls == 15 ? -1.0 : 1.0;
                const double ao = vals[p] * o;
                if (!((ao > 0 && up) || (ao < 0 && !up))) continue;
                row_marks[r] = 1;
                rowlist[nrows++] = r;
                for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e) {
                    const int d = col_of(lp.arow->subs[e]);
                    if (col_marks[d]) continue;
                    const int kd = ip.col2int[d];
                    if (kd < 0 || ip.ilb[kd] == ip.iub[kd]) continue;
                    const double N = lp.arow->vals[e] * o;
                    list[nlist++] = N > 0 ? ~d : d + 1;
                    col_marks[d] = 1;
                    const double O = u_of(d);
                    if (kind == 1 && ((O > 0 && N < 0) || (O < 0 && N > 0))) sum += std::fabs(O);
                    if (kind == 0 && ((O < 0 && N < 0) || (O > 0 && N > 0))) sum -= std::fabs(O);
                }
            }
        }
        hit = stop_now();
    }
    for (int t = 0; t < nlist; ++t) col_marks[list[t] > 0 ? list[t] - 1 : ~list[t]] = 0;
    for (int t = 0; t < nrows; ++t) row_marks[rowlist[t]] = 0;
    return hit ? -1 : 0;
}

int gub_fixing(bnb *b, int j, int nd, int *count)
{
    *count = 0;
    const lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int kj = ip.col2int[j];
    if (kj < 0 || ip.ilb[kj] != ip.iub[kj]) return 0;
    const int v = ip.ilb[kj];
    const int nz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    for (int p = 0; p < nz; ++p) {
        const int r = rows[p];
        const double a = vals[p];
        const int cls = lp.rclass[r];
        if (!(((cls == 3 || cls == 15) && std::fabs(a) == 1.0) || (std::fabs(a) > 1 && (cls == 6 || cls == 26))))
            continue;
        const double o = (lp.rtype[r] == LPD_ROW_G || cls == 15 || cls == 26) ? -1.0 : 1.0;
        if (!((v == 1 && a * o > 0) || (v == 0 && a * o < 0))) continue;
        for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e) {
            const int d = col_of(lp.arow->subs[e]);
            const int kd = ip.col2int[d];
            if (d == j || kd < 0 || ip.ilb[kd] != 0 || ip.iub[kd] != 1) continue;
            const bool to_zero = lp.arow->vals[e] * o > 0;
            ++*count;
            node rec = {};
            rec.mod_index = d;
            if (to_zero) {
                rec.mod_kind = MOD_UB;
                rec.mod_old.i = 1;
                rec.mod_new.i = 0;
            } else {
                rec.mod_kind = MOD_LB;
                rec.mod_old.i = 0;
                rec.mod_new.i = 1;
            }
            if (nd != -1) {
                int entry = -1;
                if (node_get_freebinNode(&b->node_pool, &entry)) return KXERR_OUT_OF_MEMORY;
                node *host = node_get_pool_node(&b->node_pool, nd);
                b->node_pool.bins[entry].code = to_zero ? ~d : d;
                b->node_pool.bins[entry].next = host->bin_list;
                host->bin_list = entry;
            }
            int infeas = 0;
            if (to_zero) upperbound_apply(&rec, b, 1, 1, &infeas);
            else lowerbound_apply(&rec, b, 1, 1, &infeas);
            if (nd == -1) {
                b->col_lb[d] = ip.ilb[kd];
                b->col_ub[d] = ip.iub[kd];
            }
        }
    }
    return 0;
}
