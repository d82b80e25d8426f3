/* The root set-up: run once per solve after the first root solve whose
 * point is not integral.  It leaves everything the cuts, heuristics,
 * branching and node loop read later: locks, row and column classes and
 * their census, semicontinuous relations, integral slacks and implied
 * integers, the objective step, the GUB table, branching priorities, the
 * problem class, and the knapsack bound and all-integers-at-zero trial. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/cuts/cut_row_lists.h"
#include "mip/data/root_analyses.h"
#include "mip/nodes/model_calls.h"
#include "mip/root/root.h"
#include "mip/root/root_standin_calls.h"
#include "mip/util/arith.h"
#include "model/model.h"

namespace {

constexpr int kNoMemory = KXERR_OUT_OF_MEMORY;
constexpr int kCannotGoOn = 2015;

/* A zeroed block of count records of T; 0 or 2001. */
template <class T> int bytes_calloc(T *&p, int64_t count)
{
    void *v = nullptr;
    const int rc = KXI_BytesCalloc(&v, static_cast<uint64_t>(count) * sizeof(T), __FILE__, __LINE__);
    p = static_cast<T *>(v);
    return rc;
}

double cost_of(const bnb *b, int j)
{
    const KXmodel m = b->model;
    return m && m->obj_coef ? m->obj_coef[j] : 0.0;
}

struct Ctx {
    bnb *b;
    lpdata &lp;
    ipdata &ip;
    int n, m, nint;
    int *prio = nullptr; /* the priority array while the set-up owns it */
};

bool unfixed(const bnb *b, int j) { return b->col_lb[j] != b->col_ub[j]; }
bool is_int(const Ctx &c, int j) { return c.ip.col2int[j] >= 0; }
bool is_binary(const Ctx &c, int j) { return is_int(c, j) && c.b->col_lb[j] == 0.0 && c.b->col_ub[j] == 1.0; }
bool int_binary(const Ctx &c, int j)
{
    const int k = c.ip.col2int[j];
    return k >= 0 && c.ip.ilb[k] == 0 && c.ip.iub[k] == 1;
}

template <class F> void each_row_entry(const lpdata &lp, int i, F f)
{
    for (int t = lp.arow->adjlist[i]; t < lp.arow->adjlist[i + 1]; ++t) f(lp.arow->subs[t], lp.arow->vals[t]);
}

/* 2: down-locks (first n) and up-locks (second n) of every column. */
int lock_counts(Ctx &c)
{
    lpdata &lp = c.lp;
    if (!lp.col_cnt1) {
        if (KX_CALLOC(IntCalloc, lp.col_cnt1, 2 * static_cast<int64_t>(c.n) + 1)) return kNoMemory;
        lp.col_cnt2 = lp.col_cnt1 + c.n;
    }
    for (int j = 0; j < c.n; ++j) {
        int down = 0, up = 0;
        const int *rows = m_b_get_acol_subj(c.b, j);
        const double *vals = m_b_get_acol_valj(c.b, j);
        const int nz = m_b_get_acol_nnzj(c.b, j);
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            const int s = lp.rtype[i];
            const bool counts = s == LPD_ROW_L || s == LPD_ROW_G || (lp.rflag[i] & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP));
            if (!counts) continue;
            const double o = (s == LPD_ROW_G || (lp.rflag[i] & LPD_RF_SLACK_DN)) ? -1.0 : 1.0;
            if (o * vals[p] > 0) ++up;
            else ++down;
        }
        lp.col_cnt1[j] = down;
        lp.col_cnt2[j] = up;
    }
    return 0;
}

/* 6: rows of class 9, 25 or 36 with at least two binaries and one lone
 * non-binary column. */
void lone_columns(Ctx &c)
{
    bnb *b = c.b;
    int *w = b->int_work;
    std::fill(w, w + c.m, 0);
    bool any = false;
    for (int i = 0; i < c.m; ++i) {
        const int cls = c.lp.rclass[i];
        if (cls != 9 && cls != 25 && cls != 36) continue;
        int nbin = 0, cand = -1, ncand = 0;
        each_row_entry(c.lp, i, [&](int j, double) {
            if (!unfixed(b, j)) return;
            if (is_binary(c, j)) ++nbin;
            else if (ncand++ == 0) cand = j;
        });
        if (nbin < 2 || ncand != 1) continue;
        if (m_b_get_acol_nnzj(b, cand) >= 2 || std::fabs(cost_of(b, cand)) > b->tol.zero_tol) {
            w[i] = cand + 1;
            any = true;
        }
    }
    if (any && !b->row_lone_col && KX_CALLOC(IntCalloc, b->row_lone_col, c.m + 1) == 0)
        std::copy(w, w + c.m, b->row_lone_col);
    else if (any && b->row_lone_col)
        std::copy(w, w + c.m, b->row_lone_col);
}

/* 7: the row-class census and single_knap_row. */
void row_census(Ctx &c)
{
    bnb *b = c.b;
    int nk = 0, last = -1;
    for (int i = 0; i < c.m; ++i) {
        const int cls = c.lp.rclass[i];
        if (cls == 1 || cls == 28) {
            ++nk;
            last = i;
        }
    }
    b->single_knap_row = nk == 0 ? 0 : nk == 1 ? last + 1 : -1;
    MIPSolution *s = b->model ? b->model->mipsol : nullptr;
    if (!s || b->is_sub_mip) return;
    s->gubCons = s->glbCons = s->plantLocCons = s->iknapCons = s->knapCons = s->disaggCons = 0;
    s->sbCons = s->nlpCons = s->contCons = 0;
    s->gknapCons = s->ginvarCons = s->mixedCons = 0;
    for (int i = 0; i < c.m; ++i) {
        switch (c.lp.rclass[i]) {
        case 3: case 15: ++s->gubCons; break;
        case 4: case 22: ++s->glbCons; break;
        case 6: case 26: ++s->plantLocCons; break;
        case 1: ++s->iknapCons; break;
        case 2: case 23: ++s->knapCons; break;
        case 7: case 19: case 27: ++s->disaggCons; break;
        case 12: ++s->sbCons; break;
        case 25: case 36: ++s->gknapCons; break;
        case 28: ++s->ginvarCons; break;
        case 8: case 9: case 17: case 20: case 21: case 33: ++s->mixedCons; break;
        case 16: case 24: ++s->contCons; break;
        case 18: ++s->nlpCons; break;
        default: break;
        }
    }
    MIPSolution *o = b->orig_model ? b->orig_model->mipsol : nullptr;
    if (o && o != s) {
        o->gubCons = s->gubCons, o->glbCons = s->glbCons, o->plantLocCons = s->plantLocCons;
        o->iknapCons = s->iknapCons, o->knapCons = s->knapCons, o->disaggCons = s->disaggCons;
        o->sbCons = s->sbCons, o->nlpCons = s->nlpCons, o->contCons = s->contCons;
        o->gknapCons = s->gknapCons, o->ginvarCons = s->ginvarCons, o->mixedCons = s->mixedCons;
    }
}

