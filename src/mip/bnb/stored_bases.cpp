/* Stored bases of the nodes of the search: when a basis is kept, how large
 * its slot is, how far the pool may grow for it, and how a stored basis is
 * fitted to the current bounds before it is loaded. */
#include "mip/bnb/stored_bases.h"

#include <cstdio>

#include "mip/cuts/cut_pool.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/modification.h"
#include "model/model.h"

namespace {

int cut_count(KXmodel model)
{
    int u = 0;
    if (KXgetCutsInfo(model, &u, nullptr) || u < 0) u = 0;
    return u;
}

/* Growth request when the pool has no free slot: only a little room for
 * shallow nodes while the pool is large next to the node pool. */
int growth_request(const bnb *b, int node, bool pool_large)
{
    if (b->strat.keep_in_mem) return 1;
    if (!pool_large) return 1;
    if (node < 0) return 0;
    const int depth = b->node_pool.nodes[node].depth;
    return depth < 50 ? 51 - depth : 0;
}

}  // namespace

int bnb_storebasic_pool(bnb *b, int node, int *stat_buf)
{
    const int n = b->lpdata.n, m = b->lpdata.m;
    const int u = cut_count(b->model);
    const int rows = m + u;
    int *cst = stat_buf, *rst = stat_buf + n;
    int slot = -1;
    if (!b->nonlinear && KXgetBasis(b->model, cst, rst) == 0) {
        basic_pool &pool = b->basic_pool;
        int need = 2, mode = 0;
        bool large = false;
        if (pool.bits_form) {
            large = 8LL * b->node_pool.capacity < static_cast<long long>(pool.nslots) * pool.rec_size;
        } else {
            /* the record length is counted from the statuses themselves, so a
             * basis whose basic count is off still packs */
            int nbasic = 0, nonbasic = 0, at_up = 0, at_lo = 0;
            for (int j = 0; j < n; ++j) {
                const int st = cst[j];
                if (st >= 0) {
                    ++nbasic;
                    continue;
                }
                ++nonbasic;
                if (st == -2) ++at_up;
                else if (st == -1) ++at_lo;
                else ++at_up, ++at_lo; /* free or between bounds: listed in both modes */
            }
            for (int i = 0; i < rows; ++i) (rst[i] >= 0 ? nbasic : nonbasic)++;
            if (pool.list_mode == 2) {
                need = nonbasic + 2;
            } else {
                mode = at_up < at_lo ? 1 : 0;
                need = nbasic + 2 + (mode ? at_up : at_lo);
            }
            if (pool.list_mode != 2 && rows > 0)
                large = b->node_pool.capacity < static_cast<long long>(pool.store_cap) * 10 / rows;
        }
        const int grow = pool.list_mode == 2 && !pool.bits_form ? 1 : growth_request(b, node, large);
        slot = node_get_free_basic(&pool, need, grow);
        if (slot >= 0 && node_pack_basic(&pool, slot, cst, rst, rows, n, need, mode, b->model) > 1) {
            /* a record that does not fit its slot is not kept */
            node_make_basic_free(&pool, slot);
            slot = -1;
        }
    }
    if (node >= 0) b->node_pool.nodes[node].basis = slot;
    return slot;
}

int bnb_loadbasic_pool(bnb *b, int node, int *stat_buf, double *bound_work, int *rows_out, int check_first)
{
    KXmodel model = b->model;
    const int n = b->lpdata.n, m = b->lpdata.m;
    const int u = cut_count(model);
    if (rows_out) *rows_out = 0;
    int rc = 0;
    if (bound_work) rc = bnb_update_bounds_stack(b, bound_work);
    const int slot = node >= 0 ? b->node_pool.nodes[node].basis : -1;
    if (slot < 0) {
        if (b->print_level > 3 && !b->nonlinear && model->log_func && node >= 0 &&
            b->node_pool.nodes[node].parent >= 0) {
            char line[64];
            char *buf = b->msg_buf && b->msg_len > 0 ? b->msg_buf : line;
            const size_t len = b->msg_buf && b->msg_len > 0 ? static_cast<size_t>(b->msg_len) : sizeof line;
            std::snprintf(buf, len, "\n no basic on this node \n");
            model->log_func(model, buf, model->log_data);
        }
        return rc;
    }
    int *cst = stat_buf, *rst = stat_buf + n;
    if (!node_unpack_basic(&b->basic_pool, slot, cst, rst, m + u, n, rows_out, model)) {
        b->top_sol_loaded = 0;
        return 0;
    }
    /* a bound that went infinite since the basis was stored cannot hold the
     * column: it moves to its other bound */
    for (int j = 0; j < n; ++j) {
        if (cst[j] == -2 && model->upper[j] >= 1e30) cst[j] = -1;
        else if (cst[j] == -1 && model->lower[j] <= -1e30) cst[j] = -2;
    }
    if (int lrc = KXloadBasis(model, cst, rst)) return lrc;
    b->top_sol_loaded = 2;
    const int t = b->strat.makecut_inactive_count;
    if (check_first && t > 0) {
        const int back = KXcheckBasisSlackCounter(model, rst, t, 0, 3);
        if (back > 0) {
            if (rows_out) *rows_out = -1;
            return back;
        }
    }
    const int back = KXcheckBasisSlackCounter(model, rst, t, 1, 3);
    if (back > 0 && rows_out) *rows_out = -1;
    return back;
}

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
