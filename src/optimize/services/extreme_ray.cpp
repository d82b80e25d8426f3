/* A direction of unboundedness from the final basis of a simplex solve: a
 * nonbasic variable whose reduced cost improves the objective enters, and
 * one forward basis solve gives how every basic variable moves with it.
 * The duals and reduced costs are those of the final basis, recomputed with
 * one BTRAN of the basic costs, since the record's may date from an earlier
 * basis when the simplex stopped on an unbounded column. */
#include <cmath>

#include "model/model.h"
#include "optimize/services/ranging.h"

using kxi_ranging::Buf;

namespace {

constexpr double kInf = 1e30;
constexpr double kBlock = 1e-9; /* a move toward a finite bound above it blocks a ray */

struct RayWork {
    KXmodel model;
    int n = 0, m = 0, sense = 1;
    double tol = 1e-7;
    const int *cs = nullptr, *rs = nullptr;
    Buf<int> posvar;        /* m: variable basic at each position, -1 none */
    Buf<double> y, d;       /* m duals, n+m reduced costs */
    Buf<int> iind, oind;    /* m: solve input and output indices */
    Buf<double> ival, oval; /* m */
    int ocount = 0;
    explicit RayWork(KXmodel md) : model(md) {}

    double slack_coef(int i) const { return model->con_type[i] == 'G' ? -1.0 : 1.0; }
    bool make()
    {
        const int mm = m > 0 ? m : 1;
        return posvar.make(mm) && y.make(mm) && d.make(n + m) && iind.make(mm) && oind.make(mm) && ival.make(mm) &&
               oval.make(mm);
    }
};

/* Duals of the final basis and the reduced costs of every variable. */
int final_duals(RayWork &w)
{
    const KXmodel md = w.model;
    for (int p = 0; p < w.m; ++p) w.posvar[p] = -1;
    for (int v = 0; v < w.n + w.m; ++v) {
        const int s = v < w.n ? w.cs[v] : w.rs[v - w.n];
        if (s >= 0 && s < w.m && w.posvar[s] < 0) w.posvar[s] = v;
    }
    int cnt = 0;
    for (int p = 0; p < w.m; ++p) {
        const int v = w.posvar[p];
        if (v >= 0 && v < w.n && md->obj_coef[v] != 0.0) {
            w.iind[cnt] = p;
            w.ival[cnt++] = md->obj_coef[v];
        }
    }
    int oc = 0;
    if (cnt > 0)
        if (int rc = KXdoBTRAN(md, &cnt, w.iind.p, w.ival.p, &oc, w.oind.p, w.oval.p)) return rc;
    for (int k = 0; k < oc; ++k) w.y[w.oind[k]] = w.oval[k];
    for (int j = 0; j < w.n; ++j) {
        double dj = md->obj_coef[j];
        for (int e = md->col_beg[j]; e < md->col_beg[j] + md->col_len[j]; ++e) dj -= w.y[md->row_ndx[e]] * md->coef[e];
        w.d[j] = dj;
    }
    for (int i = 0; i < w.m; ++i) w.d[w.n + i] = -w.slack_coef(i) * w.y[i];
    return 0;
}

/* Direction (+1 or -1) in which variable v improves the objective, 0 when
 * it does not qualify. */
int qualifies(const RayWork &w, int v)
{
    const int s = v < w.n ? w.cs[v] : w.rs[v - w.n];
    const double dv = w.d[v];
    const bool minimise = w.sense != -1;
    if (s == -1) return (minimise ? dv < -w.tol : dv > w.tol) ? 1 : 0;
    if (s == -2 && v < w.n) return (minimise ? dv > w.tol : dv < -w.tol) ? -1 : 0;
    return 0;
}

/* FTRAN of the column of v into oind/oval. */
int solve_column(RayWork &w, int v)
{
    const KXmodel md = w.model;
    int cnt = 0;
    if (v < w.n) {
        for (int e = md->col_beg[v]; e < md->col_beg[v] + md->col_len[v]; ++e) {
            w.iind[cnt] = md->row_ndx[e];
            w.ival[cnt++] = md->coef[e];
        }
    } else {
        w.iind[0] = v - w.n;
        w.ival[0] = w.slack_coef(v - w.n);
        cnt = 1;
    }
    w.ocount = 0;
    if (cnt == 0) return 0;
    return KXdoFTRAN(md, &cnt, w.iind.p, w.ival.p, &w.ocount, w.oind.p, w.oval.p);
}

/* Lower and upper bound of variable v in the model's slack convention. */
void bounds_of(const RayWork &w, int v, double *lo, double *hi)
{
    if (v < w.n) {
        *lo = w.model->lower[v];
        *hi = w.model->upper[v];
        return;
    }
    const char t = w.model->con_type[v - w.n];
    *lo = t == 'N' ? -kInf : 0.0;
    *hi = t == 'E' ? 0.0 : kInf;
}

/* True when the solved direction of entering variable v (direction dir)
 * moves no basic variable toward a finite bound. */
bool is_ray(const RayWork &w, int dir)
{
    for (int k = 0; k < w.ocount; ++k) {
        const int b = w.posvar[w.oind[k]];
        if (b < 0) continue;
        const double move = -dir * w.oval[k];
        double lo, hi;
        bounds_of(w, b, &lo, &hi);
        if ((move < -kBlock && lo > -kInf) || (move > kBlock && hi < kInf)) return false;
    }
    return true;
}

} // namespace

