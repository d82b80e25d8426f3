/* Implied bounds recorded for the fractional columns of a node (or of the
 * strong-branching candidates), and the GUB and equality rows a fixed
 * binary now forces. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/model_calls.h"

#if defined(KORVA_TEST_HOOKS)
static kxi_ip_fix_fn g_ip_fix_hook = nullptr;
void kxi_test_set_ip_fix_j(kxi_ip_fix_fn fn) { g_ip_fix_hook = fn; }
#endif

namespace {

constexpr int PRELEVEL_TREE_CGRAPH = 0x80;

/* The implied bounds of column c (test builds may script them). */
int implied_bounds(bnb *b, int c, int *lo, int *hi, int *flag)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_ip_fix_hook) return g_ip_fix_hook(b, c, 0, lo, hi, flag);
#endif
    return bnb_ip_fix_j(b, c, 0, lo, hi, flag);
}

enum fix_caller { FROM_LIST, FROM_STRONG };

struct recorder {
    bnb *b;
    int nd;
    fix_caller who;
    int *mark_lb;
    int *mark_ub;
    int *cg_list;
    double fracpart; /* of the list entry (list routine only) */
    int changes;     /* strong routines: changes plus conflict-graph fixings */
    int cg_fixed;    /* positive conflict-graph counts */
};

int cgraph_after_fix(recorder &r, int c)
{
    bnb *b = r.b;
    if (!(b->strat.pre_level_tree & PRELEVEL_TREE_CGRAPH)) return 0;
    if (r.who == FROM_LIST) {
        if (!(std::fabs(r.fracpart) > 1e-4)) return 0;
    } else if (r.nd < 0 || !r.cg_list) {
        return 0;
    }
    int k = 0;
    if (bnb_cgraph_fixing(b, c, r.cg_list, r.nd, &k, b->col_lb, b->col_ub, nullptr, nullptr, nullptr, nullptr))
        return -2;
    if (k < 0) return -1;
    r.cg_fixed += k;
    r.changes += k;
    return 0;
}

/* One side of a recorded change: upper 0 raises the lower bound of c to
 * value, 1 lowers its upper bound. */
int record_side(recorder &r, int c, int upper, int value)
{
    bnb *b = r.b;
    node_pool &pool = b->node_pool;
    const int p = b->int_index()[c];
    int *ilb = b->int_lb();
    int *iub = b->int_ub();
    const int kind = upper ? MOD_UB : MOD_LB;

    /* 1. a modification on the path takes it in place */
    int holder = -1;
    if (r.who == FROM_LIST) {
        int *marks = upper ? r.mark_ub : r.mark_lb;
        if (marks && marks[p] >= 1) holder = marks[p] - 1;
    } else if (r.nd >= 0 && pool.nodes[r.nd].mod_kind == kind && pool.nodes[r.nd].mod_index == c) {
        holder = r.nd;
    }
    if (holder >= 0) {
        node &m = pool.nodes[holder];
        const int32_t keep = m.mod_old.i;
        m.mod_index = c;
        m.mod_kind = static_cast<uint8_t>(kind);
        m.mod_new.i = value;
        m.mod_old.i = upper ? iub[p] : ilb[p];
        apply_modification(holder, b, 1, 0, 0);
        pool.nodes[holder].mod_old.i = keep;
        ++r.changes;
        return 0;
    }

    /* 2. a free binary of the whole tree: a fixing entry */
    if (b->col_lb[c] == 0.0 && b->col_ub[c] == 1.0) {
        int e;
        if (node_get_freebinNode(&pool, &e)) return -2;
        pool.bins[e].code = upper ? ~c : c;
        {
            int inf = 0;
            apply_bin_node_modification(e, b, 1, 1, &inf);
        }
        if (r.nd < 0) {
            node_free_binNode(&pool, e);
            if (upper) {
                b->col_ub[c] = 0.0;
                if (r.who == FROM_STRONG && bnb_model_ub(b, c) > 0.0) {
                    const double v = 0.0;
                    bnb_KXmodifyUpperBounds(b, 1, &c, &v);
                }
            } else {
                b->col_lb[c] = 1.0;
                if (r.who == FROM_STRONG && bnb_model_lb(b, c) < 1.0) {
                    const double v = 1.0;
                    bnb_KXmodifyLowerBounds(b, 1, &c, &v);
                }
            }
        } else {
            pool.bins[e].next = pool.nodes[r.nd].bin_list;
            pool.nodes[r.nd].bin_list = e;
        }
        ++r.changes;
        return cgraph_after_fix(r, c);
    }

    /* 3. a node carrying the change */
    int out = -1;
    if (make_node_mod_bound(r.nd, upper, c, value, b, &out, r.nd >= 0 ? 1 : 0)) return -2;
    if (r.nd < 0) {
        node_free_Node(&pool, out);
        if (upper) {
            const double old = b->col_ub[c];
            b->col_ub[c] = std::min(b->col_ub[c], static_cast<double>(value));
            if (r.who == FROM_STRONG && b->col_ub[c] < old && b->col_ub[c] < bnb_model_ub(b, c))
                bnb_KXmodifyUpperBounds(b, 1, &c, &b->col_ub[c]);
        } else {
            const double old = b->col_lb[c];
            b->col_lb[c] = std::max(b->col_lb[c], static_cast<double>(value));
            if (r.who == FROM_STRONG && b->col_lb[c] > old && b->col_lb[c] > bnb_model_lb(b, c))
                bnb_KXmodifyLowerBounds(b, 1, &c, &b->col_lb[c]);
        }
    }
    ++r.changes;
    return 0;
}

