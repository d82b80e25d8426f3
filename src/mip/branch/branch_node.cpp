/* Branching at a solved node: fixing on the fractional list, the plan and
 * candidate filters of strong branching, the choice of a column, the
 * re-solve and stale-point tests, and the children; the benign split of a
 * node whose LP failed. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/branch/cut_branch.h"
#include "mip/cuts/cut_pool.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"

namespace {

bool is_tree_root(const bnb *b, int nd)
{
    if (b->parts.n_parts > 0 && b->parts.part_root) return b->parts.part_root[b->parts.cur_part] == nd;
    return b->top_node == nd || b->node_pool.nodes[nd].parent < 0;
}

double colsum_abs(bnb *b, int j)
{
    const int nz = m_b_get_acol_nnzj(b, j);
    const double *v = m_b_get_acol_valj(b, j);
    double s = 0;
    for (int t = 0; t < nz; ++t) s += std::fabs(v[t]);
    return s;
}

/* The list of one call: first segment [0, nfrac), second behind it; floor
 * and fractional part move with every swap and removal. */
struct frac_list {
    int *cols;
    int *floors;
    double *fracs;
    int n;     /* first segment */
    int extra; /* second segment */
};

void swap_entries(frac_list &L, int a, int c)
{
    std::swap(L.cols[a], L.cols[c]);
    std::swap(L.floors[a], L.floors[c]);
    std::swap(L.fracs[a], L.fracs[c]);
}

/* Removes first-segment entry t: the last first-segment entry fills it
 * and the second segment closes up behind. */
void remove_first(frac_list &L, int t)
{
    const int last = L.n - 1;
    L.cols[t] = L.cols[last];
    L.floors[t] = L.floors[last];
    L.fracs[t] = L.fracs[last];
    for (int s = 0; s < L.extra; ++s) {
        L.cols[last + s] = L.cols[L.n + s];
        L.floors[last + s] = L.floors[L.n + s];
        L.fracs[last + s] = L.fracs[L.n + s];
    }
    --L.n;
}

/* Rule 5: fixed integers and links to the parent's column over the rows
 * of each listed column. */
int rule5_choice(bnb *b, int nd, const frac_list &L)
{
    const lpdata &lp = b->lpdata;
    const node &cur = b->node_pool.nodes[nd];
    if (!lp.arow || cur.parent < 0) return -1;
    const int pcol = b->node_pool.nodes[cur.parent].mod_index;
    int best = -1, bf = 0, bl = 0;
    for (int t = 0; t < L.n; ++t) {
        const int j = L.cols[t];
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        int fixed = 0, link = 0;
        for (int q = 0; q < nz; ++q) {
            const int r = rows[q];
            for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e) {
                const int c = lp.arow->subs[e];
                if (c == pcol) ++link;
                if (c == j) continue;
                const int p = b->int_index()[c];
                if (p >= 0 && b->int_lb()[p] == b->int_ub()[p]) ++fixed;
            }
        }
        if (fixed == 0 && link == 0) continue;
        if (best < 0 || fixed > bf || (fixed == bf && link > bl)) {
            best = t;
            bf = fixed;
            bl = link;
        }
    }
    return best;
}

/* Candidate filters: candidates are the last ncand entries; columns that
 * are no candidates move to the front.  Returns ncand. */