/* 9, 10: equality rows with a free column; equality-free columns. */
void equality_marks(Ctx &c)
{
    lpdata &lp = c.lp;
    bnb *b = c.b;
    for (int i = 0; i < c.m; ++i) {
        if (lp.rtype[i] != LPD_ROW_E || (lp.rflag[i] & (0x40000 | LPD_RF_NONLIN))) continue;
        bool mark = false;
        each_row_entry(lp, i, [&](int j, double) {
            if (!(lp.cflag[j] & LPD_CF_NONLIN) &&
                (m_b_get_acol_nnzj(b, j) == 1 || (lp.cflag[j] & LPD_CF_DEFEQ)))
                mark = true;
        });
        if (mark) lp.rflag[i] |= 0x40000;
    }
    for (int j = 0; j < c.n; ++j) {
        const int cls = lp.colcla[j];
        if ((lp.cflag[j] & 0x12) || (cls != 5 && cls != 7)) continue;
        const int *rows = m_b_get_acol_subj(b, j);
        const int nz = m_b_get_acol_nnzj(b, j);
        bool ok = true;
        for (int p = 0; p < nz && ok; ++p) {
            const int i = rows[p];
            if (lp.rtype[i] == LPD_ROW_E && !(lp.rflag[i] & LPD_RF_REMOVED) && !(lp.rflag[i] & 0x40000)) ok = false;
        }
        if (ok) lp.cflag[j] |= LPD_CF_OTHERPASS;
    }
}

/* 12, 13: column census, integer cost range, all-integer rows. */
void column_census(Ctx &c)
{
    bnb *b = c.b;
    b->max_int_cost = b->min_int_cost = 0.0;
    bool first = true;
    for (int j = 0; j < c.n; ++j) {
        int e = -1;
        switch (c.lp.colcla[j]) {
        case 3: case 4: e = 0; break;
        case 17: case 18: e = 1; break;
        case 19: case 20: e = 2; break;
        case 12: case 13: e = 3; break;
        case 14: case 15: e = 4; break;
        case 21: case 22: e = 5; break;
        case 9: case 10: case 11: e = 6; break;
        case 7: e = 7; break;
        case 6: case 23: case 24: e = 8; break;
        case 5: e = 9; break;
        default: break;
        }
        if (e >= 0) ++b->col_class_count[e];
        const double a = std::fabs(cost_of(b, j));
        if (is_int(c, j) && a > b->tol.zero_tol) {
            b->max_int_cost = first ? a : std::max(b->max_int_cost, a);
            b->min_int_cost = first ? a : std::min(b->min_int_cost, a);
            first = false;
        }
    }
    bool all = c.nint == c.n;
    for (int i = 0; i < c.m && all; ++i)
        if (!(c.lp.rflag[i] & LPD_RF_INTCOEF) && c.lp.rclass[i] != 10) all = false;
    if (all) {
        b->all_int_rows = 1;
        if (b->strat.max_nonimp_cut_pass > 0) b->strat.max_nonimp_cut_pass += 2;
    }
}

/* 14: heads of second-order cones without matrix entries. */
void cone_marks(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    KXmodel model = b->model;
    if (lp.ncone_nz <= 0 || !model || model->n_cones <= 0) return;
    int *cnt = b->int_work, *mem = b->int_work + c.n;
    std::fill(cnt, cnt + c.n, 0);
    char type = 0;
    double alpha = 0.0;
    for (int q = 0; q < model->n_cones; ++q) {
        int nnz = 0;
        if (KXgetConeDatai(model, q, &type, &alpha, &nnz, mem) != 0) continue;
        for (int t = 0; t < nnz; ++t) ++cnt[mem[t]];
    }
    for (int q = 0; q < model->n_cones; ++q) {
        int nnz = 0;
        if (KXgetConeDatai(model, q, &type, &alpha, &nnz, mem) != 0 || type == 'E' || type == 'P') continue;
        bool marked = false;
        for (int t = 0; t < nnz; ++t) {
            const int j = mem[t];
            const bool head = t == 0 || (t == 1 && type == 'R');
            if (head) {
                const double lo = b->col_lb[j], up = b->col_ub[j];
                const bool shape = (lo <= 0 && up >= 1e30) || (lo <= -1e30 && up >= 0);
                if (!is_int(c, j) && unfixed(b, j) && shape && (lp.cflag[j] & LPD_CF_CONE_LEAD) &&
                    m_b_get_acol_nnzj(b, j) == 0 && cnt[j] == 1) {
                    lp.cflag[j] |= 0x40000;
                    marked = true;
                }
                continue;
            }
            if (!marked) break;
            if (--cnt[j] == 0) lp.cflag[j] |= 0x40000;
        }
    }
}

/* 15: the semi-free rows and the columns they leave nearly free. */
void semi_free(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    lpdata_set_semi_free_row(b->model, &lp, lp.colcla, lp.rclass, c.ip.col2int, nullptr, b->col_lb, b->col_ub,
                             nullptr, b->row_rhs);
    for (int j = 0; j < c.n; ++j) {
        const int cls = lp.colcla[j];
        if ((lp.cflag[j] & LPD_CF_NONLIN) || (cls != 5 && cls != 6 && cls != 7)) continue;
        const int *rows = m_b_get_acol_subj(b, j);
        const int nz = m_b_get_acol_nnzj(b, j);
        int other = 0;
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            if (lp.rflag[i] & LPD_RF_REMOVED) continue;
            const bool ineq = lp.rtype[i] == LPD_ROW_L || lp.rtype[i] == LPD_ROW_G;
            if (!(ineq && (lp.rflag[i] & LPD_RF_SEMIFREE))) ++other;
        }
        if (other <= 1) lp.cflag[j] |= 0x800000;
    }
}

