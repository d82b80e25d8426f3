/* Deletion and additive filter runs: the row phase of each, the set
 * phases, inside the shared run frame. */
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "iis/iis_frame.h"
#include "model/model.h"
#include "model/profiler.h"

namespace {

const char *row_label(KXmodel m, int i, char *buf)
{
    buf[0] = '\0';
    if (!m->con_names || KXgetConstraintNamei(m, i, buf) != 0 || !buf[0]) return "NA";
    return buf;
}

int eq_pos(const iis_uinfo *u, int r)
{
    const void *p = std::bsearch(&r, u->eqRows, static_cast<size_t>(u->nEqRows), sizeof(int), fn_comp_int);
    return p ? static_cast<int>(static_cast<const int *>(p) - u->eqRows) : -1;
}

/* Gives the listed rows status 0 and the others s, looking rows up by index. */
void mark_listed(iis_uinfo *u, int nListed, const int *listed, int others)
{
    const int m = u->nRows;
    std::qsort(u->rowNodes, static_cast<size_t>(m), sizeof(iis_vec_info), fn_comp_vec_info_index);
    for (int k = 0; k < m; ++k) u->rowNodes[k].status = others;
    for (int q = 0; q < nListed; ++q) {
        const int r = listed[q];
        if (r >= 0 && r < m) u->rowNodes[r].status = 0;
    }
}

void sort_by_priority(iis_uinfo *u)
{
    std::qsort(u->rowNodes, static_cast<size_t>(u->nRows), sizeof(iis_vec_info), fn_comp_vec_info_prior);
}

void step(KXmodel model, iis_uinfo *u, int force) { iis_com_prn_step(model, u, "-", force); }

/* Sensitivity filter on the duals of the first solve; drops rows whose
 * measure is within tol.  off: rows are already switched off. */
int sensitivity_filter(KXmodel model, iis_uinfo *u, bool norm2Sweep, bool off, int *dropped)
{
    IISInfo *r = iis_record(model);
    const ModelSolution *s = model->sol;
    *dropped = 0;
    if (!s || !s->y) return 0;
    double tol = 1e-7;
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &tol);
    const int m = u->nRows, n = u->nCols;
    char buf[1024];
    int rc;
    if (norm2Sweep && u->norm == IIS_NORM_INF_OBJ && s->slack) {
        double z = 0.0;
        KXgetInfo(model, KX_DINFO_POBJ, &z);
        for (int k = u->rowPos; k < m; ++k) {
            iis_vec_info &node = u->rowNodes[k];
            if (node.status != 0) continue;
            const int i = node.index;
            const double s1 = std::fabs(s->slack[m + i]);
            bool drop = s1 > 10 * tol;
            if (drop && model->con_type[i] == 'E') {
                const int p = eq_pos(u, i);
                drop = p >= 0 && std::fabs(s->slack[2 * m + p]) > 10 * tol;
            }
            if (!drop) continue;
            if ((rc = iis_com_dsb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
            node.status = IIS_NODE_ELIMINATED;
            ++*dropped;
            if (r) r->active_nodes--;
            if (u->printLevel > 2)
                iis_com_logger(u, 1, "\nNF-DELE_R(%07d), con_type=%c, senstv=%f, zstar=%f", i, u->rowTypes[i], s1, z);
        }
    }
    /* Measures are read before any switch changes the result record. */
    const double *y = s->y;
    const double *dj = s->dj;
    for (int pass = 1; pass <= 2; ++pass) {
        int passDropped = 0, candidates = 0;
        for (int k = u->rowPos; k < m; ++k) {
            iis_vec_info &node = u->rowNodes[k];
            if (node.status != 0) continue;
            ++candidates;
            const int i = node.index;
            double meas = std::fabs(y[i]);
            if (pass == 2) {
                if (u->norm == IIS_NORM_ONE_ORG) {
                    meas = 1.0;
                } else if (dj) {
                    meas += std::fabs(dj[n + i]);
                    const int p = u->rowTypes[i] == 'E' ? eq_pos(u, i) : -1;
                    if (p >= 0) meas += std::fabs(dj[n + m + p]);
                }
            }
            if (meas > tol) continue;
            if (!off && (rc = iis_com_dsb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
            node.status = IIS_NODE_ELIMINATED;
            ++passDropped;
            if (r) r->active_nodes--;
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nSF dropped row %d (%s)", i, row_label(model, i, buf));
        }
        const bool all = candidates > 0 && passDropped == candidates;
        if (pass == 1 && all && (u->norm == IIS_NORM_ONE_ORG || u->norm == IIS_NORM_ONE_BND)) {
            /* Every candidate went: try again with the stronger measure. */
            for (int k = u->rowPos; k < m; ++k) {
                iis_vec_info &node = u->rowNodes[k];
                if (node.status != IIS_NODE_ELIMINATED) continue;
                if (!off && (rc = iis_com_enb_row(model, u, n, m, node.index, u->eqRows, u->nEqRows))) return rc;
                node.status = 0;
                if (r) r->active_nodes++;
            }
            if (u->norm == IIS_NORM_ONE_ORG) break; /* measure 1.0: nothing goes */
            continue;
        }
        *dropped += passDropped;
        break;
    }
    return 0;
}

int deletion_rows(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *r = iis_record(model);
    const int m = u->nRows, n = u->nCols;
    int rc;
    char buf[1024];
    u->phase = IIS_PHASE_NEC_ROWS;
    const bool listed = *o->nIISRows > 0;
    if (listed) {
        for (int i = 0; i < m; ++i)
            if ((rc = iis_com_dsb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
        mark_listed(u, *o->nIISRows, o->rows, IIS_NODE_ELIMINATED);
        for (int i = 0; i < m; ++i)
            if (u->rowNodes[i].status == 0 &&
                (rc = iis_com_enb_row(model, u, n, m, u->rowNodes[i].index, u->eqRows, u->nEqRows)))
                return rc;
        int elim = 0;
        for (int i = 0; i < m; ++i) elim += u->rowNodes[i].status == IIS_NODE_ELIMINATED;
        if (r) {
            r->n_elim_rows += elim;
            r->active_nodes -= elim;
        }
        sort_by_priority(u);
    }
    *o->nIISRows = 0;
    u->rowPos = 0;
    step(model, u, 1);
    if ((rc = iis_run_check(model, 15))) return rc;
    if (u->useSFilter && !listed) {
        int dropped = 0;
        if ((rc = sensitivity_filter(model, u, true, false, &dropped))) return rc;
        if (r) r->n_elim_rows += dropped;
        step(model, u, 0);
        if ((rc = iis_run_check(model, 15))) return rc;
    }
    for (; u->rowPos < m; u->rowPos++) {
        iis_vec_info &node = u->rowNodes[u->rowPos];
        if (node.status != 0) continue;
        const int i = node.index;
        if ((rc = iis_com_dsb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
        int feas = -1;
        if ((rc = iis_solve_model(model, u, &feas))) return rc;
        if (feas == 0) {
            node.status = IIS_NODE_ELIMINATED;
            if (r) r->n_elim_rows++;
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nDF deleted row %d (%s)", i, row_label(model, i, buf));
        } else if (feas == 1) {
            o->rows[(*o->nIISRows)++] = i;
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nDF kept row %d (%s)", i, row_label(model, i, buf));
            if ((rc = iis_com_enb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
            node.status = IIS_NODE_IN_IIS;
        } else {
            /* Undecided: the rows kept so far are the result; this row
             * goes back on. */
            if ((rc = iis_com_enb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
            break;
        }
        if (r) r->active_nodes--;
        step(model, u, 0);
        if ((rc = iis_run_check(model, 15))) return rc;
    }
    step(model, u, 1);
    iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
    return iis_run_check(model, 15);
}

int additive_rows(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *r = iis_record(model);
    const int m = u->nRows, n = u->nCols;
    int rc;
    char buf[1024];
    u->phase = IIS_PHASE_NEC_ROWS;
    for (int i = 0; i < m; ++i)
        if ((rc = iis_com_dsb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
    const bool listed = *o->nIISRows > 0;
    if (listed) {
        mark_listed(u, *o->nIISRows, o->rows, IIS_NODE_ELIMINATED);
        sort_by_priority(u);
    } else {
        for (int k = 0; k < m; ++k) u->rowNodes[k].status = 0;
    }
    *o->nIISRows = 0;
    u->rowPos = 0;
    step(model, u, 1);
    if ((rc = iis_run_check(model, 15))) return rc;
    if (u->useSFilter && !listed) {
        int dropped = 0;
        if ((rc = sensitivity_filter(model, u, false, true, &dropped))) return rc;
        if (r) r->n_elim_rows += dropped;
    }
    for (;;) {
        if (*o->nIISRows > 0) {
            /* Restart: only the added rows on; the skipped rows become
             * candidates again. */
            if (r) r->active_nodes = n - *o->nIISCols;
            for (int k = 0; k < m; ++k) {
                iis_vec_info &node = u->rowNodes[k];
                if (node.status == IIS_NODE_IN_IIS) {
                    if ((rc = iis_com_enb_row(model, u, n, m, node.index, u->eqRows, u->nEqRows))) return rc;
                } else if (node.status == 0 || node.status == IIS_NODE_SKIPPED) {
                    if ((rc = iis_com_dsb_row(model, u, n, m, node.index, u->eqRows, u->nEqRows))) return rc;
                    node.status = 0;
                    if (r) r->active_nodes++;
                }
            }
            u->rowPos = 0;
            int feas = -1;
            if ((rc = iis_solve_model(model, u, &feas))) return rc;
            if (feas == 0) break;
        }
        bool added = false, ended = false;
        for (; u->rowPos < m; u->rowPos++) {
            iis_vec_info &node = u->rowNodes[u->rowPos];
            if (node.status != 0 && node.status != IIS_NODE_SKIPPED) continue;
            step(model, u, 0);
            if ((rc = iis_run_check(model, 15))) return rc;
            const int i = node.index;
            if ((rc = iis_com_enb_row(model, u, n, m, i, u->eqRows, u->nEqRows))) return rc;
            int feas = -1;
            if ((rc = iis_solve_model(model, u, &feas))) return rc;
            if (feas == 1) {
                if (u->printLevel > 2) iis_com_logger(u, 1, "\nAF skipped row %d (%s)", i, row_label(model, i, buf));
                node.status = IIS_NODE_SKIPPED;
            } else if (feas == 0) {
                o->rows[(*o->nIISRows)++] = i;
                if (u->printLevel > 2) iis_com_logger(u, 1, "\nAF added row %d (%s)", i, row_label(model, i, buf));
                node.status = IIS_NODE_IN_IIS;
                added = true;
                break;
            } else {
                ended = true;
                break;
            }
        }
        if (!added || ended) break;
    }
    /* Rows never added are eliminated. */
    int elim = 0;
    for (int k = 0; k < m; ++k)
        if (u->rowNodes[k].status != IIS_NODE_IN_IIS && u->rowNodes[k].status != IIS_NODE_ELIMINATED) {
            u->rowNodes[k].status = IIS_NODE_ELIMINATED;
            ++elim;
        }
    if (r) r->n_elim_rows += elim;
    step(model, u, 1);
    iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
    return iis_run_check(model, 15);
}

int necessary_sets(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *r = iis_record(model);
    *o->nIISSets = 0;
    if (!u->isMIP) {
        if (u->printLevel > 0)
            iis_com_logger(u, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
        return 0;
    }
    u->phase = IIS_PHASE_NEC_SETS;
    u->rowPos = u->setPos = 0;
    u->lineCount = 0;
    if (u->maskCols) {
        iis_com_mask_noniis_cols(model, u, *o->nIISRows, o->rows);
        iis_com_logger(u, 1, "\nWARNING: Non IIS variables cannot be excluded when analyzing sets");
    }
    int rc = 0;
    for (int k = 0; k < u->nSets; ++k) {
        step(model, u, 0);
        if ((rc = iis_run_check(model, 15))) break;
        if (KXsetSETSStatei(model, k, 0)) {
            rc = KXERR_INTERNAL_ERROR;
            break;
        }
        int feas = -1;
        if ((rc = iis_solve_model(model, u, &feas))) break;
        if (feas == 1) {
            o->sets[(*o->nIISSets)++] = k;
            if (KXsetSETSStatei(model, k, 1)) {
                rc = KXERR_INTERNAL_ERROR;
                break;
            }
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nSET-KEEP_N(%7d)", k);
        } else if (feas == 0) {
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nSET-DELE_N(%7d)", k);
            if (r) r->n_elim_sets++;
        } else {
            iis_com_logger(u, 1, "\nWARNING: unexpected state (7)\n");
            rc = KXERR_INTERNAL_ERROR;
            break;
        }
        if (r) r->active_nodes--;
    }
    if (u->maskTree) {
        tavl_destroy(u->maskTree);
        u->maskTree = nullptr;
    }
    return rc;
}

int sufficient_sets(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *r = iis_record(model);
    *o->nSufSets = 0;
    if (!u->isMIP) {
        if (u->printLevel > 0)
            iis_com_logger(u, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
        return 0;
    }
    for (int k = 0; k < *o->nIISSets; ++k) {
        const int s = o->sets[k];
        if (KXsetSETSStatei(model, s, 0)) return KXERR_INTERNAL_ERROR;
        int feas = -1;
        int rc = iis_solve_model(model, u, &feas);
        if (rc) {
            KXsetSETSStatei(model, s, 1);
            return rc;
        }
        if (feas == 1) {
            o->sets[k] = o->sets[*o->nSufSets];
            o->sets[*o->nSufSets] = s;
            ++*o->nSufSets;
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nDF determined SET %d to be sufficient", s);
        } else if (feas == 0) {
            if (u->printLevel > 2) iis_com_logger(u, 1, "\nDF determined SET %d to be necessary", s);
        }
        if ((rc = KXsetSETSStatei(model, s, 1))) return rc;
        if (feas < 0) break;
        if (r) r->active_nodes--;
        step(model, u, 0);
    }
    return 0;
}

}  // namespace

extern "C" {

int iis_run_xdaf_1(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols, int *cols,
                   int *bndTypes, int *nSufInts, int *nIISInts, int *ints, int *nSufSets, int *nIISSets, int *sets,
                   int additive)
{
    iis_uinfo *u = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&u), sizeof(iis_uinfo), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    const iis_outputs o{nSufRows, nIISRows, rows, nSufCols, nIISCols, cols, bndTypes,
                        nSufInts, nIISInts, ints, nSufSets, nIISSets, sets};
    iis_phases ph{};
    int rc = iis_frame_begin(model, u, IIS_FRAME_DAF, &ph);
    if (rc == 0) {
        *nSufRows = 0;
        *nSufCols = *nIISCols = 0;
        *nSufInts = *nIISInts = 0;
        *nSufSets = *nIISSets = 0;
        if (ph.R) {
            kxi_prof_tic(model, 50);
            iis_com_prn_start(u, IIS_PHASE_NEC_ROWS);
            rc = additive ? additive_rows(model, u, &o) : deletion_rows(model, u, &o);
            kxi_prof_toc(model, 50);
        } else {
            *nIISRows = 0;
        }
    }
    if (rc == 0) rc = iis_frame_necessity(model, u, IIS_FRAME_DAF, &ph, &o);
    if (rc == 0 && ph.SETS) rc = necessary_sets(model, u, &o);
    if (rc == 0) rc = iis_com_restore_org(model, u);
    if (rc == 0) rc = iis_frame_sufficiency(model, u, IIS_FRAME_DAF, &ph, &o);
    if (rc == 0 && ph.SETS) rc = sufficient_sets(model, u, &o);
    rc = iis_frame_end(model, u, rc);
    KXI_Free(&u);
    return rc;
}

}  // extern "C"
