/* Binary-search filter runs: the depth-first search narrows one test set
 * at a time, the generalised search keeps a stack of levels and a waiting
 * set and always splits the largest.  Row sets are threaded AVL trees. */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "iis/iis_frame.h"
#include "iis/iis_test_hooks.h"
#include "model/model.h"

namespace {

constexpr double kInf = 1e30;

enum { kW = 0, kA = 1, kB = 2, kAct = 3, kD = 4, kT = 5 }; /* slots of u->trees */

tavl_tree *new_tree(tavl_cmp_fn cmp = fn_comp_rnode_index)
{
    return tavl_init(cmp, fn_get_rnode_ptr, fn_copy_rnode, fn_free, fn_read_rnode, fn_malloc, fn_free);
}

iis_rnode *item(tavl_node *n) { return static_cast<iis_rnode *>(n->item); }

iis_rnode key(int r)
{
    iis_rnode k{};
    k.index = r;
    return k;
}

/* Copies every row of from into to; 2001 on failure. */
int copy_all(tavl_tree *from, tavl_tree *to)
{
    for (tavl_node *n = tavl_succ(tavl_reset(from)); n; n = tavl_succ(n))
        if (!tavl_insert(to, n->item, 1)) return KXERR_OUT_OF_MEMORY;
    return 0;
}

int move_all(tavl_tree *from, tavl_tree *to)
{
    int rc = copy_all(from, to);
    tavl_delete_all(from);
    return rc;
}

void step(KXmodel model, iis_uinfo *u, int force) { iis_com_prn_step(model, u, "BF", force); }

int set_ub(KXmodel m, int j, double v) { return KXmodifyUpperBounds(m, 1, &j, &v); }
int set_cost(KXmodel m, int j, double v) { return KXmodifyObjective(m, 1, &j, &v); }

/* Switches the rows of A off by the norm. */
int switch_off(KXmodel model, iis_uinfo *u, tavl_tree *A)
{
    for (tavl_node *n = tavl_succ(tavl_reset(A)); n; n = tavl_succ(n)) {
        const iis_rnode *r = item(n);
        int e = 0;
        switch (u->norm) {
        case IIS_NORM_ONE_BND: e = iis_xgbsf_dsb_row(model, r); break;
        case IIS_NORM_ONE_OBJ:
            e = set_cost(model, r->col1, 0.0) || (r->col2 >= 0 && set_cost(model, r->col2, 0.0));
            break;
        case IIS_NORM_ONE_ORG:
            if (u->method == 4) {
                const char t = 'N';
                int i = r->index;
                e = KXmodifyConstraintType(model, 1, &i, &t);
                break;
            }
            return KXERR_INTERNAL_ERROR;
        default: return KXERR_INTERNAL_ERROR;
        }
        if (e) return KXERR_INTERNAL_ERROR;
    }
    return 0;
}

/* Puts the rows of A back; rows of an unneeded half stay off. */
int switch_back(KXmodel model, iis_uinfo *u, tavl_tree *A, bool needed)
{
    for (tavl_node *n = tavl_succ(tavl_reset(A)); n; n = tavl_succ(n)) {
        const iis_rnode *r = item(n);
        int e = 0;
        if (u->norm == IIS_NORM_ONE_BND) {
            if (needed) e = set_ub(model, r->col1, 0.0) || (r->col2 >= 0 && set_ub(model, r->col2, 0.0));
            e = e || set_cost(model, r->col1, 0.0) || (r->col2 >= 0 && set_cost(model, r->col2, 0.0));
        } else if (u->norm == IIS_NORM_ONE_OBJ) {
            if (needed)
                e = set_cost(model, r->col1, u->elasticWeight) ||
                    (r->col2 >= 0 && set_cost(model, r->col2, u->elasticWeight));
        } else if (u->norm == IIS_NORM_ONE_ORG && needed) {
            int i = r->index;
            e = KXmodifyConstraintType(model, 1, &i, &u->rowTypes[i]);
        }
        if (e) return KXERR_INTERNAL_ERROR;
    }
    return 0;
}

#if defined(KORVA_TEST_HOOKS)
/* Debug check after every trial: each row lies in exactly one of the
 * given sets. */
void check_partition(const iis_uinfo *u, tavl_tree *const *sets, int nSets)
{
    for (int r = 0; r < u->nRows; ++r) {
        iis_rnode k = key(r);
        int homes = 0;
        for (int t = 0; t < nSets; ++t)
            if (sets[t] && tavl_find(sets[t], &k)) ++homes;
        if (homes != 1) ++iis_test_partition_faults;
    }
}
#endif

}  // namespace

