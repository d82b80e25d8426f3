/* The reduced MIP model: built from the presolve working data when
 * presolve changed the model, with the renumbering record on the stack,
 * shifted binaries, quadratic terms of removed columns resolved, start
 * points mapped forwards, cones, semidefinite blocks, priorities, types,
 * wrapper callbacks, the incumbent and the conflict graph.  The user's
 * model is only read. */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "env/memory.h"
#include "simplex/splex_pam.h"

#include "mip/branch/cgraph.h"
#include "model/persp_cuts.h"
#include "model/model.h"
#include "model/model_copy.h"
#include "model/model_results.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"
#include "presolve/mip/loop_internal.h"

namespace {

/* The cones of the model kept whole: a removed member of a kept cone comes
 * back as a column fixed at its value (cost 0, no entries), as removed
 * members of semidefinite blocks do. */
/* The perspective cuts whose three columns are all kept, renumbered, as
 * the reduced model's record: 0, or 2001. */
int carry_perspective_cuts(KXmodel model, KXmodel red, const std::vector<int> &newcol)
{
    const PerspectiveCuts *pc = static_cast<const PerspectiveCuts *>(model->persp_cuts);
    if (!pc || pc->count <= 0) return 0;
    const int nw = static_cast<int>(newcol.size());
    const auto kept = [&](int j) { return j >= 0 && j < nw && newcol[j] >= 0; };
    int count = 0;
    for (int k = 0; k < pc->count; ++k) count += kept(pc->col_y[k]) && kept(pc->col_w[k]) && kept(pc->col_z[k]);
    if (count == 0) return 0;
    PerspectiveCuts *out = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&out), sizeof(PerspectiveCuts), "mippre", __LINE__))
        return KXERR_OUT_OF_MEMORY;
    red->persp_cuts = out; /* freed with the reduced model from here on */
    if (DoubleCalloc(&out->value, count, "mippre", __LINE__) || IntCalloc(&out->col_y, count, "mippre", __LINE__) ||
        IntCalloc(&out->col_w, count, "mippre", __LINE__) || IntCalloc(&out->col_z, count, "mippre", __LINE__))
        return KXERR_OUT_OF_MEMORY;
    out->capacity = count;
    for (int k = 0; k < pc->count; ++k) {
        if (!kept(pc->col_y[k]) || !kept(pc->col_w[k]) || !kept(pc->col_z[k])) continue;
        out->value[out->count] = pc->value[k];
        out->col_y[out->count] = newcol[pc->col_y[k]];
        out->col_w[out->count] = newcol[pc->col_w[k]];
        out->col_z[out->count] = newcol[pc->col_z[k]];
        ++out->count;
    }
    return 0;
}

void keep_cone_members(KXmodel model, int n0, int *colstat, const int *cone_map, double *cost)
{
    if (model->n_cones <= 0 || !model->cone_beg || !model->cone_cols) return;
    for (int k = 0; k < model->n_cones; ++k) {
        if (cone_map && cone_map[k] < 0) continue;
        const int b = model->cone_beg[k], e = model->cone_beg[k + 1];
        for (int p = b; p < e; ++p) {
            const int j = model->cone_cols[p];
            if (j >= 0 && j < n0 && colstat[j] < 0) {
                colstat[j] = 0;
                cost[j] = 0.0;
            }
        }
    }
}

struct QTerm {
    int row, c1, c2;
    double q;
};

} // namespace