/* 16 - 18: semicontinuous relations, statistics log, big-M columns. */
void sc_and_bigm(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    ipdata &ip = c.ip;
    MIPSolution *s = b->model && !b->is_sub_mip ? b->model->mipsol : nullptr;
    const int nsc = lpdata_setup_SClist(b->model, &lp, &ip, b->col_lb, b->col_ub, b->row_rhs, &b->sc_list,
                                        b->int_work, nullptr);
    if (s) s->scVars = static_cast<unsigned>(nsc);
    int *thr = b->int_work, *thrub = b->int_work + c.nint, *rowmark = thrub + c.nint;
    std::fill(thr, thr + 2 * c.nint, 0);
    const double tol = std::min(std::max(b->tol.int_tol, 1e-5), 1e-4);
    if (lpdata_int_SC_lj(&lp, &ip, b->row_rhs, &b->sc_list, thr, thrub, tol, rowmark, nullptr) && c.nint > 0) {
        if (!ip.sc_level) KX_CALLOC(IntCalloc, ip.sc_level, c.nint + 1);
        if (ip.sc_level) std::copy(thr, thr + c.nint, ip.sc_level);
    }
    if (s) {
        KXmodel parent = b->model->parent;
        if (parent && parent->mipsol && parent->mipsol != s) {
            parent->mipsol->scVars = s->scVars;
            parent->mipsol->bigMVars = s->bigMVars;
        }
        print_row_classes(b->model, b);
    }
    const double bm = b->tol.bigm_for_int_tol;
    const double B1 = std::max(bm, 1e4), B2 = bm < 1e4 ? 100.0 : bm / 100.0;
    const int r1 = lpdata_find_bigM_vars(&lp, &ip, b->col_lb, b->col_ub, b->row_rhs, b->int_work, B1, B2);
    const int r2 = lpdata_find_bigM_vars2(&lp, &ip, b->col_lb, b->col_ub, b->row_rhs, b->int_work, 1000, 1000);
    if (b->model && b->model->mipsol) {
        b->model->mipsol->bigMVars = static_cast<unsigned>(r1);
        b->model->mipsol->bigMVars2 = static_cast<unsigned>(r2);
    }
}

/* 19: the GUB table.  2001 when one of its arrays cannot be allocated. */
int gub_table(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    b->n_gub = 0;
    if (!b->gub_of_row && b->gub_row_of_col) b->gub_of_row = b->gub_row_of_col + c.n;
    if (!b->gub_of_row) return 0;
    int k = 0, P = 0;
    for (int i = 0; i < c.m; ++i) {
        const int cls = lp.rclass[i];
        b->gub_of_row[i] = 0;
        if (cls == 3 || cls == 15) b->gub_of_row[i] = ++k;
        else if (cls == 6 || cls == 26) ++P;
    }
    b->n_gub = k;
    if (k > 0) {
        KXI_Free(&b->gub_rows);
        KXI_Free(&b->gub_pair);
        KXI_Free(&b->gub_rec);
        KXI_Free(&b->gub_mark);
        if (KX_CALLOC(IntCalloc, b->gub_rows, static_cast<int64_t>(c.n) + 3 + 4 * static_cast<int64_t>(k)) ||
            KX_CALLOC(IntCalloc, b->gub_pair, 2 * static_cast<int64_t>(k)) ||
            bytes_calloc(b->gub_mark, k) || bytes_calloc(b->gub_rec, k))
            return kNoMemory;
        b->gub_view1 = b->gub_rows + k;
        b->gub_view2 = b->gub_rows + 2 * k;
        b->gub_view3 = b->gub_rows + 3 * k;
        b->gub_view4 = b->gub_rows + 4 * k;
        b->gub_pair_hi = b->gub_pair + k;
        for (int i = 0; i < c.m; ++i)
            if (b->gub_of_row[i] > 0) b->gub_rows[b->gub_of_row[i] - 1] = i;
    }
    if (P + k > 0) {
        b->gub_disjoint = 1;
        for (int t = 0; t < c.nint; ++t) {
            const int j = c.ip.intcol[t];
            if (c.ip.ilb[t] != 0 || c.ip.iub[t] != 1) continue;
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            const int nz = m_b_get_acol_nnzj(b, j);
            int found = 0, best = -1, best_len = -1;
            double best_o = 0.0;
            for (int p = 0; p < nz; ++p) {
                const int i = rows[p];
                const int cls = lp.rclass[i];
                if (cls != 3 && cls != 15) continue;
                ++found;
                const int len = lp.arow->adjlist[i + 1] - lp.arow->adjlist[i];
                if (len > best_len) {
                    best_len = len;
                    best = i;
                    best_o = (cls == 15 ? -1.0 : 1.0) * vals[p];
                }
            }
            if (best >= 0) b->gub_row_of_col[j] = best_o > 0 ? best + 1 : -(best + 1);
            if (found >= 2) b->gub_disjoint = 0;
        }
    }
    return 0;
}

/* 20: integral slacks of all-integer rows, first pass. */
void slack_ints_first(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    int *slack_idx = c.ip.col2int + c.n;
    for (int i = 0; i < c.m; ++i) {
        slack_idx[i] = -1;
        if (!(lp.rflag[i] & LPD_RF_INTCOEF)) continue;
        const int cls = lp.rclass[i];
        bool ok = (cls >= 1 && cls <= 6) || cls == 15 || cls == 22 || cls == 23 || cls == 25 || cls == 28 || cls == 36;
        if (!ok && (cls == 8 || cls == 12)) {
            ok = true;
            each_row_entry(lp, i, [&](int j, double) {
                if (unfixed(b, j) && !is_int(c, j)) ok = false;
            });
        }
        if (!ok) continue;
        const double r = std::fabs(b->row_rhs[i]);
        const double R = static_cast<int>(r + 0.5);
        if (std::fabs(r - R) < std::min((std::fabs(R) + 1) * b->tol.zero_tol, 1e-8)) slack_idx[i] = i;
    }
}