int filter_candidates(bnb *b, frac_list &L, bool full)
{
    const int n = L.n;
    int front = 0; /* entries before front are no candidates */
    auto move_front = [&](int t) { swap_entries(L, front++, t); };
    /* controlled columns of a switch pair still below their minimum */
    const SClist &sc = b->sc_list;
    if (sc.entries && sc.entry_of && b->lpdata.cflag) {
        for (int t = front; t < n; ++t) {
            const int j = L.cols[t];
            if (!(b->lpdata.cflag[j] & LPD_CF_CONTROLLED)) continue;
            const int e = sc.entry_of[j] - 1;
            if (e < 0 || e >= sc.len || sc.entries[e].sccol != j) continue;
            if (L.floors[t] < static_cast<int>(std::trunc(sc.entries[e].loratio + 1e-5))) move_front(t);
        }
    }
    /* variable-bound literals of general integers */
    if (b->vub_switch) {
        const int keep = front;
        for (int t = front; t < n; ++t) {
            const int j = L.cols[t];
            const int p = b->int_index()[j];
            if (b->int_ub()[p] - b->int_lb()[p] > 1 && b->vub_switch[j] != 0) move_front(t);
        }
        if (front == n) front = keep;
    }
    /* priorities */
    if (b->col_priority && front < n) {
        const int *pr = b->col_priority;
        bool all_same = true;
        for (int t = 0; t < n; ++t)
            if (pr[L.cols[t]] != pr[L.cols[0]]) all_same = false;
        if (!all_same) {
            const int mode = b->strat.branch_prio;
            int top = INT32_MIN;
            bool any = false;
            for (int t = front; t < n; ++t) {
                const double f = std::fabs(L.fracs[t]);
                if (std::min(f, 1 - f) > 1e-4) {
                    top = std::max(top, pr[L.cols[t]]);
                    any = true;
                }
            }
            if (any) {
                for (int t = front; t < n; ++t) {
                    const int j = L.cols[t];
                    const double f = std::fabs(L.fracs[t]);
                    const bool competes = std::min(f, 1 - f) > 1e-4;
                    bool keep;
                    if (mode == 0 || mode == 1 || mode == 3)
                        keep = pr[j] == top && (competes || (b->lpdata.colcla && b->lpdata.colcla[j] == 16));
                    else
                        keep = competes;
                    if (!keep) move_front(t);
                }
            }
        }
    }
    const lpdata &lp = b->lpdata;
    /* GUB-literal rows: of the listed literals of such a row the costliest
     * to leave at its value stays a candidate, the others leave */
    if (!b->col_priority && b->gub_literal_rows && front == 0 && b->vub_switch && lp.arow && lp.rflag) {
        const int ncol = lp.n;
        int *mark = b->col_scratch;
        for (int t = 0; t < n; ++t) mark[L.cols[t]] = 1;
        std::vector<int> drop;
        for (int r = 0; r < lp.m; ++r) {
            if (!(lp.rflag[r] & 0x20000)) continue;
            int win = -1;
            double ws = 0, wv = 0;
            const int beg = lp.arow->adjlist[r], end = lp.arow->adjlist[r + 1];
            const auto literal = [&](int c, double *value) {
                const int q = std::abs(b->vub_switch[c]);
                if (q >= 1 && q <= ncol) {
                    *value = b->node_sol.x[q - 1];
                    return q - 1;
                }
                if (q > ncol && q <= 2 * ncol) {
                    *value = 1 - b->node_sol.x[q - ncol - 1];
                    return q - ncol - 1;
                }
                return -1;
            };
            for (int e = beg; e < end; ++e) {
                double v = 0;
                const int c = literal(lp.arow->subs[e], &v);
                if (c < 0 || mark[c] != 1) continue;
                const double sc = std::fabs(b->model->obj_coef[c]) * (1 - v);
                if (win < 0 || sc > ws + 1 || (std::fabs(sc - ws) <= 1 && v < wv)) {
                    win = c;
                    ws = sc;
                    wv = v;
                }
            }
            for (int e = beg; e < end && win >= 0; ++e) {
                double v = 0;
                const int c = literal(lp.arow->subs[e], &v);
                if (c >= 0 && c != win && mark[c] == 1) drop.push_back(c);
            }
        }
        for (int t = 0; t < n; ++t) mark[L.cols[t]] = 0;
        for (int c : drop) mark[c] = 1;
        for (int t = front; t < n; ++t)
            if (mark[L.cols[t]]) move_front(t);
        for (int c : drop) mark[c] = 0;
        if (front == n) front = 0;
    }
    /* GUB rows: a member at 0.9 or more leaves its row to itself */
    if (lp.rclass && lp.arow && b->ipdata.ngubrow > 0 && front < n) {
        int *mark = b->col_scratch; /* 1 + position of a listed column */
        for (int t = front; t < n; ++t) mark[L.cols[t]] = t + 1;
        std::vector<int> drop;
        for (int t = front; t < n; ++t) {
            const int j = L.cols[t];
            const int nz = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            for (int q = 0; q < nz; ++q) {
                const int r = rows[q];
                const int cls = lp.rclass[r];
                if (cls != 3 && cls != 15) continue;
                const double sg = cls == 15 ? -1.0 : 1.0;
                int win = -1;
                double wv = -1;
                for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e) {
                    const int c = lp.arow->subs[e];
                    if (!mark[c]) continue;
                    const double x = b->node_sol.x[c];
                    const double v = sg * lp.arow->vals[e] < 0 ? 1 - x : x;
                    if (v > wv) {
                        wv = v;
                        win = c;
                    }
                }
                if (win < 0 || wv < 0.9) continue;
                for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e) {
                    const int c = lp.arow->subs[e];
                    if (mark[c] && c != win) drop.push_back(c);
                }
            }
        }
        for (int t = front; t < n; ++t) mark[L.cols[t]] = 0;
        if (!drop.empty()) {
            for (int c : drop) mark[c] = 1;
            for (int t = front; t < n; ++t)
                if (mark[L.cols[t]]) move_front(t);
            for (int c : drop) mark[c] = 0;
            if (front == n) front = 0;
        }
    }
    int ncand = n - front;
    if (full && n <= 10 && ncand <= 5 && ncand < n) ncand = n;
    return ncand;
}

}  // namespace

