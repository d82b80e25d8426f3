/* Rounding candidates of the root: chains of one-way columns (classes 21
 * and 22), rows that hold at the point nearest zero, and the modified
 * costs of the levels of GUB rows. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "env/memory.h"
#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "model/model.h"

namespace {

/* Recomputes row r's activity data when they are flagged unsafe. */
void refresh_row(bnb *b, int r)
{
    lpdata &lp = b->lpdata;
    if (lp.rflag[r] & LPD_RF_UNSAFE)
        lpdata_setup_rowbounds_irow_prob(b->model, &lp, b->col_lb, b->col_ub, b->row_rhs, b->ipdata.col2int,
                                         b->ipdata.ilb, b->ipdata.iub, r);
}

/* 1 when row r (coefficient t of j) holds whatever its other columns do
 * while j sits at its reference value ref. */
bool row_holds_at(bnb *b, int r, int j, double t, double ref, double tol)
{
    const lpdata &lp = b->lpdata;
    if (std::fabs(ref) >= 1e28) return true;
    const ana::Bnd bj = ana::col_bounds(b, j);
    if (lp.rtype[r] == LPD_ROW_L) {
        /* j's term in the largest activity comes from ub (t > 0) or lb */
        const bool fin = t > 0 ? bj.ufin : bj.lfin;
        const double q = t > 0 ? bj.u : bj.l;
        int nfin = lp.rnfin_max[r];
        double res = lp.rres_max[r];
        if (fin) res += t * q;
        else ++nfin;
        res -= t * ref;
        return nfin == lp.rnterm[r] - 1 && res >= -tol;
    }
    const bool fin = t > 0 ? bj.lfin : bj.ufin;
    const double q = t > 0 ? bj.l : bj.u;
    int nfin = lp.rnfin_min[r];
    double res = lp.rres_min[r];
    if (fin) res += t * q;
    else ++nfin;
    res -= t * ref;
    return nfin == lp.rnterm[r] - 1 && res <= tol;
}

/* Finishes literal lit (column c = its index, complement when cmp) and
 * walks up the links while counters reach zero. */
struct LevelWork {
    int n;
    const int *L1, *L2;
    int *cc_col, *cc_cmp;
    double *acc_col, *acc_cmp;
    const double *cost;
};

bool finish_from(LevelWork &w, int c, bool cmp)
{
    bool any = false;
    for (;;) {
        int *cnt = cmp ? &w.cc_cmp[c] : &w.cc_col[c];
        const int link = cmp ? w.L2[c] : w.L1[c];
        if (*cnt != 0 || link == 0) return any;
        *cnt = -1;
        any = true;
        const double add = std::fabs(w.cost ? w.cost[c] : 0.0) + (cmp ? w.acc_cmp[c] : w.acc_col[c]);
        const int v = link - 1;
        const bool tcmp = v >= w.n;
        const int tc = tcmp ? v - w.n : v;
        (tcmp ? w.acc_cmp[tc] : w.acc_col[tc]) += add;
        int *tcnt = tcmp ? &w.cc_cmp[tc] : &w.cc_col[tc];
        if (*tcnt < 0) return any; /* already finished: the walk stops */
        if (--*tcnt != 0) return any;
        c = tc;
        cmp = tcmp;
    }
}

}  // namespace

void check_j_rows_for_chain_round(bnb *b, int j, int *list, int *count, double tol)
{
    lpdata &lp = b->lpdata;
    const int cls = lp.colcla[j];
    const double ref = (cls == 4 || cls == 22) ? b->col_ub[j] : b->col_lb[j];
    const int nz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const int *down = lp.col_cnt1, *up = lp.col_cnt2;
    for (int p = 0; p < nz; ++p) {
        const int r = rows[p];
        const double t = vals[p];
        if (r < 0 || r >= lp.m) continue;
        refresh_row(b, r);
        if ((lp.rtype[r] != LPD_ROW_L && lp.rtype[r] != LPD_ROW_G) || (lp.rflag[r] & LPD_RF_NONLIN)) continue;
        if (!row_holds_at(b, r, j, t, ref, tol)) continue;
        const int s = lp.rtype[r];
        for (int q = lp.arow->adjlist[r]; q < lp.arow->adjlist[r + 1]; ++q) {
            int k = lp.arow->subs[q];
            if (k < 0) k = ~k;
            if (k == j) continue;
            const double a = lp.arow->vals[q] * s;
            const int ck = lp.colcla[k];
            if (ck != 6 && ck != 16) continue;
            if (!down || !up || down[k] + up[k] != m_b_get_acol_nnzj(b, k)) continue;
            if (a > 0 && up[k] == 1) lp.colcla[k] = 22;
            else if (a < 0 && down[k] == 1) lp.colcla[k] = 21;
            else continue;
            list[(*count)++] = k;
        }
    }
}