/* ceil(L - t) and floor(U + t) as the bound rounding of implied integers. */
double round_lower(double L, double t)
{
    double v = L >= 0 ? std::floor(L) : std::floor(L + t);
    if (v + t < L) v += 1.0;
    return v;
}
double round_upper(double U, double t)
{
    double v = U >= 0 ? std::floor(U + t) : std::floor(U);
    if (U < v - t) v -= 1.0;
    return v;
}

/* 24: implied-integral continuous columns.  0 or 2015. */
int implied_ints(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    const int found = bnb_find_ints(b, b->int_work, b->int_work + c.n + c.m, b->dbl_work, b->tol.zero_tol);
    if (found <= 0) return 0;
    const double t = std::min(std::max(b->tol.int_tol, 1e-8), 0.01);
    for (int j = 0; j < c.n; ++j) {
        if (is_int(c, j) || b->int_work[j] != 1) continue;
        lp.cflag[j] |= LPD_CF_PRODBIN;
        const double L = b->col_lb[j];
        if (L > -2147483646.0) {
            const double v = round_lower(L, t);
            if (v != L) {
                lpdata_update_row_lp_lbound(&lp, j, L, v);
                b->col_lb[j] = v;
            }
            if (bnb_KXmodifyLowerBounds(b, 1, &j, &b->col_lb[j])) return kCannotGoOn;
        }
        const double U = b->col_ub[j];
        if (U < 2147483645.0) {
            const double v = round_upper(U, t);
            if (v != U) {
                lpdata_update_row_lp_ubound(&lp, j, U, v);
                b->col_ub[j] = v;
            }
            if (bnb_KXmodifyUpperBounds(b, 1, &j, &b->col_ub[j])) return kCannotGoOn;
        }
    }
    /* integral slacks, second pass */
    int *slack_idx = c.ip.col2int + c.n;
    const double zt = lp.zerotol;
    for (int i = 0; i < c.m; ++i) {
        if (slack_idx[i] >= 0 || (lp.rtype[i] != LPD_ROW_L && lp.rtype[i] != LPD_ROW_G)) continue;
        bool ok = true;
        each_row_entry(lp, i, [&](int j, double a) {
            if (!is_int(c, j) && !(lp.cflag[j] & LPD_CF_PRODBIN)) ok = false;
            const double aa = std::fabs(a);
            if (aa != 1.0 && std::fabs(aa - static_cast<int>(aa + 0.5)) > zt) ok = false;
        });
        const double r = std::fabs(b->row_rhs[i]);
        if (ok && std::fabs(r - static_cast<int>(r + 0.5)) < zt) slack_idx[i] = i;
    }
    return 0;
}

/* 25, 26: the objective on integer columns and its step. */
void objective_step(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    ipdata &ip = c.ip;
    const double zt = b->tol.zero_tol;
    if (ip.obj_int_only == 0) {
        bool complete = true;
        for (int j = 0; j < c.n && complete; ++j) {
            if (is_int(c, j) || std::fabs(cost_of(b, j)) <= zt) continue;
            if (lp.cflag[j] & LPD_CF_PRODBIN) ++b->n_implied_int_cost;
            else complete = false;
        }
        if (!complete) {
            b->prune_step = 0;
            return;
        }
        ip.obj_int_only = 1;
    }
    b->prune_step = 0;
    if (lp.obj_nnl > 0) return;
    const double f = lp.objsign;
    double *list = b->dbl_work;
    int cnt = 0, ndist = 0;
    double mags[2] = {0.0, 0.0}, lo_c = 0.0, hi_c = 0.0, V = 0.0;
    bool more = false, bounded = true;
    for (int j = 0; j < c.n; ++j) {
        const double w = cost_of(b, j);
        if (!unfixed(b, j)) {
            V += w * b->col_lb[j];
            continue;
        }
        if (std::fabs(w) <= zt) continue;
        const double a = std::fabs(w);
        list[cnt++] = a;
        lo_c = cnt == 1 ? w : std::min(lo_c, w);
        hi_c = cnt == 1 ? w : std::max(hi_c, w);
        if (f * w < 0) {
            if (b->col_ub[j] >= 1e30) bounded = false;
            else V += w * b->col_ub[j];
        } else {
            if (b->col_lb[j] <= -1e30) bounded = false;
            else V += w * b->col_lb[j];
        }
        bool known = false;
        for (int d = 0; d < ndist; ++d) known = known || std::fabs(mags[d] - a) < zt;
        if (!known) {
            if (ndist < 2) mags[ndist++] = a;
            else more = true;
        }
    }
    const bool two = ndist == 2 && !more;
    ip.objstep_val[0] = mags[0];
    ip.objstep_val[1] = mags[1];
    if (two && bounded) {
        ip.objstep_flag = 1;
        ip.objstep_val[2] = V;
    } else {
        ip.objstep_flag = 0;
        ip.objstep_val[2] = 0.0;
    }
    double g = 0.0;
    if (cnt == 1) {
        g = list[0];
    } else if (two) {
        g = kxgcdf(mags[0], mags[1], 1e-7);
    } else if (cnt >= 2) {
        const double M = std::max(std::fabs(lo_c), std::fabs(hi_c));
        const double F = M <= 1e8 ? 1 : M <= 1e9 ? 10 : M <= 1e10 ? 100 : M <= 1e11 ? 1000 : M <= 1e12 ? 10000 : 100000;
        g = kxgcdf(list[0] / F, list[1] / F, 1e-7);
        for (int t = 2; t < cnt; ++t) g = kxgcdf(g, list[t] / F, 1e-7);
        g *= F;
    }
    /* no costed unfixed column: the objective is constant over the box,
     * no step is known */
    lp.obj_step = b->obj_step;
    b->obj_step = std::max(g, 0.0);
    double t = std::max(b->tol.int_tol, 0.001);
    if (g >= 100) t *= g;
    b->prune_step = std::max(g - t, 0.0);
}

bool linked(const bnb *b, int j)
{
    return b->vub_switch && b->vub_switch[j] != 0 && (!b->vub_ratio || b->vub_ratio[j] == 0.0);
}

