/* Children of a branched column, inserted parents, single bound changes
 * recorded as nodes, and the dual tightening of a fresh child. */
#include <gtest/gtest.h>

#include <random>

#include "env/memory.h"
#include "mip/branch/branch_fixture.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"

namespace {

using branchfx::Search;

struct SonsCase {
    const char *name;
    int lb, ub, floor_val;
    double f;
    int status;        /* search_status */
    double dive_bound; /* below the node bound: the heap, unless status 3 */
    int n_children;
    int up_new, down_new;
    float up_frac, down_frac;
    bool to_list;
};

TEST(MakeSons, BoundsFractionsEstimatesAndPlacement)
{
    const SonsCase cases[] = {
        {"[2,7] at 4.3", 2, 7, 4, 0.3, 0, 0.0, 2, 5, 4, 0.3f, 0.7f, true},
        {"negative f splits one lower", 2, 7, 4, -0.4, 0, 0.0, 2, 4, 3, 0.6f, 0.4f, true},
        {"negative f at the lower bound", 4, 7, 4, -0.4, 0, 0.0, 2, 5, 4, -0.4f, 1.4f, true},
        {"fixed column: one child", 3, 3, 3, 0.5, 0, -5.0, 1, 3, 0, 0, 0, true},
        {"above the dive bound: heap", 2, 7, 4, 0.3, 0, -5.0, 2, 5, 4, 0.3f, 0.7f, false},
        {"with an incumbent: list", 2, 7, 4, 0.3, 3, -5.0, 2, 5, 4, 0.3f, 0.7f, true},
    };
    for (const SonsCase &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        bnb &b = s.b;
        const int k = s.k(0);
        b.int_lb()[k] = c.lb;
        b.int_ub()[k] = c.ub;
        b.pc_up()[k] = 2.0f;
        b.pc_down()[k] = 3.0f;
        b.search_status = c.status;
        b.dive_bound = c.dive_bound;
        int stop = -1;
        ASSERT_EQ(make_sons(&b, s.root, 9, 0, c.floor_val, nullptr, c.f, &stop), 0);
        EXPECT_EQ(stop, 0);
        const node &p = s.nd(s.root);
        ASSERT_TRUE(p.flags & NODE_HAS_LEFT);
        EXPECT_EQ(b.node_count, c.n_children);
        EXPECT_TRUE(b.int_flags()[k] & INTF_BRANCHED);
        const node &L = s.nd(p.left);
        EXPECT_EQ(L.mod_kind, MOD_LB);
        EXPECT_EQ(L.mod_new.i, c.up_new);
        EXPECT_EQ(L.mod_old.i, c.lb);
        EXPECT_EQ(L.parent, s.root);
        EXPECT_EQ(L.depth, 1);
        EXPECT_EQ(L.nfrac, 9);
        EXPECT_FLOAT_EQ(L.estimate, static_cast<float>(std::fabs(1 - c.f) * 2.0));
        EXPECT_EQ((L.flags & NODE_IN_LIST) != 0, c.to_list);
        EXPECT_EQ((L.flags & NODE_IN_HEAP) != 0, !c.to_list);
        if (c.n_children == 1) {
            EXPECT_FALSE(p.flags & NODE_HAS_RIGHT);
            EXPECT_EQ(b.n_child, 1);
            continue;
        }
        ASSERT_TRUE(p.flags & NODE_HAS_RIGHT);
        const node &R = s.nd(p.right);
        EXPECT_EQ(R.mod_kind, MOD_UB);
        EXPECT_EQ(R.mod_new.i, c.down_new);
        EXPECT_EQ(R.mod_old.i, c.ub);
        EXPECT_FLOAT_EQ(L.frac, c.up_frac);
        EXPECT_FLOAT_EQ(R.frac, c.down_frac);
        EXPECT_FLOAT_EQ(R.estimate, static_cast<float>(std::fabs(c.f) * 3.0));
        EXPECT_EQ(b.n_child, c.to_list ? 2 : 0);
        EXPECT_EQ(b.node_heap.count, c.to_list ? 0 : 2);
    }
}

TEST(MakeSons, ChildrenCoverEveryIntegerPointOnce)
{
    std::mt19937 rng(11);
    for (int t = 0; t < 300; ++t) {
        Search s;
        bnb &b = s.b;
        const int k = s.k(0);
        const int lb = std::uniform_int_distribution<int>(-5, 4)(rng);
        const int ub = std::uniform_int_distribution<int>(lb + 1, 5)(rng);
        const int fl = std::uniform_int_distribution<int>(lb, ub - 1)(rng);
        double f = std::uniform_real_distribution<double>(0.01, 0.99)(rng);
        if (rng() % 2) f = -f;
        b.int_lb()[k] = lb;
        b.int_ub()[k] = ub;
        ASSERT_EQ(make_sons(&b, s.root, 3, 0, fl, nullptr, f, nullptr), 0);
        const node &L = s.nd(s.nd(s.root).left), &R = s.nd(s.nd(s.root).right);
        for (int v = lb; v <= ub; ++v)
            EXPECT_EQ(branchfx::child_allows(L, v) + branchfx::child_allows(R, v), 1)
                << "value " << v << " in [" << lb << "," << ub << "] floor " << fl << " f " << f;
    }
}

TEST(MakeSons, StrongBranchingBoundsAndAFullChildList)
{
    Search s;
    bnb &b = s.b;
    b.prune_obj = 10.0; /* threshold (|0 - 10| + 1) * 0.001 = 0.011 */
    b.search_status = 3;
    s.nd(s.root).bound = 0.0;
    b.child_list[0] = b.child_list[1] = b.child_list[2] = -1;
    b.n_child = 3;
    sb_outcome out{};
    out.up = {1, 4, 0.005, 0};
    out.down = {1, 7, 5.0, 0};
    ASSERT_EQ(make_sons(&b, s.root, 9, 0, 4, &out, 0.3, nullptr), 0);
    const node &L = s.nd(s.nd(s.root).left), &R = s.nd(s.nd(s.root).right);
    EXPECT_EQ(L.bound, 0.0);
    EXPECT_EQ(R.bound, 5.0);
    EXPECT_EQ(L.nfrac, 4);
    EXPECT_EQ(R.nfrac, 7);
    /* the fourth slot takes the up child, the down child goes to the heap */
    EXPECT_EQ(b.n_child, 4);
    EXPECT_TRUE(L.flags & NODE_IN_LIST);
    EXPECT_TRUE(R.flags & NODE_IN_HEAP);
    EXPECT_EQ(b.node_heap.count, 1);
}

TEST(InsertParent, MergesEqualBoundChangesAndRelinks)
{
    Search s;
    bnb &b = s.b;
    const int a = nodefx::make_node(b, s.root, MOD_UB, 10, 6, 0);
    s.nd(a).bound = 3.5;
    const int w = nodefx::make_node(b, -1, MOD_UB, 8, 4, 0);
    node_insert_parent(a, w, &b, 1);
    EXPECT_EQ(s.nd(w).mod_new.i, 4);
    EXPECT_EQ(s.nd(w).mod_old.i, 10);
    EXPECT_EQ(s.nd(a).mod_old.i, 4);
    EXPECT_EQ(s.nd(a).mod_new.i, 4);
    EXPECT_EQ(s.nd(s.root).left, w);
    EXPECT_EQ(s.nd(w).parent, s.root);
    EXPECT_EQ(s.nd(w).left, a);
    EXPECT_TRUE(s.nd(w).flags & NODE_HAS_LEFT);
    EXPECT_EQ(s.nd(a).parent, w);
    EXPECT_EQ(s.nd(w).bound, 3.5);

    /* without merge both keep their own change */
    const int w2 = nodefx::make_node(b, -1, MOD_UB, 8, 2, 0);
    node_insert_parent(a, w2, &b, 0);
    EXPECT_EQ(s.nd(w2).mod_new.i, 2);
    EXPECT_EQ(s.nd(a).mod_new.i, 4);
    EXPECT_EQ(s.nd(w).left, w2);
}

TEST(MakeNodeModBound, ThreeForms)
{
    Search s;
    bnb &b = s.b;
    const int k = s.k(0);
    const int a = nodefx::make_node(b, s.root, MOD_LB, 0, 3, 0);
    ASSERT_EQ(node_constructLP(s.root, a, &b, nullptr), 0);
    b.nnum = a;
    ASSERT_EQ(b.int_lb()[k], 3);
    const int used = b.node_pool.used;

    /* through the node's own modification */
    int out = -1;
    ASSERT_EQ(make_node_mod_bound(a, 0, 0, 5, &b, &out, 1), 0);
    EXPECT_EQ(out, a);
    EXPECT_EQ(b.node_pool.used, used);
    EXPECT_EQ(s.nd(a).mod_new.i, 5);
    EXPECT_EQ(s.nd(a).mod_old.i, 0);
    EXPECT_EQ(b.int_lb()[k], 5);

    /* another column above the node (mode 1) */
    const int k1 = s.k(1);
    ASSERT_EQ(make_node_mod_bound(a, 1, 1, 0, &b, &out, 1), 0);
    EXPECT_EQ(out, a);
    const int above = s.nd(a).parent;
    EXPECT_NE(above, s.root);
    EXPECT_EQ(s.nd(above).parent, s.root);
    EXPECT_EQ(s.nd(above).mod_kind, MOD_UB);
    EXPECT_TRUE(s.nd(above).flags & NODE_CONTRA);
    EXPECT_EQ(b.pnum, above);
    EXPECT_EQ(b.int_ub()[k1], 0);

    /* a child of the node (mode 0): the LP moves to it */
    s.nd(a).basis = 2;
    ASSERT_EQ(make_node_mod_bound(a, 1, 0, 7, &b, &out, 0), 0);
    EXPECT_NE(out, a);
    EXPECT_EQ(s.nd(out).parent, a);
    EXPECT_EQ(s.nd(a).left, out);
    EXPECT_EQ(s.nd(a).basis, -1);
    EXPECT_EQ(b.nnum, out);
    EXPECT_EQ(b.pnum, a);
    EXPECT_EQ(b.int_ub()[k], 7);

    /* free-standing: parent -2, applied at once, freed by the caller */
    const int lb_before = b.int_lb()[k];
    ASSERT_EQ(make_node_mod_bound(-1, 0, 0, 6, &b, &out, 0), 0);
    EXPECT_EQ(s.nd(out).parent, -2);
    EXPECT_EQ(s.nd(out).bound, -1e30);
    EXPECT_EQ(b.int_lb()[k], 6);
    undo_modification(out, &b, 1, 0, 1);
    EXPECT_EQ(b.int_lb()[k], lb_before);
    node_free_Node(&b.node_pool, out);
}

TEST(DualTightening, WithoutReducedCostsRecordsNothing)
{
    Search s;
    bnb &b = s.b;
    const int k = s.k(0);
    ASSERT_EQ(make_sons(&b, s.root, 2, 0, 4, nullptr, 0.5, nullptr), 0);
    const int up = s.nd(s.root).left;
    const std::vector<int> lb0(b.int_lb(), b.int_lb() + b.ipdata.nint), ub0(b.int_ub(), b.int_ub() + b.ipdata.nint);
    const int used = b.node_pool.used;
    std::vector<int> save(4 * b.ipdata.nint + 4), work(4 * b.ipdata.nint + 16);
    EXPECT_EQ(do_dual_tig_node(&b, up, 3, save.data(), work.data(), static_cast<int>(work.size())), 0);
    EXPECT_EQ(b.nnum, s.root);
    EXPECT_EQ(b.node_pool.used, used);
    EXPECT_EQ(s.nd(up).bin_list, -1);
    EXPECT_EQ(std::vector<int>(b.int_lb(), b.int_lb() + b.ipdata.nint), lb0);
    EXPECT_EQ(std::vector<int>(b.int_ub(), b.int_ub() + b.ipdata.nint), ub0);
    EXPECT_EQ(bnb_model_lb(&b, 0), 0.0);
    (void)k;
}

}  // namespace