#if defined(KORVA_TEST_HOOKS)
int iis_test_partition_faults = 0;
#endif

extern "C" int iis_bsearch_active_rows(KXmodel model, iis_uinfo *u, tavl_tree *A, tavl_tree *act)
{
    tavl_delete_all(act);
    const double *x = u->isMIP ? (model->mipsol ? model->mipsol->x : nullptr) : (model->sol ? model->sol->x : nullptr);
    const double tol = u->feasTol;
    const int nv = model->n_vars;
    for (tavl_node *n = tavl_succ(tavl_reset(A)); n; n = tavl_succ(n)) {
        iis_rnode *r = item(n);
        if (!x || r->col1 >= nv) break; /* no elastic columns (norm 3) */
        double v = std::fabs(x[r->col1]);
        if (r->col2 >= 0 && r->col2 < nv && v <= tol) v = std::fabs(x[r->col2]);
        if (v > tol) {
            r->merit += 1.0;
            if (!tavl_insert(act, r, 1)) return KXERR_OUT_OF_MEMORY;
        }
    }
    if (tavl_get_weight(act) == 0) {
        tavl_node *first = tavl_succ(tavl_reset(A));
        if (first) {
            item(first)->merit += 1.0;
            if (!tavl_insert(act, first->item, 1)) return KXERR_OUT_OF_MEMORY;
        }
    }
    return 0;
}

