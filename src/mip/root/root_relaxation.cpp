/* Exact methods before the relaxation, the root relaxation itself with
 * its banners and root-node files, and its verdict. */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "env/timer.h"
#include "io/solution_files.h"
#include "linalg/lmat.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/lpdata.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

int lp_xmode(const bnb *b)
{
    int v = 0;
    if (KXgetModelIntParameter(b->model, KX_IPARAM_LP_XMODE, &v)) v = 0;
    return v;
}

/* A fresh file name with the given suffix in the temporary folder;
 * empty when none can be made. */
std::string temp_file(const char *suffix)
{
    const char *dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/korva_root_XXXXXX" + suffix;
    const int fd = mkstemps(path.data(), static_cast<int>(std::string(suffix).size()));
    if (fd < 0) return std::string();
    ::close(fd);
    return path;
}

/* The root-node solution report and model, written under unique names in
 * the temporary folder. */
void write_root_files(bnb *b)
{
    root::log_line(b, nullptr, "\nWriting the solution for root node...");
    const std::string sol = temp_file(".sol"), mps = temp_file(".mps");
    int rc = sol.empty() || mps.empty() ? KXERR_CANNOT_OPEN_FILE : KXwriteSolutionReport(b->model, sol.c_str(), 0);
    if (rc == 0) KXwriteMPSFile(b->model, mps.c_str(), 0);
    if (rc == 0)
        root::log_line(b, nullptr, " ok..");
    else
        root::log_line(b, nullptr, "failed (error=%d)..", rc);
    if (!sol.empty()) root::log_line(b, nullptr, "\n  %s\n  %s", sol.c_str(), mps.c_str());
}

void solve_top(bnb *b, int *lp_status, int kind, int gwhere)
{
    int suspect = 0;
    bnb_optimizeLP(b, lp_status, kind, b->dbl_work, 0, &suspect, b->lim.time_limit, -1.0, bnb_get_globalbound_opt(b),
                   1, 1, gwhere);
}

int lp_print_level_for(int print_level) { return print_level < 16 ? 2 : print_level - 14; }

}  // namespace

