/* Installation of a finished simplex instance into the model's continuous
 * solution record: statuses by exit state, primal values and slacks with
 * their bound violations, duals and reduced costs in the model's units and
 * objective sense, basis statuses and the infeasibility measures. */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "env/memory.h"
#include "lpsolve/spx_driver.h"
#include "lpsolve/spx_driver_internal.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/dual.h"
#include "simplex/sparse_vec.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_solve.h"

namespace {

constexpr double kInf = 1e30;
constexpr double kFixedGap = 2.220446049250313e-16;

bool unfinished_state(int state) { return state >= 1 && state <= 5; }

/* Largest absolute and relative measure of a kind of violation. */
struct Measure {
    double abs = 0.0, rel = 0.0;
    void add(double v, double r)
    {
        if (v > abs) abs = v;
        if (r > rel) rel = r;
    }
};

/* Makes the solution record cover the model's rows and columns. */
int ensure_record(KXmodel model)
{
    ModelSolution *s = model->sol;
    if (!s) return KXallocateSolution(model);
    if (s->cols_cap < model->n_vars || s->rows_cap < model->n_cons) return KXreallocateSolution(model);
    return 0;
}

} // namespace

extern "C" {

int putsolution(KXmodel model, glp *g, int state, const double *x, double *duals, int record)
{
    if (!model || !g || !x || !duals) return KXERR_ILLEGAL_NULL_POINTER;
    const int ecode = ensure_record(model);
    if (ecode) return ecode;
    ModelSolution *S = model->sol;
    const SplexPam *pam = model->SplexPam;
    const int nI = g->n, mI = g->m;
    const int extra = g->objrow ? 1 : 0;
    const int nc = std::min(model->n_vars, nI - extra);
    const int mr = std::min(model->n_cons, mI - extra);
    const double sense = g->objsense == -1 ? -1.0 : 1.0;
    const double e = pam ? pam->pert_feastol : 1e-12;
    const double tol = g->reps;
    const double otol = g->opttol > 0.0 ? g->opttol : g->ceps;
    const bool scaled = kxi_spx_is_scaled(g);
    const double oscal = g->oscal != 0.0 ? g->oscal : 1.0;

    /* 1. flags, basic-solution status, run measures */
    S->viol_flags[0] = S->viol_flags[1] = 0;
    S->basic_status = 14;
    const double measures[7] = {g->cond1est_B, g->cond2est_B, g->rcond, g->ynorm, g->znorm, g->ceps, g->reps};
    std::copy(measures, measures + 7, S->run_measures);
    S->basis_condest = g->cond1est_B;

    /* 2. objectives and statuses by state */
    double objval = model->obj_const;
    for (int j = 0; j < nc; ++j) objval += model->obj_coef[j] * x[j];
    bool recompute = false;
    switch (state) {
    case XSTAT_CONT:
        S->pobj = S->dobj = kInf;
        S->primal_status = 5;
        S->dual_status = 3;
        kxi_spx_count_event(model, "spx number of cutoff status");
        break;
    case XSTAT_OPT:
        S->pobj = S->dobj = objval;
        S->primal_status = 2;
        S->dual_status = 1;
        S->basic_status = 2;
        if (record) g->pobj = g->dobj = objval;
        break;
    case XSTAT_INF:
        S->pobj = g->pinf_rec[0];
        S->dobj = g->dobj;
        S->primal_status = 3;
        S->dual_status = 6;
        break;
    case XSTAT_INFORUNB:
        S->pobj = g->dinf_rec[0];
        S->dobj = g->dobj;
        S->primal_status = 6;
        S->dual_status = 3;
        break;
    case XSTAT_UNB:
        /* unbounded in the model's own direction */
        S->pobj = -sense * kInf;
        S->primal_status = 4;
        S->dual_status = 3;
        break;
    case XSTAT_CUTOFF:
        S->pobj = S->dobj = objval;
        S->primal_status = S->dual_status = 10;
        recompute = true;
        if (record) g->pobj = objval;
        kxi_spx_count_event(model, "spx number of cutoff status");
        break;
    default:
        S->pobj = objval;
        S->dobj = g->dobj;
        S->primal_status = S->dual_status = 12;
        recompute = true;
        if (record) g->pobj = objval;
        kxi_spx_count_event(model, "spx number of unknown status");
        break;
    }

    /* 3. primal values and column violations */
    Measure prim;
    for (int j = 0; j < nc; ++j) {
        const double xj = x[j];
        S->x[j] = xj;
        double l = model->lower[j], u = model->upper[j];
        if (e > 0.0) {
            if (l > -kInf && std::fabs(l) > 1.0 && xj < l) l -= std::fabs(l) * e;
            if (u < kInf && std::fabs(u) > 1.0 && xj > u) u += std::fabs(u) * e;
        }
        const bool cont = !model->var_type || model->var_type[j] == 'C';
        if (xj < l) {
            const double v = l - xj;
            if (xj < l - tol && S->primal_status == 2) S->viol_flags[0] |= 2;
            if (cont && xj < l - 10.0 * tol) S->viol_flags[1] |= 2;
            prim.add(v, v / (std::fabs(l) + 1.0));
        } else if (xj > u) {
            const double v = xj - u;
            if (xj > u + tol && S->primal_status == 2) S->viol_flags[0] |= 2;
            if (cont && xj > u + 10.0 * tol) S->viol_flags[1] |= 2;
            prim.add(v, v / (std::fabs(u) + 1.0));
        }
    }

    /* 4. duals; yinst keeps every row's dual in the instance's rows and
     * scaling for the reduced costs below */
    double *yinst = g->dwork;
    double dsum = model->obj_const;
    for (int i = 0; i < mI; ++i) {
        double y = duals[nI + i];
        const bool grow = i < mr && model->con_type[i] == 'G';
        if (grow && !g->rawload && g->pord) {
            y = -y;
            duals[nI + i] = y;
        }
        yinst[i] = y;
        if (i >= mr) continue;
        double ym = (grow && g->rawload) ? -y : y;
        if (scaled) ym *= g->rscal[i];
        ym /= oscal;
        if (sense < 0) ym = -ym;
        S->y[i] = ym;
        if (recompute) dsum += ym * model->rhs[i];
    }

    /* 5. slacks and row violations */
    for (int i = 0; i < mr; ++i) {
        double s = x[nI + i];
        const char type = model->con_type[i];
        const double rhs = model->rhs[i];
        if (type == 'G') {
            /* the instance holds the surplus a x - b */
            S->slack[i] = s;
            double v = -s;
            if (e > 0.0 && s < 0.0 && std::fabs(rhs) > 1.0) v -= std::fabs(rhs) * e;
            if (v > 0.0) prim.add(v, v);
            if (-s > tol) S->viol_flags[0] |= 4;
        } else if ((type == 'L' && s < 0.0) || type == 'E') {
            S->slack[i] = s;
            if (e > 0.0 && std::fabs(rhs) > 1.0) {
                const double step = std::fabs(rhs) * e;
                if (s > 0.0) s = std::max(0.0, s - step);
                else if (s < 0.0) s = std::min(0.0, s + step);
            }
            if (s < -tol || (type == 'E' && std::fabs(s) > tol)) S->viol_flags[0] |= 4;
            prim.add(std::fabs(s), std::fabs(s));
        } else {
            S->slack[i] = s;
        }
    }
    KXlogmod(model, g->prtfg, "\nputsolution: prim infeas: max: %.8e, relmax= %.8e", prim.abs, prim.rel);
    if (record) {
        g->pinf_rec[0] = prim.abs;
        g->pinf_rec[1] = prim.rel;
    }

    /* 6. reduced costs, column statuses, dual violations */
    Measure dual;
    int nbasic = 0, nfreebas = 0, nfixedbas = 0;
    bool moved = false;
    for (int j = 0; j < nc; ++j) {
        const colrec &c = g->col[j];
        double d = g->cost[j];
        for (int k = 0; k < c.len; ++k) d -= yinst[c.ind[k]] * c.val[k];
        d /= oscal;
        if (scaled) d /= g->cscal[j];
        int st = g->cbas[j];
        const bool flipped = g->cneg && g->cneg[j];
        if (flipped) {
            d = -d;
            if (st == CBAS_LOWER) st = CBAS_UPPER;
            else if (st == CBAS_UPPER) st = CBAS_LOWER;
        }
        if (st >= 0) {
            ++nbasic;
            if (g->clb[j] <= -g->infinity && g->cub[j] >= g->infinity) ++nfreebas;
            else if (g->cub[j] - g->clb[j] <= kFixedGap) ++nfixedbas;
        } else if (st == CBAS_FREE || st == -5) {
            st = -3;
        } else if (st == CBAS_FIXED) {
            st = d < 0.0 ? -2 : -1;
        }
        const double l = model->lower[j], u = model->upper[j];
        const double cj = std::fabs(model->obj_coef[j]);
        double dv = d;
        if (e > 0.0 && cj > 1.0) {
            if (dv > 0.0) dv = std::max(0.0, dv - cj * e);
            else if (dv < 0.0) dv = std::min(0.0, dv + cj * e);
        }
        const bool lfin = l > -kInf, ufin = u < kInf;
        if (!lfin && !ufin) {
            dual.add(std::fabs(dv), std::fabs(dv) / (cj + 1.0));
        } else if (lfin && !ufin) {
            if (dv < 0.0) dual.add(-dv, -dv / (1.0 - dv));
        } else if (!lfin && ufin) {
            if (dv > 0.0) dual.add(dv, dv / (cj + 1.0));
        } else {
            if ((st >= 0 || st == -1) && dv < 0.0) {
                if (state == XSTAT_CUTOFF && st == -1 && d < -otol) {
                    st = -2;
                    const double delta = sense * (u - l) * d;
                    S->pobj += delta;
                    S->dobj += delta;
                    moved = true;
                } else {
                    dual.add(-dv, -dv / (cj + 1.0));
                }
            } else if ((st >= 0 || st == -2) && dv > 0.0) {
                if (state == XSTAT_CUTOFF && st == -2 && d > otol) {
                    st = -1;
                    const double delta = sense * (l - u) * d;
                    S->pobj += delta;
                    S->dobj += delta;
                    moved = true;
                } else {
                    dual.add(dv, dv / (cj + 1.0));
                }
            }
        }
        const double dstored = sense < 0 ? -d : d;
        S->dj[j] = dstored;
        S->col_status[j] = st;
        if (recompute) {
            if (st == -1) dsum += dstored * l;
            else if (st == -2) dsum += dstored * u;
        }
    }
    for (int i = 0; i < mI; ++i) yinst[i] = 0.0;

    /* 7. row statuses */
    for (int i = 0; i < mr; ++i) {
        const int s = g->cbas[nI + i];
        const char type = model->con_type[i];
        const double rhs = model->rhs[i];
        /* the dual in the sign of the row written as a <= row, minimising */
        double q = S->y[i] * sense;
        if (type == 'G') q = -q;
        if (s == CBAS_UPPER) {
            S->row_status[i] = -1;
            if (type != 'E') {
                if (q < 0.0) dual.add(-q, -q / (std::fabs(rhs) + 1.0));
                if (unfinished_state(state)) return KXERR_INTERNAL_ERROR;
            }
        } else if (s == CBAS_FIXED || (s == CBAS_FREE && (type == 'N' || unfinished_state(state)))) {
            S->row_status[i] = -1;
        } else if (s < -1) {
            return KXERR_INTERNAL_ERROR;
        } else if (s == CBAS_LOWER) {
            S->row_status[i] = -1;
            if (type != 'E' && q > 0.0) {
                double v = q;
                if (e > 0.0 && std::fabs(rhs) > 1.0) v -= std::fabs(rhs) * e;
                if (v > 0.0) dual.add(v, q / (std::fabs(rhs) + 1.0));
            }
        } else {
            S->row_status[i] = s;
            ++nbasic;
            if (q != 0.0) dual.add(std::fabs(q), std::fabs(q) / (std::fabs(rhs) + 1.0));
        }
    }
    /* the extra objective column and row stay out of the record but count */
    for (int k = nc; k < nI; ++k)
        if (g->cbas[k] >= 0) ++nbasic;
    for (int i = mr; i < mI; ++i)
        if (g->cbas[nI + i] >= 0) ++nbasic;

    KXlogmod(model, g->prtfg, "\nputsolution: dual infeas: max: %.8e, relmax= %.8e", dual.abs, dual.rel);
    KXlogmod(model, g->prtfg, "\nputsolution: nfreebas: %d: nfixedbas:%d", nfreebas, nfixedbas);
    if (g->objrow && nI > 0 && mI > 0)
        KXlogmod(model, g->prtfg, "\nputsolution: pi_m=%g, cbas[%d]=%d, rbas[%d]=%d", duals[nI + mI - 1], nI - 1,
                 g->cbas[nI - 1], mI - 1, g->cbas[nI + mI - 1]);
    KXlogmod(model, g->prtfg, "\nputsolution: pivj_act_max: %d: pivi_act_max:%d", 0, 0);
    if (g->prtfg) std::fflush(stdout);
    if (record) {
        g->dinf_rec[0] = dual.abs;
        g->dinf_rec[1] = dual.rel;
    }

    /* 8. measures */
    S->pinfeas = prim.rel;
    S->dinfeas = dual.abs;

    /* 9. recomputed dual objective and the optimal-but-crossed check */
    if (recompute) {
        S->dobj = dsum;
        if (state == XSTAT_CUTOFF && sense * dsum < sense * g->cutoffval) {
            S->primal_status = S->dual_status = 12;
            model->err_optim = KXERR_NUMERIC_INSTABILITY;
            kxi_spx_count_event(model, "spx number of cutoff with numerr");
        }
    } else if (state == XSTAT_OPT && prim.abs > 10.0 * tol && pam && pam->lp_prelevel == 0) {
        bool crossed = false;
        for (int j = 0; j < nI && !crossed; ++j) crossed = g->clb[j] > g->cub[j] + 10.0 * tol;
        if (crossed) {
            S->model_status = 3;
            S->primal_status = S->dual_status = 3;
            S->pobj = g->pinf_rec[0];
        }
    }

    /* 10. cutoff moves that do not confirm the cutoff */
    if (moved && sense * S->pobj < sense * g->cutoffval) {
        S->primal_status = S->dual_status = 12;
        model->err_optim = KXERR_NUMERIC_INSTABILITY;
        kxi_spx_count_event(model, "spx number of cutoff with numerr");
    }

    /* 11. one basic variable per row */
    return nbasic == mI ? 0 : KXERR_INTERNAL_ERROR;
}

} // extern "C"

