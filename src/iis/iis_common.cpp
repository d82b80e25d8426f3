/* Common set-up of an IIS search: the search record, the norm and methods
 * by model class, the work vectors, the elastic model, its starting basis,
 * the priority lists, and putting the model back. */
#include <cstdlib>
#include <cstring>

#include "env/memory.h"
#include "env/run_control.h"
#include "iis/iis_pam.h"
#include "iis/iis_test_hooks.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"
#include "model/model_query.h"
#include "nlp/objective_slacks.h"
#include "iis/iis_standin_calls.h"
#include "optimize/block/block.h"

namespace {

constexpr double kInf = 1e30;

int iparam(KXmodel m, int id, int *v) { return KXgetModelIntParameter(m, id, v); }

int info_i(KXmodel m, int id, int *v)
{
    *v = 0;
    return KXgetInfo(m, id, v);
}

const char *norm_name(int norm)
{
    static const char *names[] = {"IIS_NORM_FREE", "IIS_NORM_ONE_OBJ", "IIS_NORM_INF_OBJ", "IIS_NORM_ONE_ORG",
                                  "IIS_NORM_ONE_BND"};
    return norm >= 0 && norm <= 4 ? names[norm] : "";
}

}  // namespace

extern "C" {

IISInfo *iis_record(KXmodel model)
{
    if (!model) return nullptr;
    if (model->iis_info) return model->iis_info;
    return model->parent ? model->parent->iis_info : nullptr;
}

#if defined(KORVA_TEST_HOOKS)
iis_clock_hook_fn iis_test_clock_hook = nullptr;
#endif

lt_time iis_clock_now(void)
{
#if defined(KORVA_TEST_HOOKS)
    if (iis_test_clock_hook) return iis_test_clock_hook();
#endif
    return lt_get_cputime();
}

int iis_start_stamp(KXmodel model, lt_time *start)
{
    if (model->ius_info && model->ius_info->ius_work) {
        *start = model->ius_info->start;
        return 1;
    }
    if (model->iis_info) {
        *start = model->iis_info->start;
        return 1;
    }
    if (model->ius_info) {
        *start = model->ius_info->start;
        return 1;
    }
    return 0;
}

int iis_run_check(KXmodel model, int location)
{
    lt_time start{};
    if (!iis_start_stamp(model, &start)) return 0;
    const int r = timelapsed(model, start, location, 1, -1.0);
    if (r < 0) return KXERR_USER_INTERRUPT;
    if (r > 0) return KXERR_TIME_LIMIT;
    return 0;
}

int iis_com_init_uinfo(KXmodel model, iis_uinfo *u)
{
    std::memset(u, 0, sizeof(*u));
    u->model = model;
    int rc;
    if ((rc = iparam(model, KX_IPARAM_IIS_METHOD, &u->method)) ||
        (rc = iparam(model, KX_IPARAM_IIS_USE_SFILTER, &u->useSFilter)) ||
        (rc = iparam(model, KX_IPARAM_IIS_USE_EFILTER, &u->useEFilter)) ||
        (rc = iparam(model, KX_IPARAM_IIS_USE_GOP, &u->useGop)) ||
        (rc = iparam(model, KX_IPARAM_IIS_INFEAS_NORM, &u->norm)) ||
        (rc = iparam(model, KX_IPARAM_IIS_PRINT_LEVEL, &u->printLevel)) ||
        (rc = iparam(model, KX_IPARAM_IIS_ANALYZE_LEVEL, &u->level)))
        return rc;
    if (u->level & 512) {
        u->maskCols = 1;
        iis_com_logger(u, 1, "\nWarning: Non-IIS columns will be masked by IIS rows...");
    }
    u->convex = 1;
    if (iparam(model, KX_IPARAM_NLP_CONVEX, &u->convex) == 0 && u->convex == 0)
        iis_com_logger(u, 1, "\nWarning: Model is nonconvex, sensitivity filter will be disabled...");
    int nlpCons = 0;
    if ((rc = info_i(model, KX_IINFO_NUM_VARS, &u->nCols)) || (rc = info_i(model, KX_IINFO_NUM_CONS, &u->nRows)) ||
        (rc = info_i(model, KX_IINFO_NUM_NONZ, &u->nNonz)) || (rc = info_i(model, KX_IINFO_NUM_QC_NONZ, &u->nQCNonz)) ||
        (rc = info_i(model, KX_IINFO_NUM_NLP_NONZ, &u->nNLPNonz)) || (rc = info_i(model, KX_IINFO_NUM_BIN, &u->nBin)) ||
        (rc = info_i(model, KX_IINFO_NUM_INT, &u->nInt)) ||
        (rc = info_i(model, KX_IINFO_NUM_NLPOBJ_NONZ, &u->nNLPObjNonz)) ||
        (rc = info_i(model, KX_IINFO_NUM_CONE_NONZ, &u->nConeNonz)) ||
        (rc = info_i(model, KX_IINFO_NUM_NLP_CONS, &nlpCons)) ||
        (rc = info_i(model, KX_IINFO_NUM_VARS_CARD, &u->nCard)) ||
        (rc = info_i(model, KX_IINFO_NUM_VARS_SOS1, &u->nSOS1)) ||
        (rc = info_i(model, KX_IINFO_NUM_VARS_SOS2, &u->nSOS2)) ||
        (rc = info_i(model, KX_IINFO_NUM_VARS_SOS3, &u->nSOS3)) ||
        (rc = info_i(model, KX_IINFO_NUM_VARS_SCONT, &u->nSCont)))
        return rc;
    u->nNLPRows = nlpCons;
    u->nQCRows = model->n_qc_rows;
    u->hasSets = u->nCard + u->nSOS1 + u->nSOS2 + u->nSOS3 > 0;
    KXgetSETSData(model, &u->nSets, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    KXgetSemiContData(model, &u->nSemiCont, nullptr, nullptr, nullptr);
    if (u->nNLPObjNonz > 0 && u->nNLPRows > 0) u->nNLPRows--;
    if ((u->nQCNonz || u->nNLPNonz || u->nConeNonz) && (u->level & 64)) {
        u->level &= ~64;
        iis_com_logger(u, 1, "\nWarning: Model is nonlinear, decomposition analysis is disabled...");
    }
    u->objConst = model->obj_const;
    u->firstSolve = 1;
    u->focusBlock = -1;
    u->userCallback = model->callback;
    u->userData = model->callback_data;
    if (u->nBin + u->nInt == 0 && (u->level & 16)) {
        u->level &= ~16;
        iis_com_logger(u, 1, "\nWarning: Model is continuous, integrality analysis is disabled...");
    }
    u->ranking = (u->level & 32) ? 2 : (u->level & 128) ? 1 : 0;
    return 0;
}

int iis_com_set_uinfo(KXmodel model, iis_uinfo *u, int *basisCode)
{
    if (basisCode) *basisCode = 0;
    IISInfo *r = iis_record(model);
    if (r) {
        u->isMIP = r->is_mip;
        u->isNLP = r->is_nlp;
        u->isLP = r->is_lp;
        u->isQCP = r->is_qp;
        u->isSOCP = r->is_conic;
    }
    if (u->norm == IIS_NORM_INF_OBJ && (u->isQCP || u->isNLP || u->isSOCP)) {
        if (u->printLevel >= 2)
            iis_com_logger(u, 2, "\nError: L-inf norm is not supported for the given model type...\n");
        return KXERR_NOT_SUPPORTED;
    }
    if (u->method == 0) u->method = 1;
    const int n0 = u->norm;
    switch (u->method) {
    case 3:
        if (n0 == 2 || n0 == 3) return KXERR_NOT_SUPPORTED;
        u->norm = n0 == 1 ? 1 : 4;
        u->elasticWeight = n0 == 1 ? 1.0 : 0.0;
        break;
    case 4:
        if (n0 == 2) return KXERR_NOT_SUPPORTED;
        u->norm = n0 == 1 ? 1 : n0 == 3 ? 3 : 4;
        u->elasticWeight = n0 == 1 ? 1.0 : 0.0;
        break;
    case 6:
        if (n0 >= 2) return KXERR_NOT_SUPPORTED;
        u->norm = 1;
        u->elasticWeight = 1.0;
        break;
    default:
        u->norm = n0 == 0 ? ((u->isMIP || u->useGop) ? 3 : 1) : n0;
        u->elasticWeight = 1.0;
        break;
    }
    double tol = 1e-7;
    KXgetModelDouParameter(model, u->isNLP ? KX_DPARAM_NLP_FEASTOL : KX_DPARAM_SOLVER_FEASTOL, &tol);
    u->feasTol = tol;
    const char *mi = (u->nBin + u->nInt) > 0 ? "MI" : "";
    if (u->isNLP) {
        if (u->printLevel >= 2) iis_com_logger(u, 2, "\nDefaulted to %s for %sNLP...\n", norm_name(u->norm), mi);
    } else if (u->isQCP) {
        if (u->printLevel >= 2) iis_com_logger(u, 2, "\nDefaulted to %s for %sQCP...\n", norm_name(u->norm), mi);
    } else if (u->isSOCP) {
        if (u->printLevel >= 2) iis_com_logger(u, 2, "\nDefaulted to %s for %sSOCP...\n", norm_name(u->norm), mi);
    } else if (u->isMIP) {
        if (u->printLevel >= 2) iis_com_logger(u, 2, "\nDefaulted to %s for MIP...\n", norm_name(u->norm));
    } else if (u->isLP) {
        const int rc = KXgetBasis(model, u->colStatus, u->rowStatus);
        u->basisSaved = rc == 0;
        if (basisCode) *basisCode = rc;
    } else {
        if (u->printLevel >= 2) iis_com_logger(u, 2, "\nUnknown model type.\n");
        return KXERR_INTERNAL_ERROR;
    }
    if (u->isMIP || u->isNLP || (u->isQCP && !u->convex)) {
        if (u->useSFilter && u->printLevel >= 2) iis_com_logger(u, 2, "\nDisabled sensitivity filter...\n");
        u->useSFilter = 0;
        if (u->norm == IIS_NORM_ONE_BND) u->elasticWeight = 0.0;
    }
    if (u->useGop && u->printLevel >= 2) iis_com_logger(u, 2, "\nEnabled GOP solver...\n");
    if (r) r->iis_work = u;
    return 0;
}

int iis_com_set_solver(KXmodel model, iis_uinfo *u)
{
    int T = 0, R = 0, norm = 0;
    if (iparam(model, KX_IPARAM_IIS_TOPOPT, &T) || iparam(model, KX_IPARAM_IIS_REOPT, &R) ||
        iparam(model, KX_IPARAM_IIS_INFEAS_NORM, &norm)) {
        if (u->printLevel >= 2) iis_com_logger(u, 2, "\nUnable to get default parameter value...\n");
        return KXERR_INTERNAL_ERROR;
    }
    const int D = u->isSOCP ? 3 : 0;
    /* Without a barrier back end the retry of an LP takes the other simplex. */
    const bool barrier = false;
    const bool pureLP = !u->isMIP && !u->isNLP && !u->isQCP && !u->isSOCP;
    auto other = [&](int m) { return barrier ? 3 : (m == 2 ? 1 : 2); };
    int cm, ca, wm, wa;
    if (T == 3) {
        cm = 3; ca = 1;
    } else if (T == 4) {
        cm = 4; ca = 4;
    } else if (T == 1 || T == 2) {
        cm = T; ca = pureLP ? other(T) : 3;
    } else if (pureLP) {
        cm = (u->norm == 1 || u->norm == 2) ? 2 : 1;
        ca = other(cm);
    } else if (u->isNLP) {
        cm = 0; ca = 0;
    } else if (u->isQCP) {
        cm = 3; ca = 4;
    } else {
        cm = D; ca = D;
    }
    if (R == 4) {
        wm = 4; wa = 4;
    } else if (R == 3) {
        wm = 3; wa = 1;
    } else if (R == 1 || R == 2) {
        wm = R; wa = pureLP ? other(R) : 3;
    } else if (pureLP) {
        wm = 1; wa = other(1);
    } else if (u->isNLP) {
        wm = 0; wa = 0;
    } else if (u->isQCP) {
        wm = 3; wa = 4;
    } else {
        wm = D; wa = D;
    }
    u->methods[0] = wm;
    u->methods[1] = wa;
    u->methods[2] = cm;
    u->methods[3] = ca;
    u->firstSolve = 1;
    return 0;
}

/* Splits the model into its independent blocks, solves each on a model of
 * its own and makes the smallest infeasible one the focus of the search.
 * No infeasible block leaves the focus at -1 (the whole model). */
static int find_focus_block(KXmodel model, iis_uinfo *u)
{
    int rc = KXfindBlockStructure(model, 0, 2);
    int linkType = 0;
    if (rc == 0) rc = KXgetBlockStructure(model, &u->nBlocks, u->rowBlock, u->colBlock, &linkType);
    if (rc == 0 && IntCalloc(&u->infeasBlocks, static_cast<uint64_t>(u->nBlocks) + 1, __FILE__, __LINE__))
        rc = KXERR_OUT_OF_MEMORY;
    int focusRows = 0;
    /* Block 0 holds the rows and columns of no block. */
    for (int b = 1; rc == 0 && b < u->nBlocks; ++b) {
        KXmodel sub = KXcreateModel(model->env, &rc);
        if (!sub) {
            if (!rc) rc = KXERR_OUT_OF_MEMORY;
            break;
        }
        if ((rc = KXIgetSubmodel(model, sub, b, 0)) == 0) {
            KXsetModelIntParameter(sub, KX_IPARAM_SOLVER_IUSOL, 1);
            KXsetModelIntParameter(sub, KX_IPARAM_LP_PRINTLEVEL, 0);
            KXsetModelIntParameter(sub, KX_IPARAM_MIP_PRINTLEVEL, 0);
            int rows = 0, cols = 0, ints = 0, bins = 0, status = 0;
            KXgetInfo(sub, KX_IINFO_NUM_CONS, &rows);
            KXgetInfo(sub, KX_IINFO_NUM_VARS, &cols);
            KXgetInfo(sub, KX_IINFO_NUM_INT, &ints);
            KXgetInfo(sub, KX_IINFO_NUM_BIN, &bins);
            if (rows > 0 && cols > 0) {
                /* the block's map back into the model is no structure of its own */
                BlockInfo *map = sub->block_info;
                sub->block_info = nullptr;
                rc = ints + bins > 0 ? KXsolveMIP(sub, &status) : KXoptimize(sub, KX_METHOD_FREE, &status);
                sub->block_info = map;
                if (rc == 0 && (status == 3 || status == 9 || status == 11)) {
                    u->infeasBlocks[u->nInfeasBlocks++] = b;
                    if (u->focusBlock < 0 || rows < focusRows) {
                        u->focusBlock = b;
                        focusRows = rows;
                        iis_com_logger(u, 1, "\nBlock %d is found to be infeasible and selected as the focus.", b);
                    }
                }
            }
        }
        KXdeleteModel(&sub);
    }
    if (rc == 0 && u->focusBlock < 0) {
        iis_com_logger(u, 1, "\nWarning: None of the independent blocks are found infeasible.");
        iis_com_logger(u, 1, "\nWarning: Standard method will be resumed.");
    }
    return rc;
}

int iis_com_alloc_vec(iis_uinfo *u)
{
    const uint64_t m = static_cast<uint64_t>(u->nRows), n = static_cast<uint64_t>(u->nCols);
    KXmodel model = u->model;
    if (DoubleCalloc(&u->cost, n + 1, __FILE__, __LINE__) || DoubleCalloc(&u->lower, n + 1, __FILE__, __LINE__) ||
        DoubleCalloc(&u->upper, n + 1, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (u->nNLPRows > 0) {
        if (!model->nlp_row_flags) return KXERR_INTERNAL_ERROR;
        if (IntCalloc(&u->nlRows, m + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        int cnt = 0;
        for (int i = 0; i < u->nRows; ++i)
            if (model->nlp_row_flags[i] > 0) u->nlRows[cnt++] = i;
        if (cnt != u->nNLPRows) iis_com_logger(u, 1, "\nError: IIS finder's nonlinear-row count does not match");
        iis_com_logger(u, 1, "\nDetected %d nonlinear rows", u->nNLPRows);
    }
    if (u->nQCRows > 0) {
        if (IntCalloc(&u->qcRows, static_cast<uint64_t>(u->nQCRows) + 1, __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        int cnt = 0;
        const int len = u->nQCRows;
        for (int k = 0; k < len; ++k) {
            const int r = model->qc_row_ndx ? model->qc_row_ndx[k] : -1;
            if (r >= 0)
                u->qcRows[cnt++] = r;
            else
                u->nQCRows--;
        }
        iis_com_logger(u, 1, "\nDetected %d quadratic rows", u->nQCRows);
    }
    if (IntCalloc(&u->rowStatus, 3 * m + 1, __FILE__, __LINE__) ||
        IntCalloc(&u->colStatus, n + 2 * m + 1, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (u->level & 32) {
        if (IntCalloc(&u->ltfRowOrder, m + 1, __FILE__, __LINE__) ||
            IntCalloc(&u->ltfColOrder, n + 1, __FILE__, __LINE__) ||
            IntCalloc(&u->ltfRowRank, m + 1, __FILE__, __LINE__) ||
            IntCalloc(&u->ltfColRank, n + 1, __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        if (int rc = KXfindLtf(model, u->ltfColOrder, u->ltfRowOrder, u->ltfColRank, u->ltfRowRank)) return rc;
    }
    if (u->level & 64) {
        if (IntCalloc(&u->rowBlock, m + 1, __FILE__, __LINE__) || IntCalloc(&u->colBlock, n + 1, __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        int lpPrint = 0;
        const bool havePrint = KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &lpPrint) == 0;
        if (havePrint) KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, u->printLevel > 1 ? 1 : 0);
        const int drc = find_focus_block(model, u);
        if (havePrint) KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, lpPrint);
        if (drc) iis_com_logger(u, 1, "\nWarning: decomposition analysis failed (error: %d)", drc);
    }
    if (IntCalloc(&u->colIdx, n + 1, __FILE__, __LINE__) || IntCalloc(&u->rowIdx, m + 1, __FILE__, __LINE__) ||
        DoubleCalloc(&u->augValues, n + 2 * m + 1, __FILE__, __LINE__) ||
        IntCalloc(&u->augCols, n + 2 * m + 1, __FILE__, __LINE__) || IntCalloc(&u->eqRows, m + 1, __FILE__, __LINE__) ||
        CharCalloc(&u->rowTypes, m + 1, __FILE__, __LINE__) || CharCalloc(&u->colTypes, n + 1, __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&u->rowNodes), (m + 1) * sizeof(iis_vec_info), __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&u->colNodes), (n + 1) * sizeof(iis_vec_info), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (u->nSets > 0 &&
        KXI_BytesCalloc(reinterpret_cast<void **>(&u->setNodes), static_cast<uint64_t>(u->nSets) * sizeof(iis_vec_info),
                        __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    for (int j = 0; j < u->nCols; ++j) u->colIdx[j] = j;
    for (int i = 0; i < u->nRows; ++i) u->rowIdx[i] = i;
    return 0;
}

void iis_com_dealloc_vec(iis_uinfo *u)
{
    KXI_Free(&u->cost);
    KXI_Free(&u->lower);
    KXI_Free(&u->upper);
    KXI_Free(&u->nlRows);
    KXI_Free(&u->qcRows);
    KXI_Free(&u->rowStatus);
    KXI_Free(&u->colStatus);
    KXI_Free(&u->ltfRowOrder);
    KXI_Free(&u->ltfColOrder);
    KXI_Free(&u->ltfRowRank);
    KXI_Free(&u->ltfColRank);
    KXI_Free(&u->colBlock);
    KXI_Free(&u->rowBlock);
    KXI_Free(&u->infeasBlocks);
    KXI_Free(&u->colIdx);
    KXI_Free(&u->rowIdx);
    KXI_Free(&u->augValues);
    KXI_Free(&u->augCols);
    KXI_Free(&u->eqRows);
    KXI_Free(&u->rowTypes);
    KXI_Free(&u->colTypes);
    KXI_Free(&u->rowNodes);
    KXI_Free(&u->colNodes);
    KXI_Free(&u->setNodes);
    if (u->maskTree) {
        tavl_destroy(u->maskTree);
        u->maskTree = nullptr;
    }
    iis_xgbsf_del_avlset(u);
}

int iis_com_set_augmod(KXmodel model, iis_uinfo *u, int *colIdx, int *rowIdx, int *nEqRows, int *eqRows, int *nAug,
                       int *augCols)
{
    const int m = u->nRows, n = u->nCols;
    *nAug = 0;
    *nEqRows = 0;
    for (int j = 0; j < n; ++j) {
        colIdx[j] = j;
        u->augValues[j] = 0.0;
    }
    if (n > 0 && KXmodifyObjective(model, n, colIdx, u->augValues)) return KXERR_INTERNAL_ERROR;
    if (KXmodifyObjConstant(model, 0.0)) return KXERR_INTERNAL_ERROR;
    if (u->norm == IIS_NORM_ONE_ORG) return 0;
    int k = 0;
    for (int i = 0; i < m; ++i) {
        rowIdx[i] = i;
        if (model->con_type[i] == 'E') eqRows[k++] = i;
    }
    const int nEl = m + k;
    const int extra = u->norm == IIS_NORM_INF_OBJ ? 1 : 0;
    const int total = nEl + extra;
    if (total == 0) return 0;
    int *beg = nullptr, *rows = nullptr;
    double *val = nullptr, *cost = nullptr, *lo = nullptr, *up = nullptr;
    int rc = 0;
    if (IntMalloc(&beg, static_cast<uint64_t>(total) + 1, __FILE__, __LINE__) ||
        IntMalloc(&rows, static_cast<uint64_t>(nEl) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&val, static_cast<uint64_t>(nEl) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&cost, static_cast<uint64_t>(total), __FILE__, __LINE__) ||
        DoubleMalloc(&lo, static_cast<uint64_t>(total), __FILE__, __LINE__) ||
        DoubleMalloc(&up, static_cast<uint64_t>(total), __FILE__, __LINE__)) {
        rc = KXERR_OUT_OF_MEMORY;
    } else {
        const double c = u->norm == IIS_NORM_INF_OBJ ? 0.0 : u->elasticWeight;
        const double ub = u->norm == IIS_NORM_ONE_BND ? 0.0 : kInf;
        for (int i = 0; i < m; ++i) {
            beg[i] = i;
            rows[i] = i;
            const char t = model->con_type[i];
            val[i] = t == 'G' ? 1.0 : -1.0;
        }
        for (int q = 0; q < k; ++q) {
            beg[m + q] = m + q;
            rows[m + q] = eqRows[q];
            val[m + q] = 1.0;
        }
        for (int e = 0; e < nEl; ++e) {
            cost[e] = c;
            lo[e] = 0.0;
            up[e] = ub;
        }
        if (extra) {
            beg[nEl] = nEl;
            cost[nEl] = 1.0;
            lo[nEl] = 0.0;
            up[nEl] = kInf;
        }
        beg[total] = nEl;
        if (KXaddVariables(model, total, nullptr, nullptr, beg, nullptr, val, rows, cost, lo, up))
            rc = KXERR_INTERNAL_ERROR;
    }
    if (rc == 0) {
        for (int e = 0; e < nEl; ++e) augCols[e] = n + e;
        *nAug = nEl;
        *nEqRows = k;
        if (extra) {
            /* Linking rows e - t <= 0, one per elastic column. */
            int *rbeg = beg, *rcol = rows;
            double *rval = nullptr;
            int *cols2 = nullptr;
            char *types = nullptr;
            if (DoubleMalloc(&rval, 2 * static_cast<uint64_t>(nEl), __FILE__, __LINE__) ||
                IntMalloc(&cols2, 2 * static_cast<uint64_t>(nEl), __FILE__, __LINE__) ||
                CharMalloc(&types, static_cast<uint64_t>(nEl) + 1, __FILE__, __LINE__) ||
                IntRealloc(&rbeg, static_cast<uint64_t>(nEl) + 1, __FILE__, __LINE__)) {
                rc = KXERR_OUT_OF_MEMORY;
            } else {
                beg = rbeg;
                for (int e = 0; e < nEl; ++e) {
                    rbeg[e] = 2 * e;
                    cols2[2 * e] = n + e;
                    rval[2 * e] = 1.0;
                    cols2[2 * e + 1] = n + nEl;
                    rval[2 * e + 1] = -1.0;
                    types[e] = 'L';
                    cost[e] = 0.0;
                }
                rbeg[nEl] = 2 * nEl;
                if (KXaddConstraints(model, nEl, types, nullptr, rbeg, rval, cols2, cost)) rc = KXERR_INTERNAL_ERROR;
            }
            (void)rcol;
            KXI_Free(&rval);
            KXI_Free(&cols2);
            KXI_Free(&types);
            if (rc == KXERR_OUT_OF_MEMORY) rc = KXERR_INTERNAL_ERROR;
        }
    }
    KXI_Free(&beg);
    KXI_Free(&rows);
    KXI_Free(&val);
    KXI_Free(&cost);
    KXI_Free(&lo);
    KXI_Free(&up);
    return rc;
}

int iis_com_drop_augmod(KXmodel model, iis_uinfo *u)
{
    /* Index lists come from work vectors of the search, so that the model
     * is put back even when memory has run out. */
    int rc = 0;
    const int n = u->nCols, m = u->nRows;
    const int extraRows = model->n_cons - m;
    if (extraRows > 0) {
        if (!u->rowStatus || extraRows > 3 * m) return KXERR_INTERNAL_ERROR;
        for (int i = 0; i < extraRows; ++i) u->rowStatus[i] = m + i;
        if (KXdeleteConstraints(model, extraRows, u->rowStatus)) rc = KXERR_INTERNAL_ERROR;
    }
    const int extraCols = model->n_vars - n;
    if (extraCols > 0) {
        if (!u->colStatus || extraCols > n + 2 * m + 1) return KXERR_INTERNAL_ERROR;
        for (int j = 0; j < extraCols; ++j) u->colStatus[j] = n + j;
        if (KXdeleteVariables(model, extraCols, u->colStatus)) rc = KXERR_INTERNAL_ERROR;
    }
    u->nAug = 0;
    return rc;
}

int iis_com_save_basis(KXmodel model, iis_uinfo *u)
{
    if (!u->isLP) return 0;
    const int rc = KXgetBasis(model, u->colStatus, u->rowStatus);
    if (rc) return rc;
    u->basisSaved = 1;
    if (u->norm == IIS_NORM_ONE_BND)
        for (int e = 0; e < u->nAug; ++e) u->colStatus[u->augCols[e]] = -1;
    return 0;
}

int iis_com_set_augbas(KXmodel model, iis_uinfo *u, int basisCode)
{
    if (u->isMIP) return 0;
    if (!u->isNLP && !u->isQCP && !u->isSOCP) {
        for (int e = 0; e < u->nAug; ++e) u->colStatus[u->augCols[e]] = -1;
        if (u->norm == IIS_NORM_INF_OBJ) {
            u->colStatus[u->nCols + u->nAug] = -1;
            for (int e = 0; e < u->nAug; ++e) u->rowStatus[u->nRows + e] = 0;
        }
        if (basisCode != 0 || !u->basisSaved) {
            /* No basis was read: the first solve starts cold. */
            if (u->printLevel >= 2) {
                int st = 0;
                KXgetInfo(model, KX_IINFO_MODEL_STATUS, &st);
                iis_com_logger(u, 2, "\nSolution status = %d. No basis information is available.\n", st);
            }
            return 0;
        }
        return KXloadBasis(model, u->colStatus, u->rowStatus);
    }
    if (u->useGop || u->norm == IIS_NORM_ONE_ORG) return 0;
    /* Nonlinear, quadratic and conic models: a starting point in which the
     * elastic columns absorb the violation of their rows.  Without slacks
     * (no evaluator for the model) the point stays as it is. */
    ModelSolution *s = model->sol;
    const int m = u->nRows, n = u->nCols;
    if (!s || !s->x || s->cols_cap < n + u->nAug) return 0;
    double *slack = nullptr;
    if (DoubleCalloc(&slack, static_cast<uint64_t>(model->n_cons) + 1, __FILE__, __LINE__)) return 0;
    int st = 0;
    if (KXcalSlacks(model, s->x, slack, &st, 0, 0) == 0 || do_slack_feas2(model, s->x, slack) == 0) {
        const double tol = u->feasTol;
        for (int e = 0; e < u->nAug && e < m; ++e) {
            const int i = e, col = u->augCols[e];
            const double sl = slack[i];
            const char t = model->con_type[i];
            if (t == 'L') {
                s->x[col] = sl < -tol ? -sl : 0.0;
            } else if (t == 'G') {
                s->x[col] = sl > tol ? sl : 0.0;
            } else if (t == 'E') {
                const void *p = std::bsearch(&i, u->eqRows, static_cast<size_t>(u->nEqRows), sizeof(int), fn_comp_int);
                const int k = p ? static_cast<int>(static_cast<const int *>(p) - u->eqRows) : -1;
                if (sl < -tol) s->x[col] = -sl;
                else if (sl > tol && k >= 0) s->x[n + m + k] = sl;
            }
        }
        KXcalSlacks(model, s->x, slack, &st, 0, 0);
    }
    KXI_Free(&slack);
    return 0;
}

void iis_com_set_rpri(KXmodel model, iis_uinfo *u)
{
    iis_com_logger(u, 1, "\nSetting row priorities for IIS analysis");
    const int m = u->nRows;
    for (int i = 0; i < m; ++i) {
        int pri;
        if (model->iis_row_priority) {
            pri = model->iis_row_priority[i];
        } else if (u->method == 2) {
            int p = 0;
            if (KXgetConstraintProperty(model, i, &p) != 0 || p == 0)
                pri = -2147483647;
            else if (p == 2)
                pri = -2;
            else
                pri = -2 * p;
        } else if (u->ranking == 2 && u->ltfRowRank) {
            pri = u->ltfRowRank[i];
        } else if (u->ranking == 1) {
            int nnz = 0;
            KXgetLPConstraintDatai(model, i, nullptr, nullptr, &nnz, nullptr, nullptr);
            pri = nnz;
        } else {
            pri = i;
        }
        u->rowNodes[i] = iis_vec_info{i, pri, 0};
    }
    if (u->focusBlock >= 0 && u->rowBlock) {
        IISInfo *r = iis_record(model);
        for (int i = 0; i < m; ++i)
            if (u->rowBlock[i] != u->focusBlock) {
                u->rowNodes[i].status = IIS_NODE_ELIMINATED;
                if (r) {
                    r->n_elim_rows++;
                    r->active_nodes--;
                }
            }
    }
    std::qsort(u->rowNodes, static_cast<size_t>(m), sizeof(iis_vec_info), fn_comp_vec_info_prior);
}

void iis_com_set_cpri(KXmodel model, iis_uinfo *u)
{
    iis_com_logger(u, 1, "\nSetting column priorities for IIS analysis");
    const int n = u->nCols;
    for (int j = 0; j < n; ++j)
        u->colNodes[j] = iis_vec_info{j, model->iis_col_priority ? model->iis_col_priority[j] : -j, 0};
    std::qsort(u->colNodes, static_cast<size_t>(n), sizeof(iis_vec_info), fn_comp_vec_info_prior);
}

void iis_com_mask_noniis_cols(KXmodel model, iis_uinfo *u, int nIISRows, const int *iisRows)
{
    if (nIISRows <= 0) return;
    IISInfo *r = iis_record(model);
    if (!u->maskTree)
        u->maskTree = tavl_init(fn_comp_cnode_index, fn_get_cnode_idx, fn_copy_cnode, fn_free, fn_read_cnode,
                                fn_malloc, fn_free);
    if (!u->maskTree) return;
    const int n = u->nCols;
    int elim = n;
    int *pos = nullptr;
    if (IntMalloc(&pos, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return;
    for (int k = 0; k < n; ++k) pos[u->colNodes[k].index] = k;
    for (int k = 0; k < n; ++k) {
        const int j = u->colNodes[k].index;
        if (model->upper[j] >= model->lower[j]) {
            u->colNodes[k].status = IIS_NODE_ELIMINATED;
        } else {
            u->colNodes[k].status = IIS_NODE_CANDIDATE;
            --elim;
        }
    }
    int *cols = nullptr;
    if (IntMalloc(&cols, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) == 0) {
        for (int q = 0; q < nIISRows; ++q) {
            int nnz = 0;
            if (KXgetLPConstraintDatai(model, iisRows[q], nullptr, nullptr, &nnz, cols, nullptr)) continue;
            for (int t = 0; t < nnz; ++t) {
                const int j = cols[t];
                if (j < 0 || j >= n) continue;
                iis_vec_info &node = u->colNodes[pos[j]];
                if (node.status != IIS_NODE_ELIMINATED) continue;
                iis_cnode c{j, node.priority, 0};
                tavl_insert(u->maskTree, &c, 0);
                node.status = IIS_NODE_CANDIDATE;
                --elim;
            }
        }
        KXI_Free(&cols);
    }
    KXI_Free(&pos);
    if (r) {
        r->n_elim_cols = elim;
        r->active_nodes -= elim;
    }
}

int iis_com_restore_org(KXmodel model, iis_uinfo *u)
{
    const int n = u->nCols, m = u->nRows;
    int rc = 0;
    if (u->nAug > 0 && (u->norm == IIS_NORM_ONE_BND || u->norm == IIS_NORM_ONE_OBJ)) {
        for (int e = 0; e < u->nAug; ++e) u->augValues[e] = u->norm == IIS_NORM_ONE_BND ? 0.0 : kInf;
        if ((rc = KXmodifyUpperBounds(model, u->nAug, u->augCols, u->augValues))) return rc;
        if (u->norm == IIS_NORM_ONE_OBJ) {
            for (int e = 0; e < u->nAug; ++e) u->augValues[e] = u->elasticWeight;
            if ((rc = KXmodifyObjective(model, u->nAug, u->augCols, u->augValues))) return rc;
        }
    }
    if ((u->norm == IIS_NORM_ONE_BND || u->norm == IIS_NORM_ONE_OBJ) && n > 0) {
        if ((rc = KXmodifyLowerBounds(model, n, u->colIdx, u->lower))) return rc;
        if ((rc = KXmodifyUpperBounds(model, n, u->colIdx, u->upper))) return rc;
    }
    if (u->norm == IIS_NORM_INF_OBJ && u->nAug > 0 && model->n_cons >= m + u->nAug) {
        char *types = nullptr;
        int *idx = nullptr;
        if (CharMalloc(&types, static_cast<uint64_t>(u->nAug), __FILE__, __LINE__) ||
            IntMalloc(&idx, static_cast<uint64_t>(u->nAug), __FILE__, __LINE__)) {
            KXI_Free(&types);
            return KXERR_OUT_OF_MEMORY;
        }
        for (int e = 0; e < u->nAug; ++e) {
            types[e] = 'L';
            idx[e] = m + e;
        }
        rc = KXmodifyConstraintType(model, u->nAug, idx, types);
        KXI_Free(&types);
        KXI_Free(&idx);
        if (rc) return rc;
    }
    for (int k = 0; k < u->nSets; ++k)
        if ((rc = KXsetSETSStatei(model, k, 1))) return rc;
    if (u->rowTypes && m > 0 && (rc = KXmodifyConstraintType(model, m, u->rowIdx, u->rowTypes))) return rc;
    if (u->colTypes && n > 0 && model->var_type && (rc = KXmodifyVariableType(model, n, u->colIdx, u->colTypes)))
        return rc;
    return 0;
}

}  // extern "C"
