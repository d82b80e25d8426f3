/* Least forms of services the node LP solve calls before their parts
 * exist (weak: the real ones replace them). */
#include <algorithm>

#include "mip/bnb/node_lp_standin_calls.h"
#include "nlp/objective_slacks.h"

__attribute__((weak)) double bnb_local_bound_obj(bnb *, double v) { return v; }

__attribute__((weak)) void bnb_KXcalSlacks(bnb *b, const double *x, double *slack, int *err)
{
    int status = 0;
    const int rc = KXcalSlacks(b->model, x, slack, &status, 0, 0);
    if (err) *err = rc != 0 ? rc : status;
}

__attribute__((weak)) double do_slack_feas(const double *slack, const lpdata *lp)
{
    double worst = 0.0;
    if (!slack || !lp || !lp->rtype) return worst;
    for (int i = 0; i < lp->m; ++i) {
        const double s = slack[i];
        switch (lp->rtype[i]) {
        case LPD_ROW_E: worst = std::max(worst, s < 0 ? -s : s); break;
        case LPD_ROW_G: worst = std::max(worst, s); break;
        case LPD_ROW_L: worst = std::max(worst, -s); break;
        default: break;
        }
    }
    return worst;
}

__attribute__((weak)) int bnb_check_cuts_vio(double, bnb *, const double *, int *err, double *, int)
{
    if (err) *err = 0;
    return 0;
}