namespace {

/* Drops the rows of A into D. */
int drop_rows(KXmodel model, iis_uinfo *u, tavl_tree *A, tavl_tree *S)
{
    IISInfo *rec = iis_record(model);
    for (tavl_node *n = tavl_succ(tavl_reset(A)); n; n = tavl_succ(n)) {
        iis_rnode r = *item(n);
        r.status = IIS_NODE_ELIMINATED;
        if (!tavl_insert(u->trees[kD], &r, 1)) return KXERR_OUT_OF_MEMORY;
        if (rec) {
            rec->n_elim_rows++;
            rec->active_nodes--;
        }
        tavl_delete(S, &r);
    }
    return 0;
}

/* Sensitivity filter on the duals of the last solve: rows with zero price
 * are switched off and dropped.  sets: the trees searched, in order. */
int sensitivity(KXmodel model, iis_uinfo *u, tavl_tree **sets, int nSets)
{
    const ModelSolution *s = model->sol;
    if (!s || !s->y) return 0;
    IISInfo *rec = iis_record(model);
    const double tol = u->feasTol;
    const int m = u->nRows;
    bool any = false;
    for (int i = 0; i < m; ++i)
        if (std::fabs(s->y[i]) > tol) any = true;
    if (!any) return 0;
    std::vector<int> zero;
    for (int i = 0; i < m; ++i)
        if (std::fabs(s->y[i]) <= tol) zero.push_back(i);
    for (int i : zero) {
        iis_rnode k = key(i);
        tavl_node *found = nullptr;
        tavl_tree *home = nullptr;
        for (int t = 0; t < nSets && !found; ++t)
            if (sets[t] && (found = tavl_find(sets[t], &k))) home = sets[t];
        if (!found) {
            if (tavl_find(u->trees[kD], &k)) continue;
            break;
        }
        if (item(found)->status == IIS_NODE_ELIMINATED) continue;
        iis_rnode r = *item(found);
        if (u->norm == IIS_NORM_ONE_ORG) {
            const char t = 'N';
            if (KXmodifyConstraintType(model, 1, &i, &t)) break;
        } else if (iis_xgbsf_dsb_row(model, &r)) {
            break;
        }
        r.status = IIS_NODE_ELIMINATED;
        if (!tavl_insert(u->trees[kD], &r, 1)) return KXERR_OUT_OF_MEMORY;
        if (rec) {
            rec->n_elim_rows++;
            rec->active_nodes--;
        }
        tavl_delete(home, &k);
    }
    return 0;
}

int make_rows(KXmodel model, iis_uinfo *u, tavl_tree *into)
{
    const int m = u->nRows, n = u->nCols;
    std::vector<int> rank(static_cast<size_t>(m), 0);
    for (int k = 0; k < m; ++k) rank[static_cast<size_t>(u->rowNodes[k].index)] = u->rowNodes[k].priority;
    for (int r = 0; r < m; ++r) {
        iis_rnode rn{};
        rn.index = r;
        rn.status = 0;
        rn.col1 = n + r;
        rn.col2 = -1;
        if (u->rowTypes[r] == 'E') {
            const void *p = std::bsearch(&r, u->eqRows, static_cast<size_t>(u->nEqRows), sizeof(int), fn_comp_int);
            if (p) rn.col2 = n + m + static_cast<int>(static_cast<const int *>(p) - u->eqRows);
        }
        rn.merit = (r + 1.0) / (static_cast<double>(m) * m);
        rn.rank = rank[static_cast<size_t>(r)];
        if (!tavl_insert(into, &rn, 0)) return KXERR_OUT_OF_MEMORY;
    }
    (void)model;
    return 0;
}

int trial(KXmodel model, iis_uinfo *u, int *feas)
{
    int rc;
    if ((rc = switch_off(model, u, u->trees[kA]))) return rc;
    if (u->norm == IIS_NORM_ONE_BND && u->isLP && u->basisSaved) {
        if ((rc = KXloadBasis(model, u->colStatus, u->rowStatus))) return rc;
    }
    return iis_solve_model(model, u, feas);
}

int dfbs_rows(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *rec = iis_record(model);
    const int m = u->nRows;
    int rc = 0;
    iis_com_logger(u, 1, "\n\nSearching for necessary constraints.\n");
    for (int t = 0; t < 6; ++t)
        if (!(u->trees[t] = new_tree())) return KXERR_OUT_OF_MEMORY;
    u->setTrees = static_cast<tavl_tree **>(std::calloc(1, sizeof(tavl_tree *)));
    u->setWeights = static_cast<int *>(std::calloc(1, sizeof(int)));
    if (!u->setTrees || !u->setWeights || !(u->setTrees[0] = new_tree())) return KXERR_OUT_OF_MEMORY;
    u->nSetTrees = u->capSetTrees = 1;
    tavl_tree *T = u->trees[kT], *A = u->trees[kA], *B = u->trees[kB], *W = u->trees[kW], *IIS = u->setTrees[0];
    if ((rc = make_rows(model, u, T))) return rc;
    if (u->printLevel > 0) u->lineCount = 0;
    u->phase = IIS_PHASE_NEC_ROWS;
    step(model, u, 1);
    if ((rc = iis_run_check(model, 15))) goto end;
    *o->nIISRows = 0;
    {
        bool lastInfeasible = true;
        for (;;) {
            step(model, u, 0);
            if ((rc = iis_run_check(model, 15))) break;
            if (u->useSFilter && lastInfeasible) {
                tavl_tree *sets[3] = {W, T, IIS};
                if ((rc = sensitivity(model, u, sets, 3))) break;
            }
            if (tavl_get_weight(T) <= 1) {
                const int d = m - (rec ? rec->n_elim_rows : tavl_get_weight(u->trees[kD])) - tavl_get_weight(IIS);
                if (d <= 0) {
                    step(model, u, 1);
                    break;
                }
                if (!(d == 1 && lastInfeasible && tavl_get_weight(T) == 1)) {
                    if ((rc = move_all(T, IIS)) || (rc = move_all(W, T))) break;
                    *o->nIISRows = tavl_get_weight(IIS);
                    if (tavl_get_weight(T) == 0) continue;
                }
            }
            tavl_delete_all(A);
            tavl_delete_all(B);
            {
                int pos = 0;
                for (tavl_node *n = tavl_succ(tavl_reset(T)); n; n = tavl_succ(n), ++pos)
                    if (!tavl_insert(pos % 2 == 0 ? A : B, n->item, 1)) {
                        rc = KXERR_OUT_OF_MEMORY;
                        break;
                    }
                if (rc) break;
            }
            int feas = -1;
            if ((rc = trial(model, u, &feas))) break;
            const bool needed = feas != 0;
            if (needed) {
                if ((rc = iis_bsearch_active_rows(model, u, A, u->trees[kAct]))) break;
                for (tavl_node *n = tavl_succ(tavl_reset(B)); n; n = tavl_succ(n)) {
                    if (!tavl_insert(W, n->item, 1)) {
                        rc = KXERR_OUT_OF_MEMORY;
                        break;
                    }
                    iis_rnode k = *item(n);
                    tavl_delete(T, &k);
                }
                if (rc) break;
            } else if ((rc = drop_rows(model, u, A, T))) {
                break;
            }
            if ((rc = switch_back(model, u, A, needed))) break;
            lastInfeasible = !needed;
#if defined(KORVA_TEST_HOOKS)
            tavl_tree *const homes[4] = {T, W, IIS, u->trees[kD]};
            check_partition(u, homes, 4);
#endif
        }
    }
end:
    *o->nIISRows = 0;
    for (tavl_node *n = tavl_succ(tavl_reset(IIS)); n; n = tavl_succ(n)) o->rows[(*o->nIISRows)++] = item(n)->index;
    if (rec) rec->active_nodes -= *o->nIISRows;
    if (rc == 0) {
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
        rc = iis_run_check(model, 15);
    }
    return rc;
}

int add_level(iis_uinfo *u)
{
    if (u->nSetTrees == u->capSetTrees) {
        const int cap = u->capSetTrees * 2;
        auto *t = static_cast<tavl_tree **>(std::realloc(u->setTrees, sizeof(tavl_tree *) * static_cast<size_t>(cap)));
        if (!t) return KXERR_OUT_OF_MEMORY;
        u->setTrees = t;
        auto *w = static_cast<int *>(std::realloc(u->setWeights, sizeof(int) * static_cast<size_t>(cap)));
        if (!w) return KXERR_OUT_OF_MEMORY;
        u->setWeights = w;
        u->capSetTrees = cap;
    }
    if (!(u->setTrees[u->nSetTrees] = new_tree())) return KXERR_OUT_OF_MEMORY;
    u->setWeights[u->nSetTrees] = 0;
    u->nSetTrees++;
    return 0;
}

int gbs_rows(KXmodel model, iis_uinfo *u, const iis_outputs *o)
{
    IISInfo *rec = iis_record(model);
    const int m = u->nRows;
    int rc = 0;
    iis_com_prn_start(u, IIS_PHASE_NEC_ROWS);
    for (int t = 0; t < 5; ++t)
        if (!(u->trees[t] = new_tree())) return KXERR_OUT_OF_MEMORY;
    if (!(u->trees[kT] = new_tree(fn_comp_rnode_rank))) return KXERR_OUT_OF_MEMORY;
    const int cap = m > 59 ? m / 10 : 5;
    u->setTrees = static_cast<tavl_tree **>(std::calloc(static_cast<size_t>(cap), sizeof(tavl_tree *)));
    u->setWeights = static_cast<int *>(std::calloc(static_cast<size_t>(cap), sizeof(int)));
    if (!u->setTrees || !u->setWeights) return KXERR_OUT_OF_MEMORY;
    u->capSetTrees = cap;
    if ((rc = add_level(u))) return rc;
    if ((rc = make_rows(model, u, u->setTrees[0]))) return rc;
    tavl_tree *W = u->trees[kW], *A = u->trees[kA], *B = u->trees[kB], *rankTree = u->trees[kT];
    if (u->printLevel > 0) u->lineCount = 0;
    u->phase = IIS_PHASE_NEC_ROWS;
    step(model, u, 1);
    *o->nIISRows = 0;
    bool lastInfeasible = true;
    if ((rc = iis_run_check(model, 15))) goto end;
    for (;;) {
        step(model, u, 0);
        if ((rc = iis_run_check(model, 15))) break;
        if (u->useSFilter && lastInfeasible) {
            std::vector<tavl_tree *> sets;
            sets.push_back(W);
            for (int l = 0; l < u->nSetTrees; ++l) sets.push_back(u->setTrees[l]);
            if ((rc = sensitivity(model, u, sets.data(), static_cast<int>(sets.size())))) break;
        }
        int nSets = 0, empty = 0;
        iis_xgbsf_chk_avlwgt(u, &nSets, &empty);
        if (empty) {
            step(model, u, 1);
            break;
        }
        tavl_tree *S = u->maxIndex == -1 ? W : u->setTrees[u->maxIndex];
        const int j = u->maxWeight;
        tavl_delete_all(A);
        tavl_delete_all(B);
        if (S == W && j == 1) {
            if (!tavl_insert(A, tavl_succ(tavl_reset(S))->item, 1)) {
                rc = KXERR_OUT_OF_MEMORY;
                break;
            }
        } else {
            bool alternate = u->ranking == 0;
            if (!alternate) {
                tavl_delete_all(rankTree);
                if ((rc = copy_all(S, rankTree))) break;
                if (tavl_get_weight(rankTree) == j) {
                    int pos = 0;
                    for (tavl_node *n = tavl_succ(tavl_reset(rankTree)); n; n = tavl_succ(n), ++pos)
                        if (!tavl_insert(pos < j / 2 ? B : A, n->item, 1)) rc = KXERR_OUT_OF_MEMORY;
                    tavl_delete_all(rankTree);
                    if (rc) break;
                } else {
                    u->ranking = 0;
                    tavl_delete_all(rankTree);
                    iis_com_logger(u, 1, "\nResetting to default selection rule\n");
                    alternate = true;
                }
            }
            if (alternate) {
                int pos = 0;
                for (tavl_node *n = tavl_succ(tavl_reset(S)); n; n = tavl_succ(n), ++pos)
                    if (!tavl_insert(pos % 2 == 0 ? B : A, n->item, 1)) rc = KXERR_OUT_OF_MEMORY;
                if (rc) break;
            }
        }
        if (u->norm != IIS_NORM_ONE_BND && u->norm != IIS_NORM_ONE_OBJ) {
            rc = KXERR_INTERNAL_ERROR;
            break;
        }
        int feas = -1;
        if ((rc = trial(model, u, &feas))) break;
        const bool needed = feas != 0;
        if (needed) {
            tavl_tree *C = u->trees[kAct];
            if ((rc = iis_bsearch_active_rows(model, u, A, C))) break;
            if (S == W) {
                if ((rc = add_level(u))) break;
                tavl_tree *L = u->setTrees[u->nSetTrees - 1];
                for (tavl_node *n = tavl_succ(tavl_reset(C)); n; n = tavl_succ(n)) {
                    if (!tavl_insert(L, n->item, 1)) rc = KXERR_OUT_OF_MEMORY;
                    iis_rnode k = *item(n);
                    tavl_delete(W, &k);
                }
                if (rc) break;
            } else {
                for (tavl_node *n = tavl_succ(tavl_reset(C)); n; n = tavl_succ(n)) {
                    iis_rnode k = *item(n);
                    tavl_delete(S, &k);
                }
                if ((rc = move_all(S, W)) || (rc = copy_all(C, S))) break;
            }
        } else if ((rc = drop_rows(model, u, A, S))) {
            break;
        }
        if ((rc = switch_back(model, u, A, needed))) break;
        lastInfeasible = !needed;
#if defined(KORVA_TEST_HOOKS)
        std::vector<tavl_tree *> homes(u->setTrees, u->setTrees + u->nSetTrees);
        homes.push_back(W);
        homes.push_back(u->trees[kD]);
        check_partition(u, homes.data(), static_cast<int>(homes.size()));
#endif
    }
end:
    *o->nIISRows = 0;
    for (int l = 0; l < u->nSetTrees; ++l) {
        tavl_node *last = tavl_pred(tavl_reset(u->setTrees[l]));
        if (last) o->rows[(*o->nIISRows)++] = item(last)->index;
    }
    if (rec) rec->active_nodes -= *o->nIISRows;
    if (rc == 0) {
        iis_com_prn_finish(model, u, IIS_PHASE_NEC_ROWS);
        rc = iis_run_check(model, 15);
    }
    return rc;
}

int run(KXmodel model, int variant, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols, int *cols,
        int *bndTypes, int *nSufInts, int *nIISInts, int *ints)
{
    iis_uinfo *u = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&u), sizeof(iis_uinfo), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    int sufSets = 0, iisSets = 0;
    const iis_outputs o{nSufRows, nIISRows, rows, nSufCols, nIISCols, cols, bndTypes,
                        nSufInts, nIISInts, ints, &sufSets, &iisSets, nullptr};
    iis_phases ph{};
    int rc = iis_frame_begin(model, u, variant, &ph);
    if (rc == 0) {
        *nIISRows = *nSufRows = *nIISCols = *nSufCols = *nIISInts = *nSufInts = 0;
        if (ph.R) rc = variant == IIS_FRAME_GBS ? gbs_rows(model, u, &o) : dfbs_rows(model, u, &o);
    }
    if (rc == 0) rc = iis_frame_necessity(model, u, variant, &ph, &o);
    /* Every row back on, and the user's bounds and types back, before the
     * sufficiency phases. */
    if (rc == 0) rc = iis_com_restore_org(model, u);
    if (rc == 0) rc = iis_frame_sufficiency(model, u, variant, &ph, &o);
    rc = iis_frame_end(model, u, rc);
    KXI_Free(&u);
    (void)kInf;
    return rc;
}

}  // namespace

extern "C" {

int iis_run_xdfbsf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                     int *cols, int *bndTypes, int *nSufInts, int *nIISInts, int *ints)
{
    return run(model, IIS_FRAME_DFBS, nSufRows, nIISRows, rows, nSufCols, nIISCols, cols, bndTypes, nSufInts,
               nIISInts, ints);
}

int iis_run_xgbsf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                    int *cols, int *bndTypes, int *nSufInts, int *nIISInts, int *ints)
{
    return run(model, IIS_FRAME_GBS, nSufRows, nIISRows, rows, nSufCols, nIISCols, cols, bndTypes, nSufInts,
               nIISInts, ints);
}

}  // extern "C"
