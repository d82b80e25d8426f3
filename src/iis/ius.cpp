/* IUS analysis: the columns that keep an unbounded LP (or the unbounded
 * relaxation of a MIP) unbounded, from the ray of the primal simplex (fast
 * scan) or by fixing one column at a time (deletion filter).  The model's
 * bounds and parameters are put back before the call returns; the answer
 * lives in the IUS record. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "env/run_control.h"
#include "iis/iis_pam.h"
#include "iis/iis_standin_calls.h"
#include "iis/iis_test_hooks.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"
#include "model/model_class.h"
#include "model/model_results.h"
#include "simplex/glp.h"

namespace {

struct Saved {
    int id;
    int v;
};

int info_i(KXmodel m, int id, int *v)
{
    *v = 0;
    return KXgetInfo(m, id, v);
}

int lp_solve(KXmodel model, int method, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    if (iis_test_solve_hook) return iis_test_solve_hook(model, method, status);
#endif
    return KXoptimize(model, method, status);
}

/* The value a column is tested at: its bound nearest 0. */
double nearest_zero(double l, double u)
{
    if (l <= 0.0 && u >= 0.0) return 0.0;
    return l > 0.0 ? l : u;
}

void ius_progress(KXmodel model, iis_uinfo *u, int nIUS, int nSuf, int active, int column, int force)
{
    IUSInfo *r = model->ius_info;
    if (r) {
        lt_time now = iis_clock_now();
        r->total_time = lt_diff_time(&now, &r->start);
    }
    if (u->printLevel <= 0 && !force) return;
    if (u->printLevel <= 0 || !model->log_relay) return;
    const double tick = lt_tic_cputime();
    if (!force && tick - u->lastLineTime < 0.85) return;
    u->lastLineTime = tick;
    const double iters = r ? r->sim_iter + r->bar_iter : 0.0;
    const int secs = r ? lt_get_sec(r->total_time) : 0;
    char th[64];
    std::snprintf(th, sizeof(th), "#%s", KXI_model_type_str(model) ? KXI_model_type_str(model) : "");
    if (u->lineCount % 25 == 0) {
        if (u->printLevel > 2)
            KXlogmod(model, 1, "\n\n%-18s %8s %6s %6s %6s %6s %6s\n", "KEEP/DELE(COL)", "ITER", "TIME", th, "IUS_C",
                     "SUFF_C", "ACTV_C");
        else if (u->printLevel == 2)
            KXlogmod(model, 1, "\n\n%8s %6s %6s %12s %6s %6s %6s %4s\n", "ITER", "TIME", th, "INFEAS", "IUS_C",
                     "SUFF_C", "ACTV_C", "STAT");
        else
            KXlogmod(model, 1, "\n\n%8s %6s %6s %6s %6s\n", "ITER", th, "IIS_C", "SUFF_C", "ACTV_C");
    }
    u->lineCount++;
    if (u->printLevel > 2) {
        KXlogmod(model, 1, "\n%18d %8g %6d %6d %6d %6d %6d %4d", column, iters, secs, u->nSolves, nIUS, nSuf, active,
                 u->lastStatus);
    } else if (u->printLevel == 2) {
        double d = 0.0;
        KXgetInfo(model, u->isMIP ? KX_DINFO_MIP_PFEAS : KX_DINFO_DINFEAS, &d);
        KXlogmod(model, 1, "\n%8g %6d %6d %12.3e %6d %6d %6d %4d", iters, secs, u->nSolves, d, nIUS, nSuf, active,
                 u->lastStatus);
    } else {
        KXlogmod(model, 1, "\n%8g %6d %6d %6d %6d %4d", iters, u->nSolves, nIUS, nSuf, active, u->lastStatus);
    }
}

int set_bounds(KXmodel model, int j, double l, double u)
{
    return KXmodifyLowerBounds(model, 1, &j, &l) || KXmodifyUpperBounds(model, 1, &j, &u) ? KXERR_INTERNAL_ERROR : 0;
}