extern "C" int setup_red_model(KXmodel *red_out, KXmodel model, poststack *stack, lpdata *lp, ipdata *ip,
                               int *colstat, int reduced, double *lb, double *ub, double *rhs, double *cost,
                               int *status, mippre_data *mp, cgraph **graph_out, const int *cone_map,
                               qp_transfer *qpt, BandBPam *pam, int use_cutoff)
{
    if (red_out) *red_out = nullptr;
    *status = 0;
    int n0 = 0, m0 = 0, ncone = 0, nqnz = 0, nlnz = 0, nlobj = 0;
    if (int rc = KXgetDimensions(model, &n0, &m0, &ncone, nullptr, &nqnz, nullptr, &nlnz, &nlobj, nullptr, nullptr,
                                 nullptr))
        return rc;
    const int nw = lp->n, mw = lp->m;
    const double ztol = pam ? pam->coef_zero_tol : 1e-10;
    stack->nred = nw;
    stack->ncol_work = nw;
    cgraph *graph = mp ? mp->cgraph : nullptr;
    const bool want_graph = graph_out != nullptr && graph != nullptr;

    /* steps 2, 3: rows */
    int decision = mw == m0 ? reduced : 1;
    std::vector<int> rowmap(mw, -1);
    int mk = 0;
    for (int i = 0; i < mw; ++i) {
        /* a free row binds nothing: it is left out like a deleted one */
        if ((lp->rflag[i] & LPD_RF_REMOVED) || lp->rtype[i] == LPD_ROW_N) {
            decision = 1;
            continue;
        }
        rowmap[i] = mk;
        rhs[mk++] = rhs[i];
    }
    stack->nrow_kept = mk;

    /* step 4: columns */
    keep_cone_members(model, n0, colstat, cone_map, cost);
    for (int j = 0; j < nw; ++j) {
        const bool integer = ip->col2int[j] >= 0;
        if (integer && j < n0 && model->var_type && model->var_type[j] == 'C') decision = 1;
        if (colstat[j] < 0) {
            if (want_graph && j < graph->ncols) cgraph_delete_vertex(graph, j, 1);
            if (colstat[j] == -1) decision = 1;
            continue;
        }
        if (!want_graph || j >= graph->ncols) continue;
        const bool binary = integer && lb[j] == 0.0 && ub[j] == 1.0;
        if (binary && std::fabs(cost[j]) < ztol) {
            const int nc = graph->ncols;
            std::vector<int> adj(2 * static_cast<size_t>(nc) + 1);
            for (int lit = 1; lit >= 0; --lit) {
                const int v = lit ? j + nc : j; /* the complement literal first */
                int cnt = 0;
                cgraph_get_adj_edges(graph, v, &cnt, adj.data());
                for (int t = 0; t < cnt; ++t) {
                    const int w = adj[t] % nc;
                    if (w <= j || w >= nw || colstat[w] < 0) continue;
                    const double cw = std::fabs(cost[w]);
                    if (lit ? cw < ztol : cw <= ztol) cgraph_delete_egde(graph, v, adj[t]);
                }
            }
        } else if (!binary) {
            cgraph_delete_vertex(graph, j, 1);
        }
    }
    std::vector<int> newcol(nw, -1), oldcol;
    for (int j = 0; j < nw; ++j)
        if (colstat[j] >= 0) {
            newcol[j] = static_cast<int>(oldcol.size());
            oldcol.push_back(j);
        }
    const int nk = static_cast<int>(oldcol.size());
    stack->ncol_kept = nk;

    /* step 5: the graph, and the decision (the user's model is never
     * written: a presolved bound that differs makes the decision 1) */
    if (want_graph) cgraph_fit_current_size(graph);
    if (decision == 0) {
        for (int j = 0; j < n0 && j < nw && !decision; ++j) {
            const double l0 = model->lower ? model->lower[j] : 0.0, u0 = model->upper ? model->upper[j] : 1e30;
            if (lb[j] != l0 || ub[j] != u0) decision = 1;
        }
        if (!decision) {
            if (want_graph) {
                const int edges = (graph->nslots - graph->nfree) / 2;
                if (edges > 10) {
                    cgraph *copy = cgraph_create(n0, (edges + 2) / 2);
                    if (!copy) return KXERR_OUT_OF_MEMORY;
                    cgraph_copy(copy, graph, nullptr, 0);
                    *graph_out = copy;
                }
            }
            for (int j = 0; j < nw; ++j) colstat[j] = newcol[j];
            *status = 0;
            return 0;
        }
    }
    if (nlnz > 0 || nlobj > 0) {
        /* Nonlinear rows and objectives are not carried into a reduced
         * model here: nothing reduced is reported and the caller solves the
         * user's model. */
        for (int j = 0; j < nw; ++j) colstat[j] = newcol[j];
        stack->itop = stack->rtop = 0;
        *status = 0;
        return 0;
    }

    /* build path; step 3 of the build: no kept column */
    if (nk == 0) {
        for (int j = 0; j < nw; ++j) colstat[j] = newcol[j];
        stack->nred = 0;
        *status = 2;
        return 0;
    }
    int err = 0;
    KXmodel red = KXcreateModel(model->env, &err);
    if (!red) return err ? err : KXERR_OUT_OF_MEMORY;
    auto fail = [&](int rc) {
        KXdeleteModel(&red);
        if (red_out) *red_out = nullptr;
        return rc;
    };
    /* step 4: inheritance */
    red->root_model = model->root_model ? model->root_model : model;
    red->parent = model;
    red->log_relay = model->log_relay;
    red->log_func = model->log_func;
    red->log_data = model->log_data;
    if (int rc = KXcopyAllPam(model, red)) return fail(rc);
    if (model->SplexPam && red->SplexPam) *red->SplexPam = *model->SplexPam;
    if (model->BandBPam && red->BandBPam) *red->BandBPam = *model->BandBPam;
    KXcopyStocParam(model, red);
    if (model->mip_callback) KXsetMIPCallback(red, layered_MIP_caller, model);
    if (model->mip_inssol_callback) KXsetMIPCallbackInsMIPSol(red, layered_MIP_caller_install_mip, model);
    if (model->mip_insobj_callback) KXsetMIPCallbackInsMIPObj(red, layered_MIP_caller_install_mip_obj, model);

    /* step 5: shifted binaries */
    const lmat *ac = lp->acol;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        if (j < 0 || newcol[j] < 0 || (lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN))) continue;
        const int l = ip->ilb[e];
        if (l == 0 || l == INT32_MIN || l < -2147483645 || ip->iub[e] != l + 1) continue;
        if (!store_post_bound_move(j, stack, mp, l)) return fail(KXERR_OUT_OF_MEMORY);
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int r = ac->subs[p] < mw ? rowmap[ac->subs[p]] : -1;
            if (ac->vals[p] != 0.0 && r >= 0) rhs[r] -= ac->vals[p] * l;
        }
        lp->objconst += l * cost[j];
        lb[j] = 0.0, ub[j] = 1.0;
        ip->ilb[e] = 0, ip->iub[e] = 1;
    }
    /* step 6: room for the renumbering record */
    const int rec_at = stack->itop;
    if (!get_post_stack_ispace(stack, nk + 2)) return fail(KXERR_OUT_OF_MEMORY);

    /* step 7: quadratic terms */
    std::vector<QTerm> kept_terms;
    std::vector<QTerm> linear_extra; /* (new row, working column, value) */
    if (nqnz > 0) {
        std::vector<int> qr(nqnz), q1(nqnz), q2(nqnz);
        std::vector<double> qv(nqnz);
        if (int rc = KXgetQCData(model, qr.data(), q1.data(), q2.data(), qv.data())) return fail(rc);
        const int *mark = qpt ? qpt->mark : nullptr;
        for (int t = 0; t < nqnz; ++t) {
            const int r = qr[t], a = q1[t], b = q2[t];
            const double q = qv[t];
            if (q == 0.0 || a < 0 || b < 0 || a >= nw || b >= nw) continue;
            const int nr = r < 0 ? -1 : (r < mw ? rowmap[r] : -1);
            if (r >= 0 && nr < 0) continue;
            const bool ra = newcol[a] < 0, rb = newcol[b] < 0;
            if ((ra && mark && mark[a] == 1) || (rb && mark && mark[b] == 1)) continue;
            if (!ra && !rb) {
                kept_terms.push_back({nr, a, b, q});
                continue;
            }
            const double xa = lb[a], xb = lb[b];
            if (ra && rb) {
                const double v = a == b ? 0.5 * q * xa * xa : q * xa * xb;
                if (r < 0)
                    lp->objconst += v;
                else
                    rhs[nr] -= v;
                continue;
            }
            const int keep = ra ? b : a;
            const double x = ra ? xa : xb;
            if (r < 0) {
                cost[keep] += q * x;
            } else if (std::fabs(q * x) > lp->zerotol) {
                linear_extra.push_back({nr, keep, keep, q * x});
            }
        }
    }

    /* step 8: columns */
    std::vector<int> beg(nk + 1, 0), idx;
    std::vector<double> val, rcost(nk), rlb(nk), rub(nk);
    std::vector<int> prio;
    const bool has_prio = model->priority != nullptr;
    if (has_prio) prio.assign(nk, 0);
    for (int t = 0; t < nk; ++t) {
        const int j = oldcol[t];
        const size_t first = idx.size();
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int i = ac->subs[p];
            if (ac->vals[p] == 0.0 || i >= mw || rowmap[i] < 0) continue;
            idx.push_back(rowmap[i]);
            val.push_back(ac->vals[p]);
        }
        for (const QTerm &x : linear_extra) {
            if (x.c1 != j) continue;
            bool merged = false;
            for (size_t p = first; p < idx.size() && !merged; ++p)
                if (idx[p] == x.row) val[p] += x.q, merged = true;
            if (!merged) idx.push_back(x.row), val.push_back(x.q);
        }
        beg[t + 1] = static_cast<int>(idx.size());
        rcost[t] = cost[j];
        rlb[t] = lb[j];
        rub[t] = ub[j];
        if (has_prio && j < n0) prio[t] = model->priority[j];
    }
    if (idx.empty()) idx.push_back(0), val.push_back(0.0);

    /* step 10: senses and the renumbering record */
    std::string sense(mk, 'E');
    for (int i = 0; i < mw; ++i)
        if (rowmap[i] >= 0) sense[rowmap[i]] = lp->rtype[i] == LPD_ROW_E ? 'E' : lp->rtype[i] == LPD_ROW_L ? 'L' : 'G';
    {
        int *rec = stack->istack + rec_at;
        for (int t = 0; t < nk; ++t) rec[t] = oldcol[t];
        rec[nk] = nk;
        rec[nk + 1] = POST_RENUMBER;
    }
    /* room for the values of added columns the replay writes */
    if (nw > stack->ncols && !stack->extra_x) {
        if (DoubleCalloc(&stack->extra_x, static_cast<uint64_t>(nw - stack->ncols), "mippre", __LINE__))
            return fail(KXERR_OUT_OF_MEMORY);
        stack->nextra = nw - stack->ncols;
    }

    /* step 11: the linear data */
    const int osense = lp->objsign == -1.0 ? -1 : 1;
    int rc = KXloadLPData(red, mk, nk, osense, lp->objconst, rcost.data(), mk ? rhs : nullptr, sense.c_str(),
                          beg[nk], beg.data(), nullptr, val.data(), idx.data(), rlb.data(), rub.data());
    if (rc) return fail(rc);
    stack->nred = nk;
    const KXmodel root = red->root_model;
    if (root && root->BandBPam && root->BandBPam->printlevel > 6)
        KXlogmod(red, 1, "\nLoaded reduced model (n_cons:%d, n_vars:%d, objsense:%d)", mk, nk, osense);

    /* step 12: start points */
    const int bcap = stack->itop / 2 + 1;
    std::vector<int> begin(bcap);
    std::vector<double> work(static_cast<size_t>(nw) + nk + stack->nextra + 1), xr(nk + 1);
    if ((nqnz > 0 || ncone > 0) && model->start_x) {
        if (mip_use_pre_stack_red_x(stack, xr.data(), model->start_x, begin.data(), bcap, work.data(), 1))
            rc = KXloadVarStartPoint(red, xr.data());
        if (rc) return fail(rc);
    }
    if (model->mip_start_x && !use_cutoff) {
        if (mip_use_pre_stack_red_x(stack, xr.data(), model->mip_start_x, begin.data(), bcap, work.data(), 1))
            rc = KXloadMIPVarStartPoint(red, xr.data());
        if (rc) return fail(rc);
    }
    if (model->n_mip_start_part > 0 && model->BandBPam && model->BandBPam->use_partialsol_level) {
        const int total = nw + nk + stack->nextra;
        std::vector<int> known(2 * static_cast<size_t>(total) + 2), oi(total + 1);
        std::vector<double> ov(total + 1);
        int nout = 0;
        if (mip_use_pre_stack_red_int_list_x(stack, model->n_mip_start_part, model->mip_start_part_ndx,
                                             model->mip_start_part_val, &nout, oi.data(), ov.data(), begin.data(),
                                             bcap, known.data()) &&
            nout > 0) {
            std::vector<int> iv(nout);
            for (int k = 0; k < nout; ++k) iv[k] = static_cast<int>(ov[k]);
            rc = KXloadMIPVarStartPointPartial(red, nout, oi.data(), iv.data());
            if (rc) return fail(rc);
        }
    }
    /* step 13: priorities */
    if (has_prio && (rc = KXloadVarPriorities(red, prio.data()))) return fail(rc);
    /* step 14: types */
    std::string types(nk, 'C');
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        if (j < 0 || newcol[j] < 0) continue;
        types[newcol[j]] = lb[j] == 0.0 && ub[j] == 1.0 ? 'B' : 'I';
    }
    if ((rc = KXloadVarType(red, types.c_str()))) return fail(rc);
    /* step 15: cones */
    if (ncone > 0) {
        std::string ctype;
        std::vector<double> calpha;
        std::vector<int> cbeg{0}, ccols, members(n0 + 1);
        for (int k = 0; k < ncone; ++k) {
            if (cone_map && cone_map[k] < 0) continue;
            char type = 0;
            double alpha = 0;
            int cnt = 0;
            if (KXgetConeDatai(model, k, &type, &alpha, &cnt, members.data())) continue;
            for (int q = 0; q < cnt; ++q)
                if (members[q] >= 0 && members[q] < nw && newcol[members[q]] >= 0) ccols.push_back(newcol[members[q]]);
            ctype += type;
            calpha.push_back(alpha);
            cbeg.push_back(static_cast<int>(ccols.size()));
        }
        if (!ctype.empty() &&
            (rc = KXloadConeData(red, static_cast<int>(ctype.size()), ctype.c_str(), calpha.data(), cbeg.data(),
                                 ccols.data())))
            return fail(rc);
    }
    /* step 16: perspective cuts over kept columns */
    if ((rc = carry_perspective_cuts(model, red, newcol))) return fail(rc);
    /* step 17: semidefinite blocks */
    if (model->nPOSD > 0) {
        if ((rc = KXcopyPOSDData(model, red))) return fail(rc);
        for (int b = 0; b < red->nPOSD && red->POSDBlock; ++b) {
            POSDBlock &blk = red->POSDBlock[b];
            for (int k = 0; k < blk.tri_size && blk.var_ndx; ++k) {
                const int j = blk.var_ndx[k];
                if (j >= 0 && j < nw) blk.var_ndx[k] = newcol[j];
            }
        }
    }
    /* step 18: quadratic terms with the transferred ones merged */
    if (!kept_terms.empty() || (qpt && qpt->count > 0)) {
        if (qpt)
            for (int t = 0; t < qpt->count; ++t) {
                const int a = qpt->col1[t], b = qpt->col2[t];
                if (a < 0 || b < 0 || a >= nw || b >= nw || newcol[a] < 0 || newcol[b] < 0) continue;
                bool merged = false;
                for (QTerm &x : kept_terms)
                    if (x.row == -1 && ((x.c1 == a && x.c2 == b) || (x.c1 == b && x.c2 == a)))
                        x.q += qpt->coef[t], merged = true;
                if (!merged) kept_terms.push_back({-1, a, b, qpt->coef[t]});
            }
        std::vector<int> tr, t1, t2;
        std::vector<double> tv;
        for (const QTerm &x : kept_terms) {
            if (x.q == 0.0) continue;
            tr.push_back(x.row), t1.push_back(newcol[x.c1]), t2.push_back(newcol[x.c2]), tv.push_back(x.q);
        }
        if (!tr.empty()) {
            if ((rc = KXloadQCData(red, static_cast<int>(tr.size()), tr.data(), t1.data(), t2.data(), tv.data())))
                return fail(rc);
            int convex = 1;
            if (KXgetModelIntParameter(model, KX_IPARAM_NLP_CONVEX, &convex) == 0)
                KXsetModelIntParameter(red, KX_IPARAM_NLP_CONVEX, convex);
        }
    }
    /* step 20 */
    if ((rc = KXmipallocateSolution(red))) return fail(rc);
    red->presolve_stack = stack;

    /* step 21: the incumbent */
    MIPSolution *oms = model->mipsol, *rms = red->mipsol;
    if (oms && oms->MIPstatus == 5 && oms->x && rms && rms->x) {
        if (mip_use_pre_stack_red_x(stack, xr.data(), oms->x, begin.data(), bcap, work.data(), 0)) {
            std::copy(xr.begin(), xr.begin() + nk, rms->x);
            int e2 = 0;
            const double obj = KXcalObjective(red, rms->x, &e2);
            double viol = 0, iviol = 0;
            int nerr = 0;
            if (e2 == 0 && std::fabs(obj - oms->mip_obj) < 1e-8 &&
                mip_check_feas_omodel(model, &viol, &iviol, &nerr, 0, nullptr, nullptr) == 1 && nerr == 0) {
                const double ftol = pam ? pam->feas_tol : 1e-7;
                if (viol < ftol && iviol < (model->BandBPam ? model->BandBPam->inttol : 1e-6)) {
                    rms->MIPstatus = 5;
                    rms->mip_obj = obj;
                }
            }
        }
    }
    /* step 22 */
    for (int j = 0; j < nw; ++j) colstat[j] = newcol[j];
    *status = 1;
    if (want_graph) {
        const int edges = (graph->nslots - graph->nfree) / 2;
        if (edges > 10) {
            cgraph *copy = cgraph_create(std::max(nk, red->n_vars), (edges + 2) / 2);
            if (!copy) return fail(KXERR_OUT_OF_MEMORY);
            cgraph_copy(copy, graph, colstat, 1);
            *graph_out = copy;
        }
    }
    *red_out = red;
    return 0;
}

