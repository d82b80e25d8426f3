/* Node modifications: apply and undo by kind, binary fixings, bound
 * stacks. */
#include "mip/nodes/modification.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "mip/bnb/bnb.h"
#include "mip/nodes/model_calls.h"

namespace {

/* (int) of a bound that may lie outside the int32 range. */
int to_int(double v)
{
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

/* Integer path: an integer column whose bounds are not handled as real. */
int int_pos(const bnb *b, int j)
{
    const int k = b->int_index()[j];
    if (k < 0) return -1;
    if (b->int_flags() && (b->int_flags()[k] & INTF_REAL)) return -1;
    return k;
}

void stack_push(int32_t *stack, int32_t &len, int32_t *marked, int j, int k)
{
    if (!marked[k]) {
        stack[len++] = j;
        marked[k] = 1;
    }
}

void stack_remove(int32_t *stack, int32_t &len, int32_t *marked, int j, int k)
{
    if (!marked[k]) return;
    marked[k] = 0;
    for (int t = 0; t < len; ++t)
        if (stack[t] == j) {
            stack[t] = stack[--len];
            break;
        }
}

/* Sends an upper bound to the model now, or through the stack. */
int push_ub(bnb *b, int j, int k, int v, int stacked)
{
    bnb_bound_stacks &s = b->stacks;
    if (stacked) {
        stack_push(s.ub_stack, s.ub_stack_len, s.ub_marked, j, k);
        return 0;
    }
    const double val = v == INT_MAX ? 1e30 : v;
    stack_remove(s.ub_stack, s.ub_stack_len, s.ub_marked, j, k);
    return bnb_KXmodifyUpperBounds(b, 1, &j, &val) ? 2015 : 0;
}

int push_lb(bnb *b, int j, int k, int v, int stacked)
{
    bnb_bound_stacks &s = b->stacks;
    if (stacked) {
        stack_push(s.lb_stack, s.lb_stack_len, s.lb_marked, j, k);
        return 0;
    }
    const double val = v == INT_MIN ? -1e30 : v;
    stack_remove(s.lb_stack, s.lb_stack_len, s.lb_marked, j, k);
    return bnb_KXmodifyLowerBounds(b, 1, &j, &val) ? 2015 : 0;
}

node bin_record(int code)
{
    node r{};
    if (code >= 0) {
        r.mod_kind = MOD_LB;
        r.mod_old.i = 0;
        r.mod_new.i = 1;
        r.mod_index = code;
    } else {
        r.mod_kind = MOD_UB;
        r.mod_old.i = 1;
        r.mod_new.i = 0;
        r.mod_index = ~code;
    }
    return r;
}

/* Row slack of a fixing entry that can be made tight. */
bool slack_row_ok(const bnb *b, int r)
{
    const int s = b->lpdata.rtype[r];
    return (s == 1 || s == -1) && !(b->lpdata.rflag[r] & LPD_RF_ASEQ);
}

/* Root coefficient of row i in column j of the working data. */
double root_coef(const bnb *b, int j, int i)
{
    const lmat *a = b->lpdata.acol;
    if (!a) return bnb_model_coef(b, j, i);
    for (int t = a->adjlist[j]; t < a->adjlist[j + 1]; ++t)
        if (a->subs[t] == i) return a->vals[t];
    return 0.0;
}

int coe_apply(node *rec, bnb *b, int save, bool ge)
{
    int i = rec->mod_aux;
    bool owned = false;
    if (i < 0) {
        i = ~i;
        if (i >= b->lpdata.m) return 0;
        b->lpdata.rflag[i] |= ROW_COEF_CHANGED;
        owned = true;
    }
    if (i >= b->lpdata.m) return 0;
    const int j = rec->mod_index;
    const double v = bnb_model_coef(b, j, i);
    if (save) {
        rec->mod_old.d = v;
        if (ge ? v > rec->mod_new.d : v < rec->mod_new.d) {
            rec->mod_new.d = v;
            return 0;
        }
    }
    if (v == rec->mod_new.d) return 0;
    if (owned) {
        b->lpdata.rflag[i] |= ROW_COEF_CHANGED;
    } else if (!(b->lpdata.rflag[i] & ROW_COEF_CHANGED)) {
        rec->mod_aux = ~i;
        b->lpdata.rflag[i] |= ROW_COEF_CHANGED;
    }
    return bnb_modify_aj(b, j, i, rec->mod_new.d);
}

int coe_undo(node *rec, bnb *b, int clip, bool ge)
{
    const bool owned = rec->mod_aux < 0;
    const int i = owned ? ~rec->mod_aux : rec->mod_aux;
    if (i >= b->lpdata.m) return 0;
    const int j = rec->mod_index;
    const double a = root_coef(b, j, i);
    if (owned) {
        b->lpdata.rflag[i] &= ~ROW_COEF_CHANGED;
        return bnb_modify_aj(b, j, i, a);
    }
    if (ge ? a < rec->mod_old.d : rec->mod_old.d < a) return bnb_modify_aj(b, j, i, rec->mod_old.d);
    if (clip) {
        rec->mod_old.d = a;
        if (ge ? a >= rec->mod_new.d : a <= rec->mod_new.d) {
            rec->mod_aux = i;
            rec->mod_new.d = a;
        }
    }
    b->lpdata.rflag[i] &= ~ROW_COEF_CHANGED;
    return bnb_modify_aj(b, j, i, a);
}

int gub_walk(node *rec, bnb *b, int stacked, int sw, bool undo)
{
    const int g = rec->mod_aux;
    const lpdata &lp = b->lpdata;
    if (g < 0 || g >= lp.m || !lp.arow) return 0;
    const int s = (lp.rclass[g] == 15 || lp.rtype[g] == -1) ? -1 : 1;
    int rc = 0;
    for (int t = lp.arow->adjlist[g]; t < lp.arow->adjlist[g + 1]; ++t) {
        const int l = lp.arow->subs[t];
        if (l == rec->mod_index) continue;
        node r = bin_record(s * lp.arow->vals[t] > 0 ? ~l : l);
        int inf = 0, e;
        if (r.mod_kind == MOD_UB)
            e = undo ? upperbound_undo(&r, b, stacked, sw) : upperbound_apply(&r, b, stacked, sw, &inf);
        else
            e = undo ? lowerbound_undo(&r, b, stacked, sw) : lowerbound_apply(&r, b, stacked, sw, &inf);
        if (e && !rc) rc = e;
    }
    return rc;
}

/* The node's own modification by kind; infeasibilities of kinds 1 and 2. */
int apply_own(node *nd, bnb *b, int stacked, int save, int *infeas)
{
    *infeas = 0;
    switch (nd->mod_kind) {
    case MOD_UB: return upperbound_apply(nd, b, stacked, save, infeas);
    case MOD_LB: return lowerbound_apply(nd, b, stacked, save, infeas);
    case MOD_RHS: return rhs_apply(nd, b);
    case MOD_GUB: return gubbound_apply(nd, b, stacked, save);
    case MOD_ROWTYPE: return contype_apply(nd, b);
    case MOD_UB_CONT: return upperbound_cont_apply(nd, b);
    case MOD_LB_CONT: return lowerbound_cont_apply(nd, b);
    case MOD_CUT_LE: return contype_apply_le(nd, b);
    case MOD_CUT_GE: return contype_apply_ge(nd, b);
    case MOD_CUT_EQ: return contype_apply_eq(nd, b);
    case MOD_COEF_GE: return coe_apply_ge(nd, b, save);
    case MOD_COEF_LE: return coe_apply_le(nd, b, save);
    default: return 0;
    }
}

int undo_own(node *nd, bnb *b, int stacked, int clip)
{
    switch (nd->mod_kind) {
    case MOD_UB: return upperbound_undo(nd, b, stacked, clip);
    case MOD_LB: return lowerbound_undo(nd, b, stacked, clip);
    case MOD_RHS: return rhs_undo(nd, b);
    case MOD_GUB: return gubbound_undo(nd, b, stacked, clip);
    case MOD_ROWTYPE: return contype_undo(nd, b);
    case MOD_UB_CONT: return upperbound_cont_undo(nd, b);
    case MOD_LB_CONT: return lowerbound_cont_undo(nd, b);
    case MOD_CUT_LE:
    case MOD_CUT_GE:
    case MOD_CUT_EQ: return contype_undo_gcons(nd, b);
    case MOD_COEF_GE: return coe_undo_ge(nd, b, clip);
    case MOD_COEF_LE: return coe_undo_le(nd, b, clip);
    default: return 0;
    }
}

void undo_bin_entry(int code, bnb *b, int stacked, int clip)
{
    const int j = code >= 0 ? code : ~code;
    if (j < b->lpdata.n) {
        node r = bin_record(code);
        if (r.mod_kind == MOD_UB)
            upperbound_undo(&r, b, stacked, clip);
        else
            lowerbound_undo(&r, b, stacked, clip);
    } else if (slack_row_ok(b, j - b->lpdata.n)) {
        node r{};
        r.mod_kind = MOD_ROWTYPE;
        r.mod_index = j - b->lpdata.n;
        contype_undo(&r, b);
    }
}

}  // namespace

int upperbound_apply(node *rec, bnb *b, int stacked, int save, int *infeas)
{
    *infeas = 0;
    const int j = rec->mod_index;
    const double glb = b->col_lb[j], gub = b->col_ub[j];
    const int k = int_pos(b, j);
    if (k < 0) {
        if (glb - 0.1 > rec->mod_new.i) {
            *infeas = 1;
            return 0;
        }
        if (save && gub <= 2147483647.0) {
            const int g = to_int(gub);
            rec->mod_old.i = std::min(rec->mod_old.i, g);
            rec->mod_new.i = std::min(rec->mod_new.i, g);
        }
        return 0;
    }
    int *ilb = b->int_lb(), *iub = b->int_ub();
    if (ilb[k] > rec->mod_new.i) *infeas = 1;
    const int cur = iub[k];
    if (cur == ilb[k]) --b->n_fixed_ints;
    int old = rec->mod_old.i, nw = rec->mod_new.i;
    if (gub < 2147483645.0) {
        const int g = to_int(gub);
        old = std::min(old, g);
        nw = std::min(nw, g);
    }
    if (save) {
        rec->mod_old.i = std::min(old, cur);
        nw = std::min(nw, cur);
        rec->mod_new.i = nw;
    }
    lpdata_update_row_ubound(&b->lpdata, j, cur, nw);
    iub[k] = nw;
    if (nw == ilb[k]) ++b->n_fixed_ints;
    return push_ub(b, j, k, nw, stacked);
}

int lowerbound_apply(node *rec, bnb *b, int stacked, int save, int *infeas)
{
    *infeas = 0;
    const int j = rec->mod_index;
    const double glb = b->col_lb[j], gub = b->col_ub[j];
    const int k = int_pos(b, j);
    if (k < 0) {
        if (rec->mod_new.i > gub + 0.1) {
            *infeas = 1;
            return 0;
        }
        if (save && glb >= -2147483648.0) {
            const int g = to_int(glb);
            rec->mod_old.i = std::max(rec->mod_old.i, g);
            rec->mod_new.i = std::max(rec->mod_new.i, g);
        }
        return 0;
    }
    int *ilb = b->int_lb(), *iub = b->int_ub();
    if (iub[k] < rec->mod_new.i) *infeas = 1;
    if (glb > -2147483646.0) {
        const int g = to_int(glb);
        rec->mod_old.i = std::max(rec->mod_old.i, g);
        rec->mod_new.i = std::max(rec->mod_new.i, g);
    }
    int nw = rec->mod_new.i;
    if (save) {
        rec->mod_old.i = std::max(ilb[k], rec->mod_old.i);
        nw = std::max(nw, ilb[k]);
        rec->mod_new.i = nw;
    }
    const int cur = ilb[k];
    if (cur == iub[k]) --b->n_fixed_ints;
    lpdata_update_row_lbound(&b->lpdata, j, cur, nw);
    ilb[k] = nw;
    if (nw == iub[k]) ++b->n_fixed_ints;
    return push_lb(b, j, k, nw, stacked);
}

int upperbound_undo(node *rec, bnb *b, int stacked, int clip)
{
    const int j = rec->mod_index;
    const int k = int_pos(b, j);
    if (k < 0) return 0;
    int *ilb = b->int_lb(), *iub = b->int_ub();
    const int cur = iub[k];
    if (cur == ilb[k]) --b->n_fixed_ints;
    int old = rec->mod_old.i, nw = rec->mod_new.i;
    if (b->col_ub[j] < 2147483645.0) {
        const int g = to_int(b->col_ub[j]);
        old = std::min(old, g);
        nw = std::min(nw, g);
    }
    if (clip) rec->mod_new.i = std::min(nw, cur);
    lpdata_update_row_ubound(&b->lpdata, j, cur, old);
    iub[k] = old;
    if (old == ilb[k]) ++b->n_fixed_ints;
    return push_ub(b, j, k, old, stacked);
}

int lowerbound_undo(node *rec, bnb *b, int stacked, int clip)
{
    const int j = rec->mod_index;
    const int k = int_pos(b, j);
    if (k < 0) return 0;
    int *ilb = b->int_lb(), *iub = b->int_ub();
    const int cur = ilb[k];
    if (cur == iub[k]) --b->n_fixed_ints;
    int old = rec->mod_old.i, nw = rec->mod_new.i;
    if (b->col_lb[j] > -2147483646.0) {
        const int g = to_int(b->col_lb[j]);
        old = std::max(old, g);
        nw = std::max(nw, g);
    }
    if (clip) rec->mod_new.i = std::max(cur, nw);
    lpdata_update_row_lbound(&b->lpdata, j, cur, old);
    ilb[k] = old;
    if (old == iub[k]) ++b->n_fixed_ints;
    return push_lb(b, j, k, old, stacked);
}

namespace {

int cont_ub(node *rec, bnb *b, double v)
{
    const int j = rec->mod_index;
    v = std::min(v, b->col_ub[j]);
    if (b->cur_ub) b->cur_ub[j] = v;
    return bnb_KXmodifyUpperBounds(b, 1, &j, &v) ? 2015 : 0;
}

int cont_lb(node *rec, bnb *b, double v)
{
    const int j = rec->mod_index;
    v = std::max(v, b->col_lb[j]);
    if (b->cur_lb) b->cur_lb[j] = v;
    return bnb_KXmodifyLowerBounds(b, 1, &j, &v) ? 2015 : 0;
}

}  // namespace

int upperbound_cont_apply(node *rec, bnb *b)
{
    return cont_ub(rec, b, rec->mod_new.d);
}

int upperbound_cont_undo(node *rec, bnb *b)
{
    return cont_ub(rec, b, rec->mod_old.d);
}

int lowerbound_cont_apply(node *rec, bnb *b)
{
    return cont_lb(rec, b, rec->mod_new.d);
}

int lowerbound_cont_undo(node *rec, bnb *b)
{
    return cont_lb(rec, b, rec->mod_old.d);
}

int rhs_apply(node *rec, bnb *b)
{
    const int r = rec->mod_index;
    if (r < 0 || r >= b->lpdata.m) return 0;
    const int s = b->lpdata.rtype[r];
    const double v = rec->mod_new.i;
    if ((s < 0 && v > b->row_rhs[r]) || (s > 0 && v < b->row_rhs[r])) return bnb_modify_rhs(b, r, v);
    return 0;
}

int rhs_undo(node *rec, bnb *b)
{
    const int r = rec->mod_index;
    if (r < 0 || r >= b->lpdata.m) return 0;
    const int s = b->lpdata.rtype[r];
    if (s != 1 && s != -1) return 0;
    const double g = b->row_rhs[r];
    if (rec->mod_aux == -1) {
        const double old = rec->mod_old.i;
        return bnb_modify_rhs(b, r, s < 0 ? std::max(old, g) : std::min(old, g));
    }
    if (bnb_model_rhs(b, r) != g) return bnb_modify_rhs(b, r, g);
    return 0;
}

int contype_apply(node *rec, bnb *b)
{
    const int r = rec->mod_index;
    if (r >= b->lpdata.m) return bnb_cut_activate(b, r - b->lpdata.m, 1);
    const int c = rec->mod_new.i;
    const char t = c == -2 ? 'N' : c == 1 ? 'L' : c == -1 ? 'G' : 'E';
    return bnb_modify_contype(b, r, t);
}

int contype_undo(node *rec, bnb *b)
{
    const int r = rec->mod_index;
    if (r >= b->lpdata.m) return bnb_cut_activate(b, r - b->lpdata.m, 0);
    const int s = b->lpdata.rtype[r];
    const char t = (s == 0 || (b->lpdata.rflag[r] & LPD_RF_ASEQ)) ? 'E' : s < 0 ? 'G' : 'L';
    return bnb_modify_contype(b, r, t);
}

namespace {

int cut_apply(node *rec, bnb *b, char type)
{
    const int r = rec->mod_index;
    if (r < b->lpdata.m) return 0;
    return bnb_cut_rhs_type(b, r - b->lpdata.m, static_cast<double>(rec->mod_new.i), type);
}

}  // namespace

int contype_apply_le(node *rec, bnb *b)
{
    return cut_apply(rec, b, 'L');
}

int contype_apply_ge(node *rec, bnb *b)
{
    return cut_apply(rec, b, 'G');
}

int contype_apply_eq(node *rec, bnb *b)
{
    return cut_apply(rec, b, 'E');
}

int contype_undo_gcons(node *rec, bnb *b)
{
    const int r = rec->mod_index;
    if (r < b->lpdata.m) return 0;
    return bnb_cut_activate(b, r - b->lpdata.m, 0);
}

int gubbound_apply(node *rec, bnb *b, int stacked, int save)
{
    return gub_walk(rec, b, stacked, save, false);
}

int gubbound_undo(node *rec, bnb *b, int stacked, int clip)
{
    return gub_walk(rec, b, stacked, clip, true);
}

int coe_apply_ge(node *rec, bnb *b, int save)
{
    return coe_apply(rec, b, save, true);
}

int coe_apply_le(node *rec, bnb *b, int save)
{
    return coe_apply(rec, b, save, false);
}

int coe_undo_ge(node *rec, bnb *b, int clip)
{
    return coe_undo(rec, b, clip, true);
}

int coe_undo_le(node *rec, bnb *b, int clip)
{
    return coe_undo(rec, b, clip, false);
}

int apply_bin_node_modification(int entry, bnb *b, int stacked, int save, int *infeas)
{
    const int code = b->node_pool.bins[entry].code;
    const int j = code >= 0 ? code : ~code;
    const int n = b->lpdata.n;
    if (j < n) {
        if (b->col_lb[j] == b->col_ub[j]) return 0;
        node r = bin_record(code);
        int inf = 0;
        if (r.mod_kind == MOD_UB)
            upperbound_apply(&r, b, stacked, save, &inf);
        else
            lowerbound_apply(&r, b, stacked, save, &inf);
        *infeas += inf;
        return save && r.mod_old.i == r.mod_new.i ? 1 : 0;
    }
    if (slack_row_ok(b, j - n)) {
        node r{};
        r.mod_kind = MOD_ROWTYPE;
        r.mod_index = j - n;
        r.mod_new.i = 0;
        contype_apply(&r, b);
    }
    return 0;
}

int apply_bin_modification(int nd, bnb *b, int stacked, int save)
{
    node_pool &pool = b->node_pool;
    int infeas = 0, prev = -1;
    int e = pool.nodes[nd].bin_list;
    while (e >= 0) {
        const int next = pool.bins[e].next;
        if (apply_bin_node_modification(e, b, stacked, save, &infeas)) {
            if (prev < 0)
                pool.nodes[nd].bin_list = next;
            else
                pool.bins[prev].next = next;
            node_free_binNode(&pool, e);
        } else {
            prev = e;
        }
        e = next;
    }
    return infeas;
}

void undo_bin_modification(int nd, bnb *b, int stacked, int clip)
{
    for (int e = b->node_pool.nodes[nd].bin_list; e >= 0; e = b->node_pool.bins[e].next)
        undo_bin_entry(b->node_pool.bins[e].code, b, stacked, clip);
}

void undo_bin_modification_j(int nd, bnb *b, int stacked, int clip, int j)
{
    for (int e = b->node_pool.nodes[nd].bin_list; e >= 0; e = b->node_pool.bins[e].next) {
        const int code = b->node_pool.bins[e].code;
        if ((code >= 0 ? code : ~code) == j) undo_bin_entry(code, b, stacked, clip);
    }
}

int apply_modification(int nd, bnb *b, int stacked, int save, int with_bins)
{
    assert(nd >= 0 && nd < b->node_pool.used);
    int infeas = 0;
    if (with_bins) infeas += apply_bin_modification(nd, b, stacked, save);
    node *rec = &b->node_pool.nodes[nd];
    if (rec->parent != -1) {
        int inf = 0;
        apply_own(rec, b, stacked, save, &inf);
        infeas += inf;
    }
    return infeas;
}

void undo_modification(int nd, bnb *b, int stacked, int clip, int with_bins)
{
    assert(nd >= 0 && nd < b->node_pool.used);
    undo_own(&b->node_pool.nodes[nd], b, stacked, clip);
    if (with_bins) undo_bin_modification(nd, b, stacked, clip);
}

void undo_modification_j(int nd, bnb *b, int stacked, int clip, int with_bins, int j)
{
    node *rec = &b->node_pool.nodes[nd];
    if ((rec->mod_kind == MOD_UB || rec->mod_kind == MOD_LB) && rec->mod_index == j) undo_own(rec, b, stacked, clip);
    if (with_bins) undo_bin_modification_j(nd, b, stacked, clip, j);
}

int bnb_update_bounds_stack(bnb *b, double *values)
{
    bnb_bound_stacks &s = b->stacks;
    const int n = b->lpdata.n;
    const int *idx = b->int_index();
    int rc = 0;
    for (int side = 0; side < 2; ++side) {
        const bool lower = side == 0;
        int32_t *stack = lower ? s.lb_stack : s.ub_stack;
        int32_t *marked = lower ? s.lb_marked : s.ub_marked;
        int32_t &len = lower ? s.lb_stack_len : s.ub_stack_len;
        int cnt = 0;
        for (int t = 0; t < len; ++t) {
            const int j = stack[t];
            if (j < 0 || j >= n || idx[j] < 0) continue;
            const int k = idx[j];
            if (!marked[k]) continue;
            marked[k] = 0;
            double v;
            if (lower) {
                const int il = b->int_lb()[k];
                v = std::max(il <= -2147483646 ? -1e30 : static_cast<double>(il), b->col_lb[j]);
                if (v == bnb_model_lb(b, j)) continue;
            } else {
                const int iu = b->int_ub()[k];
                v = std::min(iu > 2147483644 ? 1e30 : static_cast<double>(iu), b->col_ub[j]);
                if (v == bnb_model_ub(b, j)) continue;
            }
            stack[cnt] = j;
            values[cnt++] = v;
        }
        len = 0;
        if (cnt > 0) {
            const int e = lower ? bnb_KXmodifyLowerBounds(b, cnt, stack, values)
                                : bnb_KXmodifyUpperBounds(b, cnt, stack, values);
            if (e && !rc) rc = 2015;
        }
    }
    return rc;
}
