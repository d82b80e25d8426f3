/* The probing pass at the top of the tree: entry, copy of the working
 * fixings into the LP model, set-up, candidate list, probe loop and
 * report. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe_int.h"
#include "mip/probe/probe_standin_calls.h"
#include "mip/tighten/tighten.h"

namespace {

/* Every column fixed in the working bounds and not in the LP model gets
 * the working value there, lower bound first. */
void copy_fixings(bnb *b)
{
    const int n = b->lpdata.n;
    for (int j = 0; j < n; ++j) {
        const double v = b->col_lb[j];
        if (v != b->col_ub[j]) continue;
        const double ml = bnb_model_lb(b, j), mu = bnb_model_ub(b, j);
        if (ml == mu) continue;
        if (ml != v) bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        if (bnb_model_ub(b, j) != v) bnb_KXmodifyUpperBounds(b, 1, &j, &v);
    }
}

/* Candidate limit of a problem of n columns. */
int cand_limit(int n)
{
    return n < 500 ? 50 : n >= 10000 ? 1000 : n / 10;
}

/* Grows an int or double work area of the record to need entries,
 * keeping its contents: 0 or 2001. */
template <class T, class F>
int grow(T *&area, int32_t &len, int64_t need, F alloc)
{
    if (len >= need) return 0;
    if (need + 1 > INT32_MAX) return KXERR_OUT_OF_MEMORY;
    T *fresh = nullptr;
    if (alloc(&fresh, static_cast<uint64_t>(need + 1), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (area) std::copy(area, area + len + 1, fresh);
    KXI_Free(&area);
    area = fresh;
    len = static_cast<int32_t>(need);
    return 0;
}

bool is_gub(int c)
{
    return c == 3 || c == 15;
}

/* Scores of the fractional columns; the candidates in ps.entries. */
void build_candidates(probe_pass &ps)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = ps.n;
    int *list = ps.entries;
    int nborder = 0, nfixvio = 0;
    const int nfrac = ps.x ? ipdata_x_vio_list(&ip, ps.x, list, &nborder, &nfixvio, b->tol.int_tol,
                                               b->tol.rel_int_tol)
                           : 0;
    const int L = cand_limit(n);
    int a = std::min(nfrac, L);
    if (b->is_sub_mip && b->nested_level < 2) a = std::min(a, 200);
    const int nuse = nfrac - nborder >= a ? nfrac - nborder : nfrac;
    /* rows: how many listed columns each holds */
    for (int t = 0; t < nuse; ++t) {
        const int j = list[t];
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        for (int p = 0; p < nz; ++p)
            if (rows[p] < ps.m) ++ps.rmark[rows[p]];
    }
    auto *cand = reinterpret_cast<probe_cand *>(b->dbl_work);
    const double *slack = b->node_sol.slack;
    const float ft = static_cast<float>(b->tol.feas_tol);
    int nc = 0;
    for (int t = 0; t < nuse; ++t) {
        const int j = list[t];
        if (b->col_lb[j] == b->col_ub[j] || (ps.again && (lp.cflag[j] & PROBE_CF_PROBED))) continue;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        float s1 = 0.0f;
        int g = 0;
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            if (i >= ps.m) continue;
            const int c = ps.rmark[i];
            if (c < 2) continue;
            const float sl = slack ? std::fabs(static_cast<float>(slack[i])) : 0.0f;
            if (is_gub(lp.rclass[i])) {
                s1 += static_cast<float>(c);
                ++g;
            } else if (lp.rclass[i] == 6) {
                if (std::fabs(vals[p]) > 1.5) s1 += static_cast<float>(c);
                else if (!slack || sl <= ft) s1 += 1.0f;
            } else if (slack && sl <= ft) {
                s1 += 1.0f;
            }
        }
        if (nz > 100) s1 *= 10.0f;
        else if (nz > 50) s1 *= 4.0f;
        else if (nz > 20) s1 *= 2.0f;
        if (g >= 6) s1 *= std::sqrt(static_cast<float>(g));
        const double xj = ps.x[j];
        float f = 0.0f;
        if (std::fabs(xj) <= 1e8) {
            const float ax = static_cast<float>(std::fabs(xj));
            f = ax - std::floor(ax);
            if (f > 0.5f) f = 1.0f - f;
        }
        const int k = ip.col2int[j];
        const int sc = ip.sc_level ? ip.sc_level[k] : 0;
        if (sc >= 1 && xj > 0 && xj < sc) f = static_cast<float>(xj / sc);
        ps.cmark[j] = 1;
        cand[nc++] = probe_cand{j, s1, f};
    }
    for (int t = 0; t < nuse; ++t) {
        const int j = list[t];
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        for (int p = 0; p < nz; ++p)
            if (rows[p] < ps.m) ps.rmark[rows[p]] = 0;
    }
    /* a binary whose both literals have candidate neighbours is left out */
    if (b->cgraph) {
        for (int t = 0; t < nc; ++t) {
            const int j = cand[t].col;
            if (b->col_lb[j] != 0.0 || b->col_ub[j] != 1.0) continue;
            bool both = true;
            for (int side = 0; side < 2 && both; ++side) {
                int deg = 0;
                cgraph_get_adj_edges(b->cgraph, side ? j + n : j, &deg, ps.nbr);
                bool any = false;
                for (int e = 0; e < deg && !any; ++e) {
                    const int c = ps.nbr[e] < n ? ps.nbr[e] : ps.nbr[e] - n;
                    any = c != j && ps.cmark[c] != 0;
                }
                both = any;
            }
            if (both) cand[t].col = -1 - j;
        }
    }
    int kept = 0;
    for (int t = 0; t < nc; ++t) {
        const int j = cand[t].col < 0 ? -1 - cand[t].col : cand[t].col;
        ps.cmark[j] = 0;
        if (cand[t].col >= 0) cand[kept++] = cand[t];
    }
    if (kept >= 2) qsort(cand, kept, sizeof(probe_cand), compare_if_sort2);
    for (int t = 0; t < kept; ++t) ps.entries[t] = cand[t].col;
    ps.nentries = kept;
    ps.P = std::min(kept, L);
}

