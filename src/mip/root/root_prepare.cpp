/* The root phase's entry: symmetry, the start point, integer bounds and
 * lock counts, the small homogeneous-equality bound and the first bound
 * tightening; the driver's call into the whole root phase. */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"
#include "mip/root/root_phase_standin_calls.h"
#include "model/model.h"

namespace {

bool is_binary_col(const bnb *b, int j)
{
    const int k = b->ipdata.col2int[j];
    if (k < 0) return false;
    const char t = b->model->var_type ? b->model->var_type[j] : 'C';
    return t == 'B' || (t == 'I' && b->col_lb[j] == 0 && b->col_ub[j] == 1);
}

/* Orbit cuts x_a - x_b <= 0 over the binary orbits of the symmetry. */
bool orbit_cuts(bnb *b, root::run &r)
{
    const int n = r.n;
    if (!b->sym_info) return root::close(r, KXERR_ILLEGAL_NULL_POINTER);
    if (b->int_work_len < 3 * n) return root::close(r, KXERR_OUT_OF_MEMORY);
    int *members = b->int_work;
    int *mark = b->int_work + n;
    std::memset(mark, 0, sizeof(int) * static_cast<size_t>(n));
    const int norb = KXIgetNumberOfOrbits(b->sym_info);
    for (int k = 0; k < norb; ++k) {
        const int first = KXIgetOrbitFirstIndex(b->sym_info, k);
        if (first < 0 || first >= n || !is_binary_col(b, first)) continue;
        int size = 0, mode = 0;
        if (const int e = KXIgetOrbitInfo(b->sym_info, k, members, &size, &mode)) return root::close(r, e);
        if (size < 2 || mark[members[0]]) continue;
        for (int i = 0; i + 1 < size; ++i) {
            const int a = mode == 1 ? members[i] : members[0];
            const int c = members[i + 1];
            const int ind[2] = {a, c};
            const double val[2] = {1.0, -1.0};
            int count = 0;
            bnb_add_cut(b, 1, 1, 2, ind, val, b->tol.zero_tol, 0.0, &count, 0, nullptr, 0, "DISAGG");
            /* the rows that hold only one of the pair: their other columns
             * no longer move freely */
            const int na = m_b_get_acol_nnzj(b, a), nc = m_b_get_acol_nnzj(b, c);
            const int *ra = m_b_get_acol_subj(b, a), *rb = m_b_get_acol_subj(b, c);
            const lmat *ar = b->lpdata.arow;
            int p = 0;
            for (int q = 0; q < nc; ++q) {
                while (p < na && ra[p] < rb[q]) {
                    if (ar)
                        for (int t = ar->adjlist[ra[p]]; t < ar->adjlist[ra[p] + 1]; ++t)
                            if (ar->subs[t] != a) mark[ar->subs[t]] = 1;
                    ++p;
                }
                if (p < na && ra[p] == rb[q]) {
                    ++p;
                    continue;
                }
                if (ar)
                    for (int t = ar->adjlist[rb[q]]; t < ar->adjlist[rb[q] + 1]; ++t)
                        if (ar->subs[t] != c) mark[ar->subs[t]] = 1;
            }
        }
    }
    return false;
}

bool symmetry(bnb *b, root::run &r)
{
    KXmodel model = b->model;
    if (model->n_nonz <= 0) return false;
    if (model->mipsol) model->mipsol->sym_flags &= ~1;
    b->sym_applied = 0;
    bnb_strategy &st = b->strat;
    const int nz = model->n_nonz;
    const bool wanted = st.symmetry_mode >= 1 || (st.symmetry_mode == -1 && st.symmetry_nonz >= nz);
    const bool plain = model->n_cones == 0 && model->qc_nnz == 0 && model->nlp_nnz == 0 && model->n_nlp_obj == 0;
    if (!wanted || !plain || b->ipdata.nint < 1) return false;
    bnb_set_model_int_param(b, KX_IPARAM_FIND_SYMMETRY_LEVEL, 2);
    int rc = 0;
    b->sym_info = KXIsearchSymInfo(model, &rc);
    if (rc) return root::close(r, rc);
    if (!b->sym_info || KXIgetNumberOfGenerators(b->sym_info) <= 0) return false;
    auto apply = [&] {
        if (model->mipsol) model->mipsol->sym_flags |= 1;
        b->sym_applied = 1;
        st.pre_level_tree &= ~(2 | 32 | 128);
    };
    if (st.symmetry_mode == -1) {
        const int s = st.symmetry_nonz;
        const int orbits = KXIgetNumberOfIntOrbits(b->sym_info);
        const int ratio = orbits > 0 ? b->ipdata.nint / orbits : 0;
        const bool use = (nz <= std::min(s, 10000) && ratio >= 2) ||
                         (nz >= 10001 && nz <= std::min(s, 20000) && ratio >= 5) || (nz >= 20001 && nz <= s && ratio >= 50);
        st.strong_branch_level = st.strong_branch_donum = 0;
        if (use) {
            apply();
            st.cut_level_tree = 0;
        } else {
            st.symmetry_mode = 0;
            if (r.n > 99 || r.m > 99 || b->is_sub_mip) st.cut_level_tree = 0;
        }
    } else if (st.symmetry_mode == 2) {
        apply();
    } else if (st.symmetry_mode == 1) {
        return orbit_cuts(b, r);
    }
    return false;
}

/* Keeps the model's start point (or the fact that it had none): the top
 * solves replace it, the closing gives it back. */
bool keep_start_point(bnb *b, root::run &r)
{
    KXmodel model = b->model;
    b->start_saved = 1;
    if (!model->start_x) return false;
    if (DoubleMalloc(&b->saved_start, static_cast<uint64_t>(std::max(r.n, 1)), __FILE__, __LINE__)) {
        b->start_saved = 0;
        r.finished = ROOT_RETURN;
        r.rc = KXERR_OUT_OF_MEMORY;
        return true;
    }
    std::memcpy(b->saved_start, model->start_x, sizeof(double) * static_cast<size_t>(r.n));
    return false;
}

/* Returns without the closing: the model restored, the start point back. */
bool return_restored(bnb *b, root::run &r, int rc)
{
    restore_bounds(b);
    bnb_restore_start_point(b);
    r.finished = ROOT_RETURN;
    r.rc = rc;
    return true;
}

/* Lock counts: rows that block a move of each column down and up. */
bool count_locks(bnb *b, root::run &r)
{
    lpdata &lp = b->lpdata;
    const int n = r.n;
    KXI_Free(&lp.col_cnt1);
    lp.col_cnt2 = nullptr;
    IntCalloc(&lp.col_cnt1, static_cast<uint64_t>(2 * std::max(n, 1)), __FILE__, __LINE__);
    if (!lp.col_cnt1) return return_restored(b, r, KXERR_OUT_OF_MEMORY);
    lp.col_cnt2 = lp.col_cnt1 + n;
    int *down = lp.col_cnt1, *up = lp.col_cnt2;
    for (int j = 0; j < n; ++j) {
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        for (int t = 0; t < nz; ++t) {
            const int i = rows[t];
            const int sense = lp.rtype[i];
            const int flag = lp.rflag ? lp.rflag[i] : 0;
            if (sense != 1 && sense != -1 && !(flag & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP))) continue;
            const double s = (sense < 0 || (flag & LPD_RF_SLACK_DN)) ? -1.0 : 1.0;
            if (s * vals[t] > 0)
                ++up[j];
            else
                ++down[j];
        }
    }
    return false;
}