int node_pushBenignNode(heap *h, int nd, node_pool *pool)
{
    pool->nodes[nd].flags |= NODE_BENIGN;
    return heap_insert(h, nd, pool) ? KXERR_OUT_OF_MEMORY : 0;
}

int node_branchandSpawnChildren_no_fracs(int nd, bnb *b)
{
    const int nint = b->ipdata.nint;
    int best = -1;
    float bv = 0;
    for (int k = 0; k < nint; ++k) {
        if (b->int_lb()[k] == b->int_ub()[k]) continue;
        const int j = b->int_cols()[k];
        if (b->parts.n_parts > 0 && b->parts.col_part && b->parts.col_part[j] - 1 != b->parts.cur_part) continue;
        const float v = std::min(b->pc_down()[k], b->pc_up()[k]);
        if (best < 0 || v > bv) {
            best = k;
            bv = v;
        }
    }
    if (best < 0) return 0;
    b->node_pool.nodes[nd].flags |= NODE_CONTRA;
    const int l = b->int_lb()[best], u = b->int_ub()[best];
    int t;
    const auto mid = [](int lo, int up) {
        const long long v = lo + (static_cast<long long>(up) - lo) / 2;
        return v < up ? static_cast<int>(v) : up - 1;
    };
    if (u > 1000000) {
        if (l < -999999)
            t = 0;
        else if (l < 0)
            t = mid(l, u);
        else
            t = l < u - 1 ? l + 1 : u - 1;
    } else if (l < -999999) {
        t = u <= 0 ? u - 1 : 0;
    } else {
        t = mid(l, u);
    }
    const int rc = make_sons(b, nd, nint, b->int_cols()[best], t, nullptr, 0.5, nullptr);
    if (rc) return rc;
    if (!is_tree_root(b, nd)) b->node_pool.nodes[nd].basis = -1;
    return 0;
}

namespace {

enum { CUT_STEP_NONE = -1, CUT_STEP_DONE = 0 };

/* Branching on an objective cut at nd instead of column j: CUT_STEP_NONE
 * when the column is branched as usual, CUT_STEP_DONE when the children
 * are made, else an error code. */
int cut_branch_step(bnb *b, int nd, int j, int floor_j, double frac_j, int nfrac0, int nlist, double z,
                    const sb_log *log, const sb_outcome *outcome)
{
    node_pool &pool = b->node_pool;
    const int n = b->lpdata.n, m = b->lpdata.m, nint = b->ipdata.nint;
    cut_branch_rec rec{};
    for (int i = 0; log && i < log->count && i < SB_LOG_CAP; ++i) {
        const sb_log_entry &e = log->entries[i];
        if (e.column != j) continue;
        rec = {e.down.valid, e.down.bound, e.up.valid, e.up.bound};
        break;
    }
    const int dlen = 2 * (n + m) + nint + 16;
    const int ilen = nint + 3 * n + 2 * m + 16;
    std::vector<double> dw(static_cast<size_t>(dlen));
    std::vector<int> iw(static_cast<size_t>(ilen));
    cut_branch_out o{};
    const int at_root = pool.nodes[nd].parent < 0;
    const int r = check_cut_branch_use_obj(b, j, &rec, dw.data(), iw.data(), dlen, frac_j, z, ilen, at_root, nd, &o);
    if (o.err) return o.err;
    if (r == 1) {
        int Lc = -1, Rc = -1;
        const int rc = make_cut_sons(b, nd, o.cut, nfrac0, b->n_child <= 1 ? 1 : 0, o.rebranch_down, o.down_rhs,
                                     o.up_rhs, o.down_bound, o.up_bound, o.rebranch_up, o.down_is_eq, o.up_is_eq,
                                     o.down_fixes_all, &Lc, &Rc);
        if (rc) return rc;
        b->cut_branch_count += 2;
        if (!is_tree_root(b, nd)) pool.nodes[nd].basis = -1;
        const int again[2] = {o.rebranch_down ? Lc : -1, o.rebranch_up ? Rc : -1};
        for (int c : again) {
            if (c < 0) continue;
            const int rc2 = make_sons(b, c, nfrac0, j, floor_j, nullptr, frac_j, nullptr);
            if (rc2) return rc2;
            pool.nodes[c].basis = -1; /* its reference was released when it left the open nodes */
        }
        return CUT_STEP_DONE;
    }
    if (r == 2) {
        if (pool.nodes[nd].parent >= 0) {
            int w = -1;
            if (node_get_freeNode(&pool, &w)) return KXERR_OUT_OF_MEMORY;
            node *x = node_initialize(w, -1, pool.nodes[nd].depth, &pool);
            x->mod_kind = MOD_ROWTYPE;
            x->mod_index = o.cut + m;
            x->flags |= NODE_CONTRA;
            x->basis = -1;
            x->nfrac = static_cast<int16_t>(std::min(nlist, 32767));
            node_insert_parent(nd, w, b, -1);
            b->cut_branch_count += 1;
        } else {
            const unsigned char f8 = 8;
            KXunsetCutsFlag(b->model, 1, &o.cut, &f8);
        }
        const int rc = make_sons(b, nd, nfrac0, j, floor_j, outcome, frac_j, nullptr);
        if (rc) return rc;
        if (!is_tree_root(b, nd)) pool.nodes[nd].basis = -1;
        return CUT_STEP_DONE;
    }
    return CUT_STEP_NONE;
}

}  // namespace