/* Candidates in a small tight GUB row are replaced by the row. */
void gub_entries(probe_pass &ps)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    if (!b->gub_row_of_col || !lp.arow) return;
    for (int t = 0; t < ps.nentries; ++t) {
        const int j = ps.entries[t];
        if (j < 0 || ps.cmark[j] || b->col_lb[j] != 0.0 || b->col_ub[j] != 1.0 || b->gub_row_of_col[j] == 0)
            continue;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            if (i >= ps.m || !is_gub(lp.rclass[i]) || lp.rnterm[i] > 10) continue;
            if (lp.rtype[i] != LPD_ROW_E && !(lp.rflag[i] & PROBE_RF_TIGHT)) continue;
            bool other = false;
            for (int e = lp.arow->adjlist[i]; e < lp.arow->adjlist[i + 1]; ++e) {
                const int q = lp.arow->subs[e];
                if (q != j && b->col_lb[q] != b->col_ub[q]) other = true, ps.cmark[q] = 1;
            }
            if (!other) continue;
            ps.entries[t] = -1 - i;
            break;
        }
    }
    int kept = 0;
    for (int t = 0; t < ps.nentries; ++t) {
        const int e = ps.entries[t];
        if (e >= 0 && ps.cmark[e]) continue;
        ps.entries[kept++] = e;
    }
    std::fill(ps.cmark, ps.cmark + ps.n, 0);
    ps.nentries = kept;
    ps.P = std::min(ps.P, kept);
}

int time_check(bnb *b)
{
    const int t = bnb_timelapsed(b->model, b->lim.start_time, 5, 0, b->lim.time_limit);
    return t < 0 ? KXERR_USER_INTERRUPT : t > 0 ? KXERR_TIME_LIMIT : 0;
}

void probe_loop(probe_pass &ps)
{
    bnb *b = ps.b;
    const bool max_pass = b->strat.pre_level_tree & 1024;
    int last_i = 0, last_nchg = ps.nchg;
    for (int i = 0; i < ps.nentries && i < ps.P; ++i) {
        const int e = ps.entries[i];
        if (e >= 0) b->lpdata.cflag[e] |= PROBE_CF_PROBED;
        if (!max_pass && i - last_i > 100) {
            if (ps.nchg == last_nchg) break;
            last_i = i, last_nchg = ps.nchg;
        }
        const bool binary_or_row = e < 0 || (b->col_lb[e] == 0.0 && b->col_ub[e] == 1.0);
        if (i % 50 == 0 && binary_or_row && !ps.err) ps.err = time_check(b);
        if (ps.err) break;
        if (probe_entry(ps, e) < 0) {
            ps.infeasible = 1;
            break;
        }
        if (!(i + 1 < ps.P && (max_pass || ps.work < 10L * ps.n))) break;
    }
}

}  // namespace