/* ---- forward mappings ---- */

namespace {

/* Ints and reals of the record whose code sits at int position top - 1;
 * false for an unknown kind or a record that does not fit. */
bool record_size(const poststack *s, int top, int *ni, int *nr)
{
    if (top < 1) return false;
    const int *is = s->istack;
    switch (is[top - 1]) {
    case POST_MARK: *ni = 1, *nr = 0; break;
    case POST_FIX_REAL:
    case POST_MODEL_BOUND:
    case POST_SHIFT:
    case POST_SCALE: *ni = 2, *nr = 1; break;
    case POST_SCALE_SHIFT: *ni = 2, *nr = 2; break;
    case POST_FIX_INT:
    case POST_COMPLEMENT: *ni = 3, *nr = 0; break;
    case POST_ELIM_ROW:
        if (top < 4) return false;
        *ni = 4 + is[top - 4], *nr = 4 + is[top - 4];
        break;
    case POST_RENUMBER:
        if (top < 2) return false;
        *ni = 2 + is[top - 2], *nr = 0;
        break;
    case POST_DUP_COL: *ni = 4, *nr = 5; break;
    case POST_SEMIBIN_MERGE:
        if (top < 2) return false;
        *ni = 2 + 2 * is[top - 2], *nr = 2 * is[top - 2];
        break;
    case POST_MIN_BIN:
        if (top < 3) return false;
        *ni = 3 + is[top - 3], *nr = 0;
        break;
    default: return false;
    }
    return *ni >= 1 && *ni <= top && *nr >= 0;
}

/* Start positions (int position of the first int) of the records, oldest
 * first, in begin; the count, or -1 when they do not fit. */
int find_records(const poststack *s, int *begin, int cap, bool strict)
{
    int count = 0;
    for (int top = s->itop; top > 0;) {
        int ni = 0, nr = 0;
        if (!record_size(s, top, &ni, &nr)) {
            if (strict) return -1;
            ni = 1;
        }
        if (count >= cap) return -1;
        begin[count++] = top - ni;
        top -= ni;
    }
    std::reverse(begin, begin + count);
    return count;
}

double round_int(double v, double tol, bool *ok)
{
    const double r = std::nearbyint(v);
    *ok = std::fabs(v - r) <= tol;
    return r;
}

} // namespace

