/* Reduced-cost fixing at the top of the tree, after every improvement of
 * the incumbent or the bound: integer columns that cannot leave their bound
 * in a solution better than the cutoff are fixed there, others narrowed;
 * then the row-dual steps, the top loop and dual fixing with the stored
 * duals.  The working LP goes to the top for the work and back afterwards. */
#include <algorithm>
#include <climits>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_pool.h"
#include "mip/nodes/node_tree.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_standin_calls.h"
#include "mip/tighten/top_tighten.h"
#include "model/model.h"

namespace {

enum { kCgraphBit = 0x80, kFixedAtTop = 0x20, kColSemicont = 0x2000 };

/* Target ratio (linear, nonlinear) by the relative gap; false above 1e-2. */
bool ratio_target(double rel, bool step, double *t, double *tnl)
{
    if (rel < 1e-4) {
        *t = step ? 0.99 : 0.9;
        *tnl = step ? 0.79 : 0.7;
    } else if (rel < 1e-3) {
        *t = step ? 0.999 : 0.99;
        *tnl = step ? 0.799 : 0.79;
    } else if (rel < 1e-2) {
        *t = step ? 0.9999 : 0.999;
        *tnl = step ? 0.7999 : 0.799;
    } else {
        return false;
    }
    return true;
}

struct Fix {
    bnb *b;
    lpdata &lp;
    ipdata &ip;
    bool parts;

    void sync_real(int k, int j)
    {
        b->col_lb[j] = ip.ilb[k];
        b->col_ub[j] = ip.iub[k];
    }
    void fix_at_lower(int k, int j)
    {
        lpdata_update_row_ubound(&lp, j, ip.iub[k], ip.ilb[k]);
        ip.iub[k] = ip.ilb[k];
        const double v = ip.iub[k];
        bnb_KXmodifyUpperBounds(b, 1, &j, &v);
        counted(k, j);
    }
    void fix_at_upper(int k, int j)
    {
        lpdata_update_row_lbound(&lp, j, ip.ilb[k], ip.iub[k]);
        ip.ilb[k] = ip.iub[k];
        const double v = ip.ilb[k];
        bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        counted(k, j);
    }
    void counted(int k, int j)
    {
        sync_real(k, j);
        if (!parts && b->int_flags()) b->int_flags()[k] |= kFixedAtTop;
        ++b->top_change_count;
        ++b->n_fixed_ints;
    }
    void tighten_ub(int k, int j, int v)
    {
        lpdata_update_row_ubound(&lp, j, ip.iub[k], v);
        ip.iub[k] = v;
        const double dv = v;
        bnb_KXmodifyUpperBounds(b, 1, &j, &dv);
        sync_real(k, j);
    }
    void tighten_lb(int k, int j, int v)
    {
        lpdata_update_row_lbound(&lp, j, ip.ilb[k], v);
        ip.ilb[k] = v;
        const double dv = v;
        bnb_KXmodifyLowerBounds(b, 1, &j, &dv);
        sync_real(k, j);
    }
    /* Semicontinuous columns: a narrowed range never stops between 0 and
     * the on-threshold. */
    void sc_adjust(int k, int j, int *nlo, int *nup)
    {
        if (ip.sc_level && b->col_lb[j] == 0) {
            const int thr = ip.sc_level[k];
            if (*nlo >= 1 && *nlo <= thr - 1) *nlo = thr;
            if (*nup >= 1 && *nup <= thr - 1) *nup = 0;
            return;
        }
        const SClist &sc = b->sc_list;
        if (sc.len == 0 || !sc.entry_of || sc.entry_of[j] <= 0 || !lp.cflag || !(lp.cflag[j] & kColSemicont)) return;
        const double L = sc.entries[sc.entry_of[j] - 1].loratio;
        if (*nlo > 0 && *nlo < L) *nlo = std::max(*nlo, static_cast<int>(std::trunc(L + 1e-5)));
        if (*nup > 0 && L - 1e-5 > *nup) *nup = 0;
    }
    void recompute_rows()
    {
        lpdata_setup_rowbounds2(&lp, b->model, b->dbl_work, 0, b->col_lb, b->col_ub, ip.col2int, ip.ilb, ip.iub);
    }
};

}  // namespace