/* 28 (b): rows of class 1, 2, 4 or 22 one side of which lies in one GUB. */
void gub_side_rows(Ctx &c, int i)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    const double s = lp.rtype[i] == LPD_ROW_G ? -1.0 : 1.0;
    int cnt[2] = {0, 0}, gub[2] = {0, 0};
    bool covered[2] = {true, true}, any = false;
    each_row_entry(lp, i, [&](int j, double a) {
        if (!unfixed(b, j)) return;
        any = true;
        const int side = s * a > 0 ? 1 : 0;
        const int g = b->gub_row_of_col[j];
        if (cnt[side]++ == 0) gub[side] = g;
        if (g <= 0 || g != gub[side]) covered[side] = false;
    });
    if (!any) return;
    for (int side = 0; side < 2; ++side)
        if (cnt[side] >= 2 && covered[side]) lp.rflag[i] |= 0x10000;
}

/* 28: switch-GUB analysis and new semicontinuous relations. */
void switch_gub(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    if (!b->gub_row_of_col || b->n_gub <= 0) return;
    const int n = c.n;
    int *used = b->int_work;
    std::fill(used, used + n, 0);
    SClist_entry *rel = nullptr;
    int nrel = 0, caprel = 0;
    bool rel_ok = true;
    auto literal_gub = [&](int lit, bool plain) -> int {
        const int g = b->gub_row_of_col[lit];
        if (plain && g > 0) return g - 1;
        if (!plain && g < 0) return -g - 1;
        return -1;
    };
    /* the literal of a switch: column and plainness */
    auto switch_lit = [&](int j, int *col, bool *plain) {
        int d = std::abs(b->vub_switch[j]) - 1;
        if (d >= 2 * n) d -= 2 * n;
        *plain = d < n;
        *col = d < n ? d : d - n;
    };
    auto add_rel = [&](int k, int j, double bound) {
        if (!rel_ok) return;
        if (nrel == caprel) {
            void *grown = std::realloc(rel, sizeof(SClist_entry) * (caprel + 1000));
            if (!grown) {
                std::free(rel);
                rel = nullptr;
                nrel = caprel = 0;
                rel_ok = false;
                return;
            }
            rel = static_cast<SClist_entry *>(grown);
            caprel += 1000;
        }
        rel[nrel++] = SClist_entry{k, j, -1, -1, bound};
    };
    for (int i = 0; i < c.m; ++i) {
        const int cls = lp.rclass[i];
        const bool a_class = cls == 8 || cls == 9 || cls == 16 || cls == 24 || cls == 25 || cls == 28 || cls == 33 ||
                             cls == 36;
        if (!(b->vub_switch && a_class)) {
            if (cls == 1 || cls == 2 || cls == 4 || cls == 22) gub_side_rows(c, i);
            continue;
        }
        const int sense = lp.rtype[i];
        const bool le = sense == LPD_ROW_L;
        int ncol[2] = {0, 0}, nlink[2] = {0, 0}, nbin[2] = {0, 0};
        double res = b->row_rhs[i];
        bool unb_below = false;
        each_row_entry(lp, i, [&](int j, double a) {
            const double L = b->col_lb[j];
            if (!unfixed(b, j)) {
                res -= a * L;
                return;
            }
            const int side = a > 0 ? 0 : 1; /* 0 = P, 1 = N */
            ++ncol[side];
            if (linked(b, j)) ++nlink[side];
            if (int_binary(c, j)) ++nbin[side];
            if (L >= -1e28) res -= a * L;
            else unb_below = true;
        });
        const bool elig[2] = {ncol[0] >= 2 && nlink[0] + nbin[0] == ncol[0], ncol[1] >= 2 && nlink[1] + nbin[1] == ncol[1]};
        /* clique mark */
        auto clique_try = [&](double g) -> bool {
            int *cntr = b->row_scratch;
            int best = 0;
            bool cancel = false;
            auto literal_row = [&](int j) {
                int col;
                bool plain;
                switch_lit(j, &col, &plain);
                return literal_gub(col, plain);
            };
            each_row_entry(lp, i, [&](int j, double a) {
                if (cancel || !unfixed(b, j)) return;
                const bool has_sw = b->vub_switch[j] != 0;
                if (has_sw && b->vub_ratio && b->vub_ratio[j] != 0.0) return;
                if (linked(b, j) && g * a > 0) {
                    const int gr = literal_row(j);
                    if (gr >= 0) best = std::max(best, ++cntr[gr]);
                } else if ((!has_sw && g * a > 0 && b->col_ub[j] > 1e8) || (g * a < 0 && b->col_lb[j] < -1e8)) {
                    cancel = true;
                }
            });
            /* the counters back to zero */
            each_row_entry(lp, i, [&](int j, double) {
                if (!unfixed(b, j) || !linked(b, j)) return;
                const int gr = literal_row(j);
                if (gr >= 0) cntr[gr] = 0;
            });
            if (!cancel && best >= 2) {
                lp.rflag[i] |= 0x8000;
                c.ip.maxgubnz = std::max(c.ip.maxgubnz, best);
                return true;
            }
            return false;
        };
        double g = 0;
        if (nlink[0] >= 2 && !le) g = 1;
        else if (nlink[1] >= 2 && (le || sense == LPD_ROW_E)) g = -1;
        if (g != 0 && !clique_try(g) && g > 0 && sense == LPD_ROW_E && nlink[1] >= 2) clique_try(-1);
        /* side literals, common GUB row and targets */
        auto side_info = [&](int side, bool *common, int *ntarget, bool *distinct) {
            int gub = -2, nlit = 0, nt = 0;
            *common = true;
            int *mark = b->col_scratch;
            auto side_literal = [&](int j, double a, int *col, bool *plain) {
                if (!unfixed(b, j) || (a > 0 ? 0 : 1) != side) return false;
                if (linked(b, j)) switch_lit(j, col, plain);
                else if (b->vub_switch[j] == 0) *col = j, *plain = true;
                else return false;
                return true;
            };
            each_row_entry(lp, i, [&](int j, double a) {
                int col;
                bool plain;
                if (!side_literal(j, a, &col, &plain)) return;
                ++nlit;
                const int gr = literal_gub(col, plain);
                if (gr < 0 || (gub != -2 && gr != gub)) *common = false;
                gub = gr;
                if (mark[col]++ == 0) ++nt;
            });
            each_row_entry(lp, i, [&](int j, double a) {
                int col;
                bool plain;
                if (side_literal(j, a, &col, &plain)) mark[col] = 0;
            });
            if (nlit == 0) *common = false;
            *ntarget = nt;
            *distinct = nt == ncol[side];
        };
        bool foundP = false, foundN = false;
        if (elig[0]) {
            bool common, distinct;
            int nt;
            side_info(0, &common, &nt, &distinct);
            if (common && nt > 1) {
                foundP = true;
                if (distinct && res > 1e-4 && !le)
                    each_row_entry(lp, i, [&](int j, double a) {
                        if (!unfixed(b, j) || a <= 0 || !linked(b, j)) return;
                        int col;
                        bool plain;
                        switch_lit(j, &col, &plain);
                        if (!plain || used[j] || used[col]) return;
                        used[j] = used[col] = 1;
                        add_rel(col, j, res / a);
                    });
            }
        }
        if (elig[1]) {
            bool common, distinct;
            int nt;
            side_info(1, &common, &nt, &distinct);
            if (common) {
                if (nt == 1) {
                    foundP = false;
                } else {
                    foundN = true;
                    if (distinct && !unb_below && res < -1e-4 && (le || sense == LPD_ROW_E))
                        each_row_entry(lp, i, [&](int j, double a) {
                            if (!unfixed(b, j) || a > 0 || !linked(b, j)) return;
                            int col;
                            bool plain;
                            switch_lit(j, &col, &plain);
                            if (!plain || used[j] || used[col]) return;
                            used[j] = used[col] = 1;
                            add_rel(col, j, res / a);
                        });
                }
                if (nt == 1) foundN = true;
            }
        }
        if ((foundN && (foundP || !le)) || (!foundN && foundP && (le || sense == LPD_ROW_E)))
            lp.rflag[i] |= 0x10000;
    }
    std::fill(used, used + n, 0);
    if (nrel == 0) {
        std::free(rel);
        return;
    }
    SClist &sc = b->sc_list;
    const int nidx = lp.ncol_extra + n - lp.ncol_extra_used;
    auto fix_bound = [&](SClist_entry &e) {
        if (is_int(c, e.sccol)) e.loratio = static_cast<int>(e.loratio + 0.99);
    };
    if (sc.len == 0) {
        int *idx = nullptr;
        if (KX_CALLOC(IntCalloc, idx, std::max(nidx, n) + 1)) {
            std::free(rel);
            return;
        }
        KXI_Free(&sc.entries);
        KXI_Free(&sc.entry_of);
        /* the list becomes the relation list (allocated with malloc above):
         * copy it into the list's own allocation */
        SClist_entry *own = nullptr;
        if (bytes_calloc(own, nrel)) {
            KXI_Free(&idx);
            std::free(rel);
            return;
        }
        std::memcpy(own, rel, sizeof(SClist_entry) * nrel);
        std::free(rel);
        sc.entries = own;
        sc.len = sc.cap = nrel;
        sc.entry_of = idx;
        for (int e = 0; e < nrel; ++e) {
            idx[sc.entries[e].swcol] = idx[sc.entries[e].sccol] = e + 1;
            fix_bound(sc.entries[e]);
        }
        return;
    }
    for (int e = 0; e < nrel; ++e) {
        SClist_entry r = rel[e];
        if (!sc.entry_of || sc.entry_of[r.swcol] != 0 || sc.entry_of[r.sccol] != 0) continue;
        if (sc.len == sc.cap) {
            const int grow = std::min(1000, nrel - e);
            SClist_entry *bigger = nullptr;
            if (bytes_calloc(bigger, sc.cap + grow)) break;
            if (sc.len) std::memcpy(bigger, sc.entries, sizeof(SClist_entry) * sc.len);
            KXI_Free(&sc.entries);
            sc.entries = bigger;
            sc.cap += grow;
        }
        fix_bound(r);
        sc.entries[sc.len++] = r;
        sc.entry_of[r.swcol] = sc.entry_of[r.sccol] = sc.len;
    }
    std::free(rel);
}