/* One attempt of the sub-model solve: budget, solve, statistics, restore. */
int solve_once(KXmodel model, iis_uinfo *u, int *status)
{
    *status = 12;
    int method = u->methods[0];
    if (u->firstSolve) {
        method = u->methods[2];
        u->firstSolve = 0;
    }
    int pre = 0;
    const bool havePre = KXgetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, &pre) == 0;
    double itr = 0, tim = 0;
    const bool haveLim = iis_com_get_all_limits(model, u, &itr, &tim) == 0;
    KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 0);
    double ft = 0, ot = 0;
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &ft);
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &ot);
    int rc = iis_com_chk_all_limits(model, u);
    if (rc == 0) {
        int kind = 0;
        if (u->isMIP) {
            rc = KXsolveMIP(model, status);
            kind = 1;
        } else {
            if (model->sol) model->sol->sim_iter = model->sol->bar_iter = model->sol->nlp_iter = 0;
            rc = lp_solve(model, method, status);
        }
        iis_add_solve_work(model, u, kind);
        if (rc == 0) {
#if defined(KORVA_TEST_HOOKS)
            if (!iis_test_solve_hook)
#endif
                KXgetInfo(model, u->isMIP ? KX_IINFO_MIP_STATUS : KX_IINFO_MODEL_STATUS, status);
        }
    }
    if (haveLim) {
        if (u->isMIP) {
            KXsetModelDouParameter(model, KX_DPARAM_MIP_ITRLIM, itr);
            KXsetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, tim);
        } else {
            KXsetModelDouParameter(model, KX_DPARAM_LP_ITRLMT, itr);
            KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, tim);
        }
    }
    if (havePre) KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, pre);
    KXsetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, ft);
    KXsetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, ot);
    u->lastStatus = *status;
    u->nSolves++;
    return rc;
}

/* Fast scan: the entering column of the primal ray and the structural
 * basic columns of its direction. */
int fast_scan(KXmodel model, iis_uinfo *u, IUSInfo *r, int level)
{
    const int n = u->nCols;
    r->n_suf_cols = r->n_ius_cols = 0;
    int basic = 0;
    KXgetInfo(model, KX_IINFO_BASIC_STATUS, &basic);
    if (!model->glp || basic != 14) {
        int prob = 0;
        const bool haveProb = KXgetModelIntParameter(model, KX_IPARAM_PROB_TO_SOLVE, &prob) == 0;
        KXsetModelIntParameter(model, KX_IPARAM_PROB_TO_SOLVE, 1);
        int st = 0;
        const int rc = lp_solve(model, KX_METHOD_PSIMPLEX, &st);
        if (haveProb) KXsetModelIntParameter(model, KX_IPARAM_PROB_TO_SOLVE, prob);
        iis_add_solve_work(model, u, 0);
        if (rc) return rc;
        if (!model->glp) return KXERR_INFO_NOT_AVAILABLE;
    }
    const glp *g = model->glp;
    std::vector<char> listed(static_cast<size_t>(n), 0);
    auto add = [&](int v) {
        if (v >= 0 && v < n && !listed[static_cast<size_t>(v)]) {
            listed[static_cast<size_t>(v)] = 1;
            r->ius_cols[r->n_ius_cols++] = v;
        }
    };
    add(g->pivj_xray);
    /* The ray's direction is the held pivot column: dense (one entry per
     * basis position) or packed (entry t at basis position ind[t]). */
    const sparsv &d = g->pivcol;
    if (g->rbas && d.val) {
        if (d.nnz < 0) {
            for (int k = 0; k < g->m; ++k)
                if (d.val[k] != 0.0) add(g->rbas[k]);
        } else if (d.ind) {
            for (int t = 0; t < d.nnz; ++t) {
                const int k = d.ind[t];
                if (k >= 0 && k < g->m && d.val[t] != 0.0) add(g->rbas[k]);
            }
        }
    }
    if (!(level & KX_SUFFICIENT_COLS)) return 0;
    for (int k = 0; k < r->n_ius_cols; ++k) {
        const int j = r->ius_cols[k];
        const double l = model->lower[j], up = model->upper[j];
        const double z = nearest_zero(l, up);
        if (set_bounds(model, j, z, z)) return KXERR_INTERNAL_ERROR;
        if (u->printLevel > 1) KXlogmod(model, 1, " Analyzing col[%d].\n", j);
        int st = 0;
        int rc = lp_solve(model, KX_METHOD_PSIMPLEX, &st);
        iis_add_solve_work(model, u, 0);
        if (rc == 0) {
#if defined(KORVA_TEST_HOOKS)
            if (!iis_test_solve_hook)
#endif
                KXgetInfo(model, KX_IINFO_MODEL_STATUS, &st);
        }
        const int outcome = rc ? rc : st;
        if (set_bounds(model, j, l, up)) return KXERR_INTERNAL_ERROR;
        if (outcome == 2) {
            r->ius_cols[k] = r->ius_cols[r->n_suf_cols];
            r->ius_cols[r->n_suf_cols++] = j;
        } else if (outcome != 3 && outcome != 4 && outcome != 9) {
            break;
        }
    }
    return 0;
}