int record_bounds(recorder &r, int c, int lo, int hi)
{
    const int p = r.b->int_index()[c];
    if (lo != r.b->int_lb()[p]) {
        const int rc = record_side(r, c, 0, lo);
        if (rc < 0) return rc;
    }
    if (hi != r.b->int_ub()[p]) {
        const int rc = record_side(r, c, 1, hi);
        if (rc < 0) return rc;
    }
    return 0;
}

bool fixed_col(const bnb *b, int c)
{
    const int p = b->int_index()[c];
    return b->int_lb()[p] == b->int_ub()[p];
}

}  // namespace

int node_check_frac_list(bnb *b, int nd, int *count, int *cols, double *fracpart, int *floors, int *mark_lb,
                         int *mark_ub, int *cg_list)
{
    const int n0 = *count;
    int n = n0;
    recorder r{b, nd, FROM_LIST, mark_lb, mark_ub, cg_list, 0.0, 0, 0};
    auto remove = [&](int t) {
        --n;
        cols[t] = cols[n];
        fracpart[t] = fracpart[n];
        floors[t] = floors[n];
    };
    int t = 0;
    while (t < n) {
        const int c = cols[t];
        if (fixed_col(b, c)) {
            remove(t);
            continue;
        }
        int lo = 0, hi = 0, flag = 0;
        const int res = implied_bounds(b, c, &lo, &hi, &flag);
        if (fixed_col(b, c)) {
            remove(t);
            continue;
        }
        if (res == -1) return -1;
        if (res < 1 || res > 3) {
            ++t;
            continue;
        }
        r.fracpart = fracpart[t];
        if (res == 1 || res == 2) {
            remove(t);
        } else if (n > 1) {
            if (floors[t] < lo || floors[t] >= hi)
                remove(t);
            else
                ++t;
        } else {
            const int p = b->int_index()[c];
            if (lo < hi) {
                if (floors[t] < lo)
                    floors[t] = lo;
                else if (floors[t] >= hi)
                    floors[t] = hi - 1;
            } else if (floors[t] < lo || floors[t] > hi - 1) {
                lo = b->int_lb()[p];
                hi = b->int_ub()[p];
            }
            ++t;
        }
        const int rc = record_bounds(r, c, lo, hi);
        if (rc < 0) return rc;
    }
    if (r.cg_fixed > 0 && n > 0) {
        for (int s = 0; s < n;) {
            if (fixed_col(b, cols[s]))
                remove(s);
            else
                ++s;
        }
    }
    *count = n;
    return n0 - n;
}

