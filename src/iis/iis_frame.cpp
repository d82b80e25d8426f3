/* Run frame of the IIS filter runs. */
#include "iis/iis_frame.h"

#include "env/memory.h"
#include "model/model.h"
#include "model/profiler.h"

namespace {

constexpr double kInf = 1e30;

}  // namespace

extern "C" {

int iis_frame_begin(KXmodel model, iis_uinfo *u, int variant, iis_phases *ph)
{
    IISInfo *r = iis_record(model);
    int rc = iis_com_init_uinfo(model, u);
    if (rc) return rc;
    const int L = u->level;
    const int m = u->nRows, n = u->nCols;
    *ph = iis_phases{};
    ph->R = (L & 1) != 0;
    ph->SR = (L & 4) != 0;
    ph->C = (L & 2) != 0 || ((L & 8) && !(L & 16));
    ph->SC = (L & 8) != 0;
    ph->INTS = variant != IIS_FRAME_ELASTIC && (L & 16) != 0;
    ph->SETS = variant == IIS_FRAME_DAF && (L & 1024) != 0;
    if (variant == IIS_FRAME_GBS) {
        if (!(L & (1 | 2 | 4 | 8 | 16))) return KXERR_ERROR_IN_INPUT;
    } else if (variant == IIS_FRAME_DFBS) {
        if (!(L & 8) && !ph->R && !ph->SR && !ph->C) return KXERR_ERROR_IN_INPUT;
    } else if (!ph->R && !ph->SR && !ph->C && !ph->SC) {
        return KXERR_ERROR_IN_INPUT;
    }
    if (r) {
        if (L & 1) r->active_nodes += m;
        if (L & 4) r->active_nodes += m;
        if (L & 2) r->active_nodes += n;
        if (L & 8) r->active_nodes += n;
        if ((L & 16) && variant != IIS_FRAME_ELASTIC) r->active_nodes += n;
        if (ph->SETS) r->active_nodes += u->nSets;
    }
    if ((rc = iis_com_alloc_vec(u))) return rc;
    if (KXgetLPData(model, nullptr, &u->objConst, u->cost, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    u->lower, u->upper) ||
        KXgetVarType(model, u->colTypes))
        return KXERR_INTERNAL_ERROR;
    u->dataSaved = 1;
    if (model->var_type) {
        for (int j = 0; j < n; ++j)
            if (u->colTypes[j] == 'B') {
                const char t = 'I';
                if (KXmodifyVariableType(model, 1, &j, &t)) return KXERR_INTERNAL_ERROR;
            }
    }
    int basisCode = 0;
    if ((rc = iis_com_set_uinfo(model, u, &basisCode))) return rc;
    if (r && (variant != IIS_FRAME_DAF || !(u->useEFilter & 1))) {
        const bool cont = !u->isMIP && model->sol;
        if (cont) {
            r->sim_iter += model->sol->sim_iter;
            r->bar_iter += model->sol->bar_iter;
            r->nlp_iter += model->sol->nlp_iter;
        } else if (model->mipsol) {
            r->sim_iter += model->mipsol->sim_iter;
            r->bar_iter += model->mipsol->bar_iter;
            r->nlp_iter += model->mipsol->nlp_iter;
        }
    }
    if ((rc = iis_com_set_solver(model, u))) return rc;
    if ((rc = iis_com_set_augmod(model, u, u->colIdx, u->rowIdx, &u->nEqRows, u->eqRows, &u->nAug, u->augCols)))
        return rc;
    for (int i = 0; i < m; ++i) u->rowTypes[i] = model->con_type[i];
    /* A deletion or additive run on a focus block starts with the other
     * blocks switched off: another infeasible block left on would keep
     * every trial infeasible, and the first solve's duals would speak for
     * it. */
    if (variant == IIS_FRAME_DAF && u->focusBlock >= 0 && u->rowBlock)
        for (int i = 0; i < m; ++i)
            if (u->rowBlock[i] != u->focusBlock && (rc = iis_com_dsb_row(model, u, n, m, i, u->eqRows, u->nEqRows)))
                return rc;
    if (KXgetInfo(model, KX_IINFO_NUM_CONS, &u->augSize[0]) || KXgetInfo(model, KX_IINFO_NUM_VARS, &u->augSize[1]) ||
        KXgetInfo(model, KX_IINFO_NUM_NONZ, &u->augSize[2]) ||
        KXgetInfo(model, KX_IINFO_NUM_QC_NONZ, &u->augSize[3]) ||
        KXgetInfo(model, KX_IINFO_NUM_NLP_NONZ, &u->augSize[4]) ||
        KXgetInfo(model, KX_IINFO_NUM_NLPOBJ_NONZ, &u->augSize[5]))
        return KXERR_INTERNAL_ERROR;
    iis_com_prn_banner(model, u);
    if (u->printLevel > 2) iis_com_logger(u, 1, "\nReoptimizing augmented model...\n");
    if ((rc = iis_com_set_augbas(model, u, basisCode))) return rc;
    int feas = -1;
    if ((rc = iis_solve_model(model, u, &feas))) return rc;
    if (feas < 0) return KXERR_INTERNAL_ERROR;
    if (feas == 1) {
        if (u->printLevel >= 2)
            iis_com_logger(u, 2, "\nAugmented model is not infeasible (status = %d.) ", u->lastStatus);
        return KXERR_NUMERIC_INSTABILITY;
    }
    if (u->isLP) {
        if (variant == IIS_FRAME_DAF || variant == IIS_FRAME_GBS) {
            if ((rc = iis_com_save_basis(model, u))) return rc;
        } else {
            if ((rc = KXgetBasis(model, u->colStatus, u->rowStatus))) return rc;
            u->basisSaved = 1;
            if (u->norm == IIS_NORM_ONE_BND)
                for (int e = 0; e < u->nAug; ++e) u->colStatus[u->augCols[e]] = -1;
        }
    }
    iis_com_set_rpri(model, u);
    iis_com_set_cpri(model, u);
    return 0;
}

static int phase_wrap(KXmodel model, iis_uinfo *u, int phase, int profId)
{
    (void)u;
    (void)phase;
    if (profId >= 0) kxi_prof_toc(model, profId);
    return iis_run_check(model, 15);
}

int iis_frame_necessity(KXmodel model, iis_uinfo *u, int variant, const iis_phases *ph, const iis_outputs *o)
{
    int rc = 0;
    const bool prof = variant == IIS_FRAME_DAF;
    if (ph->C) {
        if (prof) kxi_prof_tic(model, 51);
        iis_com_prn_start(u, IIS_PHASE_NEC_BNDS);
        rc = iis_xdelef_find_nec_cols(model, u, o->nSufRows, o->nIISRows, o->rows, o->nSufCols, o->nIISCols, o->cols,
                                      o->bndTypes, u->lower, u->upper);
        if (rc) return rc;
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_BNDS);
        if ((rc = phase_wrap(model, u, IIS_PHASE_NEC_BNDS, prof ? 51 : -1))) return rc;
    }
    if (ph->INTS && o->nIISInts) {
        iis_com_prn_start(u, IIS_PHASE_NEC_INTS);
        rc = iis_xdelef_find_nec_ints(model, u, o->nSufRows, o->nIISRows, o->rows, o->nSufInts, o->nIISInts, o->ints,
                                      u->colTypes);
        if (rc) return rc;
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_INTS);
        if ((rc = iis_run_check(model, 15))) return rc;
    }
    return 0;
}

