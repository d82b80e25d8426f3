/* The branching step at a solved node, the benign push and the benign
 * split. */
#include <gtest/gtest.h>

#include "mip/branch/branch_fixture.h"
#include "mip/nodes/node_tree.h"

namespace {

using branchfx::Search;

/* Three general integers [0, 10] (columns 0..2), one binary (3). */
mipfx::Dense ints_model(std::vector<double> row = {1, 1, 2, 1})
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};
    d.a = {row};
    d.types = "L";
    d.rhs = {40};
    d.lb = {0, 0, 0, 0};
    d.ub = {10, 10, 10, 1};
    d.vartypes = "IIIB";
    return d;
}

/* A solved node below the root with the fractional columns of x. */
struct Solved : Search {
    int nd = -1;
    explicit Solved(const mipfx::Dense &d, const std::vector<double> &x) : Search(d)
    {
        b.node_pool.nodes[root].mod_index = -1;
        nd = nodefx::make_node(b, root, MOD_NONE, 0, 0, 0);
        nd_ref().bound = 1.0;
        EXPECT_EQ(node_constructLP(root, nd, &b, nullptr), 0);
        b.nnum = nd;
        std::copy(x.begin(), x.end(), b.node_sol.x);
        b.node_sol.obj = 1.0;
        b.ipdata.nfrac = 0;
        for (int j = 0; j < static_cast<int>(x.size()); ++j)
            if (b.ipdata.col2int[j] >= 0 && std::fabs(x[j] - std::round(x[j])) > 1e-6)
                b.ipdata.frac_list[b.ipdata.nfrac++] = j;
    }
    node &nd_ref() { return b.node_pool.nodes[nd]; }
    int branched_col()
    {
        const node &p = nd_ref();
        return (p.flags & NODE_HAS_LEFT) ? b.node_pool.nodes[p.left].mod_index : -1;
    }
};

int g_answer = 0;
int fix_all(bnb *b, int j, int, int *lo, int *hi, int *flag)
{
    const int k = b->ipdata.col2int[j];
    *flag = 0;
    *lo = b->ipdata.ilb[k];
    *hi = g_answer == 1 ? *lo : b->ipdata.iub[k];
    return g_answer;
}

TEST(BranchNode, FixingOutcomes)
{
    struct Case {
        int answer;
        int resolve, cut_off;
    };
    for (const Case c : {Case{1, 1, 0}, Case{-1, 0, 1}}) {
        SCOPED_TRACE(c.answer);
        Solved s(ints_model(), {2.5, 3.5, 0, 0});
        g_answer = c.answer;
        kxi_test_set_ip_fix_j(fix_all);
        int resolve = -1, cut = -1, extra = 0;
        const int rc = node_branchandSpawnChildren(s.nd, &s.b, &resolve, &extra, &cut, 0);
        kxi_test_set_ip_fix_j(nullptr);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(resolve, c.resolve);
        EXPECT_EQ(cut, c.cut_off);
        EXPECT_EQ(s.b.node_count, 0);
        EXPECT_FALSE(s.nd_ref().flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT));
        EXPECT_EQ(s.nd_ref().basis, -1);
    }
}

