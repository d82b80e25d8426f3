/* Judging a simplex result: the event check that tells the LP solve loop
 * whether a result stands or how to retry, the two acceptance tests for
 * residual infeasibilities, and the folding of factorisation counters. */
#include <cmath>

#include "lu/lu_dispatch.h"
#include "model/model.h"
#include "optimize/lp_driver.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;

/* Positions in the solution record's run measures of the final basis
 * (condition estimates, ynorm, then the dual and primal tolerances). */
enum { KXI_RM_CONDEST2 = 1, KXI_RM_YNORM = 3, KXI_RM_DTOL = 5, KXI_RM_PTOL = 6 };

struct Tols {
    double feastol = 1e-7, opttol = 1e-7;
    int print = 0;
};

Tols read_tols(KXmodel model)
{
    Tols t;
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &t.feastol);
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &t.opttol);
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &t.print);
    return t;
}

double info_d(KXmodel model, int item, double fallback)
{
    double v = fallback;
    if (KXgetInfo(model, item, &v)) return fallback;
    return v;
}

} // namespace

extern "C" {

void update_lufact_count(KXmodel model, glp *g)
{
    if (!model || !g) return;
    ModelSolution *s = model->sol;
    int v = 0;
    if (KXI_lu_get_iinfo(g, 21500, &v) == 0 && s) s->refac_ok += v;
    if (KXI_lu_get_iinfo(g, 21501, &v) == 0 && s) s->refac_stab += v;
    const int rc = KXI_lu_get_iinfo(g, 21502, &v);
    if (rc == 0 && s) s->refac_total += v;
    if (s && (rc == 0 || s)) {
        s->cutoff_counts[0] += g->ncutoff1;
        s->cutoff_counts[1] += g->ncutoff2;
    }
}

void update_lubase_count(KXmodel model, glp *g)
{
    if (!model || !g || !model->sol) return;
    int v = 0;
    for (int k = 0; k < 3; ++k)
        if (KXI_lu_get_iinfo(g, 21500 + k, &v) == 0) model->sol->carry_refac[k] += v;
}

int kxi_accept_priminf(KXmodel model)
{
    if (!model) return 0;
    const Tols t = read_tols(model);
    const ModelSolution *s = model->sol;
    const double g = std::fmax(t.feastol, s ? s->run_measures[KXI_RM_PTOL] : 0.0);
    double l, h, kappa;
    if (const glp *inst = model->glp) {
        l = inst->pinf_rec[1];
        h = inst->pinf_rec[0];
        kappa = inst->cond1est_B;
    } else {
        h = l = info_d(model, KX_DINFO_PINFEAS, 0.0);
        kappa = info_d(model, 11240, 1.0);
    }
    if (h > std::fmax(g, 10.0 * t.feastol) && l > std::fmax(kEps * kappa, g)) return 0;
    if (t.print > 0)
        KXlogmod(model, 1, "\nWarning: accepting primal infeasibility (%12.6e), condest=%.8e", h, kappa);
    return 1;
}

int kxi_accept_dualinf(KXmodel model)
{
    if (!model) return 0;
    const Tols t = read_tols(model);
    const ModelSolution *s = model->sol;
    const double e = std::fmax(t.opttol, s ? s->run_measures[KXI_RM_DTOL] : 0.0);
    double g, d, kappa, y, u;
    int m;
    if (const glp *inst = model->glp) {
        g = inst->dinf_rec[1];
        d = inst->dinf_rec[0];
        kappa = inst->cond1est_B;
        y = inst->ynorm;
        m = inst->m;
        u = inst->pobj;
    } else {
        kappa = 1.0 / t.opttol;
        if (s) kappa = std::fmax(kappa, std::fmax(s->basis_condest, s->run_measures[KXI_RM_CONDEST2]));
        g = d = info_d(model, KX_DINFO_DINFEAS, 0.0);
        y = s ? s->run_measures[KXI_RM_YNORM] : 0.0;
        m = model->n_cons;
        u = info_d(model, KX_DINFO_POBJ, 0.0);
    }
    const double tt = 10.0 * std::fmax(kEps * kappa, e);
    const double per_row = m > 0 ? t.opttol * y / m : 0.0;
    if (g > std::fmax(e, 10.0 * t.opttol) && g > tt && d > tt && d > kEps * std::fabs(u) && d > per_row) return 0;
    if (t.print > 0)
        KXlogmod(model, 1, "\nWarning: accepting dual infeasibility (%12.6e), condest=%.8e, ynorm=%.8e", g, kappa,
                 y);
    return 1;
}

int do_the_event_check(KXmodel model, int r)
{
    if (!model) return 0;
    const Tols t = read_tols(model);
    int scale_param = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_SCALE, &scale_param);
    const glp *g = model->glp;
    if (!g) return KXI_EVENT_NONE;
    const bool talk = t.print > 0;
#define say(...)                                                                                                   \
    do {                                                                                                               \
        if (talk) KXlogmod(model, 1, __VA_ARGS__);                                                                     \
    } while (0)
    const double ppfeas = g->pinf_rec[1]; /* relative */
    const double ddfeas = g->dinf_rec[0];
    const int primal = model->sol ? model->sol->primal_status : 0;
    if (g->niter == 0.0 && r == KXERR_NUMERIC_INSTABILITY) {
        say("\nWarning: initial basis singular,\nWarning: crashing a new basis...");
        return KXI_EVENT_SINGULAR_START;
    }
    if (g->scal > 0) {
        if (r == KXERR_NUMERIC_INSTABILITY) {
            say("\nWarning: numerical instability,\nWarning: optimizing unscaled model...");
            return KXI_EVENT_UNSTABLE_SCALED;
        }
        if (primal == 2) {
            if (ppfeas > 10.0 * t.feastol) {
                say("\nWarning: descaled solution is not primal feasible (ppfeas=%12.6e)", ppfeas);
                if (kxi_accept_priminf(model)) return KXI_EVENT_NONE;
                say("\nWarning: optimizing unscaled model...");
                return KXI_EVENT_PRIMAL_INFEAS;
            }
            if (ddfeas > 10.0 * t.opttol) {
                say("\nWarning: descaled solution is not dual feasible (ddfeas=%12.6e)", ddfeas);
                if (kxi_accept_dualinf(model)) return KXI_EVENT_NONE;
                say("\nWarning: optimizing unscaled model...");
                return KXI_EVENT_DUAL_INFEAS;
            }
        } else if (primal == 10) {
            if (ddfeas > 10.0 * t.opttol) {
                say("\nWarning: descaled cutoff solution is not dual feasible (ddfeas=%12.6e)", ddfeas);
                if (kxi_accept_dualinf(model)) return KXI_EVENT_NONE;
                say("\nWarning: optimizing unscaled model...");
                return KXI_EVENT_CUTOFF_DUAL_INFEAS;
            }
        } else if (primal == 3) {
            if (t.feastol > ppfeas) {
                say("\nWarning: descaled solution is primal feasible (ppfeas=%12.6e, ddfeas=%12.6e),\nWarning: "
                    "optimizing unscaled model...",
                    ppfeas, ddfeas);
                return KXI_EVENT_FALSE_INFEAS;
            }
            const double kappa = g->cond1est_B;
            double k = -1.0;
            if (kEps * kappa > 0.0) k = std::fmin(-1.0, std::floor(std::log10(kEps * kappa)) + 1.0);
            if (std::pow(10.0, k) > ppfeas) {
                say("\nWarning: scaled solution is near (primal) feasible (ppfeas=%12.6e, ddfeas=%12.6e),\nWarning: "
                    "optimizing unscaled model...",
                    ppfeas, ddfeas);
                return KXI_EVENT_FALSE_INFEAS;
            }
        }
    } else {
        if (r == KXERR_NUMERIC_INSTABILITY) {
            say("\nWarning: numerical instability,\nWarning: optimizing model using another method...");
            return KXI_EVENT_UNSTABLE_UNSCALED;
        }
        if (g->scal == 0 && primal == 2) {
            if (ppfeas > 10.0 * t.feastol) {
                say("\nWarning: solution to the original model is not primal feasible (ppfeas=%12.6e)", ppfeas);
                if (kxi_accept_priminf(model)) return KXI_EVENT_NONE;
                say("\nWarning: optimizing unscaled model...");
                return KXI_EVENT_PRIMAL_INFEAS;
            }
            if (ddfeas > 10.0 * t.opttol) {
                say("\nWarning: solution to the original model is not dual feasible (ddfeas=%12.6e)", ddfeas);
                if (kxi_accept_dualinf(model)) return KXI_EVENT_NONE;
                say("\nWarning: reoptimizing model...");
                return KXI_EVENT_DUAL_INFEAS;
            }
        }
    }
    say("\n");
#undef say
    return KXI_EVENT_NONE;
}

} // extern "C"