namespace {

/* A pool with no record left: the next one needs growth. */
void fill_pool(bnb &b)
{
    while (b.node_pool.nfree > 0 || b.node_pool.used < b.node_pool.capacity) {
        int idx = -1;
        ASSERT_EQ(node_get_freeNode(&b.node_pool, &idx), 0);
        node_initialize(idx, -1, 0, &b.node_pool);
    }
}

TEST(MakeSons, RefusedRecordsLeaveTheTreeAsItWas)
{
    for (const int fail_at : {1, 2}) {
        SCOPED_TRACE(fail_at);
        branchfx::Search s;
        bnb &b = s.b;
        fill_pool(b);
        if (fail_at == 2) { /* one record left: the second fails */
            node_free_Node(&b.node_pool, b.node_pool.used - 1);
        }
        const int used = b.node_pool.used, nfree = b.node_pool.nfree;
        kxi_test_fail_alloc_from(1);
        const int rc = make_sons(&b, s.root, 3, 0, 4, nullptr, 0.5, nullptr);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_FALSE(s.nd(s.root).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT));
        EXPECT_EQ(b.node_count, 0);
        EXPECT_EQ(b.n_child, 0);
        EXPECT_EQ(b.node_pool.used - b.node_pool.nfree, used - nfree);
        EXPECT_EQ(make_sons(&b, s.root, 3, 0, 4, nullptr, 0.5, nullptr), 0);
        EXPECT_EQ(b.node_count, 2);
    }
}

}  // namespace