/* 29: dense group numbers of costed integer columns. */
void column_groups(Ctx &c)
{
    // The working data of this engine keeps no column group numbers.
    (void)c;
}

/* 30: branching priorities; hands the array back or releases it. */
void priorities(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    ipdata &ip = c.ip;
    int *pr = c.prio;
    if (!pr) return;
    c.prio = nullptr;
    lpdata_set_varpriority_eq(&lp, &ip, b->col_lb, b->col_ub, b->model, lp.rclass, pr, b->node_sol.x);
    int p0 = 0;
    for (int j = 0; j < c.n; ++j) p0 = std::min(p0, pr[j]);
    for (int j = 0; j < c.n; ++j) {
        const int cls = lp.colcla[j];
        const double w = cost_of(b, j);
        if (cls == 12 || cls == 13) {
            pr[j] = std::min(pr[j], -1);
        } else if ((cls == 3 || cls == 4 || cls == 21 || cls == 22) && w == 0.0 && m_b_get_acol_nnzj(b, j) == 1) {
            const int i = m_b_get_acol_subj(b, j)[0];
            if ((lp.rtype[i] == LPD_ROW_L || lp.rtype[i] == LPD_ROW_G) && !(lp.rflag[i] & LPD_RF_ASEQ))
                pr[j] = std::min(pr[j], p0 - 1);
        } else if ((cls == 14 || cls == 15) && w == 0.0) {
            pr[j] = std::min(p0, -1);
        }
    }
    int pb = 0, pg = 0, B = 0;
    bool hasb = false, hasg = false;
    double R = 0;
    for (int k = 0; k < c.nint; ++k) {
        const int j = ip.intcol[k];
        if (static_cast<long long>(ip.iub[k]) == static_cast<long long>(ip.ilb[k]) + 1) {
            pb = hasb ? std::min(pb, pr[j]) : pr[j];
            hasb = true;
            ++B;
        } else {
            pg = hasg ? std::max(pg, pr[j]) : pr[j];
            hasg = true;
            R += static_cast<double>(ip.iub[k]) - ip.ilb[k];
        }
    }
    for (int k = 0; k < c.nint; ++k) {
        const int j = ip.intcol[k];
        if (lp.cflag[j] & LPD_CF_PRODBIN) pr[j] = pb - 1;
    }
    const int D = std::max(pg, 0) - std::max(pb, 0) + 1;
    auto raise_binaries = [&]() {
        for (int k = 0; k < c.nint; ++k)
            if (static_cast<long long>(ip.iub[k]) == static_cast<long long>(ip.ilb[k]) + 1) pr[ip.intcol[k]] += D;
    };
    if (hasg && b->strat.branch_prio == 4) raise_binaries();
    const int others = c.nint - B;
    const bool keep = (B < 30 && 5.0 * B >= R && 5 * B >= others) || (B >= 30 && 5 * B >= others);
    if (!keep) raise_binaries();
    KXmodel model = b->model;
    if (b->strat.branch_prio != 2) {
        int lo = 0;
        for (int j = 0; j < c.n; ++j) lo = std::min(lo, pr[j]);
        if (lo < 0)
            for (int j = 0; j < c.n; ++j) pr[j] -= lo;
        if (model && model->priority)
            for (int j = 0; j < c.n; ++j) pr[j] += model->priority[j];
        b->col_priority = pr;
        b->priority_mode = 1;
    } else if (model && model->priority) {
        std::copy(model->priority, model->priority + c.n, pr);
        b->col_priority = pr;
        b->priority_mode = 2;
    } else {
        KXI_Free(&pr);
    }
}