int strong_check_frac_list(bnb *b, int nd, int skip, int count, const int *cols, int *cg_list)
{
    recorder r{b, nd, FROM_STRONG, nullptr, nullptr, cg_list, 0.0, 0, 0};
    for (int i = 0; i < count; ++i) {
        if (i == skip) continue;
        const int c = cols[i];
        if (c < 0 || b->int_index()[c] < 0 || fixed_col(b, c)) continue;
        int lo = 0, hi = 0, flag = 0;
        const int res = implied_bounds(b, c, &lo, &hi, &flag);
        if (res == -1) return -1;
        if (res >= 1 && res <= 3) {
            const int rc = record_bounds(r, c, lo, hi);
            if (rc < 0) return rc;
        }
    }
    return r.changes;
}

int strong_check_gub_rows_invar(bnb *b, int j, int nd, int *cg_list, int *nmark, int *mark_list)
{
    recorder r{b, nd, FROM_STRONG, nullptr, nullptr, cg_list, 0.0, 0, 0};
    const lpdata &lp = b->lpdata;
    const double *x = b->node_sol.x;
    const double e = b->tol.zero_tol;
    const double w = b->tol.int_tol;
    int *cmark = b->col_scratch;
    const int *ix = b->int_index();
    const int *ilb = b->int_lb();
    const int *iub = b->int_ub();
    auto is_open = [&](int c) {
        const int p = ix[c];
        return p >= 0 && ilb[p] != iub[p] && x[c] >= w && x[c] <= 1 - w;
    };
    int result = 0;
    const int nz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const int pj = ix[j];
    for (int t = 0; t < nz && result >= 0 && lp.arow; ++t) {
        const int row = rows[t];
        const double aj = vals[t];
        const int rs = lp.rtype[row];
        const int cls = lp.rclass[row];
        const bool gub = cls == 3 || cls == 15;
        if (!((rs == 0 && (cls == 1 || gub)) || ((rs == 1 || rs == -1) && gub))) continue;
        const double s = (rs == -1 || cls == 15) ? -1.0 : 1.0;
        const lmat *rm = lp.arow;
        const int beg = rm->adjlist[row], end = rm->adjlist[row + 1];
        bool force = false;
        double force_s = s;
        bool list = false;
        if (!gub) {
            double R = s * b->row_rhs[row];
            int P = 0, N = 0;
            for (int q = beg; q < end; ++q) {
                const int c = rm->subs[q];
                const double a = rm->vals[q];
                const int p = ix[c];
                if (p < 0)
                    R -= s * a * b->col_lb[c];
                else if (ilb[p] == iub[p])
                    R -= s * a * ilb[p];
                else if (s * a > 0)
                    ++P;
                else
                    ++N;
            }
            if (N == 0) {
                if (std::fabs(R) <= e)
                    force = true;
                else if (R < -0.5)
                    result = -1;
                else
                    list = true;
            } else if (P == 0) {
                if (std::fabs(R) <= e) {
                    force = true;
                    force_s = -1.0;
                } else if (R > 0.5) {
                    result = -1;
                } else {
                    list = true;
                }
            } else {
                list = true;
            }
        } else if ((s * aj < 0 && iub[pj] == 0) || (s * aj > 0 && ilb[pj] == 1)) {
            force = true;
        } else {
            list = true;
        }
        if (result < 0) break;
        if (force) {
            for (int q = beg; q < end && result >= 0; ++q) {
                const int c = rm->subs[q];
                if (c == j || !is_open(c)) continue;
                const double a = rm->vals[q];
                const int rc = force_s * a <= 0 ? record_side(r, c, 0, 1) : record_side(r, c, 1, 0);
                if (rc < 0) result = rc;
            }
        } else if (list && mark_list && nmark) {
            int pick = -1;
            double pd = 0;
            for (int q = beg; q < end; ++q) {
                const int c = rm->subs[q];
                if (c == j || !is_open(c) || cmark[c] != 0) continue;
                const double d = x[c] > 0.5 ? 1 - x[c] : x[c];
                if (pick < 0) {
                    pick = c;
                    pd = d;
                } else if (gub ? (d > 0.1 && d < pd) : d > pd) {
                    pick = c;
                    pd = d;
                }
            }
            if (pick >= 0) {
                mark_list[*nmark] = pick;
                cmark[pick] = *nmark + 1;
                ++*nmark;
            }
        }
    }
    if (mark_list && nmark)
        for (int q = 0; q < *nmark; ++q) cmark[mark_list[q]] = 0;
    return result < 0 ? result : r.changes;
}