int iis_frame_reset_elastic(KXmodel model, iis_uinfo *u)
{
    for (int e = 0; e < u->nAug; ++e) u->augValues[e] = 0.0;
    if (u->nAug > 0 && (KXmodifyUpperBounds(model, u->nAug, u->augCols, u->augValues) ||
                        KXmodifyObjective(model, u->nAug, u->augCols, u->augValues)))
        return KXERR_INTERNAL_ERROR;
    if (u->nCols > 0 && (KXmodifyLowerBounds(model, u->nCols, u->colIdx, u->lower) ||
                         KXmodifyUpperBounds(model, u->nCols, u->colIdx, u->upper)))
        return KXERR_INTERNAL_ERROR;
    if (model->var_type && u->nCols > 0 && KXmodifyVariableType(model, u->nCols, u->colIdx, u->colTypes))
        return KXERR_INTERNAL_ERROR;
    return 0;
}

int iis_frame_sufficiency(KXmodel model, iis_uinfo *u, int variant, const iis_phases *ph, const iis_outputs *o)
{
    IISInfo *r = iis_record(model);
    int rc = 0;
    const bool prof = variant == IIS_FRAME_DAF;
    if (ph->SR) {
        if (prof) kxi_prof_tic(model, 52);
        iis_com_prn_start(u, IIS_PHASE_SUF_ROWS);
        if (r) r->active_nodes = *o->nIISRows + (ph->SC ? *o->nIISCols : 0);
        if (u->printLevel > 0) u->lineCount = 0;
        rc = iis_xdelef_find_suf_rows(model, u, o->nSufRows, o->nIISRows, o->rows, o->nSufCols, o->nIISCols,
                                      u->eqRows, u->nEqRows);
        if (rc) return rc;
        iis_com_prn_finish(model, u, IIS_PHASE_SUF_ROWS);
        if ((rc = phase_wrap(model, u, IIS_PHASE_SUF_ROWS, prof ? 52 : -1))) return rc;
    }
    if (ph->SC && ph->C) {
        if (prof) kxi_prof_tic(model, 53);
        if (r) r->active_nodes = *o->nIISCols;
        iis_com_prn_start(u, IIS_PHASE_SUF_BNDS);
        rc = iis_xdelef_find_suf_cols(model, u, o->nSufRows, o->nIISRows, o->nSufCols, o->nIISCols, o->cols,
                                      o->bndTypes, u->lower, u->upper);
        if (rc) return rc;
        iis_com_prn_finish(model, u, IIS_PHASE_SUF_BNDS);
        if ((rc = phase_wrap(model, u, IIS_PHASE_SUF_BNDS, prof ? 53 : -1))) return rc;
    }
    if (ph->INTS && o->nIISInts) {
        if (r) r->active_nodes = *o->nIISInts;
        iis_com_prn_start(u, IIS_PHASE_SUF_INTS);
        rc = iis_xdelef_find_suf_ints(model, u, o->nSufRows, o->nIISRows, o->nSufInts, o->nIISInts, o->ints,
                                      u->colTypes);
        if (rc) return rc;
        iis_com_prn_finish(model, u, IIS_PHASE_SUF_INTS);
        if ((rc = iis_run_check(model, 15))) return rc;
    }
    return 0;
}

