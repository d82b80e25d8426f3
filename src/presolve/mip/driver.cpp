/* The MIP presolve driver: loads the model into working data, runs the
 * reduction loop and its own reductions around it, decides on and builds
 * the reduced model, and on every return puts the model's presolve state
 * and integrality tolerances back and frees what it made. */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "env/memory.h"
#include "mip/data/root_analyses.h"
#include "model/model.h"
#include "presolve/mip/driver_internal.h"
#include "presolve/mip/pass_standin_calls.h"

#if defined(KORVA_TEST_HOOKS)
namespace {
kxi_mip_pre_fn g_mip_pre_hook = nullptr;
}
extern "C" void kxi_test_set_mip_pre(kxi_mip_pre_fn fn) { g_mip_pre_hook = fn; }
#endif

namespace mippre {

namespace {

constexpr const char *kHere = "mippre";

bool fits_int(int64_t v) { return v >= 0 && v <= INT_MAX; }

} // namespace

/* Everything one run owns. */
Run::~Run()
{
    lpdata_delete_SClist(&sclist);
    KXI_Free(&darea1);
    KXI_Free(&iarea1);
    KXI_Free(&dwork);
    KXI_Free(&iwork);
    KXI_Free(&cwork);
    KXI_Free(&colkey);
    KXI_Free(&tags);
    KXI_Free(&ilist);
    KXI_Free(&cone_work);
    KXI_Free(&qpt.mark);
    KXI_Free(&qpt.col1);
    KXI_Free(&qpt.col2);
    KXI_Free(&qpt.coef);
    cgraph_destroy(&graph);
    if (ip_made) ipdata_delete(&ip);
    if (lp_made) lpdata_delete(&lp);
}

namespace {

/* Step 23: the exit every return after loading passes. */
int finish(Run &R, int rc)
{
    KXmodel model = R.model;
    model->prestat_mark = 0;
    poststack *stack = R.stack;
    reallocate_post_istack(stack, stack->itop + 1);
    reallocate_post_rstack(stack, stack->rtop + 1);
    MIPSolution *ms = model->mipsol;
    if (model->mip_callback && ms && ms->x) {
        const double s = model->obj_sense;
        const bool better = R.init_status == 5 ? s * R.init_obj > s * ms->mip_obj : ms->MIPstatus == 5;
        if (better && ms->MIPstatus == 5)
            reinterpret_cast<KXsolutionFunc>(model->mip_callback)(model, model->mip_callback_data, ms->mip_obj, ms->x);
    }
    if (ms) ms->presolve_flag = 0;
    if (model->BandBPam) {
        model->BandBPam->inttol = R.saved_inttol;
        model->BandBPam->relinttol = R.saved_relinttol;
    }
    return rc;
}

/* Returns of loading (steps 4 and 6): what exists is freed by the run. */
int early(Run &R, int rc)
{
    if (R.model->mipsol) R.model->mipsol->presolve_flag = 0;
    if (R.model->BandBPam) {
        R.model->BandBPam->inttol = R.saved_inttol;
        R.model->BandBPam->relinttol = R.saved_relinttol;
    }
    return rc;
}

int load(Run &R)
{
    KXmodel model = R.model;
    const BandBPam *pam = model->BandBPam;
    const double ztol = pam->coef_zero_tol;
    int n = 0, m = 0, ncone = 0, nz = 0;
    if (int rc = KXgetDimensions(model, &n, &m, &ncone, &nz, nullptr, nullptr, &R.nlnz, nullptr, nullptr, nullptr,
                                 nullptr))
        return rc;
    R.n = n, R.m = m;
    /* step 3: room for growth */
    int64_t nineq = 0;
    for (int i = 0; i < m; ++i) nineq += model->con_type && model->con_type[i] != 'E';
    if (R.level & 0x800) nineq *= 2;
    const int64_t xcols = nineq + std::min(m, 200);
    const int64_t xrows = m < 1000 ? 100 : m / 10;
    const int64_t room = nz / (static_cast<int64_t>(m) + 1) <= 500
                             ? std::max<int64_t>(m, 2000) + n + nz / 2
                             : std::max<int64_t>(m, 1000) + n / 10 + nz / 100;
    const int64_t N = n + xcols, M = m + xrows;
    const int64_t dlen = 5 * N + std::max(3 * M, N) + xrows + (M > N ? 2 * (M - N) : 0);
    const int64_t ilen = 5 * N + 2 * M + std::max(N, M);
    const int64_t stack_cap = 3 * (static_cast<int64_t>(n) + m);
    if (!fits_int(N + room) || !fits_int(M + N) || !fits_int(dlen) || !fits_int(ilen) || !fits_int(stack_cap) ||
        !fits_int(3 * N + 2 * M + std::max(M, static_cast<int64_t>(m)) + 3 * M) || !fits_int(12 * N) ||
        !fits_int(2 * M + N) || !fits_int(2 * (n / 10 + xcols + n) + 2))
        return KXERR_OUT_OF_MEMORY;
    R.xcols = static_cast<int>(xcols), R.xrows = static_cast<int>(xrows);
    R.N = static_cast<int>(N), R.M = static_cast<int>(M);
    /* step 4: load */
    if (int rc = lpdata_allocate(model, 1, 1, &R.lp, R.xrows, R.xcols, 0.01 * ztol, static_cast<int>(room), 1, 0))
        return rc;
    R.lp_made = true;
    if (!allocate_poststack(R.stack, static_cast<int>(stack_cap))) return KXERR_OUT_OF_MEMORY;
    R.stack->ncols = R.stack->nred = n;
    R.stack->nrows = m;
    R.stack->colflags = R.lp.cflag;
    R.stack->nl_model = model;
    R.stack->table = POST_TABLE_MIP;
    if (DoubleCalloc(&R.darea1, M + N + 1, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    int64_t ia1 = 3 * N + 2 * M + 1;
    if (IntCalloc(&R.iarea1, ia1, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (DoubleCalloc(&R.dwork, dlen + 1, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (IntCalloc(&R.iwork, ilen + 1, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (CharCalloc(reinterpret_cast<char **>(&R.cwork), M + 2 * N + 1, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (IntCalloc(reinterpret_cast<int **>(&R.colkey), 3 * N + 1, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (CharCalloc(reinterpret_cast<char **>(&R.tags), (2 * M + N + 1) * sizeof(int16_t), kHere, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (R.lp.nqc > 0) {
        if (IntCalloc(&R.qpt.mark, N + 1, kHere, __LINE__) || IntCalloc(&R.qpt.col1, N + 1, kHere, __LINE__) ||
            IntCalloc(&R.qpt.col2, N + 1, kHere, __LINE__) || DoubleCalloc(&R.qpt.coef, N + 1, kHere, __LINE__))
            return KXERR_OUT_OF_MEMORY;
    }
    if (ncone > 0 && IntCalloc(&R.cone_work, ncone, kHere, __LINE__)) return KXERR_OUT_OF_MEMORY;
    R.dwork_len = static_cast<int>(dlen);
    R.iwork_len = static_cast<int>(ilen);
    if (R.nlnz > 0) {
        if (IntCalloc(&R.stack->nl_rowcount, M + 1, kHere, __LINE__) ||
            IntCalloc(&R.stack->nl_rows, std::max<int64_t>(n, M) + 1, kHere, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        for (int j = 0; j < n; ++j) {
            int cnt = 0;
            if (KXgetNLPVariableDataj(model, j, &cnt, R.stack->nl_rows, nullptr) == 0)
                for (int q = 0; q < cnt; ++q)
                    if (R.stack->nl_rows[q] >= 0 && R.stack->nl_rows[q] < m) ++R.stack->nl_rowcount[R.stack->nl_rows[q]];
        }
    }
    R.rhs = R.darea1;
    R.cost = R.darea1 + M;
    if (int rc = KXgetLPData(model, nullptr, nullptr, R.cost, R.rhs, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr))
        return rc;
    int bounds_changed = 0;
    R.ip_made = true; /* a failed build may leave parts to free */
    if (int rc = ipdata_allocate(model, &R.lp, 0, 0, n / 10 + R.xcols, &R.ip, ztol, pam->inttol, 1, &bounds_changed))
        return rc;
    R.ip_made = true;
    R.bounds_changed = bounds_changed;
    /* the objective bookkeeping reads the working costs, which presolve
     * changes and extends to added columns */
    R.lp.obj_dense = R.cost;
    if (IntCalloc(&R.ilist, 2 * (static_cast<int64_t>(n) / 10 + R.xcols + R.ip.nint) + 2, kHere, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    /* the work record */
    mippre_data &d = R.mip;
    d.lb = R.lp.lb0;
    d.ub = R.lp.ub0;
    d.rhs = R.rhs;
    d.cost = R.cost;
    d.colstat = R.iarea1;
    d.rowstat = R.iarea1 + N;
    d.colwork = R.iarea1 + N + M;
    d.rowwork = R.iarea1 + 2 * N + M;
    d.xnz_list = R.iarea1 + 2 * N + 2 * M;
    d.lpdata = &R.lp;
    d.ipdata = &R.ip;
    d.cwork = R.cwork;
    d.isbin = R.cwork + M + N;
    d.colkey = R.colkey;
    d.rowtag = R.tags;
    d.rowtag2 = R.tags + M;
    d.coltag = R.tags + 2 * M;
    d.ilist = R.ilist;
    d.iwork_len = R.iwork_len;
    d.dwork_len = R.dwork_len;
    d.sclist = &R.sclist;
    return 0;
}

/* The decision and the reduced model (steps 20 to 22). */
int decide_and_build(Run &R, KXmodel *red_model, int *status, cgraph **graph_out, int run_status, int rc)
{
    KXmodel model = R.model;
    if (rc == 0 && *status >= 0 && R.ontop && !(R.lp.nqc > 0 || R.lp.ncone > 0 || R.lp.nposd > 0))
        if (scale_objective(R)) return KXERR_OUT_OF_MEMORY;
    const bool changed = run_status == 1 || run_status == 2;
    const bool build = rc == 0 && *status >= 0 && (changed || R.reductions_made || R.stack->itop > 0);
    if (!build) {
        if (graph_out && R.graph && rc == 0) {
            const int edges = (R.graph->nslots - R.graph->nfree) / 2;
            if (edges > 10) {
                cgraph *copy = cgraph_create(R.n, (edges + 2) / 2);
                if (!copy) {
                    cgraph_destroy(&R.graph);
                    return KXERR_OUT_OF_MEMORY;
                }
                cgraph_copy(copy, R.graph, nullptr, 0);
                *graph_out = copy;
            }
        }
        cgraph_destroy(&R.graph);
        R.mip.cgraph = nullptr;
        return rc;
    }
    int made = R.reductions_made || changed;
    if (R.stack->itop > 0 && !R.mip.bound_moved && !changed && !R.reductions_made) made = 0;
    if (R.stack->itop > 0 && R.mip.bound_moved) made = 1;
    int st = run_status;
    const int brc = setup_red_model(red_model, model, R.stack, &R.lp, &R.ip, R.mip.colstat, made, R.mip.lb, R.mip.ub,
                                    R.rhs, R.cost, &st, &R.mip, graph_out, R.cone_work, &R.qpt, model->BandBPam,
                                    R.use_cutoff);
    cgraph_destroy(&R.graph);
    R.mip.cgraph = nullptr;
    if (brc) return brc;
    switch (st) {
    case 0: *status = 0; break;
    case 1: *status = 1; break;
    case 2:
        *status = 3;
        R.stack->obj_constant = R.lp.objconst;
        break;
    case -1: return KXERR_OUT_OF_MEMORY;
    default: *status = st < -1 ? -3 : st; break;
    }
    return 0;
}

} // namespace

} // namespace mippre

using namespace mippre;

extern "C" int mip_pre(KXmodel model, KXmodel *red_model, poststack *stack, int level, int max_fill, int print_level,
                       double timlim, double cutoff, int *status, int use_cutoff, cgraph *seed_graph,
                       cgraph **graph_out, int ontop, int mip_print_level, const lt_time *start_time, int try_round)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_mip_pre_hook)
        return g_mip_pre_hook(model, red_model, stack, level, max_fill, print_level, timlim, cutoff, status,
                              use_cutoff, seed_graph, graph_out, ontop, mip_print_level, start_time, try_round);
#endif
    if (red_model) *red_model = nullptr;
    if (status) *status = 0;
    if (!model || !red_model || !stack || !status) return KXERR_ILLEGAL_NULL_POINTER;
    if (!model->BandBPam) return KXERR_ILLEGAL_NULL_POINTER;

    Run R;
    R.model = model;
    R.stack = stack;
    R.level = level;
    R.start = lt_get_cputime();
    BandBPam *pam = model->BandBPam;
    R.saved_inttol = pam->inttol;
    R.saved_relinttol = pam->relinttol;
    MIPSolution *ms = model->mipsol;
    R.init_status = ms ? ms->MIPstatus : 13;
    R.init_obj = ms && ms->MIPstatus == 5 ? ms->mip_obj : 1e30;
    if (ms) ms->presolve_flag = 1;
    R.use_cutoff = use_cutoff;
    R.cutoff = cutoff;
    R.ontop = ontop;
    mippre_data &d = R.mip;
    d.use_cutoff = use_cutoff;
    d.cutoff = cutoff;
    d.ontop = ontop;
    d.start_time = const_cast<lt_time *>(start_time);
    d.level = level;
    d.stack = stack;
    d.pam = pam;
    d.probe_ok = d.switch_a = d.switch_b = d.switch_c = 1;

    /* step 2: log */
    if (!model->log_relay) print_level = 0;
    if (print_level > 0) {
        KXlogmod(model, 1, "\nStarting mip_pre: pnp.level:%d, pnp.{timlim:%g, max_fill:%d, ontop:%d}", level, timlim,
                 max_fill, ontop);
        KXlogmod(model, 1, "\nSolver state    : model:0x%p, mip.{obj:%e, status:%d, cutoff:%e, timlim:%g}",
                 static_cast<void *>(model), R.init_obj, R.init_status, cutoff, pam->timlim);
    }

    /* steps 3, 4 */
    if (int rc = load(R)) return early(R, rc);
    lpdata &lp = R.lp;
    ipdata &ip = R.ip;
    const double ztol = pam->coef_zero_tol, ftol = pam->feas_tol;

    /* step 5: integer bounds */
    if (R.bounds_changed) {
        for (int e = 0; e < ip.nint; ++e) {
            const int j = ip.intcol[e];
            if (ip.ilb[e] >= -2147483646 && ip.ilb[e] != INT32_MIN && std::fabs(ip.ilb[e] - d.lb[j]) > ztol)
                d.lb[j] = ip.ilb[e];
            if (ip.iub[e] <= 2147483645 && std::fabs(ip.iub[e] - d.ub[j]) > ztol) d.ub[j] = ip.iub[e];
            if (ip.iub[e] < ip.ilb[e]) *status = -1;
        }
    }
    if (*status != -1)
        for (int j = 0; j < R.n; ++j)
            if (d.lb[j] > d.ub[j] + ftol) *status = -1;

    /* step 6: row bounds */
    if (!lpdata_setup_rowbounds(&lp, model, R.dwork, 0, ip.col2int, ip.ilb, ip.iub))
        return early(R, KXERR_INTERNAL_ERROR);

    /* step 7: classes */
    int st = 0;
    int rc = mip_rowclass(&d, nullptr, pam, nullptr, R.iwork, R.dwork, &st, 1, 7);
    if (rc == MIPPRE_NOSTACK) rc = KXERR_OUT_OF_MEMORY;
    if (st < 0) *status = -1;
    lpdata_set_rmax(&lp, R.dwork, nullptr);
    lpdata_colcla(nullptr, &lp, lp.colcla, lp.rclass, ip.col2int, nullptr, d.lb, d.ub, d.cost, d.rhs, R.iwork, 1, 1);
    int two_stage = level & 0x100;
    lpdata_setup_SClist(nullptr, &lp, &ip, d.lb, d.ub, d.rhs, &R.sclist, R.iwork, nullptr);
    int neq = 0;
    lpdata_rowcla_eq(&lp, lp.rclass, lp.colcla, ip.nint, ip.ilb, ip.iub, ftol, ztol, ip.col2int, ip.intcol, &neq,
                     nullptr, d.cost, d.lb, d.ub, d.rhs, R.iwork);

    /* step 8: zero integrality tolerance */
    if (!(lp.nqc > 0 || lp.ncone > 0 || lp.nposd > 0) && pam->use_int_zero_tol && pam->inttol > 1e-9 &&
        lpdata_check_if_zero_tol_prg(&lp, &ip, model, d.lb, d.ub)) {
        KXsetModelDouParameter(model, KX_DPARAM_MIP_INTTOL, 1e-9);
        KXsetModelDouParameter(model, KX_DPARAM_MIP_RELINTTOL, 1e-9);
    }

    /* step 9 */
    if (rc == 0) {
        if (*status >= 0 && try_round)
            rc = mip_try_get_round_mip_solution(timlim, &lp, &ip, d.lb, d.ub, d.rhs, d.cost, pam, d.rowstat,
                                                d.colwork, R.dwork, R.iwork, R.dwork_len, R.iwork_len,
                                                mip_print_level, model, &R.use_cutoff, &R.cutoff, &R.start, ontop, 0,
                                                0, 0, 0, 0, 0, 0);
        d.use_cutoff = R.use_cutoff;
        d.cutoff = R.cutoff;
        R.graph = cgraph_create(R.N, R.N + 100);
        if (!R.graph && R.N > 0 && rc == 0) rc = KXERR_OUT_OF_MEMORY;
        d.cgraph = R.graph;
        for (int e = 0; e < ip.nint; ++e) {
            const int j = ip.intcol[e];
            if (ip.ilb[e] == 0 && ip.iub[e] == 1) {
                d.isbin[j] = 1;
                ++R.nbin;
            }
        }
        if (seed_graph && R.graph) {
            int *mask = R.iwork;
            for (int j = 0; j < R.N; ++j) mask[j] = -1;
            for (int j = 0; j < R.n && j < seed_graph->ncols; ++j)
                if (ip.col2int[j] >= 0 && d.lb[j] == 0.0 && d.ub[j] == 1.0 && std::fabs(d.cost[j]) >= ztol)
                    mask[j] = 0;
            cgraph_copy(R.graph, seed_graph, mask, 0);
            std::memset(mask, 0, sizeof(int) * static_cast<size_t>(R.N));
        }
    }

    /* step 10: two-entry rows treated as equalities */
    if (neq > 0) {
        for (int i = 0; i < lp.m; ++i) {
            if (!(lp.rflag[i] & LPD_RF_ASEQ) || (lp.rflag[i] & LPD_RF_REMOVED) || lp.rtype[i] == LPD_ROW_E ||
                lp.rtype[i] == LPD_ROW_N || lp.rnterm[i] != 3)
                continue;
            if (lp.rtype[i] == LPD_ROW_L)
                --lp.rnfin_min[i];
            else
                --lp.rnfin_max[i];
            --lp.rnterm[i];
            lp.rtype[i] = LPD_ROW_E;
            for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1]; ++p)
                if (lp.arow->vals[p] != 0.0) lp.colcla[lp.arow->subs[p]] = 7;
        }
    }

    /* step 11: quadratic dual fixing */
    if (rc == 0 && lp.nqc > 0) {
        const int qrc = quadratic_dual_fixing(R);
        if (qrc) rc = qrc;
    }

    /* step 12 */
    if (rc) {
        if (rc == KXERR_TIME_LIMIT && ontop) {
            stack->itop = stack->rtop = 0;
            d.bound_moved = 0;
            return finish(R, 0);
        }
        return finish(R, rc);
    }
    if (st < 0) *status = -1;
    if (*status < 0) return finish(R, decide_and_build(R, red_model, status, graph_out, 0, 0));

    /* step 13: level 0 */
    if (level == 0) {
        if (lp.nnz_dropped > 0 || stack->itop > 0) {
            R.reductions_made = lp.nnz_dropped > 0;
            return finish(R, decide_and_build(R, red_model, status, graph_out, 0, 0));
        }
        cgraph_destroy(&R.graph);
        return finish(R, 0);
    }

    /* step 14: the size report */
    mippre_size &size = R.size;
    size.ncons = lp.m;
    size.nvars = lp.n;
    size.nint = ip.nint;
    size.nbin = R.nbin;
    size.nnz = 0;
    for (int j = 0; j < lp.n; ++j)
        for (int p = lp.acol->adjlist[j]; p < lp.acol->adjlist[j + 1]; ++p) size.nnz += lp.acol->vals[p] != 0.0;
    size.model = model;
    if (ontop) {
        model->prestat[0] = size.ncons;
        model->prestat[1] = size.nvars;
        model->prestat[2] = size.nnz;
        model->prestat[3] = size.nint;
        model->prestat[4] = 0;
    }
    model->prestat_mark = ontop ? 1 : -1;
    R.print_level = print_level;
    R.timlim = timlim;
    R.max_fill = max_fill;
    if (print_level > 0) KXlogmod(model, 1, "\n\ntpre       ncons      nvars         nnzA      nint     nbin   ");
    int run_status = mippre_print_newsize(&d, &size, "ini", 0, R.start, print_level, timlim);
    if (ip.nint == 0) {
        R.level &= ~(4 | 8 | 0x80 | 0x100);
        two_stage = 0;
    }
    R.two_stage = two_stage;
    if (!stops(run_status)) {
        run_status = 0;
        /* steps 15, 16: the loop passes */
        run_status = loop_passes(R);
        /* step 18: closing passes */
        if (!stops(run_status)) run_status = closing_passes(R, run_status);
        if (!stops(run_status) && print_level > 0) KXlogmod(model, 1, "\n\n");
    }
    /* step 17: exit dispatch */
    if (stops(run_status)) {
        if (print_level > 0) KXlogmod(model, 1, "\n\n");
        switch (run_status) {
        case MIPPRE_STOPPED: return finish(R, KXERR_USER_INTERRUPT);
        case MIPPRE_TIMELIMIT:
            if (ontop) {
                stack->itop = stack->rtop = 0;
                d.bound_moved = 0;
                cgraph_destroy(&R.graph);
                return finish(R, 0);
            }
            return finish(R, KXERR_TIME_LIMIT);
        case MIPPRE_NOSTACK: return finish(R, KXERR_OUT_OF_MEMORY);
        case MIPPRE_UNBOUNDED: *status = -2; break;
        default:
            if (run_status > 5) return finish(R, run_status);
            *status = -1;
            break;
        }
        cgraph_destroy(&R.graph);
        return finish(R, 0);
    }
    /* steps 19 to 22 */
    return finish(R, decide_and_build(R, red_model, status, graph_out, run_status, 0));
}
