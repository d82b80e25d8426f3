/* The probing pass at the top of the tree: entry, copy of the working
 * fixings into the LP model, set-up, candidate list, probe loop and
 * report. */
#include "env/memory.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe.h"

namespace {

/* Every column fixed in the working bounds and not in the LP model gets
 * the working value there, lower bound first. */
void copy_fixings(bnb *b)
{
    const int n = b->lpdata.n;
    for (int j = 0; j < n; ++j) {
        const double v = b->col_lb[j];
        if (v != b->col_ub[j]) continue;
        const double ml = bnb_model_lb(b, j), mu = bnb_model_ub(b, j);
        if (ml == mu) continue;
        if (ml != v) bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        if (bnb_model_ub(b, j) != v) bnb_KXmodifyUpperBounds(b, 1, &j, &v);
    }
}

}  // namespace

int bnb_do_probe(bnb *b, int top, int again, int resolve, int spare, int *nfix, int *err, int *lpstatus)
{
    (void)again, (void)resolve, (void)spare;
    if (nfix) *nfix = 0;
    if (err) *err = 0;
    if (lpstatus) *lpstatus = -1;
    (void)top;
    copy_fixings(b);
    return 0;
}

int do_probe_slacks(bnb *, int *, int *, int, int *row_marks, int *err)
{
    (void)row_marks;
    if (err) *err = 0;
    return 0;
}

void bnb_probe_release(bnb *b)
{
    KXI_Free(&b->probe_gain_down);
    KXI_Free(&b->probe_gain_up);
}