extern "C" int KXgetExtremeRay(KXmodel model, int *rayIndex, double *colRay, double *rowRay)
{
    if (!rayIndex && !colRay && !rowRay) return KXERR_ILLEGAL_NULL_POINTER;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const ModelSolution *S = model->sol;
    if (!S || S->model_status == 6 || model->model_state == 13 || S->basic_status == 13 ||
        (!S->x && model->n_vars > 0) || S->primal_status == 13)
        return KXERR_INFO_NOT_AVAILABLE;
    RayWork w(model);
    if (int rc = KXgetInfo(model, KX_IINFO_NUM_VARS, &w.n)) return rc;
    if (int rc = KXgetInfo(model, KX_IINFO_NUM_CONS, &w.m)) return rc;
    if (!w.make()) return KXERR_OUT_OF_MEMORY;
    if (!S->col_status || !S->row_status) return KXERR_INFO_NOT_AVAILABLE;
    if (colRay)
        for (int j = 0; j < w.n; ++j) colRay[j] = 0.0;
    if (rowRay)
        for (int i = 0; i < w.m; ++i) rowRay[i] = 0.0;
    if (int rc = KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &w.tol)) return rc;
    if (int rc = KXgetBasis(model, S->col_status, S->row_status)) return rc;
    w.cs = S->col_status;
    w.rs = S->row_status;
    w.sense = model->obj_sense == -1 ? -1 : 1;
    if (int rc = final_duals(w)) return rc;

    /* columns first, then row slacks; on an unbounded verdict the first
     * candidate whose direction is a ray, else the first candidate */
    int first = -1, first_dir = 0, chosen = -1, dir = 0, solved = -1;
    const bool unbounded = S->model_status == 4;
    for (int v = 0; v < w.n + w.m; ++v) {
        const int q = qualifies(w, v);
        if (!q) continue;
        if (first < 0) {
            first = v;
            first_dir = q;
            if (!unbounded) break;
        }
        if (int rc = solve_column(w, v)) return rc;
        solved = v;
        if (is_ray(w, q)) {
            chosen = v;
            dir = q;
            break;
        }
    }
    if (chosen < 0) {
        if (first < 0) return KXERR_INTERNAL_ERROR;
        chosen = first;
        dir = first_dir;
    }
    if (solved != chosen)
        if (int rc = solve_column(w, chosen)) return rc;
    for (int k = 0; k < w.ocount; ++k) {
        const int b = w.posvar[w.oind[k]];
        if (b < 0) continue;
        const double r = -dir * w.oval[k];
        if (b < w.n) {
            if (colRay) colRay[b] = r;
        } else if (rowRay) {
            rowRay[b - w.n] = r;
        }
    }
    if (chosen < w.n) {
        if (colRay) colRay[chosen] = dir;
        if (rayIndex) *rayIndex = chosen;
    } else {
        if (rowRay) rowRay[chosen - w.n] = 1.0;
        if (rayIndex) *rayIndex = -(chosen - w.n + 1);
    }
    return 0;
}