namespace {

/* The instance's full primal vector into xsol. A run stopped in dual phase
 * 1 holds no basic values: they are taken from the current factor. */
int compose(glp *g)
{
    if (!g->xbas_aux) {
        compsol(g, g->xbas, g->xsol);
        return 0;
    }
    double *xb = nullptr;
    if (DoubleMalloc(&xb, static_cast<uint64_t>(g->m > 0 ? g->m : 1), __FILE__, __LINE__)) return 1;
    kxi_basic_values(g, xb);
    compsol(g, xb, g->xsol);
    KXI_Free(&xb);
    return 0;
}

/* After an infeasible or unbounded end the duals the run kept need not
 * belong to its final basis (the run stops before they are brought up to
 * date).  They are recomputed here as B^-T c_B from the final factor and
 * stored in the form the installation reads (the dual simplex keeps the
 * duals of 'G' rows negated under the default load).  Nothing changes when
 * the solve cannot run. */
void final_basis_duals(glp *g, KXmodel model, double *duals)
{
    const int m = g->m, n = g->n;
    double *w = nullptr, *y = nullptr;
    if (DoubleCalloc(&w, static_cast<uint64_t>(m > 0 ? m : 1), __FILE__, __LINE__)) return;
    if (DoubleCalloc(&y, static_cast<uint64_t>(m > 0 ? m : 1), __FILE__, __LINE__)) {
        KXI_Free(&w);
        return;
    }
    for (int p = 0; p < m; ++p) w[p] = g->rbas[p] >= 0 ? g->cost[g->rbas[p]] : 0.0;
    sparsv *in = &g->bvec, *out = &g->rwork2;
    in->flags = out->flags = 0;
    int rc = 0;
    if (kxi_sparsv_pack(w, m, in) > 0) {
        rc = computeBtran(g, in, out);
        if (rc == 0) kxi_sparsv_scatter(out, m, y);
    }
    in->nnz = 0;
    if (rc == 0) {
        const int mr = std::min(model->n_cons, m - (g->objrow ? 1 : 0));
        for (int i = 0; i < m; ++i) {
            const bool grow = i < mr && model->con_type[i] == 'G';
            duals[n + i] = (grow && !g->rawload && g->pord) ? -y[i] : y[i];
        }
    }
    KXI_Free(&w);
    KXI_Free(&y);
}

} // namespace

