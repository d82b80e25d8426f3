/* Stored bases of the nodes of the search. */
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/basic_pool.h"

void bnb_free_basic(bnb *b, int nd)
{
    if (nd < 0) return;
    node &rec = b->node_pool.nodes[nd];
    if (rec.basis != -1) {
        /* the node's own use of the slot goes; the slot is free once no
         * other node uses it */
        node_dec_usebasic(&b->basic_pool, rec.basis);
        if (node_usebasic(&b->basic_pool, rec.basis) == 0) node_make_basic_free(&b->basic_pool, rec.basis);
    }
    rec.basis = -1;
}