int iis_frame_end(KXmodel model, iis_uinfo *u, int rc)
{
    IISInfo *r = iis_record(model);
    const int n = u->nCols, m = u->nRows;
    if (u->dataSaved) {
        /* Every norm puts the user's bounds and objective back.  A step
         * that fails (memory) is tried once more; a step that still fails
         * is reported. */
        auto step = [&](auto &&f) {
            if (f() == 0 || f() == 0) return;
            if (rc == 0) rc = KXERR_OUT_OF_MEMORY;
        };
        if (n > 0) {
            step([&] { return KXmodifyLowerBounds(model, n, u->colIdx, u->lower); });
            step([&] { return KXmodifyUpperBounds(model, n, u->colIdx, u->upper); });
            step([&] { return KXmodifyObjective(model, n, u->colIdx, u->cost); });
        }
        step([&] { return KXmodifyObjConstant(model, u->objConst); });
        step([&] { return iis_com_drop_augmod(model, u); });
        if (u->rowTypes && m > 0 && model->n_cons >= m && u->rowTypes[0])
            step([&] { return KXmodifyConstraintType(model, m, u->rowIdx, u->rowTypes); });
        if (u->colTypes && n > 0 && model->var_type)
            step([&] { return KXmodifyVariableType(model, n, u->colIdx, u->colTypes); });
        for (int k = 0; k < u->nSets; ++k) step([&] { return KXsetSETSStatei(model, k, 1); });
    }
    (void)kInf;
    iis_com_dealloc_vec(u);
    if (r) {
        r->iis_mark = 0;
        if (r->iis_work == u) r->iis_work = nullptr;
    }
    return rc;
}

}  // extern "C"