void find_level_round_vars(bnb *b)
{
    lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    int pl = 0;
    if (b->model) KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PREHEU_PRINT_LEVEL, &pl);
    if (pl > 3) KXlogmod(b->model, 1, "\nRunning rounding heuristics...");
    const double tol = std::min(1e-6, b->tol.feas_tol);
    const double *cost = b->model ? b->model->obj_coef : nullptr;
    const double sense = lp.objsign;

    /* 1. chains of one-way columns */
    if (b->int_work && b->int_work_len >= 2 * n && lp.colcla && lp.arow) {
        int *list = b->int_work + n;
        int cnt = 0;
        for (int j = 0; j < n; ++j)
            if (b->col_lb[j] != b->col_ub[j] && (lp.colcla[j] == 3 || lp.colcla[j] == 4))
                check_j_rows_for_chain_round(b, j, list, &cnt, tol);
        for (int p = 0; p < cnt; ++p) check_j_rows_for_chain_round(b, list[p], list, &cnt, tol);
    }

    /* 2. rows holding at the point nearest zero, and the GUB links */
    if (!lp.arow || !b->col_scratch || !b->dbl_work || !b->int_work || b->int_work_len < 3 * n ||
        b->dbl_work_len < 2 * n + n / 2 + 1) {
        if (pl > 3) KXlogmod(b->model, 1, " Done.");
        return;
    }
    int *L1 = b->col_scratch;
    int *L2 = reinterpret_cast<int *>(b->dbl_work + 2 * n);
    std::memset(L2, 0, sizeof(int) * static_cast<size_t>(n));
    const double z = lp.zerotol;
    int nlinks = 0;
    for (int r = 0; r < m; ++r) {
        const int s = lp.rtype[r];
        if (s == LPD_ROW_N) continue;
        const int beg = lp.arow->adjlist[r], end = lp.arow->adjlist[r + 1];
        const int cls = lp.rclass[r];
        if (cls != 18) {
            double h = b->row_rhs[r];
            for (int q = beg; q < end; ++q) {
                int k = lp.arow->subs[q];
                if (k < 0) k = ~k;
                const double l = b->col_lb[k], u = b->col_ub[k];
                double v;
                if (l == u) v = l;
                else if (l <= 0 && u >= 0) v = 0;
                else v = l > 0 ? l : u;
                h -= lp.arow->vals[q] * v;
            }
            if ((s == LPD_ROW_L && h >= -tol) || (s == LPD_ROW_G && h <= tol) || (s == LPD_ROW_E && std::fabs(h) <= tol))
                lp.rflag[r] |= ANA_RF_ZERO_HOLDS;
        }
        if (cls != 3 && cls != 15) continue;
        const double o = cls == 15 ? -1.0 : 1.0;
        int nstand = 0, nopp = 0, leader = -1;
        double lq = -1, la = 0;
        for (int q = beg; q < end; ++q) {
            int k = lp.arow->subs[q];
            if (k < 0) k = ~k;
            if (b->col_lb[k] == b->col_ub[k]) continue;
            const double a = lp.arow->vals[q];
            const double c = (cost ? cost[k] : 0.0) * sense;
            const double v = a * o * c;
            if (std::fabs(c) <= z) continue;
            if (v > z) {
                ++nstand;
                if (std::fabs(c) > lq) {
                    lq = std::fabs(c);
                    leader = k;
                    la = a;
                }
            } else if (v < -z) {
                ++nopp;
            }
        }
        bool opposed_mode = false;
        if (nstand >= 1 || nopp == 0) {
            if (nstand != 1) continue;
        } else {
            int cnt = 0;
            leader = -1;
            lq = -1;
            for (int q = beg; q < end; ++q) {
                int k = lp.arow->subs[q];
                if (k < 0) k = ~k;
                if (b->col_lb[k] == b->col_ub[k]) continue;
                const double a = lp.arow->vals[q];
                const double c = (cost ? cost[k] : 0.0) * sense;
                if (a * o * c >= -z) {
                    ++cnt;
                    if (std::fabs(c) > lq) {
                        lq = std::fabs(c);
                        leader = k;
                        la = a;
                    }
                }
            }
            if (cnt != 1) continue;
            opposed_mode = true;
        }
        const int lit = la * o > 0 ? leader + 1 : leader + n + 1;
        for (int q = beg; q < end; ++q) {
            int k = lp.arow->subs[q];
            if (k < 0) k = ~k;
            if (k == leader || b->col_lb[k] == b->col_ub[k]) continue;
            const double a = lp.arow->vals[q];
            const double c = (cost ? cost[k] : 0.0) * sense;
            const bool link = opposed_mode ? (a * o * c < -z) : (c * a * o <= 0);
            if (!link) continue;
            if (a * o > 0) L2[k] = lit;
            else L1[k] = lit;
            ++nlinks;
        }
    }

    if (nlinks > 0) {
        double *acc_col = b->dbl_work, *acc_cmp = b->dbl_work + n;
        int *cc_col = b->int_work, *cc_cmp = b->int_work + n, *work = b->int_work + 2 * n;
        std::memset(acc_col, 0, sizeof(double) * 2 * static_cast<size_t>(n));
        std::memset(cc_col, 0, sizeof(int) * 2 * static_cast<size_t>(n));
        int nw = 0;
        const auto raise = [&](int lit) {
            const int v = lit - 1;
            if (v >= n) ++cc_cmp[v - n];
            else ++cc_col[v];
        };
        for (int k = 0; k < n; ++k) {
            if (!L1[k] && !L2[k]) continue;
            work[nw++] = k;
            if (L1[k]) raise(L1[k]);
            if (L2[k]) raise(L2[k]);
        }
        LevelWork w{n, L1, L2, cc_col, cc_cmp, acc_col, acc_cmp, cost};
        for (bool progress = true; progress;) {
            progress = false;
            for (int p = 0; p < nw; ++p) {
                const int c = work[p];
                if (finish_from(w, c, false)) progress = true;
                if (finish_from(w, c, true)) progress = true;
            }
        }
        int nrec = 0;
        for (int k = 0; k < n; ++k)
            if (acc_col[k] != 0 || acc_cmp[k] != 0) ++nrec;
        if (nrec > 0) {
            KXI_Free(&b->mod_cost_list);
            KXI_Free(&b->mod_cost_rank);
            b->n_mod_cost = 0;
            auto *rec = static_cast<bnb_cost_rec *>(std::calloc(static_cast<size_t>(nrec), sizeof(bnb_cost_rec)));
            int *rank = rec ? static_cast<int *>(std::calloc(static_cast<size_t>(n) + 1, sizeof(int))) : nullptr;
            if (rec && !rank) {
                std::free(rec);
                rec = nullptr;
            }
            if (rec) {
                int t = 0;
                for (int k = 0; k < n; ++k) {
                    if (acc_col[k] == 0 && acc_cmp[k] == 0) continue;
                    rec[t].value = acc_cmp[k] > acc_col[k] ? -acc_cmp[k] : acc_col[k];
                    rec[t].index = k;
                    ++t;
                }
                std::qsort(rec, static_cast<size_t>(nrec), sizeof(bnb_cost_rec), compare_mod_cost_sort);
                for (int i = 0; i < nrec; ++i) rank[rec[i].index] = i + 2;
                b->mod_cost_list = rec;
                b->mod_cost_rank = rank;
                b->n_mod_cost = nrec;
            }
        }
        std::memset(L1, 0, sizeof(int) * static_cast<size_t>(n));
    }
    if (pl > 3) KXlogmod(b->model, 1, " Done.");
}