namespace {

TEST(MakeSons, ImplicationNodesHangAboveTheNamedChild)
{
    /* literal implication: v beyond 2n names column v - 2n - 1 */
    for (const int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        branchfx::Search s;
        bnb &b = s.b;
        const int n = b.lpdata.n;
        std::vector<int> lit(n, 0);
        lit[0] = sign * (2 * n + 2); /* column 1 */
        b.vub_switch = lit.data();
        /* a negative literal is read only for a costed column with the lock flag */
        if (sign < 0) b.lpdata.cflag[0] |= LPD_CF_DIRLOCK;
        int stop = 0;
        ASSERT_EQ(make_sons(&b, s.root, 2, 0, 4, nullptr, 0.5, &stop), 0);
        b.vub_switch = nullptr;
        EXPECT_EQ(stop, 1);
        const node &p = s.nd(s.root);
        const int named = sign > 0 ? p.left : p.right;
        const node &w = s.nd(named);
        EXPECT_TRUE(w.flags & NODE_CONTRA);
        EXPECT_EQ(w.mod_kind, MOD_LB);
        EXPECT_EQ(w.mod_index, 1);
        EXPECT_EQ(w.mod_new.i, 1);
        ASSERT_TRUE(w.flags & NODE_HAS_LEFT);
        EXPECT_EQ(s.nd(w.left).mod_index, 0); /* the variable child below it */
        EXPECT_EQ(b.int_lb()[s.k(1)], 0);     /* not applied now */
    }
    /* variable-bound implication: the slack's bound is the exact quotient */
    mipfx::Dense d;
    d.cost = {1, 0};
    d.a = {{2, -3}};
    d.types = "G";
    d.rhs = {1};
    d.lb = {0, 0};
    d.ub = {10, 1e30};
    d.vartypes = "IC";
    branchfx::Search s(d);
    bnb &b = s.b;
    b.lpdata.cflag[0] |= LPD_CF_DIRLOCK;
    b.lpdata.cflag[1] |= LPD_CF_SLACK;
    b.lpdata.rflag[0] |= LPD_RF_SLACK_DN;
    int stop = 0;
    ASSERT_EQ(make_sons(&b, s.root, 2, 0, 4, nullptr, 0.5, &stop), 0);
    EXPECT_EQ(stop, 1);
    const node &w = s.nd(s.nd(s.root).left);
    EXPECT_EQ(w.mod_kind, MOD_UB_CONT);
    EXPECT_EQ(w.mod_index, 1);
    EXPECT_EQ(w.mod_old.d, 1e30);
    EXPECT_EQ(w.mod_new.d, 2.0 / 3.0);
    EXPECT_EQ(bnb_model_ub(&b, 1), 1e30);
}

}  // namespace
