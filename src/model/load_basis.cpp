/* Loading a basis into the solution record, and the binary basis file.
 * Statuses are checked whole before anything is changed. */
#include "mip/cuts/cut_pool.h"
#include <cstdio>
#include <vector>

#include "model/load_basis.h"

#include "env/env.h"
#include "lpsolve/spx_driver.h"
#include "optimize/external_ops.h"
#include "simplex/bases.h"
#include "simplex/glp.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "simplex/splex_pam.h"

namespace {

/* Rows whose statuses a basis carries: the model's rows, and the cut-pool
 * rows while a MIP solve runs. */
int basis_rows(KXmodel m)
{
    const bool mip = m->SplexPam && m->SplexPam->mip_mode;
    return m->n_cons + (mip && m->cut_pool ? m->cut_pool->ncuts : 0);
}

int check_columns(KXmodel m, const int *cs)
{
    for (int j = 0; j < m->n_vars; ++j) {
        const int s = cs[j];
        const double lo = m->lower ? m->lower[j] : 0.0, up = m->upper ? m->upper[j] : KXI_INF;
        if (s >= 0 || s == KX_BASTYPE_SBAS) continue;
        if (s < KX_BASTYPE_SBAS) return KXERR_INTERNAL_ERROR;
        const bool ok = (s == KX_BASTYPE_ATLO && lo > -KXI_INF) || (s == KX_BASTYPE_ATUP && up < KXI_INF) ||
                        (s == KX_BASTYPE_FNUL && lo <= -KXI_INF && up >= KXI_INF);
        if (!ok) return KXERR_INVALID_BASIS_VALUE;
    }
    return 0;
}

int check_rows(const int *rs, int rows)
{
    for (int i = 0; i < rows; ++i)
        if (rs[i] == KX_BASTYPE_ATUP || rs[i] < KX_BASTYPE_SBAS) return KXERR_INTERNAL_ERROR;
    return 0;
}

}  // namespace

extern "C" int KXloadBasis(KXmodel pModel, const int *panColStatus, const int *panRowStatus)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if ((m->n_vars > 0 && !panColStatus) || (m->n_cons > 0 && !panRowStatus)) {
        if (m->sol) {
            KXfreeSolverMemory(m);
            m->sol->basic_status = KX_STATUS_UNLOADED;
            if (m->sol->primal_status == KX_STATUS_BASIC_OPTIMAL) {
                m->sol->primal_status = KX_STATUS_OPTIMAL;
                m->sol->model_status = KX_STATUS_OPTIMAL;
            }
        }
        return 0;
    }
    const int rows = basis_rows(m);
    int rc = check_columns(m, panColStatus);
    if (rc == 0) rc = check_rows(panRowStatus, rows);
    if (rc != 0) return rc;
    KXfreePresolvMemory(m);
    /* A simplex instance kept from the last solve starts from the basis;
     * one that cannot be reused is released. */
    if (m->glp) {
        const bool cuts_off = m->cut_pool && m->cut_pool->ncuts > 0 && m->cut_flag == 0;
        if (cuts_off) {
            KXfreeSolverMemory(m);
        } else {
            glp *g = m->glp;
            int basics = 0;
            rc = kxi_load_basis(g, panRowStatus, rows, panColStatus, m->n_vars, &basics);
            if (rc != 0) {
                g->slackbas = 1;
                return rc;
            }
            if (basics != g->m) {
                KXfreeSolverMemory(m);
                if (m->sol) m->sol->basic_status = KX_STATUS_UNLOADED;
                return KXERR_INVALID_BASIS;
            }
            g->niter = 1;
            g->xstat = XSTAT_CONT;
            g->slackbas = 0;
        }
    }
    if (!m->sol || m->sol->rows_cap < rows || m->sol->cols_cap < m->n_vars) {
        rc = m->sol ? KXreallocateSolution(m) : KXallocateSolution(m);
        if (rc != 0) return rc;
    }
    ModelSolution *s = m->sol;
    for (int j = 0; j < m->n_vars; ++j) s->col_status[j] = panColStatus[j];
    for (int i = 0; i < rows; ++i) s->row_status[i] = panRowStatus[i];
    s->basic_status = KX_STATUS_LOADED;
    /* An outside copy of the model gets the basis too, seeing the rows the
     * basis covers. */
    external_solver_ops *ops = m->env ? m->env->divivizOps : nullptr;
    if (m->ext_task && ops && ops->LoadBasis) {
        const int n_cons = m->n_cons;
        m->n_cons = rows;
        rc = ops->LoadBasis(m, m->ext_task, panColStatus, panRowStatus);
        m->n_cons = n_cons;
        if (rc != 0 && m->glp) m->glp->slackbas = 1;
        return rc;
    }
    return 0;
}