extern "C" {

int kxi_spx_install_sol(glp *g, KXmodel model)
{
    if (!g) return KXERR_ILLEGAL_NULL_POINTER;
    const int state = g->xstat;
    const bool has_x = g->xsol != nullptr && g->cbas != nullptr;
    if (!model) {
        switch (state) {
        case 1: case 2: case 3: case 4: case 5: case 10:
            if (has_x) compose(g);
            return 0;
        case 6: return KXERR_ITER_LIMIT;
        case 8: return KXERR_TIME_LIMIT;
        case 9: return KXERR_USER_INTERRUPT;
        default: return KXERR_INTERNAL_ERROR;
        }
    }
    const int ecode = ensure_record(model);
    if (ecode) return ecode;
    ModelSolution *S = model->sol;
    int status = S->model_status, code = 0;
    switch (state) {
    case XSTAT_CONT: status = 14; break;
    case XSTAT_OPT: status = 2; break;
    case XSTAT_INF: status = 3; break;
    case XSTAT_INFORUNB: status = 6; break;
    case XSTAT_UNB: status = 4; break;
    case XSTAT_ITERLIM: status = 14; code = KXERR_ITER_LIMIT; break;
    case XSTAT_TIMELIM: status = 14; code = KXERR_TIME_LIMIT; break;
    case 9: status = 14; code = KXERR_USER_INTERRUPT; break;
    case XSTAT_CUTOFF: status = 10; break;
    default:
        KXlogmod(model, g->prtfg ? g->prtfg : 1, "\nWarning: Unexpected LP status %d in %s", state,
                 "kxi_spx_install_sol");
        return KXERR_INTERNAL_ERROR;
    }
    S->model_status = status;
    model->err_optim = code;
    if (has_x && compose(g)) return KXERR_OUT_OF_MEMORY;
    const bool full = state == XSTAT_OPT || state == XSTAT_INF || state == XSTAT_INFORUNB || state == XSTAT_UNB ||
                      state == XSTAT_ITERLIM || state == XSTAT_TIMELIM || state == XSTAT_CUTOFF;
    if (full && has_x && g->dj) {
        /* an inconsistent basis (2015) leaves its trace in the record; the
         * state decides the result */
        if (state == XSTAT_INF || state == XSTAT_INFORUNB || state == XSTAT_UNB) final_basis_duals(g, model, g->dj);
        (void)putsolution(model, g, state, g->xsol, g->dj, 1);
        if (model->err_optim == KXERR_NUMERIC_INSTABILITY) return KXERR_NUMERIC_INSTABILITY;
        return code;
    }
    S->primal_status = 14;
    if (model->SplexPam) model->SplexPam->nosol_mark = 1;
    return code;
}

} // extern "C"
