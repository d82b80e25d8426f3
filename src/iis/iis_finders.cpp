/* Necessity and sufficiency finders of the IIS search, row switching by
 * norm, and the tree helpers of the binary-search filters. */
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"

namespace {

constexpr double kInf = 1e30;

int set_lb(KXmodel m, int j, double v) { return KXmodifyLowerBounds(m, 1, &j, &v); }
int set_ub(KXmodel m, int j, double v) { return KXmodifyUpperBounds(m, 1, &j, &v); }
int set_cost(KXmodel m, int j, double v) { return KXmodifyObjective(m, 1, &j, &v); }
int set_rtype(KXmodel m, int i, char t) { return KXmodifyConstraintType(m, 1, &i, &t); }
int set_vtype(KXmodel m, int j, char t) { return KXmodifyVariableType(m, 1, &j, &t); }

const char *row_name(KXmodel m, int i, char *buf)
{
    buf[0] = '\0';
    if (!m->con_names || KXgetConstraintNamei(m, i, buf) != 0 || !buf[0]) return "NA";
    return buf;
}

const char *col_name(KXmodel m, int j, char *buf)
{
    buf[0] = '\0';
    if (KXgetVariableNamej(m, j, buf) != 0) buf[0] = '\0';
    return buf;
}

int eq_position(const int *eqRows, int nEqRows, int i)
{
    const void *p = std::bsearch(&i, eqRows, static_cast<size_t>(nEqRows), sizeof(int), fn_comp_int);
    return p ? static_cast<int>(static_cast<const int *>(p) - eqRows) : -1;
}

void progress(KXmodel model, iis_uinfo *u, int force) { iis_com_prn_step(model, u, "-", force); }

IISInfo *rec(KXmodel model) { return iis_record(model); }

/* Switches row i off (on = 0) or on (on = 1) by the norm. */
int switch_row(KXmodel model, iis_uinfo *u, int n, int m, int i, const int *eqRows, int nEqRows, int on)
{
    const int p = model->con_type[i] == 'E' || (u->rowTypes && u->rowTypes[i] == 'E')
                      ? eq_position(eqRows, nEqRows, i)
                      : -1;
    if (u->printLevel > 8) {
        char buf[1024];
        iis_com_logger(u, 1, on ? "\nEnabling row %d [%s]" : "\nDisabling row %d [%s]", i, row_name(model, i, buf));
    }
    int rc = 0;
    switch (u->norm) {
    case IIS_NORM_ONE_OBJ: {
        const double c = on ? u->elasticWeight : 0.0;
        rc = set_cost(model, n + i, c);
        if (!rc && p >= 0) rc = set_cost(model, n + m + p, c);
        break;
    }
    case IIS_NORM_INF_OBJ: {
        const char t = on ? 'L' : 'N';
        rc = set_rtype(model, m + i, t);
        if (!rc && p >= 0) rc = set_rtype(model, 2 * m + p, t);
        break;
    }
    case IIS_NORM_ONE_ORG: rc = set_rtype(model, i, on ? u->rowTypes[i] : 'N'); break;
    default: {
        const double b = on ? 0.0 : kInf;
        rc = set_ub(model, n + i, b);
        if (!rc && p >= 0) rc = set_ub(model, n + m + p, b);
        break;
    }
    }
    if (rc) {
        if (!on && u->printLevel > 1) iis_com_logger(u, 1, "\nUnable to modify model data...\n");
        return KXERR_INTERNAL_ERROR;
    }
    return 0;
}

}  // namespace