TEST(BranchNode, RulesAndSingleCandidate)
{
    struct Case {
        const char *name;
        int rule;
        std::vector<double> row, x;
        int col;
    };
    const Case cases[] = {
        {"rule 4: largest column sum", 4, {1, 1, 2, 1}, {2.5, 3.5, 4.5, 0}, 2},
        {"rule 4: ties take the first", 4, {1, 1, 1, 1}, {2.5, 3.5, 4.5, 0}, 0},
        {"single candidate", 0, {1, 1, 2, 1}, {2, 3.25, 4, 0}, 1},
        {"rule 5 without counts falls through", 5, {1, 1, 2, 1}, {2, 3.25, 4, 0}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Solved s(ints_model(c.row), c.x);
        s.b.strat.branch_rule = c.rule;
        int resolve = -1, cut = -1, extra = 0;
        ASSERT_EQ(node_branchandSpawnChildren(s.nd, &s.b, &resolve, &extra, &cut, 0), 0);
        EXPECT_EQ(resolve, 0);
        EXPECT_EQ(cut, 0);
        EXPECT_EQ(s.branched_col(), c.col);
        EXPECT_EQ(s.b.node_count, 2);
        const node &up = s.b.node_pool.nodes[s.nd_ref().left];
        const node &dn = s.b.node_pool.nodes[s.nd_ref().right];
        const int fl = static_cast<int>(std::floor(c.x[c.col]));
        EXPECT_EQ(up.mod_new.i, fl + 1);
        EXPECT_EQ(dn.mod_new.i, fl);
        EXPECT_EQ(s.nd_ref().basis, -1);
    }
}

TEST(BranchNode, BenignPushAndSplit)
{
    Search s(ints_model());
    bnb &b = s.b;
    const int nd = nodefx::make_node(b, s.root, MOD_NONE, 0, 0, 0);
    b.node_pool.nodes[nd].bound = 0.0;
    ASSERT_EQ(node_pushBenignNode(&b.node_heap, nd, &b.node_pool), 0);
    EXPECT_TRUE(b.node_pool.nodes[nd].flags & NODE_BENIGN);
    EXPECT_TRUE(b.node_pool.nodes[nd].flags & NODE_IN_HEAP);
    EXPECT_EQ(b.node_heap.count, 1);

    struct Case {
        int lb, ub, up, down;
    };
    for (const Case c : {Case{0, 10, 6, 5}, Case{-2000000, 2000000, 1, 0}, Case{-5, 3, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.lb << " " << c.ub);
        Search t(ints_model());
        bnb &tb = t.b;
        for (int j : {1, 2, 3}) tb.int_ub()[t.k(j)] = tb.int_lb()[t.k(j)];
        tb.int_lb()[t.k(0)] = c.lb;
        tb.int_ub()[t.k(0)] = c.ub;
        ASSERT_EQ(node_branchandSpawnChildren_no_fracs(t.root, &tb), 0);
        const node &r = t.nd(t.root);
        ASSERT_TRUE(r.flags & NODE_HAS_RIGHT);
        EXPECT_TRUE(r.flags & NODE_CONTRA);
        EXPECT_EQ(t.nd(r.left).mod_new.i, c.up);
        EXPECT_EQ(t.nd(r.right).mod_new.i, c.down);
    }
    Search all(ints_model());
    for (int j : {0, 1, 2, 3}) all.b.int_ub()[all.k(j)] = all.b.int_lb()[all.k(j)];
    ASSERT_EQ(node_branchandSpawnChildren_no_fracs(all.root, &all.b), 0);
    EXPECT_FALSE(all.nd(all.root).flags & NODE_HAS_LEFT);
    EXPECT_EQ(all.b.node_count, 0);
}

TEST(BranchNode, GubLiteralRowKeepsTheCostliestLiteral)
{
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        mipfx::Dense d = ints_model({1, 1, 1, 0});
        d.cost = {5, 1, 1, 0};
        Solved s(d, {0.5, 0.3, 4, 0});
        bnb &b = s.b;
        b.pc_down()[s.k(1)] = b.pc_up()[s.k(1)] = 50.0f; /* the node rule prefers column 1 */
        b.int_flags()[s.k(1)] |= INTF_PC_UP | INTF_PC_DOWN;
        std::vector<int> lit = {1, 2, 0, 0};
        b.vub_switch = lit.data();
        b.gub_literal_rows = 1;
        if (flagged) b.lpdata.rflag[0] |= 0x20000;
        int resolve = -1, cut = -1, extra = 0;
        ASSERT_EQ(node_branchandSpawnChildren(s.nd, &b, &resolve, &extra, &cut, 0), 0);
        b.vub_switch = nullptr;
        EXPECT_EQ(s.branched_col(), flagged ? 0 : 1);
    }
}

TEST(BranchNode, ControlledColumnBelowItsMinimumIsNoCandidate)
{
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched);
        Solved s(ints_model({1, 1, 1, 1}), {0.5, 2.5, 4, 0});
        bnb &b = s.b;
        b.pc_down()[s.k(0)] = b.pc_up()[s.k(0)] = 50.0f; /* the node rule prefers column 0 */
        b.int_flags()[s.k(0)] |= INTF_PC_UP | INTF_PC_DOWN;
        SClist_entry entry{3, 0, -1, -1, 2.0}; /* column 0 runs from 2 when switched on */
        std::vector<int> entry_of(b.lpdata.n + 1, 0);
        if (switched) {
            entry_of[0] = 1;
            b.lpdata.cflag[0] |= LPD_CF_CONTROLLED;
        }
        b.sc_list.entries = &entry;
        b.sc_list.entry_of = entry_of.data();
        b.sc_list.len = b.sc_list.cap = 1;
        int resolve = -1, cut = -1, extra = 0;
        ASSERT_EQ(node_branchandSpawnChildren(s.nd, &b, &resolve, &extra, &cut, 0), 0);
        b.sc_list = SClist{};
        EXPECT_EQ(s.branched_col(), switched ? 1 : 0);
    }
}

}  // namespace
