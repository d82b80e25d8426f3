/* Shared pieces of the node-store tests: the small mixed model, node
 * makers, the model-call counters and a recomputation of the activity
 * bounds. */
#ifndef KORVA_TESTS_MIP_NODES_NODE_TEST_SUPPORT_H
#define KORVA_TESTS_MIP_NODES_NODE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/node_pool.h"

namespace nodefx {

/* Columns: 0 integer [0, 10], 1 and 2 binary, 3 continuous [0, 5].
 * Rows: 0 'L' x0 + x1 + x3 <= 12, 1 'G' 2 x0 + x2 + x3 >= 1,
 * 2 'E' x1 + x2 = 1. */
inline mipfx::Dense mixed_model()
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, 1};
    d.a = {{1, 1, 0, 1}, {2, 0, 1, 1}, {0, 1, 1, 0}};
    d.types = "LGE";
    d.rhs = {12, 1, 1};
    d.lb = {0, 0, 0, 0};
    d.ub = {10, 1, 1, 5};
    d.vartypes = "IBBC";
    return d;
}

/* A node below parent (-1: a root) carrying one modification. */
inline int make_node(bnb &b, int parent, int kind, int old_v, int new_v, int index, bool left = true)
{
    int idx = -1;
    EXPECT_EQ(node_get_freeNode(&b.node_pool, &idx), 0);
    node *nd = node_initialize(idx, parent, parent >= 0 ? b.node_pool.nodes[parent].depth + 1 : 0, &b.node_pool);
    nd->mod_kind = static_cast<uint8_t>(kind);
    nd->mod_old.i = old_v;
    nd->mod_new.i = new_v;
    nd->mod_index = index;
    nd->mod_aux = -1;
    if (parent >= 0) {
        node &p = b.node_pool.nodes[parent];
        (left ? p.left : p.right) = idx;
        p.flags |= left ? NODE_HAS_LEFT : NODE_HAS_RIGHT;
    }
    return idx;
}

inline void add_fixing(bnb &b, int nd, int code)
{
    int e = -1;
    ASSERT_EQ(node_get_freebinNode(&b.node_pool, &e), 0);
    b.node_pool.bins[e].code = code;
    b.node_pool.bins[e].next = b.node_pool.nodes[nd].bin_list;
    b.node_pool.nodes[nd].bin_list = e;
}

/* Counters reset on construction, refusals cleared on destruction. */
struct Calls {
    Calls() { *kxi_test_node_calls() = kxi_node_calls{}; }
    ~Calls() { *kxi_test_node_calls() = kxi_node_calls{}; }
    kxi_node_calls *operator->() { return kxi_test_node_calls(); }
};

/* Activity bounds of every row recomputed from the integer bounds now. */
struct Activity {
    std::vector<double> rmin, rmax;
    std::vector<int> fmin, fmax;
};

inline Activity stored(const lpdata &lp)
{
    Activity a;
    for (int i = 0; i < lp.m; ++i) {
        a.rmin.push_back(lp.rres_min[i]);
        a.rmax.push_back(lp.rres_max[i]);
        a.fmin.push_back(lp.rnfin_min[i]);
        a.fmax.push_back(lp.rnfin_max[i]);
    }
    return a;
}

/* Recomputes into the record and returns the fresh values; the stored
 * values are put back so the record is unchanged. */
inline Activity recomputed(bnb &b)
{
    lpdata &lp = b.lpdata;
    const Activity keep = stored(lp);
    for (int i = 0; i < lp.m; ++i)
        lpdata_setup_rowbounds_irow(&lp, b.row_rhs, b.col_lb, b.col_ub, b.ipdata.col2int, b.ipdata.ilb, b.ipdata.iub,
                                    i, nullptr);
    const Activity fresh = stored(lp);
    for (int i = 0; i < lp.m; ++i) {
        lp.rres_min[i] = keep.rmin[i];
        lp.rres_max[i] = keep.rmax[i];
        lp.rnfin_min[i] = keep.fmin[i];
        lp.rnfin_max[i] = keep.fmax[i];
    }
    return fresh;
}

inline testing::AssertionResult same_activity(bnb &b)
{
    const Activity now = stored(b.lpdata), want = recomputed(b);
    for (size_t i = 0; i < now.rmin.size(); ++i) {
        const double t1 = 1e-9 * (1.0 + std::fabs(want.rmin[i])), t2 = 1e-9 * (1.0 + std::fabs(want.rmax[i]));
        if (now.fmin[i] != want.fmin[i] || now.fmax[i] != want.fmax[i] || std::fabs(now.rmin[i] - want.rmin[i]) > t1 ||
            std::fabs(now.rmax[i] - want.rmax[i]) > t2)
            return testing::AssertionFailure()
                   << "row " << i << ": min " << now.rmin[i] << "/" << want.rmin[i] << " max " << now.rmax[i] << "/"
                   << want.rmax[i] << " nfin " << now.fmin[i] << "/" << want.fmin[i] << " " << now.fmax[i] << "/"
                   << want.fmax[i];
    }
    return testing::AssertionSuccess();
}

}  // namespace nodefx

#endif