extern "C" {

int iis_com_dsb_row(KXmodel model, iis_uinfo *u, int n, int m, int i, const int *eqRows, int nEqRows)
{
    return switch_row(model, u, n, m, i, eqRows, nEqRows, 0);
}

int iis_com_enb_row(KXmodel model, iis_uinfo *u, int n, int m, int i, const int *eqRows, int nEqRows)
{
    return switch_row(model, u, n, m, i, eqRows, nEqRows, 1);
}

int iis_xdelef_find_nec_cols(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *iisRows,
                             int *nSufBounds, int *nIISBounds, int *iisCols, int *iisBoundTypes,
                             const double *origLower, const double *origUpper)
{
    (void)nSufRows;
    (void)nSufBounds;
    IISInfo *r = rec(model);
    *nIISBounds = 0;
    u->phase = IIS_PHASE_NEC_BNDS;
    u->rowPos = u->colPos = u->intPos = 0;
    if (u->printLevel > 0) u->lineCount = 0;
    if (u->level & 512) iis_com_mask_noniis_cols(model, u, *nIISRows, iisRows);
    int rc = 0;
    char buf[1024];
    bool prevDropped = false;
    const int n = u->nCols;
    progress(model, u, 1);
    if ((rc = iis_run_check(model, 15))) goto done;
    for (;;) {
        progress(model, u, 0);
        if ((rc = iis_run_check(model, 15))) goto done;
        /* Reduced costs certify only after an optimal elastic solve (norms
         * 1 and 2); an infeasible solve of the zero-cost forms gives none. */
        const bool certified = u->norm == IIS_NORM_ONE_OBJ || u->norm == IIS_NORM_INF_OBJ;
        if (u->useSFilter && certified && prevDropped && model->sol && model->sol->dj) {
            double opttol = 1e-7;
            KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &opttol);
            const double h = opttol / 100.0;
            int dropped = 0;
            for (int k = u->colPos; k < n; ++k) {
                iis_vec_info &node = u->colNodes[k];
                if (node.status != 0) continue;
                const int j = node.index;
                if (std::fabs(model->sol->dj[j]) > h) continue;
                node.status = IIS_NODE_ELIMINATED;
                if (set_lb(model, j, -kInf) || set_ub(model, j, kInf)) {
                    rc = KXERR_INTERNAL_ERROR;
                    goto done;
                }
                if (u->printLevel > 2) iis_com_logger(u, 1, "\nSF-DELE_C(%7d)", j);
                if (r) r->active_nodes--;
                ++dropped;
            }
            if (r) r->n_elim_cols += dropped;
        }
        while (u->colPos < n && u->colNodes[u->colPos].status != 0) u->colPos++;
        if (u->colPos >= n) {
            progress(model, u, 1);
            rc = iis_run_check(model, 15);
            goto done;
        }
        iis_vec_info &node = u->colNodes[u->colPos];
        const int j = node.index;
        const double U = model->upper[j], L = model->lower[j];
        prevDropped = false;
        int first = 0; /* bound tried: -1 lower, +1 upper */
        bool both = false;
        if (U >= kInf && L <= -kInf) {
            if (r) r->n_elim_cols++;
            if (u->printLevel >= 3) iis_com_logger(u, 1, "\nDF skipped free variable %7d(%s)", j, col_name(model, j, buf));
            goto next;
        }
        if (std::isnan(U) || std::isnan(L)) {
            iis_com_logger(u, 1, "\n***Warning: unexpected bound range for variable '%s', skipping..\n",
                           col_name(model, j, buf));
            goto next;
        }
        if (U >= kInf) {
            first = -1;
        } else if (L <= -kInf) {
            first = 1;
        } else {
            both = true;
            int st = 0;
            if (u->isLP && model->sol && model->sol->col_status) st = model->sol->col_status[j];
            if (u->isLP && (st == -1 || st == -4))
                first = -1;
            else
                first = 1;
        }
        for (int trial = 0; trial < 2; ++trial) {
            const int bt = trial == 0 ? first : -first;
            if ((bt < 0 ? set_lb(model, j, -kInf) : set_ub(model, j, kInf))) {
                rc = KXERR_INTERNAL_ERROR;
                goto done;
            }
            if (u->printLevel > 2)
                iis_com_logger(u, 1, "\nAnalyzing variable %s bound %d (%s)", bt < 0 ? "LB" : "UB", j,
                               col_name(model, j, buf));
            int feas = -1;
            if ((rc = iis_solve_model(model, u, &feas))) goto done;
            if (feas == 1) {
                iisCols[*nIISBounds] = j;
                iisBoundTypes[*nIISBounds] = bt;
                ++*nIISBounds;
                node.status = IIS_NODE_IN_IIS;
                int e;
                if (bt > 0)
                    e = set_ub(model, j, origUpper[j]) || set_lb(model, j, -kInf);
                else
                    e = set_lb(model, j, origLower[j]) || set_ub(model, j, kInf);
                if (e) {
                    rc = KXERR_INTERNAL_ERROR;
                    goto done;
                }
                if (u->printLevel > 2)
                    iis_com_logger(u, 1, bt > 0 ? "\nDF kept UB for variable %d (%s)" : "\nDF kept LB for variable %d (%s)",
                                   j, col_name(model, j, buf));
                break;
            }
            if (feas == 0) {
                if (u->printLevel > 2)
                    iis_com_logger(u, 1,
                                   bt > 0 ? "\nDF deleted UB for variable %d (%s)" : "\nDF deleted LB for variable %d (%s)",
                                   j, col_name(model, j, buf));
                if (both && trial == 0) continue;
                node.status = IIS_NODE_ELIMINATED;
                if (r) r->n_elim_cols++;
                prevDropped = true;
                break;
            }
            iis_com_logger(u, 1, "** warning for bound range (7)");
            rc = KXERR_INTERNAL_ERROR;
            goto done;
        }
    next:
        u->colPos++;
        if (r) r->active_nodes--;
    }
done:
    if (u->maskTree) {
        tavl_destroy(u->maskTree);
        u->maskTree = nullptr;
    }
    return rc;
}