int node_branchandSpawnChildren(int nd, bnb *b, int *resolve, int *n_extra, int *cut_off, int imply_ok)
{
    *resolve = 0;
    *cut_off = 0;
    node_pool &pool = b->node_pool;
    const lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m, nint = ip.nint;
    const double sense = lp.objsign;
    const bool full_solve = b->is_sub_mip == 0 || b->sub_mode >= 2;
    const bool has_inc = b->prune_obj < 1e30;
    const int SBL = b->strat.strong_branch_level;
    const int quick = full_solve && SBL > 0 ? 4 : 0;
    const bool single = b->parts.n_parts == 0;
    const bool nl_block = lp.has_nl != 0; /* nonlinear rows (no second switch is kept) */
    int ncuts = 0;
    KXgetCutsInfo(b->model, &ncuts, nullptr);
    pool.ref_bound = single ? b->global_bound : b->parts.part_bound[b->parts.cur_part];
    const int inc0 = b->incumbent_updates;
    const int depth = pool.nodes[nd].depth;
    const double node_obj = b->node_sol.obj;
    const double *x = b->node_sol.x;

    /* scratch of this call */
    const int nf_in = ip.nfrac;
    const int ne_in = n_extra ? *n_extra : 0;
    const int cap = nf_in + ne_in + 1;
    std::vector<int> floors(cap), saved_cols(cap), mark(2 * static_cast<size_t>(nint) + 2), cg(n + 1);
    std::vector<double> fracs(cap), saved_x(cap);
    frac_list L{ip.frac_list, floors.data(), fracs.data(), nf_in, ne_in};

    branch_dual_info info{};
    info.objcut_mult = b->cut_value;
    info.objcut_binding = b->cut_flag;
    info.node_obj = node_obj;
    std::vector<double> rc_copy; /* the node's reduced costs after fixing */
    std::vector<float> rc_val;
    std::vector<int> rc_col;

    /* 2. reduced-cost candidate list */
    if (depth < 11 && (full_solve || has_inc) && b->strat.redcost_fix_cutoff_tree > 0 &&
        b->node_rel_dual_infeas <= 1e-7 && !lp.has_nl && pool.nodes[nd].parent >= 0 && single && nint > 0 &&
        b->node_sol.dj) {
        double mx = 0;
        for (int k = 0; k < nint; ++k) {
            if (b->int_lb()[k] == b->int_ub()[k]) continue;
            const int j = b->int_cols()[k];
            const double d = b->node_sol.dj[j];
            if (std::fabs(d) > 1e-6) {
                rc_val.push_back(static_cast<float>(d));
                rc_col.push_back(j);
                mx = std::max(mx, std::fabs(d));
            } else {
                ++info.rc_small;
            }
        }
        if (!rc_val.empty() && mx >= 0.01) {
            info.rc_val = rc_val.data();
            info.rc_col = rc_col.data();
            info.rc_count = static_cast<int>(rc_val.size());
            info.rc_max = mx;
        }
    }

    /* 3. strong-branching plan */
    const int iter_thr = n > 100 * m ? 1000 : n > 50 * m ? 500 : 250;
    int depth_thr, mult;
    bool expensive;
    bool full = false;
    bool go_b;
    if (b->sb_avg_iters > iter_thr && depth > 3) {
        b->sb_avg_iters /= 2;
        depth_thr = 0;
        mult = 0;
        expensive = true;
        go_b = true;
    } else {
        if (full_solve && b->node_count > 10000) {
            depth_thr = b->node_count > 20000 ? 50 : 30;
            mult = b->node_count > 20000 ? 5 : 3;
            expensive = false;
        } else {
            depth_thr = 10;
            mult = 1;
            expensive = true;
        }
        go_b = mult * SBL <= depth;
    }
    bool go_c = !go_b;
    if (go_b) {
        if (nf_in < 5 && b->search_status != 3 && b->strat.use_cutoff_obj == 0)
            go_c = true;
        else if (pool.used > 100000 && pool.used / (b->node_count + 1) > 50 && expensive && depth < 3 * SBL)
            go_c = true;
        else
            full = false;
    }
    if (go_c) {
        if (SBL < 1 || nl_block) {
            full = false;
        } else if (n > 2 * nint) {
            if (depth > SBL / 2 && b->LP_count > 2 * b->Branch_count)
                full = false;
            else if (depth > SBL / 3 + 1)
                full = b->LP_count <= 3 * b->Branch_count;
            else
                full = true;
        } else {
            full = true;
        }
    }

    /* 4. fractional values */
    int cnt = L.n;
    ipdata_compute_fracs(&ip, x, &cnt, L.cols, L.floors, L.fracs, 0);
    if (cnt < L.n) { /* the second segment closes up behind the kept ones */
        for (int s = 0; s < L.extra; ++s) L.cols[cnt + s] = L.cols[L.n + s];
        L.n = cnt;
    }
    if (L.extra > 0) {
        int ce = L.extra;
        ipdata_compute_fracs(&ip, x, &ce, L.cols + L.n, L.floors + L.n, L.fracs + L.n, 0);
        L.extra = ce;
    }
    const int nfrac0 = L.n;
    node_calculate_psoudo_estimates(b, L.n, L.cols, x);

    int chosen = -1;
    int from_root_score = 0;
    int nfixed = 0, nleft = 0, ncand = 0, lifted = 0;
    sb_outcome outcome{};
    sb_log *log = nullptr;
    std::vector<sb_log> log_store(1);
    log = log_store.data();
    log->count = 0;
    bool removed_first = false;
    int F = 0;

    /* 5. fixed rules */
    if (b->strat.branch_rule == 4 && L.n > 0) {
        double bs = -1;
        for (int t = 0; t < L.n; ++t) {
            const double s = colsum_abs(b, L.cols[t]);
            if (s > bs) {
                bs = s;
                chosen = t;
            }
        }
    } else if (b->strat.branch_rule == 5) {
        chosen = rule5_choice(b, nd, L);
    }

    /* 6. estimate shortcut */
    if (chosen < 0 && !full && b->use_estimates && has_inc && L.n > 0 && b->est_up()) {
        int bu = -1, bd = -1;
        float eu = 0, ed = 0;
        for (int t = 0; t < L.n; ++t) {
            const int k = b->int_index()[L.cols[t]];
            if (b->est_up()[k] > eu) {
                eu = b->est_up()[k];
                bu = t;
            }
            if (b->est_down()[k] > ed) {
                ed = b->est_down()[k];
                bd = t;
            }
        }
        const double gap = std::fabs(node_obj - b->prune_obj);
        if (bu >= 0 && eu >= gap && lp.colcla && lp.colcla[L.cols[bu]] == 3)
            chosen = bu;
        else if (bd >= 0 && ed >= gap)
            chosen = bd;
        else if (bu >= 0 && eu >= gap)
            chosen = bu;
    }

    bool skip_to_children = chosen >= 0 || (b->strat.branch_rule == 4 && L.n == 0);
    bool infeasible = false;
    if (!skip_to_children) {
        /* 7. GUB survey and saved copy */
        setup_clique_frac_reduced(b, L.n, L.cols, L.fracs);
        for (int t = 0; t < L.n; ++t) {
            saved_cols[t] = L.cols[t];
            saved_x[t] = x[L.cols[t]];
        }
        const int nsaved = L.n;

        /* 8. fixing on the lists */
        int *mlb = nullptr, *mub = nullptr;
        int fix_node = nd;
        if (!is_tree_root(b, nd) && nint > ip.nbin) {
            mlb = mark.data();
            mub = mark.data() + nint;
            std::vector<int> buf(2 * static_cast<size_t>(nint) + 2);
            if (bnb_setup_node_markers(b, nd, mlb, mub, buf.data(), static_cast<int>(buf.size()), 1, 0) < 0)
                infeasible = true;
        } else if (is_tree_root(b, nd)) {
            fix_node = -1;
        }
        while (!infeasible) {
            int c1 = L.n;
            const int r1 = node_check_frac_list(b, fix_node, &c1, L.cols, L.fracs, L.floors, mlb, mub, cg.data());
            if (r1 == -2) return KXERR_OUT_OF_MEMORY;
            if (r1 == -1) {
                infeasible = true;
                break;
            }
            if (r1 > 0) {
                /* the second segment closes up behind the shorter first one */
                for (int s = 0; s < L.extra; ++s) {
                    L.cols[c1 + s] = L.cols[L.n + s];
                    L.floors[c1 + s] = L.floors[L.n + s];
                    L.fracs[c1 + s] = L.fracs[L.n + s];
                }
                L.n = c1;
                removed_first = true;
            }
            int c2 = L.extra;
            int r2 = 0;
            if (c2 > 0) {
                r2 = node_check_frac_list(b, fix_node, &c2, L.cols + L.n, L.fracs + L.n, L.floors + L.n, mlb, mub,
                                          cg.data());
                if (r2 == -2) return KXERR_OUT_OF_MEMORY;
                if (r2 == -1) {
                    infeasible = true;
                    break;
                }
                L.extra = c2;
                imply_ok = 0;
            }
            F += r1 + r2;
            if (r1 + r2 <= 0) break;
        }
        if (n_extra) *n_extra = L.extra;

        /* 9. dual fixing */
        const double dtol = std::min(1e-6, b->tol.feas_tol);
        if (!infeasible && F > 0 && b->node_rel_dual_infeas < dtol && b->node_sol.dj) {
            const int r = bnb_try_fixe_on_tree_use_dual(b, b->node_sol.dj, nd, mlb, mub, b->cut_value);
            if (r < 0) {
                infeasible = true;
            } else if (r > 0) {
                for (int t = 0; t < L.n + L.extra;) {
                    const int p = b->int_index()[L.cols[t]];
                    const bool gone = b->int_lb()[p] == b->int_ub()[p] || L.floors[t] < b->int_lb()[p] ||
                                      L.floors[t] >= b->int_ub()[p];
                    if (!gone) {
                        ++t;
                    } else if (t < L.n) {
                        remove_first(L, t);
                    } else {
                        const int last = L.n + L.extra - 1;
                        L.cols[t] = L.cols[last];
                        L.floors[t] = L.floors[last];
                        L.fracs[t] = L.fracs[last];
                        --L.extra;
                    }
                }
                if (n_extra) *n_extra = L.extra;
            }
        }
        if (b->node_sol.dj) {
            rc_copy.assign(b->node_sol.dj, b->node_sol.dj + n);
            info.saved_rc = rc_copy.data();
        }
        info.use_rc = b->node_sol.dinf < dtol && b->strat.redcost_fix_cutoff_tree > 0;

        /* 10. fathom or re-solve */
        if (infeasible) {
            bnb_free_basic(b, nd);
            *cut_off = 1;
            return 0;
        }
        const bool F_large = F > 20 || (F >= 2 && 4 * F > L.n) || (F >= 11 && full);
        if (F_large) {
            if ((removed_first && pool.used <= 99999) || L.n == 0) {
                *resolve = 1;
                return 0;
            }
        } else if (L.n == 0) {
            *resolve = 1;
            return 0;
        }

        /* 11. root-score shortcut */
        if (b->has_root_rcost && has_inc && !nl_block && b->rc_pos && b->rc_neg) {
            const double g = b->prune_obj - sense * node_obj;
            const double G = b->prune_obj - sense * b->root_lp_obj;
            int best = -1;
            double mbest = 0;
            for (int t = 0; t < L.n; ++t) {
                const int j = L.cols[t];
                const double v = std::max(std::fabs(b->rc_pos[j]), std::fabs(b->rc_neg[j]));
                if (best < 0 || v > mbest) {
                    best = t;
                    mbest = v;
                }
            }
            if (best >= 0 && g > 2 * (G - mbest)) {
                chosen = best;
                from_root_score = 1;
            }
        }

        if (chosen < 0) {
            /* 12. filters */
            ncand = filter_candidates(b, L, full);
            const int first = L.n - ncand;
            nleft = ncand;
            /* 13. choice */
            if (ncand == 1) {
                chosen = first;
            } else if (ncand > 1) {
                int T = quick;
                if (full) {
                    if (is_tree_root(b, nd) && (full_solve || b->strat.use_cutoff_obj > 1)) {
                        T = 50;
                    } else {
                        int sm, mid, lg;
                        if (depth < depth_thr && (m + nint) / 100 > depth_thr &&
                            (4 * m < n || (n < 10000 && m < 500))) {
                            sm = 12, mid = 25, lg = 50;
                            T = 4;
                        } else {
                            sm = 3, mid = 6, lg = 12;
                            T = 3;
                        }
                        if (5 * nint < n && 2 * depth >= mult * SBL) {
                            lg = mid;
                            mid = sm;
                        } else {
                            T = 4;
                        }
                        if (b->LP_count > 3 * b->Branch_count && (b->node_count > 1000 || depth > 4))
                            lg = mid;
                        else
                            T = 4;
                        if (depth <= 3 * SBL) T = lg;
                    }
                }
                int err = 0, sb_node = nd, sb_cut = 0;
                std::vector<int> order(static_cast<size_t>(ncand) * 2 + 2);
                std::vector<int> bsave(4 * static_cast<size_t>(nint) + 2);
                int pos = -1;
                if (T > 0) {
                    int left = ncand;
                    pos = node_strong_branch(b, &left, L.cols + first, L.fracs + first, L.floors + first, &info,
                                             order.data(), bsave.data(), T, &sb_node, &err, &imply_ok,
                                             static_cast<int>(order.size()), static_cast<int>(bsave.size()),
                                             &lifted, &outcome, log, nfrac0, 2, &nfixed, 1, &sb_cut);
                    /* the dropped candidates leave the list: the kept ones stand from first on */
                    const int dropped = ncand - left;
                    if (dropped > 0) {
                        for (int t = first + left; t + dropped < L.n + L.extra; ++t) {
                            L.cols[t] = L.cols[t + dropped];
                            L.floors[t] = L.floors[t + dropped];
                            L.fracs[t] = L.fracs[t + dropped];
                        }
                        L.n -= dropped;
                    }
                    nleft = left;
                } else {
                    nleft = ncand;
                }
                if (err) return err;
                if (sb_cut) {
                    bnb_free_basic(b, nd);
                    *cut_off = 1;
                    return 0;
                }
                if (T > 0) {
                    /* 14. after strong branching */
                    const bool top = is_tree_root(b, nd) && sb_node == nd;
                    if ((nfixed + nleft + 10 < ncand && nleft > 1 && pool.used <= 99999) ||
                        (top && nfixed + nleft + 1 < ncand) || nleft == 0 || b->incumbent_updates != inc0 ||
                        lifted) {
                        *resolve = 1;
                        return 0;
                    }
                    nd = sb_node;
                }
                chosen = pos >= 0 ? first + pos : -1;
                if (chosen < 0) {
                    const int base = L.n - nleft;
                    const int p = node_naiveSelectVar2(node_obj, nleft, L.cols + base, L.fracs + base,
                                                       L.floors + base, b, nullptr, depth);
                    if (p >= 0) chosen = base + p;
                }
                if (chosen >= 0 && b->strat.branch_rule != 2 && b->search_status == 3 && b->model->mipsol &&
                    b->model->mipsol->x) {
                    const int k = b->int_index()[L.cols[chosen]];
                    const double f = std::fabs(L.fracs[chosen]);
                    const double pcmax = std::max(std::fabs(b->pc_up()[k]), std::fabs(b->pc_down()[k]));
                    if (std::min(f, 1 - f) < 0.01 || pcmax < (std::fabs(node_obj - b->best_obj) + 1) * 1e-6) {
                        const int base = L.n - nleft;
                        const int p = node_naiveSelectVar2(node_obj, nleft, L.cols + base, L.fracs + base,
                                                           L.floors + base, b, b->model->mipsol->x, depth);
                        if (p >= 0) chosen = base + p;
                    }
                }
                if (chosen >= 0 && b->vub_switch) {
                    const int v = b->vub_switch[L.cols[chosen]];
                    const int kk = std::abs(v);
                    if (v != 0 && kk <= n) {
                        const int c = kk - 1;
                        for (int t = L.n - nleft; t < L.n; ++t)
                            if (L.cols[t] == c) chosen = t;
                    }
                }
            }
        }

        /* 15. stale point */
        double dist = 0;
        for (int t = 0; t < nsaved; ++t) {
            const int p = b->int_index()[saved_cols[t]];
            const double v = saved_x[t];
            if (p < 0) {
                dist += std::fabs(v);
                continue;
            }
            if (v < b->int_lb()[p]) dist += b->int_lb()[p] - v;
            if (v > b->int_ub()[p]) dist += v - b->int_ub()[p];
        }
        if (L.n == 0) {
            *resolve = 1;
            return 0;
        }
        if ((F > 0 || nfixed > 0) && L.n < nfrac0) {
            bool spans = false;
            if (chosen >= 0) {
                const int p = b->int_index()[L.cols[chosen]];
                spans = b->int_lb()[p] < b->int_ub()[p] - 1;
            }
            if ((dist >= 0.01 && chosen < 0) || 2 * L.n <= nfrac0 || spans) {
                *resolve = 1;
                return 0;
            }
        }
    }
    if (chosen < 0 && L.n > 0) chosen = node_naiveSelectVar2(node_obj, L.n, L.cols, L.fracs, L.floors, b, nullptr, depth);
    if (chosen < 0) {
        *resolve = 1;
        return 0;
    }

    /* 16. children */
    const int j = L.cols[chosen];
    if (info.use_rc && !info.objcut_binding && b->saved_rc && info.saved_rc) {
        std::copy(info.saved_rc, info.saved_rc + n, b->saved_rc);
        b->saved_rc_set = 1;
        b->saved_rc_obj = info.objcut_mult;
    }
    if (log->count > 0 && (b->strat.cut_level_tree & 2048)) {
        if (add_obj_cut(b, log, j, depth, node_obj)) {
            *resolve = 1;
            return bnb_increase_work(b);
        }
    }
    /* branching on an objective-literal cut */
    {
        const int K = lp.nobjcla;
        const int cut_depth = !full_solve && SBL != 0 ? 10 : std::min(3 * SBL, 10);
        int ncuts_now = 0;
        if (KXgetCutsInfo(b->model, &ncuts_now, nullptr) != 0) ncuts_now = 0;
        const bool pool_ok = b->pool_cut_limit <= 0 || ncuts_now + m < b->pool_cut_limit - 1 || from_root_score;
        if (!(b->strat.general_mode & 0x10) && pool_ok &&
            (depth <= std::min(SBL, 10) || (K >= 2 && K <= 10 && depth <= cut_depth)) && !lp.has_nl && single &&
            (full_solve || has_inc)) {
            const int rc = cut_branch_step(b, nd, j, L.floors[chosen], L.fracs[chosen], nfrac0, L.n, node_obj, log,
                                           &outcome);
            if (rc != CUT_STEP_NONE) return rc == CUT_STEP_DONE ? bnb_increase_work(b) : rc;
        }
    }
    const double b0 = pool.nodes[nd].bound;
    int stop = 0;
    int rc = make_sons(b, nd, nfrac0, j, L.floors[chosen], &outcome, L.fracs[chosen], &stop);
    if (rc) return rc;
    if (!is_tree_root(b, nd)) pool.nodes[nd].basis = -1;
    const node &pn = pool.nodes[nd];
    int tight = 0;
    if ((pn.flags & NODE_HAS_LEFT) && (pn.flags & NODE_HAS_RIGHT) && stop == 0) {
        const int U = pn.left, D = pn.right;
        const bool up_gt = pool.nodes[U].bound > b0, dn_gt = pool.nodes[D].bound > b0;
        if (up_gt || dn_gt) {
            std::vector<int> save(4 * static_cast<size_t>(nint) + 4);
            const int wcap = 4 * nint + n + 16;
            std::vector<int> work(wcap);
            int r = 0, which = -1;
            if (outcome.up.valid && (up_gt || outcome.up.nrounds != 0)) {
                r = do_dual_tig_node(b, U, outcome.up.nrounds, save.data(), work.data(), wcap);
                which = U;
            }
            if (r == 0 && outcome.down.valid && (outcome.down.nrounds != 0 || dn_gt)) {
                r = do_dual_tig_node(b, D, outcome.down.nrounds, save.data(), work.data(), wcap);
                which = D;
            }
            tight = r;
            if (r == -2) return KXERR_OUT_OF_MEMORY;
            if (r == -1 && which >= 0) {
                node &p = pool.nodes[nd];
                if (which == U) {
                    p.flags &= static_cast<uint8_t>(~NODE_HAS_LEFT);
                    p.left = -1;
                } else {
                    p.flags &= static_cast<uint8_t>(~NODE_HAS_RIGHT);
                    p.right = -1;
                }
                pool.nodes[which].parent = -1;
                node_remove(which, b);
            }
        }
    }
    /* GUB branching: one variable child is replaced by two GUB children */
    const node &pg = pool.nodes[nd];
    if (b->strat.branch_rule == 2 && tight == 0 && stop == 0 && (pg.flags & NODE_HAS_LEFT) &&
        (pg.flags & NODE_HAS_RIGHT)) {
        std::vector<int> mw(n + 1);
        std::vector<branch_wpair> rec(n + 1);
        int slack_side = 0, col_side = 0;
        const int r = find_gub_frac_feas(b, j, mw.data(), rec.data(), L.n, L.cols, L.fracs, &slack_side, &col_side);
        if (r >= 0) {
            const int child = col_side == 0 ? pg.left : pg.right;
            node &c = pool.nodes[child];
            if (c.flags & NODE_IN_LIST) {
                for (int t = 0; t < b->n_child; ++t)
                    if (b->child_list[t] == child) {
                        b->child_list[t] = b->child_list[--b->n_child];
                        break;
                    }
                c.flags &= static_cast<uint8_t>(~NODE_IN_LIST);
            } else if (c.flags & NODE_IN_HEAP) {
                heap *h = single ? &b->node_heap : &b->parts.part_trees[b->parts.cur_part];
                heap_find_and_remove(h, child, &pool);
            }
            pool.nodes[child].flags |= NODE_CONTRA;
            --b->node_count;
            const int k = b->int_index()[j];
            const int keep_ub = b->int_ub()[k];
            b->int_ub()[k] = 0;
            const int rc2 = make_gub_sons(b, child, nfrac0, j, r, slack_side);
            b->int_ub()[k] = keep_ub;
            if (!b->no_basis_store) bnb_free_basic(b, child);
            pool.nodes[child].basis = -1;
            if (rc2) return KXERR_OUT_OF_MEMORY;
        }
    }
    return 0;
}
