/* Least forms of neighbouring services not built yet: the duplicate and
 * dominance reductions find nothing; the row maxima are recorded (weak: the
 * working data's own definition replaces it). */
#include <cmath>

#include "presolve/mip/neighbours.h"

extern "C" {

__attribute__((weak)) void lpdata_set_rmax(lpdata *lp, double *rmax, const int *colstat)
{
    const lmat *ar = lp->arow;
    for (int i = 0; i < lp->m; ++i) {
        double best = 0.0;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int j = ar->subs[p];
            if (ar->vals[p] != 0.0 && (!colstat || colstat[j] >= 0)) best = std::fmax(best, std::fabs(ar->vals[p]));
        }
        rmax[i] = best;
    }
}

int mippre_check_dup_sing(mippre_data *, poststack *, const BandBPam *, mippre_size *, int, int *, void *, int)
{
    return 0;
}

int mip_check_j_dup_row2(mippre_data *, int, poststack *, const BandBPam *, mippre_size *, void *, void *, int *, int,
                         int *, int *)
{
    return 0;
}

} // extern "C"