extern "C" int KXreadBasis(KXmodel pModel, const char *pszFname, int nFormat)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (nFormat != 1 && nFormat != -1) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (pszFname == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    std::vector<int> cs(static_cast<size_t>(m->n_vars)), rs(static_cast<size_t>(basis_rows(m)));
    FILE *f = std::fopen(pszFname, "rb");
    if (!f) return KXERR_CANNOT_OPEN_FILE;
    const size_t n = static_cast<size_t>(m->n_vars), r = static_cast<size_t>(m->n_cons);
    const bool ok = (n == 0 || std::fread(cs.data(), sizeof(int), n, f) == n) &&
                    (r == 0 || std::fread(rs.data(), sizeof(int), r, f) == r);
    std::fclose(f);
    if (!ok) return KXERR_INTERNAL_ERROR;
    /* cut-pool rows, when a MIP solve runs, start basic */
    for (size_t i = r; i < rs.size(); ++i) rs[i] = static_cast<int>(i);
    return KXloadBasis(m, cs.data(), rs.data());
}

extern "C" int KXwriteBasis(KXmodel pModel, const char *pszFname, int nFormat)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    const int form = nFormat < 0 ? -nFormat : nFormat;
    if (form < 1 || form > 4) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (pszFname == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    /* arrays sized as KXgetBasis fills them: cut-pool rows included */
    std::vector<int> cs(static_cast<size_t>(m->n_vars) + 1), rs(static_cast<size_t>(kxi_solution_rows(m)) + 1);
    int rc = KXgetBasis(m, cs.data(), rs.data());
    if (nFormat < 0 && m->glp) {
        /* The instance's current state goes into the record first. */
        glp *g = m->glp;
        if (g->xsol && g->cbas && g->dj) {
            compsol(g, g->xbas, g->xsol);
            /* putsolution turns the signs of some duals in place */
            std::vector<double> duals(g->dj, g->dj + (static_cast<size_t>(g->n) + static_cast<size_t>(g->m)));
            rc = putsolution(m, g, g->xstat, g->xsol, duals.data(), 0);
            if (rc != 0) return rc;
        }
        const int busy = m->busy;
        m->busy = 0;
        rc = KXgetBasis(m, cs.data(), rs.data());
        m->busy = busy;
    }
    if (rc != 0) return rc;
    switch (form) {
    case 1: {
        FILE *f = std::fopen(pszFname, "wb");
        if (!f) return KXERR_CANNOT_OPEN_FILE;
        const size_t n = static_cast<size_t>(m->n_vars), r = static_cast<size_t>(m->n_cons);
        const bool ok = (n == 0 || std::fwrite(cs.data(), sizeof(int), n, f) == n) &&
                        (r == 0 || std::fwrite(rs.data(), sizeof(int), r, f) == r);
        const bool closed = std::fclose(f) == 0;
        return ok && closed ? 0 : KXERR_INTERNAL_ERROR;
    }
    case 2: return KXIwriteBasMPSFile(m, pszFname);
    case 3: return KXIwriteBasTxtFile(m, pszFname);
    default: return KXIwriteBasMtxFile(m, pszFname);
    }
}
