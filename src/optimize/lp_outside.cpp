/* Outside-solver task: set-up of the outside copy of a model (its data,
 * parameters, callbacks and log routine) and the solve handed to an
 * installed outside solver, with the solution mapped back. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/libtable.h"
#include "env/env.h"
#include "env/params/common_pam.h"
#include "env/run_control.h"
#include "model/model.h"
#include "model/profiler.h"
#include "model/model_load.h"
#include "model/model_results.h"
#include "model/model_stats.h"
#include "optimize/external_ops.h"
#include "optimize/external_params.h"
#include "optimize/lp_neighbours.h"
#include "simplex/splex_pam.h"

namespace {

external_solver_ops *ops_of(KXmodel model) { return model && model->env ? model->env->divivizOps : nullptr; }


/* Discrete columns: integers, set members and semicontinuous columns. */
int discrete_count(KXmodel model)
{
    int count = 0;
    if (model->var_type)
        for (int j = 0; j < model->n_vars; ++j) count += model->var_type[j] != 'C';
    return count + model->set_nnz + model->n_sc;
}

struct ParamCopy {
    KXmodel model;
    external_solver_ops *ops;
    int reads = 0, reads_ok = 0, writes = 0, writes_ok = 0, last_rc = 0;
    void i(int id)
    {
        int v = 0; /* written even when the read fails */
        last_rc = KXgetModelIntParameter(model, id, &v);
        ++reads;
        reads_ok += last_rc == 0;
        put_i(id, v);
    }
    void d(int id)
    {
        double v = 0.0;
        last_rc = KXgetModelDouParameter(model, id, &v);
        ++reads;
        reads_ok += last_rc == 0;
        put_d(id, v);
    }
    void put_i(int id, int v)
    {
        ++writes;
        if (ops->SetModelIntParameter && ops->SetModelIntParameter(model, model->ext_task, id, v) == 0) ++writes_ok;
    }
    void put_d(int id, double v)
    {
        ++writes;
        if (ops->SetModelDouParameter && ops->SetModelDouParameter(model, model->ext_task, id, v) == 0) ++writes_ok;
    }
};

} // namespace

