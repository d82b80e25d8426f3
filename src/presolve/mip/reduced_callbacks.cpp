/* Wrapper callbacks of a reduced MIP model: the evaluators map the reduced
 * point back to the original model and call its routines; the MIP
 * callbacks hand the user points of the original model.
 *
 * The wrappers share the stack's work vectors and x_last/y_last: calls on
 * one reduced model must not overlap (they are single-threaded). */
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/mip_pre.h"

namespace {

/* The parent's evaluator bound pointers and solution record, set aside for
 * one host call and put back on every path. */
struct ParentGuard {
    KXmodel m;
    double *lo, *up;
    ModelSolution *sol;
    ParentGuard(KXmodel parent, double *lb, double *ub, bool swap_bounds)
        : m(parent), lo(parent->eval_lower), up(parent->eval_upper), sol(parent->sol)
    {
        if (swap_bounds) m->eval_lower = lb, m->eval_upper = ub;
        m->sol = nullptr;
    }
    ~ParentGuard()
    {
        m->eval_lower = lo;
        m->eval_upper = up;
        m->sol = sol;
    }
    ParentGuard(const ParentGuard &) = delete;
    ParentGuard &operator=(const ParentGuard &) = delete;
};

/* The saved bounds of an enclosing presolve follow this one's. */
void pass_bounds_up(KXmodel parent, const poststack *s)
{
    const poststack *up = parent->presolve_stack;
    if (!up || !up->col_back || !up->lb_save || !up->ub_save || !s->lb_save || !s->ub_save) return;
    for (int k = 0; k < up->nred && k < s->ncols; ++k) {
        const int j = up->col_back[k];
        if (j < 0) continue;
        up->lb_save[j] = s->lb_save[k];
        up->ub_save[j] = s->ub_save[k];
    }
}

/* Failed evaluations the host counted on the parent move to the reduced
 * model, whose solver reads them. */
void move_errors(KXmodel red, KXmodel parent)
{
    if (parent->fde_errors) {
        red->fde_errors += parent->fde_errors;
        parent->fde_errors = 0;
    }
}

bool same_point(const double *a, const double *b, int n)
{
    return n <= 0 || std::memcmp(a, b, sizeof(double) * static_cast<size_t>(n)) == 0;
}

/* Partials of a row (or the objective, r = -1) that is linear or quadratic
 * in the reduced model, at x, into grad at cols[k] - base. */
void own_partials(KXmodel red, int r, int base, const double *x, const int *cols, int n_cols, double *grad)
{
    for (int k = 0; k < n_cols; ++k) {
        const int j = cols[k] - base;
        if (j < 0 || j >= red->n_vars) continue;
        double g = 0.0;
        if (r < 0) {
            g = red->obj_coef ? red->obj_coef[j] : 0.0;
        } else {
            for (int p = red->col_beg[j]; p < red->col_beg[j] + red->col_len[j]; ++p)
                if (red->row_ndx[p] == r) g += red->coef[p];
        }
        for (int t = 0; t < red->qc_nnz && red->qc_rows; ++t) {
            if (red->qc_rows[t] != r) continue;
            const int a = red->qc_cols1[t], b = red->qc_cols2[t];
            const double q = red->qc_coef[t];
            if (a == j && b == j) g += q * x[j];
            else if (a == j) g += q * x[b];
            else if (b == j) g += q * x[a];
        }
        grad[j] = g;
    }
}

} // namespace