int iis_xdelef_find_nec_ints(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *iisRows,
                             int *nSufInts, int *nIISInts, int *iisIntCols, const char *origTypes)
{
    (void)nSufRows;
    (void)nSufInts;
    IISInfo *r = rec(model);
    *nIISInts = 0;
    if (u->nBin + u->nInt == 0) {
        if (u->printLevel > 0)
            iis_com_logger(u, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
        return 0;
    }
    u->rowPos = u->intPos = 0;
    u->phase = IIS_PHASE_NEC_INTS;
    if (u->printLevel > 0) u->lineCount = 0;
    if (u->level & 512) iis_com_mask_noniis_cols(model, u, *nIISRows, iisRows);
    int rc = 0;
    const int n = u->nCols;
    progress(model, u, 1);
    if ((rc = iis_run_check(model, 15))) goto done;
    for (; u->intPos < n; u->intPos++) {
        iis_vec_info &node = u->colNodes[u->intPos];
        if (node.status != 0 && node.status != IIS_NODE_IN_IIS) continue;
        const int j = node.index;
        progress(model, u, 0);
        if ((rc = iis_run_check(model, 15))) goto done;
        if (set_vtype(model, j, 'C')) {
            rc = KXERR_INTERNAL_ERROR;
            goto done;
        }
        bool keep = false;
        if (u->colTypes[j] == 'C') {
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nINT-DELE_N(%7d)", j);
        } else {
            int feas = -1;
            if ((rc = iis_solve_model(model, u, &feas))) goto done;
            if (feas == 1) {
                keep = true;
                iisIntCols[(*nIISInts)++] = j;
                node.status |= IIS_NODE_INT_IN_IIS;
                if (set_vtype(model, j, origTypes[j] == 'B' ? 'I' : origTypes[j])) {
                    rc = KXERR_INTERNAL_ERROR;
                    goto done;
                }
                if (u->printLevel > 2) iis_com_logger(u, 1, "\nINT-KEEP_N(%7d)", j);
            } else if (feas == 0) {
                if (u->printLevel > 2) iis_com_logger(u, 1, "\nINT-DELE_N(%7d)", j);
            } else {
                iis_com_logger(u, 1, "\nWARNING: unexpected state (7)\n");
                set_vtype(model, j, origTypes[j] == 'B' ? 'I' : origTypes[j]);
                rc = KXERR_INTERNAL_ERROR;
                goto done;
            }
        }
        if (!keep) {
            node.status = IIS_NODE_ELIMINATED;
            if (r) r->n_elim_ints++;
        }
        if (r) r->active_nodes--;
    }
    progress(model, u, 1);
    rc = iis_run_check(model, 15);
done:
    if (u->maskTree) {
        tavl_destroy(u->maskTree);
        u->maskTree = nullptr;
    }
    return rc;
}

namespace {

enum MemberKind { kRow, kBound, kInt };

int suf_pass(KXmodel model, iis_uinfo *u, MemberKind kind, int N, int *list, int *types, int *nSuf,
             const double *origLower, const double *origUpper, const char *origTypes, const int *eqRows, int nEqRows)
{
    IISInfo *r = rec(model);
    *nSuf = 0;
    u->phase = kind == kRow ? IIS_PHASE_SUF_ROWS : kind == kBound ? IIS_PHASE_SUF_BNDS : IIS_PHASE_SUF_INTS;
    if (u->printLevel > 0) u->lineCount = 0;
    if (kind == kRow) u->rowPos = u->colPos = u->intPos = 0;
    char buf[1024];
    progress(model, u, 1);
    int rc = iis_run_check(model, 15);
    if (rc) return rc;
    for (int k = 0; k < N; ++k) {
        progress(model, u, 0);
        if ((rc = iis_run_check(model, 15))) return rc;
        const int x = list[k];
        if (kind == kRow) {
            if ((rc = iis_com_dsb_row(model, u, u->nCols, u->nRows, x, eqRows, nEqRows))) return rc;
        } else if (kind == kBound) {
            if ((types[k] < 1 ? set_lb(model, x, -kInf) : set_ub(model, x, kInf))) return KXERR_INTERNAL_ERROR;
        } else {
            if (set_vtype(model, x, 'C')) return KXERR_INTERNAL_ERROR;
        }
        int feas = 0;
        if (!(kind == kInt && u->colTypes[x] == 'C'))
            if ((rc = iis_solve_model(model, u, &feas))) return rc;
        const char *what = kind == kRow ? "row" : "variable";
        const char *nm = kind == kRow ? row_name(model, x, buf) : col_name(model, x, buf);
        if (feas == 1) {
            list[k] = list[*nSuf];
            list[*nSuf] = x;
            if (types) {
                const int t = types[k];
                types[k] = types[*nSuf];
                types[*nSuf] = t;
            }
            ++*nSuf;
            if (kind == kRow) u->keptRows++;
            else if (kind == kBound) u->keptBounds++;
            else u->keptInts++;
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nDF determined %s %d (%s) to be sufficient", what, x, nm);
        } else if (feas == 0) {
            if (kind == kRow) u->keptRows++;
            else if (kind == kBound) u->keptBounds++;
            else u->keptInts++;
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nDF determined %s %d (%s) to be necessary", what, x, nm);
        }
        /* Switch the member back on. */
        const int pos = feas == 1 ? *nSuf - 1 : k;
        if (kind == kRow) {
            if ((rc = iis_com_enb_row(model, u, u->nCols, u->nRows, x, eqRows, nEqRows))) return rc;
        } else if (kind == kBound) {
            const int t = types[pos];
            if ((t < 1 ? set_lb(model, x, origLower[x]) : set_ub(model, x, origUpper[x]))) return KXERR_INTERNAL_ERROR;
        } else {
            if (set_vtype(model, x, origTypes[x] == 'B' ? 'I' : origTypes[x])) return KXERR_INTERNAL_ERROR;
        }
        if (feas < 0) return 0;
        if (r) r->active_nodes--;
    }
    progress(model, u, 1);
    return iis_run_check(model, 15);
}

}  // namespace

int iis_xdelef_find_suf_rows(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *iisRows,
                             int *nSufBounds, int *nIISBounds, const int *eqRows, int nEqRows)
{
    (void)nSufBounds;
    (void)nIISBounds;
    u->keptRows = 0;
    return suf_pass(model, u, kRow, *nIISRows, iisRows, nullptr, nSufRows, nullptr, nullptr, nullptr, eqRows,
                    nEqRows);
}

int iis_xdelef_find_suf_cols(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *nSufBounds,
                             int *nIISBounds, int *iisCols, int *iisBoundTypes, const double *origLower,
                             const double *origUpper)
{
    (void)nSufRows;
    (void)nIISRows;
    u->keptBounds = 0;
    return suf_pass(model, u, kBound, *nIISBounds, iisCols, iisBoundTypes, nSufBounds, origLower, origUpper, nullptr,
                    nullptr, 0);
}

int iis_xdelef_find_suf_ints(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *nSufInts,
                             int *nIISInts, int *iisIntCols, const char *origTypes)
{
    (void)nSufRows;
    (void)nIISRows;
    *nSufInts = 0;
    if (u->nBin + u->nInt == 0) {
        if (u->printLevel > 0)
            iis_com_logger(u, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
        return 0;
    }
    u->keptInts = 0;
    return suf_pass(model, u, kInt, *nIISInts, iisIntCols, nullptr, nSufInts, nullptr, nullptr, origTypes, nullptr, 0);
}

int iis_xgbsf_dsb_row(KXmodel model, const iis_rnode *row)
{
    if (set_ub(model, row->col1, kInf) || set_cost(model, row->col1, 0.0)) return KXERR_INTERNAL_ERROR;
    if (row->col2 >= 0 && (set_ub(model, row->col2, kInf) || set_cost(model, row->col2, 0.0)))
        return KXERR_INTERNAL_ERROR;
    return 0;
}

int iis_xgbsf_chk_avlwgt(iis_uinfo *u, int *nSets, int *isEmpty)
{
    u->maxWeight = 0;
    u->maxIndex = -2;
    u->mainWeight = tavl_get_weight(u->trees[0]);
    if (u->mainWeight > 0) {
        u->maxWeight = u->mainWeight;
        u->maxIndex = -1;
    }
    for (int i = 0; i < u->nSetTrees; ++i) {
        const int w = tavl_get_weight(u->setTrees[i]);
        if (u->setWeights) u->setWeights[i] = w;
        if (w > u->maxWeight && w > 1) {
            u->maxWeight = w;
            u->maxIndex = i;
        }
    }
    if (nSets) *nSets = u->nSetTrees;
    if (isEmpty) *isEmpty = u->maxWeight == 0;
    return 0;
}

void iis_xgbsf_del_avlset(iis_uinfo *u)
{
    for (tavl_tree *&t : u->trees) {
        if (t) tavl_destroy(t);
        t = nullptr;
    }
    if (u->setTrees) {
        for (int i = 0; i < u->nSetTrees; ++i) {
            if (u->setTrees[i]) tavl_destroy(u->setTrees[i]);
            u->setTrees[i] = nullptr;
        }
        std::free(u->setTrees);
        u->setTrees = nullptr;
    }
    std::free(u->setWeights);
    u->setWeights = nullptr;
    u->nSetTrees = 0;
    u->capSetTrees = 0;
}

}  // extern "C"