int bnb_rec_cost_fixing_ini(bnb *b, int mode, int *fathomed)
{
    if (fathomed) *fathomed = 0;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n;
    if (!b->col_lb || !b->int_work || !b->dbl_work) return 0;
    bnb_update_bounds_stack(b, b->dbl_work);
    bnb_compress_tree_top(b);

    const bnb_parts &pt = b->parts;
    const bool parts = pt.n_parts != 0;
    const bool part_solutions = false; /* no per-part solutions are recorded */
    const bool nl = b->nonlinear != 0;
    const bool inc = b->search_status == 3;
    const bool ucut = b->strat.use_cutoff_obj != 0;
    const double s = lp.objsign;
    const bool any_cut = inc || ucut || part_solutions;
    const bool eligible =
        b->has_root_rcost && b->rc_pos && b->rc_neg &&
        ((any_cut && (!nl || lp.nlp_convex)) || (!any_cut && !nl && lp.obj_nnz == 0));
    const bool at_top = b->nnum < 0 || b->nnum == b->top_node;

    if (!eligible) {
        if (mode == 0) return 0;
        int result = 0;
        if (mode == 1 && at_top) {
            result = bound_tighing(b, 1);
            if (result < 0) return -1;
        }
        if (!parts && ip.nint > 0) {
            int nfixed = 0;
            for (int k = 0; k < ip.nint; ++k)
                if (b->col_lb[ip.intcol[k]] == b->col_ub[ip.intcol[k]]) ++nfixed;
            if (nfixed >= 10) compress_int_vars(b);
        }
        return result;
    }

    /* cutoff, model sense */
    bool has_cut = true;
    double cutoff = 0;
    if (inc) {
        if (!nl && lp.obj_nnz == 0)
            cutoff = lp.objconst;
        else if (ucut)
            cutoff = s * std::min(b->prune_obj, s * b->strat.cutoff_obj);
        else
            cutoff = s * b->prune_obj;
    } else if (ucut) {
        cutoff = b->strat.cutoff_obj;
    } else {
        has_cut = false;
    }
    if (has_cut) b->rcfix_target = cutoff;

    /* to the top */
    const int cur = b->nnum;
    const bool moved = cur >= 0 && cur != b->top_node && b->top_node >= 0;
    if (moved) node_constructLP(cur, b->top_node, b, nullptr);

    double q = 0;
    if (b->model && b->model->obj_coef)
        for (int j = 0; j < n; ++j) q += b->model->obj_coef[j] * b->model->obj_coef[j];
    q /= n + 1;
    const double eps = q <= 1 ? 1e-5 : std::min(0.1, 1e-5 * std::sqrt(q));
    const double p = b->strat.redcost_fix_cutoff;
    double r0 = p > 0.99999 ? (nl ? 0.99 : 0.99999) : (nl ? std::min(p, 0.99) : p);
    double r = r0, gap = 0;
    if (has_cut) {
        gap = std::fabs(s * b->prune_obj - b->root_lp_obj);
        const double rel = gap / (1 + std::fabs(cutoff));
        double t = 0, tnl = 0;
        if (ratio_target(rel, b->obj_step > 0, &t, &tnl) && r0 >= t)
            r = nl ? tnl : t;
        else
            r = nl && r0 > 0.3 ? r0 - 0.2 : r0;
        r = std::min(r, p);
    }

    Fix f{b, lp, ip, parts};
    int count = 0, sc_changes = 0, fixed_seen = 0;
    bool infeasible = false;

    if (has_cut && r > 0) {
        f.recompute_rows();
        sc_changes = top_dual_sc_links(b, gap, r);
        count += top_dual_switch_rows(b, gap, r);
        const double T = gap >= 1 ? gap * (1 + eps) : gap + eps;
        int *queue = b->int_work;
        for (int k = 0; k < ip.nint; ++k) {
            const int j = ip.intcol[k];
            const int lo = ip.ilb[k], up = ip.iub[k];
            if (lo == up) {
                ++fixed_seen;
                continue;
            }
            const double d = std::fabs(b->rc_pos[j]) > std::fabs(b->rc_neg[j]) ? b->rc_pos[j] : b->rc_neg[j];
            if (d == 0 || (parts && pt.cur_part >= 0 && pt.col_part && pt.col_part[j] != pt.cur_part + 1)) continue;
            const double range = static_cast<double>(up) - lo;
            if (std::fabs(d) * range <= gap) continue;
            int nlo = lo, nup = up, flag = 0;
            int res = bnb_ip_fix_j(b, j, d < 0, &nlo, &nup, &flag);
            if (res == 0) {
                if (r * std::fabs(d) > T) {
                    res = 1;
                } else if (r * std::fabs(d) * range > T && std::fabs(d) > 1e-6) {
                    const double qq = T / (r * std::fabs(d));
                    double mm = std::trunc(qq);
                    if (mm > qq - 1e-5 * (std::fabs(qq) + 1)) mm += 1;
                    mm = std::min(mm, range);
                    if (mm < range) {
                        nlo = lo;
                        nup = up;
                        if (d >= 0)
                            nup = lo + static_cast<int>(mm);
                        else
                            nlo = up - static_cast<int>(mm);
                        f.sc_adjust(k, j, &nlo, &nup);
                        res = 3;
                    }
                }
            }
            const bool binary = lo == 0 && up == 1;
            if (res == 1 || res == 2) {
                const bool favoured = res == 1;
                if ((d < 0) == favoured)
                    f.fix_at_upper(k, j);
                else
                    f.fix_at_lower(k, j);
                ++count;
            } else if (res == 3) {
                if (nup < ip.iub[k]) f.tighten_ub(k, j, std::max(nup, ip.ilb[k]));
                if (nlo > ip.ilb[k]) f.tighten_lb(k, j, std::min(nlo, ip.iub[k]));
            }
            if (binary && ip.ilb[k] == ip.iub[k] && (b->strat.pre_level_tree & kCgraphBit)) {
                int c = 0;
                bnb_cgraph_fixing(b, j, queue, -1, &c, b->col_lb, b->col_ub, nullptr, nullptr, nullptr, nullptr);
            }
        }
        if (count > 0) f.recompute_rows();
    }

    /* top loop and dual fixing with the stored duals */
    if ((mode == 1 || (mode > 1 && count > 0)) && (!parts || pt.cur_part < 0)) {
        const int t = bound_tighing(b, 1);
        if (t < 0) {
            infeasible = true;
        } else {
            int d = 0;
            if (b->saved_rc_set && b->saved_rc) d = bnb_try_fixe_on_top_use_dual(b, b->saved_rc, b->saved_rc_obj);
            if (d < 0) {
                infeasible = true;
            } else {
                count += t + d;
                if (r > 0 && has_cut) {
                    const int c = top_dual_row_checks(b, gap, r);
                    if (c < 0)
                        infeasible = true;
                    else
                        count += c;
                }
            }
        }
    }

    /* real bounds follow the integer bounds */
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (ip.iub[k] != INT_MAX) b->col_ub[j] = std::min(b->col_ub[j], static_cast<double>(ip.iub[k]));
        if (ip.ilb[k] != INT_MIN) b->col_lb[j] = std::max(b->col_lb[j], static_cast<double>(ip.ilb[k]));
    }

    /* the stored top point against the top bounds */
    if (b->top_check && !parts && b->top_x) {
        int nv = 0;
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            const double x = b->top_x[j], l = b->col_lb[j], u = b->col_ub[j];
            if (x > u + eps * (std::fabs(u) + 1)) {
                ++nv;
                sum += x - u;
            } else if (x < l - eps * (std::fabs(l) + 1)) {
                ++nv;
                sum += l - x;
            }
        }
        b->top_viol_count = nv;
        b->top_viol_sum = sum;
    }

    /* back to the current node */
    if (moved) {
        int bad = -1;
        node_constructLP(b->top_node, cur, b, &bad);
        if (bad >= 0 && mode != 0) {
            node_fathom(bad, b);
            bnb_update_bounds_stack(b, b->dbl_work);
            if (fathomed) *fathomed = 1;
        }
    }

    if (mode != 0 && !parts && fixed_seen + count > 0) compress_int_vars(b);
    return infeasible ? -1 : count + sc_changes;
}