/* Deletion filter: each column, fewest nonzeros first, is tried at its bound
 * nearest 0; the unboundedness survives without it, or it is kept. */
int deletion(KXmodel model, iis_uinfo *u, IUSInfo *r, std::vector<double> &lo, std::vector<double> &up)
{
    const int n = u->nCols;
    r->n_suf_cols = r->n_ius_cols = 0;
    std::vector<iis_vec_info> nodes(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const int len = model->col_len ? model->col_len[j] : model->col_beg[j + 1] - model->col_beg[j];
        nodes[static_cast<size_t>(j)] = iis_vec_info{j, -len, 0};
    }
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const iis_vec_info &a, const iis_vec_info &b) { return a.priority > b.priority; });
    int last = -1;
    for (int k = 0; k < n; ++k) {
        const int j = nodes[static_cast<size_t>(k)].index;
        last = j;
        ius_progress(model, u, r->n_ius_cols, r->n_suf_cols, n - k, j, u->printLevel > 2);
        lt_time start = r->start;
        const int t = timelapsed(model, start, 15, 1, -1.0);
        if (t < 0) return KXERR_USER_INTERRUPT;
        if (t > 0) return KXERR_TIME_LIMIT;
        const double z = nearest_zero(lo[static_cast<size_t>(j)], up[static_cast<size_t>(j)]);
        if (set_bounds(model, j, z, z)) return KXERR_INTERNAL_ERROR;
        if (u->printLevel > 15) KXlogmod(model, 1, "\nTesting column %d.", j);
        int st = 12;
        int rc = solve_once(model, u, &st);
        if (rc) return rc;
        if (st == 1 || st == 2 || st == 3 || st == 5 || st == 8) {
            r->ius_cols[r->n_ius_cols++] = j;
            if (set_bounds(model, j, lo[static_cast<size_t>(j)], up[static_cast<size_t>(j)])) return KXERR_INTERNAL_ERROR;
            if (u->printLevel > 15) KXlogmod(model, 1, "\nKept column %d", j);
        } else if (st == 4 || st == 6 || st == 9) {
            if (u->printLevel > 15) KXlogmod(model, 1, "\nEliminated column %d", j);
        } else {
            return KXERR_INTERNAL_ERROR;
        }
    }
    ius_progress(model, u, r->n_ius_cols, r->n_suf_cols, n - last - 1, -1, 1);
    return 0;
}

}  // namespace

