/* The handling of a solved node on hand-made trees of a small model. */
#include <gtest/gtest.h>

#include <set>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_loop.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"

namespace {

/* Column 0 integer [0, 10], columns 1 to 3 binary; row 0 says x0 >= 4. */
mipfx::Dense tree_model()
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};
    d.a = {{1, 0, 0, 0}, {0, 1, 1, 1}};
    d.types = "GL";
    d.rhs = {4, 3};
    d.lb = {0, 0, 0, 0};
    d.ub = {10, 1, 1, 1};
    d.vartypes = "IBBB";
    return d;
}

struct Tree {
    mipfx::Model model;
    bnb b{};
    Tree()
    {
        EXPECT_EQ(model.load(tree_model()), 0);
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        EXPECT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(bnb_set_rowcla(&b), 0);
        EXPECT_EQ(bnb_init_loop(&b, 0), 0);
        int load = 0;
        EXPECT_EQ(bnb_selectNode(&b, 1, &load), 0); /* the root */
        nd(b.top_node).flags |= NODE_CLOSED;
        --b.node_count;
    }
    ~Tree() { bnb_unload(&b); }
    node &nd(int i) { return b.node_pool.nodes[i]; }
    int child(int parent, int kind, int j, int value, double bound)
    {
        int c = -1;
        EXPECT_EQ(node_get_freeNode(&b.node_pool, &c), 0);
        node_initialize(c, parent, b.node_pool.nodes[parent].depth + 1, &b.node_pool);
        node &x = nd(c);
        x.mod_kind = static_cast<uint8_t>(kind);
        x.mod_index = j;
        const int k = b.ipdata.col2int[j];
        x.mod_old.i = kind == MOD_UB ? b.ipdata.iub[k] : b.ipdata.ilb[k];
        x.mod_new.i = value;
        x.bound = bound;
        x.basis = -1;
        node &p = nd(parent);
        if (!(p.flags & NODE_HAS_LEFT))
            p.left = c, p.flags |= NODE_HAS_LEFT;
        else
            p.right = c, p.flags |= NODE_HAS_RIGHT;
        EXPECT_EQ(heap_insert(&b.node_heap, c, &b.node_pool), 0);
        ++b.node_count;
        return c;
    }
    /* Takes node c out of the heap and moves the working LP to it. */
    void go_to(int c)
    {
        EXPECT_EQ(heap_find_and_remove(&b.node_heap, c, &b.node_pool), 0);
        nd(c).flags &= static_cast<uint8_t>(~NODE_IN_HEAP);
        b.pnum = b.nnum;
        b.nnum = c;
        int bad = -1;
        EXPECT_EQ(node_constructLP(b.pnum, c, &b, &bad), 0);
    }
    int handle(int status, int nd_index, int scanback = 0)
    {
        int stop = 0, trend = -1, restart = 0, emptied = 0, resolve = 0, nb = 0, done = 0;
        const int rc = check_LPnode(&b, &status, &stop, 0, 0, 0, -1.0, 0.0, 3, &trend, &restart, &emptied, &resolve,
                                    &nb, nd_index, -1, scanback, 1, &done);
        EXPECT_EQ(restart, 0);
        last_status = status;
        return rc;
    }
    int last_status = 0;
};

TEST(NodeResult, UnusableAndUnboundedNodesGoBackFlaggedBenign)
{
    for (const int status : {20, 4}) {
        SCOPED_TRACE(status);
        Tree t;
        const int a = t.child(t.b.top_node, MOD_UB, 1, 0, 1.0);
        t.go_to(a);
        const int count = t.b.node_count;
        EXPECT_EQ(t.handle(status, a), 0);
        EXPECT_EQ(t.last_status, 20);
        EXPECT_NE(t.nd(a).flags & NODE_BENIGN, 0);
        EXPECT_NE(t.nd(a).flags & NODE_IN_HEAP, 0);
        EXPECT_EQ(t.b.lp_scale_state, 2);
        EXPECT_EQ(t.b.top_sol_loaded, 0);
        EXPECT_EQ(t.b.node_count, count);
    }
}

TEST(NodeResult, TheTwinOfAnInfeasibleNodeIsNextOnlyWhenOpen)
{
    for (const bool twin_open : {true, false}) {
        SCOPED_TRACE(twin_open);
        Tree t;
        const int top = t.b.top_node;
        const int up = t.child(top, MOD_LB, 1, 1, 1.0), down = t.child(top, MOD_UB, 1, 0, 1.0);
        if (!twin_open) {
            /* the twin was solved already */
            t.go_to(up);
            t.nd(up).flags |= NODE_CLOSED;
            --t.b.node_count;
        }
        t.go_to(down);
        const int count = t.b.node_count;
        EXPECT_EQ(t.handle(3, down), 0);
        if (twin_open) {
            EXPECT_EQ(t.b.next_node, up);
            ASSERT_EQ(t.b.n_child, 1);
            EXPECT_EQ(t.b.child_list[0], up);
            EXPECT_NE(t.nd(up).flags & NODE_IN_LIST, 0);
            EXPECT_EQ(t.nd(up).flags & NODE_IN_HEAP, 0);
        } else {
            EXPECT_EQ(t.b.next_node, -1);
            EXPECT_EQ(t.b.n_child, 0);
        }
        EXPECT_EQ(t.b.node_count, count - 1);
    }
}

TEST(NodeResult, AnInaccurateIntegralPointNeverClosesItsNode)
{
    Tree t;
    const int a = t.child(t.b.top_node, MOD_LB, 0, 4, 4.0);
    t.go_to(a);
    /* an integral point (status 50: not accurate) */
    const double x[4] = {4, 0, 0, 0};
    std::copy(x, x + 4, t.b.node_sol.x);
    t.b.node_sol.obj = 4;
    t.b.ipdata.nfrac = 0;
    EXPECT_EQ(t.handle(50, a), 0);
    EXPECT_EQ(t.last_status, 20);
    EXPECT_NE(t.nd(a).flags & NODE_BENIGN, 0);
    EXPECT_EQ(t.nd(a).flags & NODE_CLOSED, 0);
    /* offered, installed, but the node stays open */
    EXPECT_EQ(t.b.search_status, 3);
    EXPECT_EQ(t.b.best_obj, 4);
}

}  // namespace