extern "C" {

void MSK_ExternalSolver_log(KXmodel model, const char *line, void *)
{
    if (model && model->log_func) model->log_func(model, line, model->log_data);
}

int MSK_ExternalSolvercbfunc(KXmodel model, int location, void *task)
{
    if (!model) return 0;
    lt_time start;
    double limit;
    if (model->sol) {
        start = model->sol->solve_start;
        limit = kxi_lp_dparam(model, KX_DPARAM_SOLVER_TIMLMT, -1.0);
    } else if (model->mipsol) {
        start = model->mipsol->start;
        limit = kxi_lp_dparam(model, KX_DPARAM_MIP_TIMLIM, -1.0);
    } else {
        return 0;
    }
    const int r = timelapsed(model, start, location, 0, limit);
    if (task) {
        int *stop = static_cast<int *>(task);
        if (r > 0) *stop = 1;
        if (r < 0) *stop = -1;
    }
    return r;
}

int setup_external_params(KXmodel model, int discrete, int *reads, int *reads_ok, int *writes, int *writes_ok)
{
    external_solver_ops *ops = ops_of(model);
    if (!ops) return KXERR_LIBRARY_NOT_INSTALLED;
    ParamCopy p{model, ops};
    p.i(KX_IPARAM_SOLVER_CONCURRENT_OPTMODE);
    p.i(KX_IPARAM_LP_PRINTLEVEL);
    p.i(KX_IPARAM_SPLEX_DPRICING);
    p.i(KX_IPARAM_SPLEX_PPRICING);
    p.i(KX_IPARAM_SPLEX_REFACFRQ);
    p.i(KX_IPARAM_LP_SCALE);
    p.i(KX_IPARAM_LP_ITRLMT);
    p.i(KX_IPARAM_PROB_TO_SOLVE);
    p.i(KX_IPARAM_LP_PRELEVEL);
    p.i(KX_IPARAM_SPLEX_DUAL_PHASE);
    p.i(KX_IPARAM_SOLVER_PRE_ELIM_FILL);
    p.i(KX_IPARAM_SOLVER_IUSOL);
    p.d(KX_DPARAM_SOLVER_FEASTOL);
    p.d(KX_DPARAM_SOLVER_OPTTOL);
    p.d(KX_DPARAM_SOLVER_TIMLMT);
    p.i(KX_IPARAM_NUM_THREADS);
    p.d(KX_DPARAM_CALLBACKFREQ);
    p.d(KX_DPARAM_MIP_TIMLIM);
    {
        const int flag_id = discrete > 0 ? KX_IPARAM_MIP_USECUTOFFOBJ : KX_IPARAM_SOLVER_USECUTOFFVAL;
        const int value_id = discrete > 0 ? KX_DPARAM_MIP_CUTOFFOBJ : KX_DPARAM_SOLVER_CUTOFFVAL;
        int flag = 0;
        p.last_rc = KXgetModelIntParameter(model, flag_id, &flag);
        ++p.reads;
        p.reads_ok += p.last_rc == 0;
        if (flag)
            p.d(value_id);
        else
            p.put_i(flag_id, 0);
    }
    p.i(KX_IPARAM_MIP_PRINTLEVEL);
    p.d(KX_DPARAM_MIP_RELOPTTOL);
    p.d(KX_DPARAM_MIP_ABSOPTTOL);
    p.d(KX_DPARAM_MIP_INTTOL);
    p.d(KX_DPARAM_MIP_RELINTTOL);
    p.d(KX_DPARAM_MIP_TIMLIM);
    p.i(KX_IPARAM_MIP_TIMLIM);
    p.d(KX_DPARAM_MIP_OBJ_THRESHOLD);
    if (reads) *reads = p.reads;
    if (reads_ok) *reads_ok = p.reads_ok;
    if (writes) *writes = p.writes;
    if (writes_ok) *writes_ok = p.writes_ok;
    return p.last_rc;
}

int setup_external_task(KXmodel model, int *task)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    external_solver_ops *ops = ops_of(model);
    if (!ops) return KXERR_LIBRARY_NOT_INSTALLED;
    const int discrete = discrete_count(model);
    if (task) task[0] = 0;
    if (model->ext_task) return 0;
    const int caller = task ? task[1] : 0;
    const int print = std::max(kxi_lp_iparam(model, KX_IPARAM_LP_PRINTLEVEL), kxi_lp_iparam(model, KX_IPARAM_MIP_PRINTLEVEL));
    if (task && print > 2) KXlogmod(model, 1, "\nSetting up external model, caller:%d", caller);
    int err = 0;
    model->ext_task = ops->CreateModel ? ops->CreateModel(model, ops->ext_env, &err) : nullptr;
    if (err) return err;
    if (!model->ext_task) return KXERR_LIBRARY_NOT_INSTALLED;
    int rc = setup_external_params(model, discrete, nullptr, nullptr, nullptr, nullptr);
    if (int lrc = ops->LoadLPData(model, model->ext_task, model->n_cons, model->n_vars, model->obj_sense,
                                  model->obj_const, model->obj_coef, model->rhs, model->con_type, kxi_model_live_nonz(model),
                                  model->col_beg, model->col_len, model->coef, model->row_ndx, model->lower,
                                  model->upper))
        return lrc;
    const int id = kxi_lp_iparam(model, KX_IPARAM_SPLEX_USE_EXTERNAL);
    if (id == 2 || id == 4) rc = setup_external_params(model, discrete, nullptr, nullptr, nullptr, nullptr);
    if (ops->LoadVarType && model->var_type)
        if (int vrc = ops->LoadVarType(model, model->ext_task, model->var_type)) return vrc;
    if (id == 1 && ops->SetCallback) {
        ops->SetCallback(model, model->ext_task, reinterpret_cast<KXcallbackFunc>(MSK_ExternalSolvercbfunc), task);
        rc = 0;
    } else {
        if (ops->SetCallback) ops->SetCallback(model, model->ext_task, model->callback, model->callback_data);
        if (ops->SetMIPCallback)
            ops->SetMIPCallback(model, model->ext_task, reinterpret_cast<void *>(model->mip_callback),
                                model->mip_callback_data);
    }
    int n_cont = model->n_vars;
    KXgetInfo(model, KX_IINFO_NUM_CONT, &n_cont);
    if (ops->SetLOGfunc) {
        if (ops->vendor_id == 1) {
            bool on;
            if (model->n_vars > n_cont)
                on = kxi_lp_iparam(model, KX_IPARAM_MIP_PRINTLEVEL) > (task && caller == 0 ? 4 : 0);
            else
                on = kxi_lp_iparam(model, KX_IPARAM_LP_PRINTLEVEL) > 0;
            if (on)
                ops->SetLOGfunc(model, model->ext_task, MSK_ExternalSolver_log, model);
            else
                ops->SetLOGfunc(model, model->ext_task, nullptr, nullptr);
        } else if (ops->vendor_id != 7) {
            ops->SetLOGfunc(model, model->ext_task, model->log_func, model->log_data);
        }
    }
    return rc;
}