extern "C" {

int KXI_find_ius_1(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    IUSInfo *r = model->ius_info;
    if (!r) return KXERR_INFO_NOT_AVAILABLE;
    iis_uinfo *u = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&u), sizeof(iis_uinfo), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    u->model = model;
    int rc = 0;
    rc += info_i(model, KX_IINFO_NUM_VARS, &u->nCols);
    rc += info_i(model, KX_IINFO_NUM_CONS, &u->nRows);
    rc += info_i(model, KX_IINFO_NUM_NONZ, &u->nNonz);
    rc += info_i(model, KX_IINFO_NUM_QC_NONZ, &u->nQCNonz);
    rc += info_i(model, KX_IINFO_NUM_NLP_NONZ, &u->nNLPNonz);
    rc += info_i(model, KX_IINFO_NUM_BIN, &u->nBin);
    rc += info_i(model, KX_IINFO_NUM_INT, &u->nInt);
    rc += info_i(model, KX_IINFO_NUM_NLPOBJ_NONZ, &u->nNLPObjNonz);
    rc += info_i(model, KX_IINFO_NUM_CONE_NONZ, &u->nConeNonz);
    if (rc) {
        KXI_Free(&u);
        return rc;
    }
    u->isLP = r->is_lp;
    u->isMIP = r->is_mip;
    u->isQCP = r->is_qp;
    u->isNLP = r->is_nlp;
    u->isSOCP = r->is_conic;
    u->firstSolve = 1;
    if (u->isLP) {
        u->methods[0] = KX_METHOD_DSIMPLEX;
        u->methods[1] = KX_METHOD_PSIMPLEX;
        u->methods[2] = KX_METHOD_FREE;
        u->methods[3] = KX_METHOD_PSIMPLEX;
    }
    KXgetModelIntParameter(model, KX_IPARAM_IIS_PRINT_LEVEL, &u->printLevel);
    KXgetModelIntParameter(model, KX_IPARAM_IIS_USE_GOP, &u->useGop);
    u->userCallback = model->callback;
    u->userData = model->callback_data;
    const int n = u->nCols;
    if (model->mipsol && u->isMIP) {
        r->sim_iter += model->mipsol->sim_iter;
        r->bar_iter += model->mipsol->bar_iter;
        r->nlp_iter += model->mipsol->nlp_iter;
    } else if (model->sol) {
        r->sim_iter += model->sol->sim_iter;
        r->bar_iter += model->sol->bar_iter;
        r->nlp_iter += model->sol->nlp_iter;
    }
    int method = 0, level = 2, type = 0;
    KXgetModelIntParameter(model, KX_IPARAM_IIS_METHOD, &method);
    KXgetModelIntParameter(model, KX_IPARAM_IUS_ANALYZE_LEVEL, &level);
    KXgetInfo(model, KX_IINFO_MODEL_TYPE, &type);
    r->ius_work = u;
    std::vector<double> lo(model->lower, model->lower + n), up(model->upper, model->upper + n);
    if ((method == 0 || method == KX_IIS_FSC_FILTER) && type == 10)
        rc = fast_scan(model, u, r, level);
    else
        rc = deletion(model, u, r, lo, up);
    /* Every column gets its own bounds back. */
    if (n > 0) {
        std::vector<int> idx(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) idx[static_cast<size_t>(j)] = j;
        if (KXmodifyLowerBounds(model, n, idx.data(), lo.data()) || KXmodifyUpperBounds(model, n, idx.data(), up.data()))
            if (rc == 0) rc = KXERR_INTERNAL_ERROR;
    }
    if (rc == 0) {
        r->level = level;
        const int t = timelapsed(model, r->start, 11, 1, -1.0);
        if (t < 0) rc = KXERR_USER_INTERRUPT;
        else if (t > 0) rc = KXERR_TIME_LIMIT;
    }
    lt_time now = iis_clock_now();
    r->total_time = lt_diff_time(&now, &r->start);
    if (u->printLevel > 0) {
        const double *ic = model->iter_counts;
        const double sum = ic ? ic[0] + ic[1] + ic[2] : 0.0;
        int nodes = std::max(r->lp_count, std::max(r->nlp_count, r->mip_count));
        KXlogmod(model, 1,
                 "\n\n*** %s ***\n\nNumber of necessary  columns = %8d \nNumber of sufficient columns = %8d "
                 "\nSimplex iters                = %8g (%g)\nBarrier iters                = %8g\nNonlinear iters   "
                 "           = %8g\nNumber of nodes              = %8d\nTime (sec.)                  = %8d\n\n",
                 rc == 0 ? " IUS final results   " : "IUS (partial) results", r->n_ius_cols, r->n_suf_cols,
                 r->sim_iter, sum, r->bar_iter, r->nlp_iter, nodes, lt_get_sec(r->total_time));
    }
    r->ius_work = nullptr;
    KXI_Free(&u);
    return rc;
}

