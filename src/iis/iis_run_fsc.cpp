/* Fast scan filter: the rows (and bounds) of an IIS of an infeasible pure
 * LP from one solve of its normalised dual, whose solution is a ray of
 * the dual: the rows with nonzero multipliers form an infeasible
 * subsystem. */
#include <cmath>
#include <vector>

#include "env/memory.h"
#include "iis/iis_frame.h"
#include "model/model.h"
#include "optimize/dual/dual.h"

namespace {

constexpr double kInf = 1e30;

struct DualGuard {
    KXmodel dual = nullptr;
    ~DualGuard()
    {
        if (dual) {
            /* The dual borrows the user's IIS record: detach it first. */
            dual->iis_info = nullptr;
            dual->aux_callback = nullptr;
            KXdeleteModel(&dual);
        }
    }
};

int value_count(const double *x, int from, int to, double tol)
{
    int c = 0;
    for (int k = from; k < to; ++k)
        if (std::fabs(x[k]) > tol) ++c;
    return c;
}

}  // namespace

extern "C" int iis_run_xfscf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols, int *cols,
                    int *bndTypes)
{
    IISInfo *r = iis_record(model);
    iis_uinfo *u = nullptr, *d = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&u), sizeof(iis_uinfo), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&d), sizeof(iis_uinfo), __FILE__, __LINE__)) {
        KXI_Free(&u);
        return KXERR_OUT_OF_MEMORY;
    }
    int rc = iis_com_init_uinfo(model, u);
    DualGuard g;
    const int level = u->level;
    const bool colPass = (level & (2 | 8)) != 0;
    const int m = u->nRows, n = u->nCols;
    if (rc == 0) {
        *nSufRows = *nIISRows = *nSufCols = *nIISCols = 0;
        if (r) {
            r->sim_iter = model->sol ? model->sol->sim_iter : 0;
            r->bar_iter = model->sol ? model->sol->bar_iter : 0;
        }
        u->method = 5;
        u->elasticWeight = 1.0;
        rc = iis_com_alloc_vec(u);
    }
    if (rc == 0 && (KXgetLPData(model, nullptr, &u->objConst, u->cost, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, u->lower, u->upper) ||
                    KXgetVarType(model, u->colTypes)))
        rc = KXERR_INTERNAL_ERROR;
    if (rc == 0) {
        u->dataSaved = 1;
        for (int i = 0; i < m; ++i) u->rowTypes[i] = model->con_type[i];
        /* objective to zero, then the dual */
        if (n > 0 && KXmodifyObjective(model, n, u->colIdx, u->augValues)) rc = KXERR_INTERNAL_ERROR;
    }
    if (rc == 0) {
        int err = 0;
        g.dual = KXcreateModel(model->env, &err);
        if (!g.dual || KXgetDualModel(model, g.dual)) rc = KXERR_INTERNAL_ERROR;
    }
    int N = 0;
    std::vector<double> dcost;
    if (rc == 0) {
        KXmodel dm = g.dual;
        N = dm->n_vars;
        /* Turn the columns on [-inf, 0] around. */
        std::vector<int> flip;
        for (int k = 0; k < N; ++k)
            if (dm->lower[k] <= -kInf && dm->upper[k] == 0.0) flip.push_back(k);
        for (int k : flip) {
            const int b = dm->col_beg[k], len = dm->col_len ? dm->col_len[k] : dm->col_beg[k + 1] - b;
            for (int p = b; p < b + len; ++p) dm->coef[p] = -dm->coef[p];
            dm->obj_coef[k] = -dm->obj_coef[k];
            dm->lower[k] = 0.0;
            dm->upper[k] = kInf;
        }
        dm->instance_stale = 1;
        KXfreeSolverMemory(dm);
        dcost.assign(dm->obj_coef, dm->obj_coef + N);
        double sum = 0;
        for (double c : dcost) sum += std::fabs(c);
        const double target = std::max(static_cast<double>(N), N > 0 ? sum / N : 0.0);
        u->fscTarget = target;
        std::vector<int> idx(static_cast<size_t>(N));
        for (int k = 0; k < N; ++k) idx[static_cast<size_t>(k)] = k;
        const int beg[2] = {0, N};
        const char *names[1] = {"CONESLIC"};
        if (KXaddConstraints(dm, 1, "E", dm->con_names ? names : nullptr, beg, dcost.data(), idx.data(), &target))
            rc = KXERR_INTERNAL_ERROR;
        dm->iis_info = model->iis_info;
        dm->log_relay = model->log_relay;
        dm->log_data = model->log_data;
        dm->log_func = model->log_func;
        dm->aux_callback = model->aux_callback;
        KXloadBasis(dm, nullptr, nullptr);
        d->model = dm;
        d->nCols = N;
        d->nRows = dm->n_cons;
        d->method = 5;
        d->elasticWeight = 1.0;
        d->firstSolve = 1;
        d->printLevel = u->printLevel;
        d->level = u->level;
        int basisCode = 0;
        if (rc == 0) rc = iis_com_set_uinfo(dm, d, &basisCode);
        if (rc == 0) rc = iis_com_set_uinfo(model, u, &basisCode);
        if (rc == 0) rc = iis_com_set_solver(dm, d);
    }
    if (rc == 0) {
        iis_com_prn_banner(model, u);
        iis_com_prn_step(model, u, "O", 1);
        rc = iis_run_check(model, 15);
    }
    const double *x = nullptr;
    double tol = 1e-7;
    if (rc == 0) {
        KXmodel dm = g.dual;
        iis_com_prn_start(u, IIS_PHASE_NEC_ROWS);
        KXgetModelDouParameter(dm, KX_DPARAM_SOLVER_FEASTOL, &tol);
        for (int attempt = 0; attempt < 2 && rc == 0; ++attempt) {
            int feas = -1;
            rc = iis_solve_model(dm, d, &feas);
            if (rc) break;
            x = dm->sol ? dm->sol->x : nullptr;
            if (x && value_count(x, 0, N, tol) > 0) break;
            x = nullptr;
            /* No nonzero multiplier: the objective again, one more solve. */
            std::vector<int> idx(static_cast<size_t>(N));
            for (int k = 0; k < N; ++k) idx[static_cast<size_t>(k)] = k;
            KXmodifyObjective(dm, N, idx.data(), dcost.data());
        }
        if (rc == 0 && !x) rc = KXERR_INTERNAL_ERROR;
    }
    if (rc == 0) {
        u->phase = IIS_PHASE_NEC_ROWS;
        for (int i = 0; i < m; ++i) {
            if (std::fabs(x[i]) > tol) {
                rows[(*nIISRows)++] = i;
            } else if (r) {
                r->n_elim_rows++;
                r->active_nodes--;
            }
        }
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
    }
    if (rc == 0 && colPass) {
        KXmodel dm = g.dual;
        iis_com_prn_start(u, IIS_PHASE_NEC_BNDS);
        u->phase = IIS_PHASE_NEC_BNDS;
        std::vector<char> listed(static_cast<size_t>(n), 0);
        auto add = [&](int j, int t) {
            if (j < 0 || j >= n || listed[static_cast<size_t>(j)] || *nIISCols >= n) return;
            listed[static_cast<size_t>(j)] = 1;
            cols[*nIISCols] = j;
            bndTypes[(*nIISCols)++] = t;
        };
        for (int k = m; k < N; ++k) {
            if (std::fabs(x[k]) <= tol) {
                if (r) r->n_elim_cols++;
                continue;
            }
            const int b = dm->col_beg[k], len = dm->col_len ? dm->col_len[k] : dm->col_beg[k + 1] - b;
            if (len <= 0) continue;
            const int j = dm->row_ndx[b];
            const double a = dm->coef[b], c = dcost[static_cast<size_t>(k)];
            if (j < 0 || j >= n) continue;
            if (-c == u->lower[j] && -c == u->upper[j] && c > -kInf)
                add(j, a > 0 ? -1 : 1);
            else if (c == u->lower[j])
                add(j, -1);
            else if (c == -u->upper[j])
                add(j, 1);
        }
        if (dm->sol && dm->sol->slack)
            for (int j = 0; j < n && j < dm->n_cons; ++j) {
                if (std::fabs(dm->sol->slack[j]) > tol)
                    add(j, -1);
                else if (r)
                    r->n_elim_cols++;
            }
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_BNDS);
    }
    if (rc == 0 && (level & (4 | 8))) {
        /* Sufficiency on the user's elastic model. */
        if (n > 0) KXmodifyObjective(model, n, u->colIdx, u->cost);
        rc = iis_com_set_augmod(model, u, u->colIdx, u->rowIdx, &u->nEqRows, u->eqRows, &u->nAug, u->augCols);
        if (rc == 0) rc = iis_com_set_solver(model, u);
        if (rc == 0 && (level & 4)) {
            iis_com_prn_start(u, IIS_PHASE_SUF_ROWS);
            rc = iis_xdelef_find_suf_rows(model, u, nSufRows, nIISRows, rows, nSufCols, nIISCols, u->eqRows,
                                          u->nEqRows);
            if (rc == 0) iis_com_prn_finish(model, u, IIS_PHASE_SUF_ROWS);
        }
        if (rc == 0 && (level & 8)) {
            iis_com_prn_start(u, IIS_PHASE_SUF_BNDS);
            rc = iis_xdelef_find_suf_cols(model, u, nSufRows, nIISRows, nSufCols, nIISCols, cols, bndTypes, u->lower,
                                          u->upper);
            if (rc == 0) iis_com_prn_finish(model, u, IIS_PHASE_SUF_BNDS);
        }
    }
    if (g.dual && g.dual->sol && model->sol) {
        model->sol->sim_iter += g.dual->sol->sim_iter;
        model->sol->bar_iter += g.dual->sol->bar_iter;
    }
    rc = iis_frame_end(model, u, rc);
    if (r && r->iis_work == d) r->iis_work = nullptr;
    KXI_Free(&u);
    KXI_Free(&d);
    return rc;
}