/* 36: switch links from two-column rows of class 12. */
void switch_links(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    const double f = lp.objsign, zt = b->tol.zero_tol;
    for (int k = 0; k < c.nint; ++k) {
        const int bcol = c.ip.intcol[k];
        if (m_b_get_acol_nnzj(b, bcol) != 1) continue;
        const int i = m_b_get_acol_subj(b, bcol)[0];
        if ((lp.rtype[i] != LPD_ROW_L && lp.rtype[i] != LPD_ROW_G) || lp.rclass[i] != 12) continue;
        int binj = -1, x = -1;
        double p = 0, q = 0, r = 0;
        if (!get_sb_row(i, b, &binj, &x, &p, &q, &r) || binj != bcol || x < 0) continue;
        if (!(is_int(c, x) || (lp.cflag[x] & LPD_CF_PRODBIN)) || !(q > 0) || b->col_lb[x] != 0.0) continue;
        if (!(cost_of(b, bcol) * f * p < 0)) continue;
        int v = 0;
        if (p < 0 && std::fabs(r) < zt) v = bcol + 1;
        else if (p > 0 && std::fabs(r - p) < zt) v = bcol + c.n + 1;
        if (!v) continue;
        if (!b->sb_link || !b->sb_link_mark) {
            if (KX_CALLOC(IntCalloc, b->sb_link, c.n + 1) || KX_CALLOC(DoubleCalloc, b->sb_link_mark, c.n + 1)) {
                KXI_Free(&b->sb_link);
                KXI_Free(&b->sb_link_mark);
                return;
            }
        }
        b->sb_link[x] = v;
        b->sb_link_mark[x] = 1.0;
    }
}

/* 38: rows watched by the rounding heuristics. */
void rounding_rows(Ctx &c)
{
    bnb *b = c.b;
    lpdata &lp = c.lp;
    if (!b->round_rows) return;
    int cnt = 0;
    for (int i = 0; i < c.m; ++i) {
        const int fl = lp.rflag[i], s = lp.rtype[i];
        if ((fl & LPD_RF_NONLIN) || s == LPD_ROW_N) continue;
        const bool ineq = s == LPD_ROW_L || s == LPD_ROW_G;
        if (!ineq && !(fl & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP | LPD_RF_DEFINED | 0x40000))) continue;
        bool take = false;
        if (ineq || (fl & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP))) {
            each_row_entry(lp, i, [&](int j, double) { take = take || lp.colcla[j] == 3 || lp.colcla[j] == 4; });
        } else {
            each_row_entry(lp, i, [&](int j, double) {
                const int nz = m_b_get_acol_nnzj(b, j);
                take = take || nz == lp.col_cnt2[j] + 1 || nz == lp.col_cnt1[j] + 1;
            });
        }
        if (take) b->round_rows[cnt++] = i;
    }
    b->n_round_rows = cnt;
}

/* Rows of class 1 or 2 in row order, for the knapsack bound. */
void list_knap_rows(Ctx &c)
{
    bnb *b = c.b;
    KXI_Free(&b->knap_rows);
    b->n_knap_rows = 0;
    int cnt = 0;
    for (int i = 0; i < c.m; ++i) cnt += c.lp.rclass[i] == 1 || c.lp.rclass[i] == 2;
    if (cnt == 0 || KX_CALLOC(IntCalloc, b->knap_rows, cnt)) return;
    for (int i = 0; i < c.m; ++i)
        if (c.lp.rclass[i] == 1 || c.lp.rclass[i] == 2) b->knap_rows[b->n_knap_rows++] = i;
}

/* 42: the node pool's copies and the cutoff. */
void closing(bnb *b)
{
    b->node_pool.nbin_hint = b->ipdata.nbin;
    b->node_pool.int_index = b->ipdata.col2int;
    if (b->strat.use_cutoff_obj > 0)
        b->prune_obj = std::min(b->prune_obj, b->strat.cutoff_obj * b->lpdata.objsign);
}

int fail(Ctx &c, int code)
{
    KXI_Free(&c.prio);
    return code;
}

}  // namespace

