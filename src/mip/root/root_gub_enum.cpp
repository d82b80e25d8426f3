/* Exact enumeration over a GUB row that holds every integer column: each
 * free member is tried at its row's side, then excluded for good, with
 * bound tightening and reduced-cost fixing between the trials. */
#include <cmath>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_log.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"
#include "mip/root/root.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

enum { kGubClass = 3, kReversedGubClass = 15 };

/* The first GUB or reversed-GUB row with as many stored entries as there
 * are integer columns; -1 when none. */
int find_full_gub_row(const bnb *b)
{
    const lpdata &lp = b->lpdata;
    if (!lp.rclass || !lp.arow) return -1;
    for (int i = 0; i < lp.m; ++i) {
        if (lp.rclass[i] != kGubClass && lp.rclass[i] != kReversedGubClass) continue;
        const int stored = lp.rnterm ? lp.rnterm[i] - std::abs(lp.rtype[i]) : lp.arow->adjlist[i + 1] - lp.arow->adjlist[i];
        if (stored == b->ipdata.nint) return i;
    }
    return -1;
}

bool driver_ending(int status)
{
    return status == KXERR_USER_INTERRUPT || status == KXERR_ITER_LIMIT || status == KXERR_TIME_LIMIT ||
           status == KXERR_OUT_OF_MEMORY;
}

struct gub_enum {
    bnb *b;
    int row;
    int d;
    int *basis = nullptr;   /* column statuses, then row statuses */
    bool basis_ok = false;
    int *list = nullptr;    /* fractional columns */
    int list_len = 0;

    void save_basis()
    {
        if (b->nonlinear || !basis) return;
        if (KXgetBasis(b->model, basis, basis + b->lpdata.n) == 0) basis_ok = true;
    }

    int solve(int *status)
    {
        int suspect = 0;
        bnb_optimizeLP(b, status, BNB_LPKIND_NODE, b->dbl_work, 0, &suspect, b->lim.time_limit, -1.0,
                       bnb_get_globalbound_opt(b), 0, 1, 0);
        return *status;
    }

    void install()
    {
        int err = 0;
        bnb_update_ipsol(b, b->node_sol.x, -1, 1, 1, 1, b->node_sol.obj, -1.0, &err, 5);
    }

    /* Rounds the k listed fractional columns; true when a new incumbent
     * is proven optimal (search_status 4, MIP status 1). */
    bool round_proves(int k)
    {
        int found = 0;
        bnb_try_round_solution(b, b->node_sol.x, b->node_sol.slack, 0, k, 0, b->node_sol.obj, 0, list, &found,
                               list + k, list_len - k, b->dbl_work, b->dbl_work_len, 100, -6);
        if (found && bnb_check_if_opt(b)) {
            b->search_status = 4;
            root::set_mip_status(b, 1);
            return true;
        }
        return false;
    }

    void set_lb(int j, double v)
    {
        bnb_KXmodifyLowerBounds(b, 1, &j, &v);
    }
    void set_ub(int j, double v)
    {
        bnb_KXmodifyUpperBounds(b, 1, &j, &v);
    }

    /* Takes column j out of the row's choice for good. */
    void exclude(int j, double s)
    {
        lpdata &lp = b->lpdata;
        const int k = b->ipdata.col2int[j];
        if (s <= 0) {
            if (k >= 0) {
                lpdata_update_row_lbound(&lp, j, b->ipdata.ilb[k], 1);
                b->ipdata.ilb[k] = 1;
            }
            b->col_lb[j] = 1;
            set_lb(j, 1);
        } else {
            if (k >= 0) {
                lpdata_update_row_ubound(&lp, j, b->ipdata.iub[k], 0);
                b->ipdata.iub[k] = 0;
            }
            b->col_ub[j] = 0;
            set_ub(j, 0);
        }
    }
};

}  // namespace

