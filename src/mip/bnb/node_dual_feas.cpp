/* Dual feasibility of a node LP solution: the dual objective with the
 * largest dual infeasibility, and a relative measure of the infeasibility.
 * Both read the working model's solution record over its rows and the cut
 * rows that follow them. */
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "korva.h"
#include "model/model.h"

namespace {

using cuts_info_fn = int (*)(KXmodel, int *, char *);

#if defined(KORVA_TEST_HOOKS)
cuts_info_fn g_cuts_info = nullptr;
#endif

/* Rows of the working model that the checks read: its own and the cut rows. */
int checked_rows(const bnb *b)
{
    cuts_info_fn fn = KXgetCutsInfo;
#if defined(KORVA_TEST_HOOKS)
    if (g_cuts_info) fn = g_cuts_info;
#endif
    int ncut = 0;
    if (fn(b->model, &ncut, nullptr) != 0 || ncut < 0) ncut = 0;
    const int m = b->lpdata.m;
    const int avail = b->model->n_cons - m;
    return m + (ncut < avail ? ncut : avail > 0 ? avail : 0);
}

/* Measure of one reduced-cost violation w > 0 of a column with cost c. */
double measure(double w, double c, int n)
{
    const double u = std::fabs(c);
    if (u < 1.0) return w;
    if (w <= u * 1e-11) return 0.0;
    const double s = std::sqrt(u / n);
    return s >= 1.0 ? w / s : w;
}

bool usable(const bnb *b)
{
    const KXmodel m = b->model;
    return m && m->sol && m->sol->dj && m->sol->y && m->sol->col_status && !b->lpdata.has_nl;
}

/* Running maximum over the rows' sign violations; sum gets rhs * t when given. */
double row_violations(const bnb *b, int rows, double dtol, double start, double *sum)
{
    const KXmodel m = b->model;
    const double sigma = b->lpdata.objsign;
    double run = start;
    for (int i = 0; i < rows; ++i) {
        const double t = sigma * m->sol->y[i];
        if (sum) *sum += m->rhs[i] * t;
        switch (m->con_type[i]) {
        case 'G':
            if (t < -dtol) run = std::fmax(run, -t);
            break;
        case 'L':
            if (t > dtol) run = std::fmax(run, t);
            break;
        case 'N':
            if (std::fabs(t) > dtol) run = std::fmax(run, std::fabs(t));
            break;
        default:
            break;
        }
    }
    return run;
}

}  // namespace

#if defined(KORVA_TEST_HOOKS)
extern "C" void kxi_test_set_cuts_info(int (*fn)(KXmodel, int *, char *)) { g_cuts_info = fn; }
#endif

int make_dual_feas(bnb *b, double *dualobj, double *maxinf, int usebound, double bound)
{
    if (b->dual_check_off || !usable(b)) return 0;
    const KXmodel m = b->model;
    const int n = b->lpdata.n;
    const double sigma = b->lpdata.objsign;
    const double dtol = std::fmin(b->tol.feas_tol, 1e-7);
    double z = 0.0;
    KXgetObjective(m, &z);
    double sum = 0.0, maxabs = 0.0, maxrel = 0.0, err = 0.0;
    for (int j = 0; j < n; ++j) {
        const double d = m->sol->dj[j];
        if (!(std::fabs(d) > dtol)) continue;
        const double l = sigma * d, lo = m->lower[j], up = m->upper[j];
        const bool lfin = lo > -1e30, ufin = up < 1e30;
        if (!lfin && !ufin) {
            maxabs = std::fmax(maxabs, std::fabs(l));
        } else if (!lfin) {
            if (l <= 0.0) {
                sum += up * l;
            } else {
                maxabs = std::fmax(maxabs, l);
                err += std::fabs(up * l);
                maxrel = std::fmax(maxrel, measure(l, m->obj_coef[j], n));
            }
        } else if (!ufin && l < 0.0) {
            maxabs = std::fmax(maxabs, -l);
            err += std::fabs(lo * l);
            maxrel = std::fmax(maxrel, measure(-l, m->obj_coef[j], n));
        } else {
            sum += l < 0.0 ? up * l : lo * l;
        }
    }
    double run = maxrel;
    if (maxrel > dtol || err > 1e-8 * std::fabs(z)) {
        if (maxabs <= dtol) {
            run = maxabs;
        } else {
            *dualobj = sigma * sum + b->lpdata.objconst;
            *maxinf = maxabs;
            return 0;
        }
    }
    run = row_violations(b, checked_rows(b), dtol, run, &sum);
    *dualobj = sigma * sum + b->lpdata.objconst;
    *maxinf = run;
    if (!(run < dtol)) return 0;
    if (std::fabs(*dualobj - z) <= (std::fabs(z) + 1.0) * b->tol.rel_opt_tol) return 1;
    return usebound && sigma * *dualobj >= sigma * bound ? 1 : 0;
}

double cal_rel_dual_feas(bnb *b)
{
    if (b->dual_check_off || !usable(b)) return b->dinf_default;
    const KXmodel m = b->model;
    const int n = b->lpdata.n;
    const double sigma = b->lpdata.objsign;
    const double dtol = std::fmin(b->tol.feas_tol, 1e-7);
    double z = 0.0;
    KXgetObjective(m, &z);
    double rel = 0.0, err = 0.0;
    for (int j = 0; j < n; ++j) {
        const double d = m->sol->dj[j];
        if (!(std::fabs(d) > dtol)) continue;
        const double w = sigma * d, lo = m->lower[j], up = m->upper[j];
        const int st = m->sol->col_status[j];
        const bool lfin = lo > -1e30, ufin = up < 1e30;
        bool violated = false;
        if (lfin && !ufin) {
            if (w < 0.0) violated = true, err += st < 0 ? std::fabs(lo * w) : 0.0;
        } else if (!lfin && ufin) {
            if (w > 0.0) violated = true, err += st < 0 ? std::fabs(up * w) : 0.0;
        } else if (lfin && ufin) {
            if (w < 0.0 && st == -1) violated = true, err += std::fabs(lo * w);
            if (w > 0.0 && st == -2) violated = true, err += std::fabs(up * w);
        } else {
            violated = w != 0.0;
        }
        if (violated) rel = std::fmax(rel, measure(std::fabs(w), m->obj_coef[j], n));
    }
    if (rel <= dtol) rel = row_violations(b, checked_rows(b), dtol, rel, nullptr);
    if (err < 1e-8 * std::fabs(z)) return std::fmax(b->dinf_floor, rel);
    return b->dinf_default;
}
