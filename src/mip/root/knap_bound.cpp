/* The knapsack objective bound of small pure-binary models: every
 * knapsack row solved on its own with the exact knapsack solver.  An
 * equality row that holds every costed column gives a cutoff (the worst
 * objective the row allows, half a pruning step beyond); when every row
 * is an inequality knapsack, the rows' answers are merged into a
 * candidate point, completed by single-column moves and installed when it
 * is feasible. */
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "env/memory.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/root/root.h"
#include "mip/tighten/tighten.h"
#include "mip/util/knapsack.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"

namespace {

double cost_of(const bnb *b, int j)
{
    const KXmodel m = b->model;
    return m && m->obj_coef ? m->obj_coef[j] : 0.0;
}

struct Move {
    int col;
    int count;
    double key;
};

/* Whether every unfixed column with a cost lies in row r (only then is
 * the row's worst objective one of the whole model). */
bool row_holds_all_costs(const bnb *b, int r, int *mark)
{
    const lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) mark[ar->subs[t]] = 1;
    bool ok = true;
    for (int j = 0; j < lp.n && ok; ++j)
        if (b->col_lb[j] != b->col_ub[j] && std::fabs(cost_of(b, j)) > b->tol.zero_tol && !mark[j]) ok = false;
    for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) mark[ar->subs[t]] = 0;
    return ok;
}

}  // namespace

int change_var(bnb *b, double *x, double *slacks, int j, double tol, double v)
{
    const lpdata &lp = b->lpdata;
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const int nz = m_b_get_acol_nnzj(b, j);
    const double dx = x[j] - v;
    for (int p = 0; p < nz; ++p) {
        const int i = rows[p];
        if (lp.rtype[i] == LPD_ROW_N) continue;
        double after = slacks[i] + dx * vals[p];
        if (lp.rflag[i] & LPD_RF_SLACK_UP) {
        } else if (lp.rflag[i] & LPD_RF_SLACK_DN) {
            after = -after;
        } else {
            after *= lp.rtype[i];
        }
        if (after < -tol) return 0;
    }
    for (int p = 0; p < nz; ++p)
        if (lp.rtype[rows[p]] != LPD_ROW_N) slacks[rows[p]] += dx * vals[p];
    x[j] = v;
    return 1;
}

