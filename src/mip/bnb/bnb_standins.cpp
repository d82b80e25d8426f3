/* Least forms of services of neighbouring parts of the MIP engine. */
#include <algorithm>

#include "env/run_control.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "model/model.h"

void bnb_set_bestbound(bnb *b, double bound)
{
    const double s = b->lpdata.objsense < 0 ? -1.0 : 1.0;
    double v = bound;
    if (b->outer_bound_mode == 0) v = s * std::min(s * v, b->max_global_bound);
    if (b->model && b->model->mipsol) b->model->mipsol->best_bound = v;
    if (b->orig_model && b->orig_model->mipsol && !(b->sub_mode && b->outer_bound_mode < 2))
        b->orig_model->mipsol->best_bound = v;
}

int bnb_add_objcut(bnb *) { return 0; }

int bnb_rec_cost_fixing_ini(bnb *, int, int *nfixed)
{
    if (nfixed) *nfixed = 0;
    return 0;
}

int bnb_delete_all_cuts(bnb *) { return 0; }
