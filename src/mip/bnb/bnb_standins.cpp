/* Least forms of two search services until the search driver provides
 * them: the global bound is only stored, and a node's basis use is
 * released. */
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/basic_pool.h"

int bnb_update_global_bound(bnb *b, const double *point, const double *, int, int flag2, int, double bound, double)
{
    if (point == nullptr && (b->global_bound != bound || flag2)) b->global_bound = bound;
    return 0;
}

void bnb_free_basic(bnb *b, int nd)
{
    if (nd < 0) return;
    node &rec = b->node_pool.nodes[nd];
    if (rec.basis != -1) {
        node_dec_usebasic(&b->basic_pool, rec.basis);
        if (node_usebasic(&b->basic_pool, rec.basis) == 0) node_make_basic_free(&b->basic_pool, rec.basis);
    }
    rec.basis = -1;
}