int64_t gcd64(int64_t a, int64_t c)
{
    a = a < 0 ? -a : a;
    c = c < 0 ? -c : c;
    while (c) {
        const int64_t t = a % c;
        a = c;
        c = t;
    }
    return a;
}

/* Divides the row by the gcd of its entries. */
void normalise(std::vector<int64_t> &row)
{
    int64_t g = 0;
    for (int64_t v : row) g = gcd64(g, v);
    if (g > 1)
        for (int64_t &v : row) v /= g;
}

}  // namespace

/* Pure general-integer models with a few homogeneous equality rows: a
 * column that must be positive is a positive multiple of what the rows
 * force on it.  Exact integer elimination; any overflow skips the step. */
void homogeneous_equality_bound(bnb *b)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m;
    if (n != ip.nint || ip.nint >= 51 || !lp.arow || m == 0 || b->int_work_len < ip.nint) return;
    for (int j = 0; j < n; ++j)
        if (is_binary_col(b, j)) return;
    std::vector<std::vector<int64_t>> rows;
    for (int i = 0; i < m; ++i) {
        if (lp.rtype[i] != 0 || bnb_model_rhs(b, i) != 0) continue;
        std::vector<int64_t> row(static_cast<size_t>(n), 0);
        bool integral = true;
        for (int t = lp.arow->adjlist[i]; t < lp.arow->adjlist[i + 1] && integral; ++t) {
            const double a = lp.arow->vals[t];
            const double ra = std::round(a);
            if (std::fabs(a - ra) > b->tol.int_tol || std::fabs(ra) > 1e9) integral = false;
            row[static_cast<size_t>(lp.arow->subs[t])] += static_cast<int64_t>(ra);
        }
        if (!integral) continue;
        if (static_cast<int>(rows.size()) + 1 >= n) return;
        normalise(row);
        rows.push_back(std::move(row));
    }
    const int k = static_cast<int>(rows.size());
    if (k == 0) return;
    std::vector<int> pivot_of(static_cast<size_t>(n), -1), pivot_col(static_cast<size_t>(k), -1);
    for (int p = 0; p < k; ++p) {
        std::vector<int64_t> &rp = rows[static_cast<size_t>(p)];
        int j = 0;
        while (j < n && rp[static_cast<size_t>(j)] == 0) ++j;
        if (j == n) return;
        pivot_of[static_cast<size_t>(j)] = p;
        pivot_col[static_cast<size_t>(p)] = j;
        for (int q = 0; q < k; ++q) {
            if (q == p) continue;
            std::vector<int64_t> &rq = rows[static_cast<size_t>(q)];
            const int64_t f = rq[static_cast<size_t>(j)];
            if (f == 0) continue;
            const int64_t pv = rp[static_cast<size_t>(j)];
            for (int t = 0; t < n; ++t) {
                int64_t u = 0, w = 0, v = 0;
                if (__builtin_mul_overflow(pv, rq[static_cast<size_t>(t)], &u) ||
                    __builtin_mul_overflow(f, rp[static_cast<size_t>(t)], &w) || __builtin_sub_overflow(u, w, &v))
                    return;
                rq[static_cast<size_t>(t)] = v;
            }
            rq[static_cast<size_t>(j)] = 0;
            normalise(rq);
        }
    }
    int last = -1;
    for (int j = n - 1; j >= 0 && last < 0; --j)
        if (pivot_of[static_cast<size_t>(j)] < 0) last = j;
    if (last < 0) return;
    int64_t L = 1;
    for (int p = 0; p < k; ++p) {
        const std::vector<int64_t> &rp = rows[static_cast<size_t>(p)];
        const int64_t c = rp[static_cast<size_t>(last)];
        if (c == 0) continue;
        bool only = true;
        for (int t = 0; t < n && only; ++t)
            if (t != last && pivot_of[static_cast<size_t>(t)] < 0 && rp[static_cast<size_t>(t)] != 0) only = false;
        if (!only) continue;
        const int64_t pv = rp[static_cast<size_t>(pivot_col[static_cast<size_t>(p)])];
        const int64_t d = (pv < 0 ? -pv : pv) / gcd64(pv, c);
        int64_t next = 0;
        if (__builtin_mul_overflow(L / gcd64(L, d), d, &next)) return;
        L = next;
    }
    const int kk = ip.col2int[last];
    const int old = ip.ilb[kk];
    if (old < 1 || L <= old || L >= INT_MAX - 2) return;
    const int nv = static_cast<int>(L);
    lpdata_update_row_lbound(&lp, last, old, nv);
    ip.ilb[kk] = nv;
}