/* The outside copy's set-up, timed in the model's profiler table. */
static int timed_setup(KXmodel model, int *task)
{
    kxi_prof_tic(model, KXI_PROF_EXT_SETUP);
    const int rc = setup_external_task(model, task);
    kxi_prof_toc(model, KXI_PROF_EXT_SETUP);
    return rc;
}

int kxi_ext_set_int(KXmodel model, int id, int value) { return kxi_ext_forward_int_param(model, id, value); }

int kxi_ext_load_basis(KXmodel model)
{
    external_solver_ops *ops = ops_of(model);
    if (!ops) return KXERR_LIBRARY_NOT_INSTALLED;
    if (model->stats && !model->stats->stats_valid) KXI_LoadIntStats(model);
    if (!model->ext_task)
        if (int rc = timed_setup(model, nullptr)) return rc;
    if (!ops->LoadBasis) return KXERR_LIBRARY_FUNCTION_NOT_INSTALLED;
    return ops->LoadBasis(model, model->ext_task, model->sol->col_status, model->sol->row_status);
}

int optimizeExternalTask(KXmodel model, int method, int prelevel)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int id = kxi_lp_iparam(model, KX_IPARAM_SPLEX_USE_EXTERNAL);
    KXenv env = model->env;
    if (!env->divivizOps) {
        /* the library file names the environment has stored so far */
        auto short_name = [](const char *name) { return !name || std::strlen(name) < 2; };
        const CommonPam *cp = env->commonPam;
        const bool gurobi = (id == 2 || id == 4) && (!cp || short_name(cp->gurobi_dll));
        const bool highs = (id == 14 || id == 16) && (!cp || short_name(cp->highs_dll));
        const bool osi = (id == 7 || id == 8 || id == 12) && (!cp || short_name(cp->osi_dll));
        if (gurobi || highs || osi)
            if (int rc = KXsetDIvivizLibrary(env, id, nullptr)) return model->err_optim = rc;
    }
    external_solver_ops *ops = env->divivizOps;
    if (!ops) return model->err_optim = KXERR_LIBRARY_NOT_INSTALLED;
    if (ops->vendor_id != id) {
        KXlogmod(model, 1, "\nWarning: installed library's vendor_id (%d) does not match associated parameter (%d)",
                 ops->vendor_id, id);
        return model->err_optim = KXERR_LIBRARY_NOT_INSTALLED;
    }
    int task[2] = {0, 0};
    if (!model->ext_task)
        if (int rc = timed_setup(model, task)) return model->err_optim = rc;
    const double T = kxi_lp_dparam(model, KX_DPARAM_SOLVER_TIMLMT, -1.0);
    double freq = T > 3000 ? 60 : T > 100 ? 10 : T > 10 ? 3 : 1;
    if (model->callback) freq = std::min(freq, std::max(1.0, kxi_lp_dparam(model, KX_DPARAM_CALLBACKFREQ, 0.5)));
    if (ops->SetModelDouParameter) ops->SetModelDouParameter(model, model->ext_task, KX_DPARAM_CALLBACKFREQ, freq);
    int level = prelevel;
    if (model->SplexPam && model->SplexPam->presolve_mode) KXgetEnvIntParameter(env, KX_IPARAM_LP_PRELEVEL, &level);
    if (ops->SetModelIntParameter) ops->SetModelIntParameter(model, model->ext_task, KX_IPARAM_LP_PRELEVEL, level);
    if (model->stats && !model->stats->stats_valid) KXI_LoadIntStats(model);
    if (!model->sol)
        if (int rc = KXallocateSolution(model)) return model->err_optim = rc;
    int status = 0;
    int result = ops->Optimize(model, model->ext_task, method, &status);
    ModelSolution *s = model->sol;
    if (result == 0) {
        const int grc = ops->GetSolution2(model, model->ext_task, 0, &s->model_status, &s->primal_status,
                                          &s->dual_status, &s->basic_status, s->col_status, s->row_status, s->x,
                                          s->slack, s->y, s->dj, &s->pobj, &s->dobj, &s->pinfeas, &s->dinfeas);
        auto bad = [](int v) { return v < 1 || v > 14; };
        if (bad(s->dual_status)) s->dual_status = 13;
        if (bad(s->basic_status)) s->basic_status = 13;
        bool failed = false;
        if (grc != 0 || bad(s->primal_status) || bad(s->model_status)) {
            result = grc != 0 ? grc : KXERR_INTERNAL_ERROR;
            s->primal_status = 13;
            s->model_status = 12;
            failed = true;
        } else if (s->primal_status == 2) {
            s->basic_status = 2;
        }
        if (s->basic_status != 13) {
            const double tol = 10.0 * kxi_lp_dparam(model, KX_DPARAM_SOLVER_FEASTOL, 1e-7);
            int basics = 0;
            bool broken = false;
            for (int j = 0; j < model->n_vars; ++j) {
                int &st = s->col_status[j];
                if (st >= 0) {
                    ++basics;
                } else if (st == -3 || st == -4) {
                    const bool free_col = model->lower[j] <= -1e30 && model->upper[j] >= 1e30;
                    st = s->primal_status != 12 && s->primal_status != 13 && std::fabs(s->x[j]) < tol && free_col
                             ? -3
                             : -4;
                } else if (st < -4) {
                    broken = true;
                }
            }
            for (int i = 0; i < model->n_cons; ++i) {
                int &st = s->row_status[i];
                if (st >= 0)
                    ++basics;
                else if (st == -3 || st == -4)
                    st = std::fabs(s->slack[i]) < tol ? -3 : -4;
                else
                    st = -1;
            }
            if (basics != model->n_cons || broken) s->basic_status = 13;
        }
        if (failed) return model->err_optim = result;
    }
    if (task[0] != 0) {
        result = task[0] == 1 ? KXERR_TIME_LIMIT : KXERR_USER_INTERRUPT;
        if (s->primal_status != 13) s->primal_status = 14;
    }
    if (s && s->sim_iter == 0 && ops->GetInfo) {
        double v = 0;
        if (ops->GetInfo(model, model->ext_task, 11227, &v) == 0) s->sim_iter += v;
        if (ops->GetInfo(model, model->ext_task, 11226, &v) == 0) s->bar_iter += v;
    }
    model->err_optim = result;
    return result;
}

} // extern "C"