int KXfindIUS(KXmodel model, int level)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    int linearity = 0;
    if (int rc = KXgetModelIntParameter(model, KX_IPARAM_NLP_LINEARITY, &linearity)) return rc;
    if (model->lnz.vars_added + model->lnz.cons_added + model->lnz.ints_added > 0) {
        KXlogmod(model, 1, "\nIUS finder does not support models generated by linearization...");
        return KXERR_INFO_NOT_AVAILABLE;
    }
    int nBin = 0, nInt = 0, nQC = 0, nNLP = 0, nCone = 0, status = 0;
    const bool isMIP = info_i(model, KX_IINFO_NUM_BIN, &nBin) == 0 && info_i(model, KX_IINFO_NUM_INT, &nInt) == 0 &&
                       nBin + nInt > 0;
    /* The status check comes before anything is changed. */
    if (isMIP ? !model->mipsol : !model->sol) return KXERR_INFO_NOT_AVAILABLE;
    KXgetInfo(model, isMIP ? KX_IINFO_MIP_STATUS : KX_IINFO_MODEL_STATUS, &status);
    if (status == 1 || status == 2 || status == 3 || status == 5 || status == 6 || status == 8)
        return KXERR_INFO_NOT_AVAILABLE;
    KXdeleteIUSInfo(&model->ius_info);
    if (int rc = KXallocateIUSInfo(model)) {
        KXdeleteIUSInfo(&model->ius_info);
        return rc;
    }
    IUSInfo *r = model->ius_info;
    if (info_i(model, KX_IINFO_NUM_QC_NONZ, &nQC) || info_i(model, KX_IINFO_NUM_NLP_NONZ, &nNLP) ||
        info_i(model, KX_IINFO_NUM_CONE_NONZ, &nCone))
        return KXERR_INTERNAL_ERROR;
    r->start = iis_clock_now();
    r->is_mip = isMIP;
    r->is_qp = nQC > 0;
    r->is_nlp = nNLP > 0;
    r->is_conic = nCone > 0;
    r->is_lp = !r->is_mip && !r->is_qp && !r->is_nlp && !r->is_conic;
    int pl = 1;
    KXgetModelIntParameter(model, KX_IPARAM_IIS_PRINT_LEVEL, &pl);
    if (level <= 0) KXgetModelIntParameter(model, KX_IPARAM_IUS_ANALYZE_LEVEL, &level);
    std::vector<Saved> saved;
    auto set = [&](int id, int v) {
        Saved s{id, 0};
        int rc = KXgetModelIntParameter(model, id, &s.v);
        if (rc) return rc;
        saved.push_back(s);
        return KXsetModelIntParameter(model, id, v);
    };
    int rc = 0;
    if (pl < 10) {
        set(KX_IPARAM_LP_PRINTLEVEL, 0);
        set(KX_IPARAM_NLP_PRINTLEVEL, 0);
        set(KX_IPARAM_MIP_PRINTLEVEL, 0);
        set(KX_IPARAM_MIP_PREPRINTLEVEL, 0);
    }
    set(KX_IPARAM_LP_PRELEVEL, 0);
    set(KX_IPARAM_NLP_PRELEVEL, 0);
    set(KX_IPARAM_SOLVER_RESTART, 0);
    set(KX_IPARAM_GOP_USE_NLPSOLVE, 0);
    set(KX_IPARAM_GOP_LSOLBRANLIM, 0);
    if ((rc = set(KX_IPARAM_SOLVER_IUSOL, 1)) || (rc = set(KX_IPARAM_ALLOW_CNTRLBREAK, 1)) ||
        (rc = set(KX_IPARAM_IUS_ANALYZE_LEVEL, level))) {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) KXsetModelIntParameter(model, it->id, it->v);
        return rc;
    }
    model->IISPam->analysis_active = 1;
    if (!isMIP) {
        rc = KXI_find_ius_1(model);
    } else {
        const int n = model->n_vars;
        std::vector<char> types(static_cast<size_t>(n) + 1);
        KXgetVarType(model, types.data());
        std::vector<char> cont(static_cast<size_t>(n), 'C');
        std::vector<int> idx(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) idx[static_cast<size_t>(j)] = j;
        set(KX_IPARAM_MIP_PRELEVEL, 0);
        set(KX_IPARAM_MIP_PRELEVEL_TREE, 0);
        if (n > 0) KXmodifyVariableType(model, n, idx.data(), cont.data());
        int st = status;
        if (status != 4) {
            if (pl > 0) KXlogmod(model, 1, "\nSolving the relaxation ... ");
            KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, 0);
            if (KXoptimize(model, KX_METHOD_FREE, &st) != 0) st = 12;
        }
        int found = 0;
        if (st == 4) {
            if (pl > 0) KXlogmod(model, 1, "\nSearching for an IUS in the unbounded LP relaxation ...");
            r->is_mip = 0;
            r->is_lp = !r->is_qp && !r->is_nlp && !r->is_conic;
            rc = KXI_find_ius_1(model);
            r->is_mip = 1;
            r->is_lp = 0;
            found = r->n_suf_cols + r->n_ius_cols;
        }
        if (n > 0) KXmodifyVariableType(model, n, idx.data(), types.data());
        if (rc == 0 && found == 0) rc = KXI_find_ius_1(model);
    }
    if (rc == 0) {
        model->err_optim = 0;
        r->status = 0;
    } else {
        r->status = rc;
    }
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) KXsetModelIntParameter(model, it->id, it->v);
    model->IISPam->analysis_active = 0;
    return rc;
}

}  // extern "C"