extern "C" int mip_use_pre_stack_red_x(const poststack *stack, double *x_red, const double *x_orig, int *begin,
                                       int begin_cap, double *work, int allow_extra)
{
    if (stack->nextra > 0 && !allow_extra) return 0;
    const int nc = stack->ncols, ntot = stack->ncols + stack->nextra;
    std::memcpy(work, x_orig, sizeof(double) * static_cast<size_t>(nc));
    std::fill(work + nc, work + ntot, 0.0);
    const int count = find_records(stack, begin, begin_cap, true);
    if (count < 0) return 0;
    const int *is = stack->istack;
    const double *rs = stack->rstack;
    int r = 0;
    bool renumbered = false;
    auto ok = [&](int j) { return j >= 0 && j < ntot; };
    for (int k = 0; k < count; ++k) {
        const int b = begin[k];
        const int top = k + 1 < count ? begin[k + 1] : stack->itop;
        int ni = 0, nr = 0;
        record_size(stack, top, &ni, &nr);
        const int *p = is + b;
        const double *q = rs + r;
        switch (is[top - 1]) {
        case POST_RENUMBER: {
            const int m = p[ni - 2];
            std::fill(x_red, x_red + stack->nred, 0.0);
            for (int t = 0; t < m && t < stack->nred; ++t)
                if (ok(p[t])) x_red[t] = work[p[t]];
            renumbered = true;
            break;
        }
        case POST_DUP_COL: {
            const int j = p[0], kk = p[1], bs = p[2];
            const int bc = bs < 0 ? ~bs : bs;
            if (ok(j) && ok(kk) && ok(bc)) work[bc] = q[4] * work[j] + work[kk];
            break;
        }
        case POST_SHIFT:
            if (ok(p[0])) work[p[0]] -= q[0];
            break;
        case POST_SCALE_SHIFT:
            if (ok(p[0]) && q[1] != 0.0) work[p[0]] = (work[p[0]] - q[0]) / q[1];
            break;
        case POST_SCALE:
            if (ok(p[0]) && q[0] != 0.0) work[p[0]] /= q[0];
            break;
        case POST_SEMIBIN_MERGE: {
            const int m = p[ni - 2];
            double S = 0.0, B = 0.0;
            for (int i = 0; i < m; ++i) {
                const int c = p[2 * i], z = p[2 * i + 1];
                const int zc = (z < 0 ? -z : z) - 1;
                if (ok(c) && q[2 * i] != 0.0) S += work[c] / q[2 * i];
                if (ok(zc)) B += z < 0 ? 1.0 - work[zc] : work[zc];
            }
            const int lc = p[2 * m - 2], lz = p[2 * m - 1];
            const int lzc = (lz < 0 ? -lz : lz) - 1;
            if (ok(lc)) work[lc] = S;
            if (ok(lzc)) work[lzc] = lz < 0 ? 1.0 - B : B;
            break;
        }
        default: break;
        }
        r += nr;
    }
    if (!renumbered) std::memcpy(x_red, work, sizeof(double) * static_cast<size_t>(std::min(stack->nred, ntot)));
    return 1;
}