extern "C" {

int FDE_presolve(KXmodel model, void *, int base, int row, int mode, const double *x, int new_point, const int *cols,
                 int n_cols, double *f, double *grad, int *err)
{
    poststack *s = model ? model->presolve_stack : nullptr;
    if (!s) {
        if (err) *err = 2147483647;
        return 1;
    }
    KXmodel parent = model->parent;
    const bool derivs = cols && mode >= 2 && n_cols != 0;
    if (derivs && s->col_list && s->col_back)
        for (int k = 0; k < n_cols; ++k) s->col_list[k] = s->col_back[cols[k] - base];
    const int r = base == 0 ? row : row - 1;
    const int nr = s->nred;
    if (new_point || !s->x_last || !same_point(x, s->x_last, nr)) {
        if (s->x_last) std::memcpy(s->x_last, x, sizeof(double) * static_cast<size_t>(nr));
        new_point = 1;
        if (ModelSolution *sol = model->sol) {
            if (!sol->spare_slack)
                DoubleCalloc(&sol->spare_slack, static_cast<uint64_t>(model->n_cons) + 1, "mippre", __LINE__);
            double *buf = sol->spare_slack ? sol->spare_slack : sol->slack;
            int e = 0;
            if (buf) KXcalSlacks(model, x, buf, &e, 0, 1);
        }
        int rerr = 0;
        mip_undo_pre_stack(s, nullptr, s->work_x, x, &rerr);
        if (rerr) {
            /* never evaluate at a partly replayed point */
            if (s->x_last) std::memset(s->x_last, 0xff, sizeof(double) * static_cast<size_t>(nr));
            if (err) *err = KXERR_INTERNAL_ERROR;
            return 1;
        }
        if (parent) pass_bounds_up(parent, s);
    }
    int nl = 0;
    const bool linear_here = r >= 0 ? KXgetNLPConstraintDatai(model, r, &nl, nullptr, nullptr) == 0 && nl == 0
                                    : KXgetNLPObjectiveData(model, &nl, nullptr, nullptr) == 0 && nl == 0;
    if (linear_here && model->sol) {
        if (derivs && grad) own_partials(model, r, base, x, cols, n_cols, grad);
        if (mode == 2) return 0;
        if (f) {
            if (r >= 0) {
                const double *buf = model->sol->spare_slack ? model->sol->spare_slack : model->sol->slack;
                *f = buf ? -buf[r] : 0.0;
            } else {
                int e = 0;
                *f = KXcalObjective(model, x, &e);
            }
        }
        return 0;
    }
    if (!parent || !parent->fdecalc) {
        if (err) *err = KXERR_INTERNAL_ERROR;
        return 1;
    }
    const int orow = r >= 0 && s->row_back ? s->row_back[r] : r;
    int rc = 0;
    {
        ParentGuard guard(parent, s->lb_save, s->ub_save, true);
        rc = reinterpret_cast<KXfdeFunc>(parent->fdecalc)(parent, parent->fdecalc_data, 0, orow, mode, s->work_x,
                                                          new_point, s->col_list, n_cols, f, s->grad_orig, err);
    }
    move_errors(model, parent);
    if (derivs && grad && s->grad_orig)
        for (int k = 0; k < n_cols; ++k) grad[cols[k] - base] = s->grad_orig[s->col_list[k]];
    if ((mode & 1) && r == -1 && f && parent->obj_const != model->obj_const) *f += parent->obj_const - model->obj_const;
    return rc;
}

int Hessdccalc_presolve(KXmodel model, void *, int row, const double *x, const double *y, const double *, const double *,
                        int new_point, int n_cols, const int *cols, double *out)
{
    poststack *s = model ? model->presolve_stack : nullptr;
    KXmodel parent = model ? model->parent : nullptr;
    if (!s || !parent || !parent->hessdccalc) return 1;
    if (s->col_list && s->col_back)
        for (int k = 0; k < n_cols; ++k) s->col_list[k] = s->col_back[cols[k]];
    const int nr = s->nred;
    int err = 0;
    if (new_point || !s->x_last || !s->y_last || !same_point(x, s->x_last, nr) || !same_point(y, s->y_last, nr)) {
        if (s->x_last) std::memcpy(s->x_last, x, sizeof(double) * static_cast<size_t>(nr));
        if (s->y_last) std::memcpy(s->y_last, y, sizeof(double) * static_cast<size_t>(nr));
        new_point = 1;
        mip_undo_pre_stack(s, nullptr, s->work_x, x, &err);
        if (err) {
            if (s->x_last) std::memset(s->x_last, 0xff, sizeof(double) * static_cast<size_t>(nr));
            return 1;
        }
        if (s->y_orig) {
            std::memset(s->y_orig, 0, sizeof(double) * static_cast<size_t>(s->ncols));
            for (int k = 0; k < nr; ++k)
                if (s->col_back && s->col_back[k] >= 0) s->y_orig[s->col_back[k]] = y[k];
        }
        pass_bounds_up(parent, s);
    }
    const int orow = row >= 0 && s->row_back ? s->row_back[row] : row;
    int rc = 0;
    {
        ParentGuard guard(parent, nullptr, nullptr, false);
        rc = reinterpret_cast<KXhessdccalcFunc>(parent->hessdccalc)(parent, parent->hessdccalc_data, orow, s->work_x,
                                                                    s->y_orig, s->lb_save, s->ub_save, new_point,
                                                                    n_cols, s->col_list, out);
    }
    move_errors(model, parent);
    return rc;
}

int layered_MIP_caller(KXmodel model, void *orig_data, double objective, const double *x)
{
    KXmodel orig = static_cast<KXmodel>(orig_data);
    if (!orig || !orig->mip_callback || !model || !model->presolve_stack) return 0;
    MIPSolution *om = orig->mipsol;
    if (!om || !om->x) return 0;
    /* replay into a copy first: a failed replay leaves the record as it was */
    double *xo = nullptr;
    if (DoubleCalloc(&xo, static_cast<uint64_t>(orig->n_vars) + 1, "mippre", __LINE__)) return 0;
    int err = 0;
    mip_undo_pre_stack(model->presolve_stack, nullptr, xo, x, &err);
    if (err) {
        KXI_Free(&xo);
        return 0;
    }
    std::memcpy(om->x, xo, sizeof(double) * static_cast<size_t>(orig->n_vars));
    KXI_Free(&xo);
    om->mip_obj = objective;
    if (const MIPSolution *rm = model->mipsol) {
        om->MIPstatus = rm->MIPstatus;
        om->best_bound = rm->best_bound;
        om->branch_count = rm->branch_count;
        om->lp_count = rm->lp_count;
        om->active_nodes = rm->active_nodes;
        om->sim_iter = rm->sim_iter;
        om->n_sols = rm->n_sols;
    }
    return reinterpret_cast<KXsolutionFunc>(orig->mip_callback)(orig, orig->mip_callback_data, objective, om->x);
}

int layered_MIP_caller_install_mip(KXmodel model, void *orig_data, double *x, double bound)
{
    KXmodel orig = static_cast<KXmodel>(orig_data);
    if (!orig || !orig->mip_inssol_callback || !model || !model->presolve_stack || !x) return 0;
    double *xo = nullptr;
    if (DoubleCalloc(&xo, static_cast<uint64_t>(orig->n_vars) + 1, "mippre", __LINE__)) return 0;
    int err = 0;
    mip_undo_pre_stack(model->presolve_stack, nullptr, xo, x, &err);
    int rc = 0;
    if (!err) rc = orig->mip_inssol_callback(orig, orig->mip_inssol_data, xo, bound);
    KXI_Free(&xo);
    return rc;
}

int layered_MIP_caller_install_mip_obj(KXmodel model, void *orig_data, double *value, double *value2)
{
    KXmodel orig = static_cast<KXmodel>(orig_data);
    if (!orig || !orig->mip_insobj_callback || !model) return 0;
    return orig->mip_insobj_callback(orig, orig->mip_insobj_data, value, value2);
}

} // extern "C"
