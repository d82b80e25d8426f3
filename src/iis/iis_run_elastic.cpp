/* Elastic filter run: rows whose elastic columns carry a violation are
 * recorded and their elastic columns closed, until the elastic model can
 * no longer be solved.  Also the pre-filter of the deletion run. */
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "iis/iis_frame.h"
#include "model/model.h"

namespace {

void step(KXmodel model, iis_uinfo *u, int force) { iis_com_prn_step(model, u, "-", force); }

int close_col(KXmodel model, int j)
{
    const double z = 0.0;
    return KXmodifyUpperBounds(model, 1, &j, &z);
}

int elastic_rows(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *r = iis_record(model);
    const int m = u->nRows, n = u->nCols;
    int rc;
    iis_com_logger(u, 1, "\n\nSearching for necessary constraints.\n");
    if (u->norm != IIS_NORM_ONE_OBJ) {
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
        return iis_run_check(model, 15);
    }
    if (u->printLevel > 0) u->lineCount = 0;
    u->phase = IIS_PHASE_NEC_ROWS;
    step(model, u, 1);
    if ((rc = iis_run_check(model, 15))) return rc;
    /* Row node status by row index. */
    int *state = nullptr;
    if (IntCalloc(&state, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    for (int q = 0; q < *o->nIISRows; ++q) state[o->rows[q]] = IIS_NODE_IN_IIS;
    const double tol = u->feasTol;
    for (;;) {
        step(model, u, 0);
        if ((rc = iis_run_check(model, 15))) break;
        int feas = -1;
        if ((rc = iis_solve_model(model, u, &feas))) break;
        int status = 0;
        KXgetInfo(model, u->isMIP ? KX_IINFO_MIP_STATUS : KX_IINFO_MODEL_STATUS, &status);
        if (!(status == 1 || status == 2 || status == 4 || status == 5 || status == 8)) break;
        double *own = nullptr;
        const double *x = nullptr;
        if (u->isMIP) {
            int nv = 0;
            KXgetInfo(model, KX_IINFO_NUM_VARS, &nv);
            if (DoubleMalloc(&own, static_cast<uint64_t>(nv) + 1, __FILE__, __LINE__) ||
                KXgetMIPPrimalSolution(model, own)) {
                KXI_Free(&own);
                continue;
            }
            x = own;
        } else {
            x = model->sol ? model->sol->x : nullptr;
        }
        if (!x) break;
        int fixed = 0;
        for (int i = 0; i < m && rc == 0; ++i) {
            const int j = n + i;
            int k = -1;
            if (u->rowTypes[i] == 'E') {
                const void *p = std::bsearch(&i, u->eqRows, static_cast<size_t>(u->nEqRows), sizeof(int), fn_comp_int);
                if (p) k = n + m + static_cast<int>(static_cast<const int *>(p) - u->eqRows);
            }
            bool record = false;
            if (std::fabs(x[j]) > tol) {
                if (close_col(model, j)) rc = KXERR_INTERNAL_ERROR;
                ++fixed;
                if (k >= 0 && std::fabs(x[k]) > tol) {
                    if (close_col(model, k)) rc = KXERR_INTERNAL_ERROR;
                    ++fixed;
                }
                record = true;
            } else if (k >= 0 && std::fabs(x[k]) > tol) {
                if (close_col(model, k)) rc = KXERR_INTERNAL_ERROR;
                ++fixed;
                record = true;
            }
            /* A row is recorded once; a row already recorded only gets its
             * column closed. */
            if (record && state[i] != IIS_NODE_IN_IIS) {
                state[i] = IIS_NODE_IN_IIS;
                o->rows[(*o->nIISRows)++] = i;
            }
        }
        KXI_Free(&own);
        if (rc) break;
        if (fixed == 0) break; /* a pass that closes nothing would repeat */
    }
    if (rc == 0) {
        int elim = 0;
        for (int i = 0; i < m; ++i)
            if (state[i] != IIS_NODE_IN_IIS) ++elim;
        if (r) {
            r->n_elim_rows += elim;
            r->active_nodes -= elim;
        }
        step(model, u, 1);
        rc = iis_run_check(model, 15);
        if (r) r->active_nodes -= *o->nIISRows;
        if (rc == 0) {
            iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
            rc = iis_run_check(model, 15);
        }
    }
    KXI_Free(&state);
    return rc;
}

}  // namespace

extern "C" {

int iis_run_xelasf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                     int *cols, int *bndTypes)
{
    iis_uinfo *u = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&u), sizeof(iis_uinfo), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    int dummyI = 0;
    const iis_outputs o{nSufRows, nIISRows, rows, nSufCols, nIISCols, cols, bndTypes,
                        nullptr, nullptr, nullptr, nullptr, &dummyI, nullptr};
    iis_phases ph{};
    int rc = iis_frame_begin(model, u, IIS_FRAME_ELASTIC, &ph);
    if (rc == 0) {
        *nIISRows = *nSufRows = *nIISCols = *nSufCols = 0;
        if (ph.R) rc = elastic_rows(model, u, &o);
    }
    if (rc == 0) {
        iis_phases nec = ph;
        nec.INTS = 0;
        rc = iis_frame_necessity(model, u, IIS_FRAME_ELASTIC, &nec, &o);
    }
    if (rc == 0) rc = iis_com_restore_org(model, u);
    if (rc == 0) {
        iis_phases suf = ph;
        suf.INTS = 0;
        rc = iis_frame_sufficiency(model, u, IIS_FRAME_ELASTIC, &suf, &o);
    }
    rc = iis_frame_end(model, u, rc);
    KXI_Free(&u);
    return rc;
}

}  // extern "C"