namespace root {

bool exact_methods(bnb *b, run &r)
{
    const bnb_strategy &st = b->strat;
    if (b->ipdata.nint == 0) {
        if (b->orig_model) {
            bnb_set_model_int_param(b, KX_IPARAM_SOLVER_IPMSOL, 1);
            b->crossover_asked = 1;
        }
        return false;
    }
    if (st.solver_type == 1) return false;
    if (b->nonlinear) {
        lmat_destroy(&b->lpdata.acol);
    } else {
        /* rounding from presolve: none here yet; the column matrix is
         * released as after it */
        lmat_destroy(&b->lpdata.acol);
        if (!(st.general_mode & 64)) {
            const bool talk = mip_print_level(b) > 6;
            if (talk) KXlogmod(b->model, 1, "\nStarted fast enumeration solver, (time_lim:%g)", b->lim.time_limit);
            int more = 1;
            const int rc = bnb_kxlvdp(b, &more, b->lim.time_limit);
            bool open = b->top_change_count > 0;
            for (int j = 0; j < r.n && !open; ++j) open = b->col_lb[j] != b->col_ub[j];
            if (open) {
                compress_int_vars(b);
                if (b->ipdata.nint > 0) bnb_set_rowcla(b);
            }
            if (talk)
                KXlogmod(b->model, 1, "\nTerminated fast enumeration solver, MIPstat:%d, err:%d", b->search_status, rc);
            if (rc) {
                restore_bounds(b);
                bnb_restore_start_point(b);
                r.finished = ROOT_RETURN;
                r.rc = rc;
                return true;
            }
            if (!more) {
                b->stop_reason = 0;
                settle_decided(b);
                return close(r, 0);
            }
        }
    }
    if (b->parts.n_parts == 0) bnb_find_linking_columns_solve(b);
    if (st.solver_type == 2) {
        int found = 0;
        const int rc = enumerate(b, nullptr, nullptr, &found, 0);
        if (rc) {
            b->stop_reason = 3;
            return close(r, rc);
        }
        if (found < 1) {
            b->stop_reason = 3;
            r.finished = ROOT_CLOSE_LAST;
            r.rc = KXERR_NOT_SUPPORTED;
            return true;
        }
        b->stop_reason = 0;
        settle_decided(b);
        return close(r, 0);
    }
    return false;
}

bool root_relaxation(bnb *b, run &r)
{
    KXmodel model = b->model;
    const lt_time t0 = lt_get_cputime();
    lpdata_delete_a(&b->lpdata);
    int &lp_status = r.lp_status;
    const bool banners = model->log_func && b->print_level > 2;
    if (b->is_sub_mip) {
        solve_top(b, &lp_status, BNB_LPKIND_NODE, 1);
    } else {
        if (banners) {
            bnb_set_model_int_param(b, KX_IPARAM_LP_PRINTLEVEL, lp_print_level_for(b->print_level));
            bnb_set_model_int_param(b, KX_IPARAM_NLP_PRINTLEVEL, lp_print_level_for(b->print_level));
            log_line(b, b->msg_buf, "\n-------------------------BEGIN ROOT OPTIMIZATION----------------------\n");
        }
        const int xmode = lp_xmode(b);
        if (xmode & 512) {
            log_line(b, nullptr, "\nTrying to load a solution for root node...");
            const int rc = KXreadVarStartPoint(model, "root.sol");
            if (rc == 0) {
                log_line(b, nullptr, " ok..");
                b->top_sol_loaded = 1;
            } else {
                log_line(b, nullptr, "failed (error=%d)..", rc);
            }
        }
        solve_top(b, &lp_status, BNB_LPKIND_TOP, 2);
        if (xmode & 256) write_root_files(b);
        if (b->crossover_asked && !b->nonlinear && (lp_status == 3 || lp_status == 4 || lp_status == 20) &&
            b->ipm_iter_count > 0) {
            bnb_set_model_int_param(b, KX_IPARAM_SOLVER_IPMSOL, 0);
            solve_top(b, &lp_status, BNB_LPKIND_TOP, 2);
        }
    }
    const lt_time t1 = lt_get_cputime();
    const double secs = lt_get_dsec(lt_diff_time(&t1, &t0));
    for (KXmodel mm : {model, b->orig_model}) {
        if (!mm || !mm->mipsol) continue;
        mm->mipsol->root_lp_method = b->node_lp_method;
        mm->mipsol->root_lp_time = secs;
    }
    if (!b->is_sub_mip && banners) {
        log_line(b, b->msg_buf, "\n-------------------------END   ROOT OPTIMIZATION----------------------\n");
        const int after = b->print_level > 9 && b->print_level > 14 ? b->print_level - 14 : 0;
        bnb_set_model_int_param(b, KX_IPARAM_LP_PRINTLEVEL, after);
        bnb_set_model_int_param(b, KX_IPARAM_NLP_PRINTLEVEL, after);
    }
    b->lpdata.arow = lmat_get_arow_model(model, 0, 0, 1, 1, -1.0);
    if (!b->lpdata.arow) {
        restore_bounds(b);
        bnb_restore_start_point(b);
        r.finished = ROOT_RETURN;
        r.rc = KXERR_OUT_OF_MEMORY;
        return true;
    }

    b->node_lp.switch_ref_rows = r.m;
    int rc = 0;
    const int v = check_lpstatus(b, lp_status, 1, &rc, b->msg_buf);
    r.root_obj = b->node_sol.obj;
    const double s = sense(b);
    switch (v) {
    case TOP_STOPPED:
        return close(r, rc);
    case TOP_UNUSABLE:
    case TOP_UNBOUNDED:
    case TOP_FINISHED:
        if (rc) return close(r, rc);
        if (v == TOP_UNUSABLE) {
            /* a failed root solve proves nothing: an incumbent stays
             * unproven, without one the status stays unknown */
            return close(r, 0);
        }
        if (b->search_status == 3 && v != TOP_UNBOUNDED) {
            settle_optimal(b);
            return close(r, 0);
        }
        /* a finished top without an incumbent holds nothing better than
         * the cutoff: infeasible, never unbounded */
        if (v == TOP_FINISHED && b->search_status != 1) b->search_status = 2;
        if (b->search_status == 2 && v != TOP_UNBOUNDED) {
            set_mip_status(b, 3);
            if (b->strat.use_cutoff_obj >= 2) {
                b->global_bound = record_obj(b) * s;
                bnb_set_bestbound(b, record_obj(b));
            }
            return close(r, 0);
        }
        b->search_status = 1;
        set_mip_status(b, 4);
        b->global_bound = -1e30;
        bnb_set_bestbound(b, -1e30 * s);
        return close(r, 0);
    default:
        break;
    }
    if (bnb_check_if_opt(b)) {
        if (b->search_status == 3) {
            b->search_status = 4;
            set_mip_status(b, 1);
        } else {
            b->search_status = 2;
            set_mip_status(b, 3);
        }
        return close(r, rc);
    }
    return false;
}

}  // namespace root