int bnb_init_solve(bnb *b)
{
    Ctx c{b, b->lpdata, b->ipdata, b->lpdata.n, b->lpdata.m, b->ipdata.nint};
    lpdata &lp = c.lp;
    ipdata &ip = c.ip;

    /* 1 */
    if (lp.rabsmax) lpdata_set_rmax(&lp, lp.rabsmax, nullptr);
    /* 2 */
    if (lock_counts(c)) return kNoMemory;
    /* 3 */
    if (c.nint == 0 || !b->int_work || !b->dbl_work) {
        closing(b);
        return 0;
    }
    /* 4 */
    if (lpdata_setup_rowbounds2(&lp, b->model, b->dbl_work, 0, b->col_lb, b->col_ub, ip.col2int, ip.ilb, ip.iub) == 0)
        return kCannotGoOn;
    /* 5 */
    c.prio = b->col_priority;
    b->col_priority = nullptr;
    if (!c.prio) KX_CALLOC(IntCalloc, c.prio, c.n + 1);
    {
        int infeas = 0;
        int *gubrow = b->int_work;
        const int rc = lpdata_rowcla(&lp, b->model, lp.rclass, lp.rtype_chr, &ip.ngubrow, &ip.maxgubnz,
                                     b->tol.feas_tol, b->tol.zero_tol, 0, ip.col2int, ip.ilb, ip.iub, c.nint, c.prio,
                                     &infeas, b->col_lb, b->col_ub, b->row_rhs, 0, b->dbl_work, gubrow);
        if (rc || infeas) return fail(c, kCannotGoOn);
    }
    /* 6 - 8 */
    lone_columns(c);
    row_census(c);
    lpdata_colcla(b->model, &lp, lp.colcla, lp.rclass, ip.col2int, nullptr, b->col_lb, b->col_ub, nullptr, b->row_rhs,
                  b->int_work, 0, 0);
    /* 9, 10 */
    equality_marks(c);
    /* 11 */
    find_level_round_vars(b);
    /* 12, 13 */
    column_census(c);
    /* 14 - 18 */
    cone_marks(c);
    semi_free(c);
    sc_and_bigm(c);
    /* 19 */
    if (gub_table(c)) return fail(c, kNoMemory);
    /* 20 - 22 */
    slack_ints_first(c);
    double *costs = b->dbl_work;
    for (int j = 0; j < c.n; ++j) costs[j] = cost_of(b, j);
    {
        int neq = 0;
        lpdata_rowcla_eq(&lp, lp.rclass, lp.colcla, c.nint, ip.ilb, ip.iub, b->tol.feas_tol, b->tol.zero_tol,
                         ip.col2int, ip.intcol, &neq, nullptr, costs, b->col_lb, b->col_ub, b->row_rhs, b->int_work);
        if (neq > 0) {
            int *rows = b->int_work;
            int cnt = 0;
            for (int i = 0; i < c.m; ++i)
                if (lp.rflag[i] & LPD_RF_ASEQ) rows[cnt++] = i;
            if (cnt > 0) {
                char *types = reinterpret_cast<char *>(b->int_work + cnt);
                std::memset(types, 'E', cnt);
                KXmodifyConstraintType(b->model, cnt, rows, types);
            }
        }
    }
    /* 23 */
    if (test_for_transport_problem(b)) {
        b->is_transport = 1;
        b->prob_class = 11;
        if (b->strat.cut_level_top & 4096) {
            b->strat.cut_level_top &= ~4096;
            int v = 0;
            if (KXgetModelIntParameter(b->model, KX_IPARAM_MIP_CUTLEVEL_TOP, &v) == 0 && (v & 4096))
                bnb_set_model_int_param(b, KX_IPARAM_MIP_CUTLEVEL_TOP, v & ~4096);
        }
    }
    /* 24 */
    if (implied_ints(c)) return fail(c, kCannotGoOn);
    /* 25, 26 */
    objective_step(c);
    /* 27, 28 */
    setup_ivbndup(b, c.prio);
    switch_gub(c);
    /* 29, 30 */
    column_groups(c);
    priorities(c);
    /* 31: the knapsack rows (class 1 or 2, in row order), then the bound */
    list_knap_rows(c);
    int result = 0;
    if (b->obj_step > 0) {
        int out = 0;
        result = bnb_bound_knap_obj(b, &out);
    }
    /* 32 */
    if (b->strat.use_cutoff_obj > 0) b->prune_obj = std::min(b->prune_obj, b->strat.cutoff_obj * lp.objsign);
    /* 33 */
    cut_row_lists *lists = static_cast<cut_row_lists *>(b->cut_pool_info);
    if (!lists && bytes_calloc(lists, 1) == 0) b->cut_pool_info = lists;
    if (lists) cp_setup_info(lists, &lp);
    /* 34 */
    if (!b->nonlinear && b->strat.use_int_zero_tol != 0 && b->tol.int_tol > 1e-9 &&
        lpdata_check_if_zero_tol_prg(&lp, &ip, b->model, b->col_lb, b->col_ub)) {
        bnb_set_model_dbl_param(b, KX_DPARAM_MIP_INTTOL, 1e-9);
        bnb_set_model_dbl_param(b, KX_DPARAM_MIP_RELINTTOL, 1e-9);
        b->tol.int_tol = b->tol.rel_int_tol = 1e-9;
    }
    /* 35 */
    if (b->parts.n_parts < 2 && b->priority_mode != 2 && b->strat.branch_prio != 2 &&
        bnb_find_bloks_priority(b, b->int_work, b->int_work + c.n, b->dbl_work, b->int_work_len - c.n,
                                b->dbl_work_len)) {
        if (b->col_priority || KX_CALLOC(IntCalloc, b->col_priority, c.n + 1) == 0) {
            std::copy(b->int_work, b->int_work + c.n, b->col_priority);
            b->priority_mode = 1;
        }
    }
    /* 36 */
    switch_links(c);
    /* 37 */
    if (test_if_round_except_eq_gub(b)) b->round_except_eq_gub = 1;
    bnb_set_slack_bounds(b, b->col_lb, b->col_ub, 1);
    /* 38 */
    rounding_rows(c);
    /* 39 */
    if (b->prob_class != 11) b->prob_class = bnb_find_mip_prob_class(b);
    /* 40 */
    test_if_all_int_eq_null_get_mip(b);
    /* 41 */
    if ((b->prob_class == 10 || b->prob_class == 11) && !ip.bbfloat && c.nint > 0) {
        if (bytes_calloc(ip.bbfloat, 2 * static_cast<int64_t>(c.nint)) == 0) ip.bbfloat2 = ip.bbfloat + c.nint;
    }
    /* 42 */
    closing(b);
    return result;
}
