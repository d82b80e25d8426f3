/* A branch-and-bound record filled for the node-store tests, without the
 * search's load: the working data and integer data of a model, the bound
 * and right-hand-side copies, the bound stacks, the work areas and the
 * tolerances the node store reads.  The record is released by the owner's
 * destructor, also after a failed assertion. */
#ifndef KORVA_TESTS_MIP_NODES_BNB_FIXTURE_H
#define KORVA_TESTS_MIP_NODES_BNB_FIXTURE_H

#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_orders.h"
#include "mip/nodes/node_pool.h"
#include "mip/nodes/solution.h"

namespace bnbfx {

/* Fills the fields of b the node store reads from model (which must hold
 * its final rows and columns).  Returns 0 or the failing call's code. */
inline int fill_bnb(bnb &b, KXmodel model)
{
    b.reset();
    b.model = model;
    int n = 0, m = 0, sense = 1;
    int rc = KXgetDimensions(model, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
    if (rc) return rc;
    if ((rc = lpdata_allocate(model, 1, 1, &b.lpdata, 0, 0, 1e-10, 0, 0, 0))) return rc;
    if ((rc = ipdata_allocate(model, &b.lpdata, 1, 0, 0, &b.ipdata, 1e-10, 1e-6, 1, nullptr))) return rc;
    const int nint = b.ipdata.nint;

    if ((rc = KX_CALLOC(DoubleCalloc, b.col_lb, 2 * n + 3 * m + 1))) return rc;
    b.col_ub = b.col_lb + n;
    b.row_rhs = b.col_ub + n;
    b.row_slack_bound = b.row_rhs + m;
    b.row_max_coef = b.row_slack_bound + m;
    std::vector<char> rtype(m + 1);
    if ((rc = KXgetLPData(model, &sense, nullptr, nullptr, b.row_rhs, rtype.data(), nullptr, nullptr, nullptr, nullptr,
                          b.col_lb, b.col_ub)))
        return rc;
    for (int i = 0; i < m; ++i) b.row_slack_bound[i] = rtype[i] == 'E' ? 0.0 : 1e30;

    std::vector<double> work(2 * static_cast<size_t>(n) + m + 1);
    lpdata_setup_rowbounds(&b.lpdata, model, work.data(), 0, b.ipdata.col2int, b.ipdata.ilb, b.ipdata.iub);
    for (int k = 0; k < nint; ++k)
        if (b.ipdata.ilb[k] == b.ipdata.iub[k]) ++b.n_fixed_ints;

    bnb_bound_stacks &s = b.stacks;
    if ((rc = KX_CALLOC(IntCalloc, s.lb_stack, 4 * nint + 4))) return rc;
    s.ub_stack = s.lb_stack + nint + 1;
    s.lb_marked = s.ub_stack + nint + 1;
    s.ub_marked = s.lb_marked + nint + 1;

    b.dbl_work_len = n + m + 1;
    if ((rc = KX_CALLOC(DoubleCalloc, b.dbl_work, b.dbl_work_len + 1))) return rc;
    b.int_work_len = 16;
    if ((rc = KX_CALLOC(IntCalloc, b.int_work, b.int_work_len + 1))) return rc;

    b.tol.zero_tol = 1e-10;
    b.tol.feas_tol = 1e-7;
    b.tol.int_tol = 1e-6;
    b.tol.rel_opt_tol = 1e-6;
    b.tol.pscost_factor = 0.5;
    b.strat.node_sel_rule = 4;
    b.best_obj = sense > 0 ? 1e30 : -1e30;
    b.prune_obj = 1e30;
    b.global_bound = -1e30;
    b.max_global_bound = 1e30;
    b.loop_bound = 1e30;
    b.nnum = b.pnum = b.top_node = b.next_node = -1;
    b.saved_sel_rule = -1;
    b.lsol_state = -1;
    b.basis_rows_cap = -1;
    return 0;
}

/* Creates the node pool, the heap (best bound) and, with n_basis > 0,
 * a basis pool of the model's shape.  0 or the failing call's code. */
inline int init_store(bnb &b, int capacity = 64, int n_basis = 0, node_order_fn order = node_smallestBound)
{
    int rc = node_create_NodePool(&b.node_pool, capacity, 0, b.strat.branch_dir, b.ipdata.nbin, b.model);
    if (rc) return rc;
    b.node_pool.int_index = b.ipdata.col2int;
    b.node_pool.owner = &b;
    b.node_pool.ref_bound = b.global_bound;
    if ((rc = heap_initialize(&b.node_heap, order, nullptr, 0))) return rc;
    b.node_cmp = order;
    if (n_basis > 0) rc = node_create_BasicPool(&b.basic_pool, n_basis, b.lpdata.n, b.lpdata.m, 0);
    return rc;
}

/* Releases what fill_bnb and init_store allocated (and nothing the test
 * handed in). */
inline void release_bnb(bnb &b)
{
    node_destroy_NodePool(&b.node_pool);
    heap_unload(&b.node_heap);
    node_destroy_BasicPool(&b.basic_pool);
    solution_unload(&b.node_sol);
    lpdata_delete(&b.lpdata);
    ipdata_delete(&b.ipdata);
    KXI_Free(&b.col_lb);
    KXI_Free(&b.stacks.lb_stack);
    KXI_Free(&b.dbl_work);
    KXI_Free(&b.int_work);
    KXI_Free(&b.intstep_mul);
    b.reset();
}

/* Owner of a filled record. */
struct Bnb {
    bnb b{};
    ~Bnb() { release_bnb(b); }
    bnb *operator->() { return &b; }
    bnb *get() { return &b; }
};

}  // namespace bnbfx

#endif
