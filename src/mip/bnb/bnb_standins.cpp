/* Least forms of services of neighbouring parts of the MIP engine. */
#include <algorithm>

#include "env/run_control.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "model/model.h"

int bnb_add_objcut(bnb *) { return 0; }

int bnb_rec_cost_fixing_ini(bnb *, int, int *nfixed)
{
    if (nfixed) *nfixed = 0;
    return 0;
}

int bnb_delete_all_cuts(bnb *) { return 0; }