namespace root {

bool gub_enumeration(bnb *b, run &r)
{
    const int row = find_full_gub_row(b);
    if (row < 0) return false;
    const lpdata &lp = b->lpdata;
    const int n = r.n, m = r.m;
    gub_enum g{b, row, lp.rclass[row] == kGubClass ? 1 : -1};
    bnb_setup_ini_data(b, b->int_work, b->dbl_work, 1);
    if (!b->nonlinear && b->int_work_len >= 2 * n + m) {
        g.basis = b->int_work;
        g.save_basis();
        g.list = b->int_work + n + m;
        g.list_len = b->int_work_len - n - m;
    } else {
        g.list = b->int_work;
        g.list_len = b->int_work_len;
    }
    const int K = b->nonlinear ? 50 : 200;
    const double s = sense(b);
    bool found = false;
    int code = 0;
    int e = 0;
    const lmat *ar = lp.arow;
    for (;;) {
        ++b->Branch_count;
        ++b->loop_lp_count;
        if (b->model->mipsol) b->model->mipsol->branch_count = b->Branch_count;
        if (b->lim.branch_limit >= 0 && b->Branch_count >= b->lim.branch_limit) {
            code = KXERR_BNB_BRANCH_LIMIT;
            break;
        }
        /* the free member nearest to its row's side */
        int chosen = -1;
        double best = -1e300, sc = 0;
        for (int t = ar->adjlist[row]; t < ar->adjlist[row + 1]; ++t) {
            const int j = ar->subs[t];
            if (b->col_lb[j] == b->col_ub[j]) continue;
            const double a = ar->vals[t];
            const double v = g.d * a < 0 ? 1 - b->node_sol.x[j] : b->node_sol.x[j];
            if (v > best) {
                best = v;
                chosen = j;
                sc = g.d * a;
            }
        }
        if (chosen < 0 && lp.rtype[row] == 0) {
            found = true;
            break;
        }
        if (chosen >= 0) {
            const int j = chosen;
            const double keep_lb = b->col_lb[j], keep_ub = b->col_ub[j];
            if (sc <= 0)
                g.set_ub(j, 0);
            else
                g.set_lb(j, 1);
            int status = 0;
            g.solve(&status);
            auto undo = [&] {
                if (sc <= 0)
                    g.set_ub(j, keep_ub);
                else
                    g.set_lb(j, keep_lb);
            };
            if (status == 3 || status == 10) {
                undo();
            } else if (status != 1 && status != 2) {
                undo();
                if (driver_ending(status)) return close(r, status);
                break;
            } else {
                if (const int rc = solution_load(&b->node_sol, b, 1, nullptr)) {
                    undo();
                    code = rc;
                    break;
                }
                undo();
                const int k = root::fractional_list(b, b->node_sol.x, g.list);
                if (k == 0) {
                    g.install();
                    found = true;
                } else if (g.round_proves(k)) {
                    found = true;
                    break;
                }
            }
            if (g.basis_ok) KXloadBasis(b->model, g.basis, g.basis + n);
            g.exclude(j, sc);
        }
        /* tightening passes: at most one repeat after new fixings */
        bool repeat = false, ended = false;
        for (int pass = 0; pass < 2 && !ended; ++pass) {
            ++e;
            if (root::tighten(b, 0) < 0) {
                found = true;
                ended = true;
                break;
            }
            int status = 0;
            g.solve(&status);
            if (status == 3 || status == 10) {
                found = true;
                ended = true;
                break;
            }
            if (status != 1 && status != 2) {
                if (driver_ending(status)) return close(r, status);
                ended = true;
                break;
            }
            if (const int rc = solution_load(&b->node_sol, b, 1, nullptr)) {
                code = rc;
                ended = true;
                break;
            }
            bnb_setup_ini_data(b, g.list, b->dbl_work, 1);
            if (const int rc = bnb_update_global_bound(b, b->node_sol.x, nullptr, 1, 0, 2, b->node_sol.obj * s,
                                                       b->lim.time_limit)) {
                code = rc;
                ended = true;
                break;
            }
            if (e % 10 == 0) print_banner(b, 0, -1, -1.0);
            if (e % K == 0) {
                const int rc = print_banner(b, 0, 0, b->lim.time_limit);
                if (rc == KXERR_ITER_LIMIT || rc == KXERR_TIME_LIMIT || rc == KXERR_USER_INTERRUPT) {
                    code = rc;
                    ended = true;
                    break;
                }
            }
            /* the tightened point */
            const int k = root::fractional_list(b, b->node_sol.x, g.list);
            if (k == 0) {
                g.install();
                if (b->search_status == 3) {
                    b->search_status = 4;
                    set_mip_status(b, 1);
                    bnb_set_bestbound(b, record_obj(b));
                }
                found = true;
                ended = true;
                break;
            }
            if (g.round_proves(k)) {
                found = true;
                ended = true;
                break;
            }
            if (repeat) break;
            const int fx = root::rc_fixing(b, 1, nullptr);
            if (fx < 0 || chosen < 0) {
                found = true;
                ended = true;
                break;
            }
            if (fx == 0) break;
            repeat = true;
        }
        if (ended) break;
        g.save_basis();
    }
    if (code) return close(r, code);
    if (!found) return false;
    if (b->prune_obj < 1e30) return bound_closing(b, r, 0, true);
    b->stop_reason = 0;
    return close(r, 0);
}

}  // namespace root