int bnb_do_probe(bnb *b, int top, int again, int resolve, int spare, int *nfix, int *err, int *lpstatus)
{
    (void)spare;
    int nfix_local = 0, err_local = 0;
    if (!nfix) nfix = &nfix_local;
    if (!err) err = &err_local;
    *nfix = 0;
    *err = 0;
    if (lpstatus) *lpstatus = -1;
    copy_fixings(b);
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    if (!top || !(b->strat.pre_level_tree & 4) || ip.nint == 0 || !lp.arow) return 0;

    probe_pass ps;
    ps.b = b;
    ps.n = lp.n;
    ps.m = lp.m;
    ps.nint = ip.nint;
    ps.again = again;
    ps.resolve = resolve;
    ps.x = b->node_sol.x ? b->node_sol.x : b->top_x;
    b->probe_obj = b->best_obj;
    const int n = ps.n, m = ps.m, nint = ps.nint;
    int result = 0;

    /* work areas of the record, grown once to what a pass needs */
    const int64_t qlen = int64_t{nint} + n + m + 8;
    const int64_t ineed = 2 * int64_t{nint} + qlen + 2 * int64_t{m} + m + 3 * int64_t{n} + nint + 8;
    const int64_t dneed = std::max<int64_t>(2 * int64_t{nint} + 2, int64_t{m} + (n + 1) / 2 + 2);
    if ((*err = grow(b->int_work, b->int_work_len, ineed, IntCalloc)) ||
        (*err = grow(b->dbl_work, b->dbl_work_len, dneed, DoubleCalloc)))
        return 0;
    if (!b->probe_gain_up) {
        void *raw = nullptr;
        if (KXI_BytesCalloc(&raw, sizeof(float) * 2 * static_cast<uint64_t>(n), __FILE__, __LINE__) == 0) {
            b->probe_gain_up = static_cast<float *>(raw);
            b->probe_gain_down = b->probe_gain_up + n;
        }
    }

    /* lift buffer (not on repeated passes) */
    if ((b->strat.pre_level_tree & 512) && !again) {
        const int nnz = lp.arow->adjlist[m];
        ps.lift_cap = nnz <= 999 ? 100 : nnz > 99999 ? 10000 : nnz / 10;
        void *raw = nullptr;
        if (KXI_BytesCalloc(&raw, sizeof(lift_entry) * static_cast<uint64_t>(ps.lift_cap) + sizeof(int) * (m + 1),
                            __FILE__, __LINE__) == 0) {
            ps.lift = static_cast<lift_entry *>(raw);
            ps.row_map = reinterpret_cast<int *>(ps.lift + ps.lift_cap);
        } else {
            ps.lift_cap = 0;
        }
    }
    ps.margin = std::max(1e-4, 100 * b->tol.feas_tol);
    probe_gap_data(ps);
    if (bnb_clean_A_fixed_binaries(b, ps.x, ps.lift, ps.lift_cap, b->int_work, b->dbl_work) > 0) result = 1;

    /* layout of the integer work area */
    int *iw = b->int_work;
    ps.slb = iw;
    ps.sub = iw + nint;
    ps.queue = iw + 2 * nint;
    ps.queue_len = static_cast<int>(qlen);
    ps.rmark = ps.queue + qlen;
    ps.smark = ps.rmark + m;
    ps.rlist = ps.smark + m;
    ps.cmark = ps.rlist + m;
    ps.nbr = ps.cmark + n;
    ps.entries = ps.nbr + 2 * n;

    if (KX_CALLOC(DoubleCalloc, ps.common, 2 * int64_t{n} + (n + 1) / 2 + (m + 1) / 2 + 1) == 0) {
        ps.pairs = ps.common;
        ps.ccols = reinterpret_cast<int *>(ps.common + 2 * n);
        ps.slack_marks = reinterpret_cast<int *>(ps.common + 2 * n + (n + 1) / 2);
    }
    bool cont_open = false;
    for (int j = 0; j < n && !cont_open; ++j) cont_open = ip.col2int[j] < 0 && b->col_lb[j] != b->col_ub[j];
    ps.tlb = b->col_lb;
    ps.tub = b->col_ub;
    if (cont_open && KX_CALLOC(DoubleMalloc, ps.tlb, 2 * int64_t{n}) == 0) {
        ps.tub = ps.tlb + n;
        std::copy(b->col_lb, b->col_lb + n, ps.tlb);
        std::copy(b->col_ub, b->col_ub + n, ps.tub);
        ps.scratch = 1;
    } else {
        ps.tlb = b->col_lb;
        ps.tub = b->col_ub;
    }
    std::copy(ip.ilb, ip.ilb + nint, ps.slb);
    std::copy(ip.iub, ip.iub + nint, ps.sub);

    ps.rows_changed = do_probe_slacks(b, ps.slb, ps.sub, again, ps.slack_marks, &ps.err);
    if (ps.rows_changed > 0) result = 1;
    std::fill(ps.rmark, ps.rmark + 3 * int64_t{m} + 3 * int64_t{n}, 0);
    if (!ps.err) {
        build_candidates(ps);
        probe_cont_conflicts(ps);
        gub_entries(ps);
        probe_loop(ps);
    }
    if (ps.scratch) KXI_Free(&ps.tlb);
    ps.tlb = b->col_lb;
    ps.tub = b->col_ub;
    ps.scratch = 0;
    KXI_Free(&ps.common);
    ps.pairs = nullptr;
    ps.ccols = ps.slack_marks = nullptr;
    probe_closing(ps, &result, lpstatus);
    copy_fixings(b);
    *err = ps.err;
    *nfix = ps.infeasible ? -1 : ps.err ? 0 : ps.nchg;
    if (ps.lift) KXI_Free(&ps.lift);
    if (result == 0 && (*nfix != 0 || ps.shaved)) result = 1;
    if (*err) result = 0;
    return result;
}

void bnb_probe_release(bnb *b)
{
    KXI_Free(&b->probe_gain_up);
    b->probe_gain_down = nullptr;
}