extern "C" int mip_use_pre_stack_red_int_list_x(const poststack *stack, int n_in, const int *idx_in,
                                                const double *val_in, int *n_out, int *idx_out, double *val_out,
                                                int *begin, int begin_cap, int *known)
{
    *n_out = 0;
    const int ntot = stack->ncols + stack->nextra;
    double tol = 1e-6;
    if (stack->nl_model && stack->nl_model->BandBPam) tol = stack->nl_model->BandBPam->inttol;
    int *flag = known, *value = known + ntot;
    std::fill(flag, flag + ntot, 0);
    for (int k = 0; k < n_in; ++k) {
        const int j = idx_in[k];
        if (j < 0 || j >= ntot) continue;
        bool fine = false;
        const double v = round_int(val_in[k], tol, &fine);
        if (!fine || std::fabs(v) > 2147483645.0) continue;
        flag[j] = 1;
        value[j] = static_cast<int>(v);
    }
    const int count = find_records(stack, begin, begin_cap, false);
    if (count < 0) return 0;
    const int *is = stack->istack;
    const double *rs = stack->rstack;
    auto ok = [&](int j) { return j >= 0 && j < ntot; };
    auto set = [&](int j, double v) {
        bool fine = false;
        const double r = round_int(v, tol, &fine);
        flag[j] = fine && std::fabs(r) <= 2147483645.0;
        if (flag[j]) value[j] = static_cast<int>(r);
    };
    int r = 0;
    bool renumbered = false;
    for (int k = 0; k < count; ++k) {
        const int b = begin[k];
        const int top = k + 1 < count ? begin[k + 1] : stack->itop;
        int ni = 1, nr = 0;
        if (!record_size(stack, top, &ni, &nr)) {
            continue;
        }
        const int *p = is + b;
        const double *q = rs + r;
        switch (is[top - 1]) {
        case POST_FIX_REAL:
        case POST_FIX_INT: {
            const int j = is[top - 2];
            if (ok(j)) flag[j] = 0;
            break;
        }
        case POST_ELIM_ROW: {
            const int m = p[ni - 4], j = p[ni - 2];
            if (ok(j) && flag[j] && m == 1 && ok(p[0])) {
                const double aj = q[m], rhs = q[m + 1], ai = q[0];
                if (ai != 0.0) set(p[0], (rhs - aj * value[j]) / ai);
            }
            if (ok(j)) flag[j] = 0;
            break;
        }
        case POST_DUP_COL: {
            const int j = p[0], kk = p[1], bs = p[2];
            const int bc = bs < 0 ? ~bs : bs;
            if (ok(j) && ok(kk) && ok(bc)) {
                if (flag[j] && flag[kk])
                    set(bc, q[4] * value[j] + value[kk]);
                else
                    flag[bc] = 0;
                flag[j] = flag[kk] = 0;
            }
            break;
        }
        case POST_SHIFT:
            if (ok(p[0]) && flag[p[0]]) set(p[0], value[p[0]] - q[0]);
            break;
        case POST_SCALE_SHIFT:
            if (ok(p[0]) && flag[p[0]] && q[1] != 0.0) set(p[0], (value[p[0]] - q[0]) / q[1]);
            break;
        case POST_SCALE:
            if (ok(p[0]) && flag[p[0]] && q[0] != 0.0) set(p[0], value[p[0]] / q[0]);
            break;
        case POST_COMPLEMENT: {
            const int js = p[1];
            const int j = js < 0 ? ~js : js;
            if (ok(j)) flag[j] = 0;
            break;
        }
        case POST_SEMIBIN_MERGE: {
            const int m = p[ni - 2];
            bool all = true;
            double S = 0.0, B = 0.0;
            for (int i = 0; i < m && all; ++i) {
                const int c = p[2 * i], z = p[2 * i + 1];
                const int zc = (z < 0 ? -z : z) - 1;
                all = ok(c) && ok(zc) && flag[c] && flag[zc] && q[2 * i] != 0.0;
                if (all) {
                    S += value[c] / q[2 * i];
                    B += z < 0 ? 1 - value[zc] : value[zc];
                }
            }
            if (all) {
                const int lc = p[2 * m - 2], lz = p[2 * m - 1];
                const int lzc = (lz < 0 ? -lz : lz) - 1;
                set(lc, S);
                set(lzc, lz < 0 ? 1.0 - B : B);
            }
            break;
        }
        case POST_RENUMBER: {
            const int m = p[ni - 2];
            for (int t = m - 1; t >= 0; --t) {
                const int j = p[t];
                if (!ok(j) || !flag[j]) continue;
                idx_out[*n_out] = t;
                val_out[*n_out] = value[j];
                ++*n_out;
            }
            renumbered = true;
            break;
        }
        default: break;
        }
        r += nr;
    }
    if (!renumbered) {
        for (int k = 0; k < n_in; ++k) {
            idx_out[k] = idx_in[k];
            val_out[k] = val_in[k];
        }
        *n_out = n_in;
    }
    return 1;
}