namespace root {

bool prepare(bnb *b, run &r)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    r.n = lp.n;
    r.m = lp.m;
    r.n_int0 = ip.nint;
    KXgetDimensions(b->model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &r.nl_rows, &r.nl_obj, nullptr,
                    nullptr, nullptr);
    if (symmetry(b, r)) return true;
    if (keep_start_point(b, r)) return true;
    if (ip.nint == 0) return false;

    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (ip.iub[k] < ip.ilb[k]) return infeasible_exit(b, r);
        if (ip.ilb[k] > -2147483647 && std::fabs(ip.ilb[k] - b->col_lb[j]) > b->tol.zero_tol) {
            const double v = ip.ilb[k];
            b->col_lb[j] = v;
            bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        }
        if (ip.iub[k] < 2147483646 && std::fabs(ip.iub[k] - b->col_ub[j]) > b->tol.zero_tol) {
            const double v = ip.iub[k];
            b->col_ub[j] = v;
            bnb_KXmodifyUpperBounds(b, 1, &j, &v);
        }
    }
    if (const int rc = bnb_set_rowcla(b)) return close(r, rc);
    if (count_locks(b, r)) return true;
    find_level_round_vars(b);
    if (b->sub_search == 0) homogeneous_equality_bound(b);
    if (root::tighten(b, 0) < 0) return infeasible_exit(b, r);
    b->stop_reason = 3;
    return false;
}

}  // namespace root

int bnb_solve_root(bnb *b, int *finished)
{
    root::run r;
    if (root::prepare(b, r) || root::exact_methods(b, r) || root::root_relaxation(b, r) ||
        root::structure_heuristics(b, r) || root::gub_enumeration(b, r) || root::root_heuristics(b, r) ||
        root::cut_rounds(b, r) || root::probing_rounds(b, r)) {
        *finished = r.finished;
        return r.rc;
    }
    *finished = ROOT_SEARCH;
    return 0;
}
