/* Least forms of neighbouring services the tree tightening calls. */
#include <algorithm>

#include "mip/tighten/tighten_standin_calls.h"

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

__attribute__((weak)) int gub_fixing(bnb *, int, int, int *count)
{
    if (count) *count = 0;
    return 0;
}