int bnb_bound_knap_obj(bnb *b, int *out)
{
    *out = 0;
    lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    if (b->n_knap_rows == 0 || !b->knap_rows || b->nonlinear || b->ipdata.nbin != n || n > 1000 ||
        b->prune_obj < 1e30 || !lp.arow)
        return 0;
    const double s = lp.objsign;

    /* 2 */
    int p = 0;
    for (int j = 0; j < n; ++j) {
        const int cls = lp.colcla ? lp.colcla[j] : 0;
        if (b->col_lb[j] == b->col_ub[j] || cls == 3 || cls == 4 || cls == 21 || cls == 22) ++p;
    }

    /* 3 */
    const int dsize = 3 * n + 50000 + std::max(m, n);
    const int isize = 4 * n + 50000;
    double *dpriv = nullptr;
    int *ipriv = nullptr;
    if (KX_CALLOC(DoubleCalloc, dpriv, dsize) || KX_CALLOC(IntCalloc, ipriv, isize)) {
        KXI_Free(&dpriv);
        KXI_Free(&ipriv);
        return 0;
    }
    const bool all_listed = m == b->n_knap_rows;
    int *counter = b->int_work;
    if (all_listed) std::fill(counter, counter + n, 0);

    int result = 0, solved = 0;
    double *kcost = b->dbl_work, *kweight = b->dbl_work + n, *ksol = b->dbl_work + 2 * n;
    int *slot_col = ipriv + (isize - n); /* the column of each slot; first the row marks */
    /* 4 */
    for (int t = 0; t < b->n_knap_rows; ++t) {
        const int r = b->knap_rows[t];
        const int cls = lp.rclass[r];
        if (cls != 1 && cls != 2) continue;
        const bool eq = lp.rtype[r] == LPD_ROW_E;
        if (!eq && !(all_listed && p == n)) continue;
        if (eq && !row_holds_all_costs(b, r, slot_col)) continue;
        double rhs = b->row_rhs[r], c0 = lp.objconst;
        int slots = 0, npos = 0;
        for (int q = lp.arow->adjlist[r]; q < lp.arow->adjlist[r + 1]; ++q) {
            const int u = lp.arow->subs[q];
            const double a = lp.arow->vals[q];
            if (b->col_lb[u] == b->col_ub[u]) {
                c0 += cost_of(b, u) * b->col_lb[u];
                rhs -= a * b->col_lb[u];
                continue;
            }
            kcost[slots] = (eq ? -s : s) * cost_of(b, u);
            kweight[slots] = a;
            slot_col[slots] = u;
            if (a > 0) ++npos;
            ++slots;
        }
        int kind = lp.rtype[r];
        if (eq) kind = npos > 0 ? 1 : -1;
        double K = 0.0;
        int status = 0;
        result = bnb_simple_knap_solver(b->model, kind, slots, kweight, kcost, nullptr, rhs, b->lim.time_limit,
                                        b->tol.zero_tol, b->tol.feas_tol, 0.0, ksol, dpriv, ipriv, dsize,
                                        isize - n, &K, &status, b->lim.start_time);
        if (result) break;
        if (status != KNAP_SOLVED) continue;
        if (eq) {
            const double bound = c0 - s * K + s * 0.5 * (b->prune_step + 1e-4);
            if (b->strat.use_cutoff_obj == 0 || s * bound < s * b->strat.cutoff_obj) {
                b->strat.cutoff_obj = bound;
                b->strat.use_cutoff_obj = 1;
                b->prune_obj = s * bound;
            }
        } else {
            for (int k = 0; k < slots; ++k) counter[slot_col[k]] += static_cast<int>(ksol[k]);
            ++solved;
        }
    }

    /* 5: a candidate from the inequality knapsacks */
    if (result == 0 && solved == m && m > 0) {
        double *x = dpriv, *slacks = dpriv + n;
        const double *xbar = b->node_sol.x;
        std::unique_ptr<Move[]> moves(new (std::nothrow) Move[n]);
        int nmoves = 0;
        if (moves) {
            for (int j = 0; j < n; ++j) {
                const double c = cost_of(b, j), xb = xbar ? xbar[j] : 0.0;
                const int cls = lp.colcla ? lp.colcla[j] : 0;
                if (b->col_lb[j] == b->col_ub[j]) {
                    x[j] = b->col_lb[j];
                } else if (cls == 4 || cls == 22) {
                    x[j] = counter[j] != 0 ? 1.0 : 0.0;
                    if (counter[j] != 0) moves[nmoves++] = Move{j, solved - counter[j], (1.0 - xb) * s * c};
                } else if (counter[j] == solved) {
                    x[j] = 1.0;
                } else {
                    x[j] = 0.0;
                    moves[nmoves++] = Move{j, counter[j], xb * s * c};
                }
            }
            int err = 0;
            bnb_KXcalSlacks(b, x, slacks, &err);
            double vio = err ? 1e30 : do_slack_feas(slacks, &lp);
            if (vio < b->tol.feas_tol) {
                if (nmoves >= 2)
                    std::stable_sort(moves.get(), moves.get() + nmoves, [](const Move &u, const Move &v) {
                        return u.count != v.count ? u.count > v.count : u.key < v.key;
                    });
                for (int t = 0; t < nmoves; ++t) {
                    const int j = moves[t].col;
                    const int cls = lp.colcla ? lp.colcla[j] : 0;
                    change_var(b, x, slacks, j, b->tol.feas_tol,
                               (cls == 4 || cls == 22) ? b->col_lb[j] : b->col_ub[j]);
                }
                bnb_KXcalSlacks(b, x, slacks, &err);
                vio = err ? 1e30 : do_slack_feas(slacks, &lp);
                int oerr = 0;
                const double obj = KXcalObjective(b->model, x, &oerr);
                if (vio < b->tol.feas_tol && oerr == 0 && s * obj < b->prune_obj) {
                    int ierr = 0;
                    bnb_update_ipsol(b, x, -1, 1, 0, 0, obj, b->lim.time_limit, &ierr, 4);
                    result = ierr;
                }
            }
        }
    }
    if (all_listed) std::fill(counter, counter + n, 0);
    KXI_Free(&dpriv);
    KXI_Free(&ipriv);
    return result;
}
