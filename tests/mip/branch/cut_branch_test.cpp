/* Cut branching: the literal row in the pool and the children of a cut
 * branch, with the pool insertion of the cut driver played by a double
 * that puts the row into the model's pool. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/bnb/tree_fixture.h"
#include "mip/branch/branching.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/node_tree.h"

namespace {

bool g_refuse = false;

int pool_insert(bnb *b, int, int sense, int nnz, const int *ind, const double *val, double tol, double rhs,
                int *added, const char *)
{
    if (g_refuse) return 2;
    if (cp_insert_one_cut_cutpool2(b->model, nullptr, nnz, ind, val, rhs, tol, sense) != 0) return 2;
    ++*added;
    return 1;
}

/* The tree model (x0 integer [0, 10], x1..x3 binary) with its root taken,
 * and the pool double installed. */
struct CutTree : bnbfx::LoadedTree {
    CutTree() : LoadedTree(bnbfx::tree_model(), true) { kxi_test_set_branch_add_cut(pool_insert); }
    ~CutTree() { kxi_test_set_branch_add_cut(nullptr); }
    int add(std::vector<int> lits)
    {
        std::vector<int> idx(lits.size());
        std::vector<double> val(lits.size());
        int cut = -2;
        const int r = add_cut_son(&b, static_cast<int>(lits.size()), lits.data(), idx.data(), val.data(), &cut);
        EXPECT_EQ(r == 1, cut >= 0);
        return cut;
    }
};

TEST(CutBranch, LiteralRowInThePool)
{
    CutTree t;
    const int k0 = t.b.ipdata.col2int[0];
    t.b.ipdata.ilb[k0] = 2;
    t.b.ipdata.iub[k0] = 7;
    /* x0 - x1 + x2 >= 1 + 2 - 1 + 0 */
    const int cut = t.add({0, ~1, 2});
    ASSERT_GE(cut, 0);
    char status = 0, type = 0;
    unsigned char flag = 0, cls = 0;
    int nnz = 0, ind[3];
    double val[3], rhs = 0;
    ASSERT_EQ(KXgetCut(t.model, cut, &status, &flag, &cls, &type, &nnz, ind, val, &rhs), 0);
    EXPECT_EQ(nnz, 3);
    EXPECT_EQ(type, 'G');
    EXPECT_DOUBLE_EQ(rhs, 2.0);
    EXPECT_TRUE(flag & 8);
    EXPECT_EQ(status, 0); /* inactive */
    EXPECT_EQ(std::vector<double>(val, val + 3), (std::vector<double>{1, -1, 1}));

    /* no literals, or a refusing pool: no cut */
    int none = -2;
    EXPECT_EQ(add_cut_son(&t.b, 0, nullptr, nullptr, nullptr, &none), 0);
    EXPECT_EQ(none, -1);
    g_refuse = true;
    EXPECT_EQ(t.add({1, 2}), -1);
    g_refuse = false;
}

TEST(CutBranch, ContinuousLiteralsAddNothingToTheRightHandSide)
{
    mipfx::Dense d = bnbfx::tree_model();
    d.vartypes = "CBBB";
    d.lb[0] = 3;
    bnbfx::LoadedTree t(d, true);
    kxi_test_set_branch_add_cut(pool_insert);
    std::vector<int> lits{0, 1}, idx(2);
    std::vector<double> val(2);
    int cut = -1;
    ASSERT_EQ(add_cut_son(&t.b, 2, lits.data(), idx.data(), val.data(), &cut), 1);
    kxi_test_set_branch_add_cut(nullptr);
    double rhs = 0;
    int nnz = 0, ind[2];
    double v[2];
    ASSERT_EQ(KXgetCut(t.model, cut, nullptr, nullptr, nullptr, nullptr, &nnz, ind, v, &rhs), 0);
    EXPECT_DOUBLE_EQ(rhs, 1.0);
    EXPECT_EQ(v[0], 1.0);
}

TEST(CutBranch, ChildrenTable)
{
    struct Case {
        const char *name;
        int rebranch_down, rebranch_up, down_eq, listed_before, to_heap;
        int open_added;   /* node_count growth */
        int in_list;      /* children that went to the short list */
    };
    const Case cases[] = {
        {"both queued in the list", 0, 0, 0, 0, 0, 2, 2},
        {"to the heap", 0, 0, 0, 0, 1, 2, 0},
        {"list already holding three", 0, 0, 0, 3, 0, 2, 0},
        {"left split again", 1, 0, 1, 0, 0, 1, 1},
        {"right split again", 0, 1, 0, 0, 0, 1, 1},
        {"both split again", 1, 1, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CutTree t;
        const int cut = t.add({1, 2, 3});
        ASSERT_GE(cut, 0);
        const int top = t.b.top_node;
        t.nd(top).bound = 1.0;
        for (int i = 0; i < c.listed_before; ++i) t.b.child_list[t.b.n_child++] = top; /* placeholders */
        const int open0 = t.b.node_count;
        int L = -1, R = -1;
        ASSERT_EQ(make_cut_sons(&t.b, top, cut, 40000, c.to_heap, c.rebranch_down, 1.0, 2.0, 0.5, 3.0, c.rebranch_up,
                                c.down_eq, 0, 0, &L, &R),
                  0);
        EXPECT_EQ(t.b.node_count - open0, c.open_added);
        EXPECT_EQ(t.b.n_child - c.listed_before, c.in_list);
        EXPECT_EQ(t.nd(top).left, L);
        EXPECT_EQ(t.nd(top).right, R);
        EXPECT_EQ(t.nd(L).mod_kind, c.down_eq ? MOD_CUT_EQ : MOD_CUT_LE);
        EXPECT_EQ(t.nd(R).mod_kind, MOD_CUT_GE);
        EXPECT_EQ(t.nd(L).mod_index, t.b.lpdata.m + cut);
        EXPECT_EQ(t.nd(L).mod_new.i, 1);
        EXPECT_EQ(t.nd(R).mod_new.i, 2);
        EXPECT_EQ(t.nd(L).nfrac, 32767);
        EXPECT_DOUBLE_EQ(t.nd(L).bound, 1.0); /* the inherited bound is larger */
        EXPECT_DOUBLE_EQ(t.nd(R).bound, 3.0);
        EXPECT_EQ((t.nd(L).flags & NODE_CONTRA) != 0, c.rebranch_down == 1);
        EXPECT_EQ((t.nd(R).flags & NODE_CONTRA) != 0, c.rebranch_up == 1);
        t.b.n_child = 0;
    }
}

TEST(CutBranch, LowerSideAtTheSmallestActivityFixesTheColumns)
{
    CutTree t;
    /* x1 + x0 + x2 >= 1: the <= side with right-hand side 0 puts every
     * literal at 0: x1 as the child's own change, x0 (not binary) in a
     * node above it, x2 in its fixing chain */
    const int cut = t.add({1, 0, 2});
    ASSERT_GE(cut, 0);
    const int top = t.b.top_node;
    int L = -1, R = -1;
    ASSERT_EQ(make_cut_sons(&t.b, top, cut, 3, 0, 0, 0.0, 1.0, 0.0, 0.0, 0, 0, 0, 1, &L, &R), 0);
    EXPECT_EQ(t.nd(L).mod_kind, MOD_UB);
    EXPECT_EQ(t.nd(L).mod_index, 1);
    EXPECT_EQ(t.nd(L).mod_new.i, 0);
    const int above = t.nd(L).parent;
    ASSERT_NE(above, top);
    EXPECT_EQ(t.nd(above).parent, top);
    EXPECT_TRUE(t.nd(above).flags & NODE_CONTRA);
    EXPECT_EQ(t.nd(above).mod_kind, MOD_UB);
    EXPECT_EQ(t.nd(above).mod_index, 0);
    ASSERT_GE(t.nd(L).bin_list, 0);
    EXPECT_EQ(t.b.node_pool.bins[t.nd(L).bin_list].code, ~2);
    /* the working LP at the left child has all three at 0 */
    ASSERT_EQ(node_constructLP(top, L, &t.b, nullptr), 0);
    t.b.nnum = L;
    for (int j : {0, 1, 2}) EXPECT_EQ(t.b.ipdata.iub[t.b.ipdata.col2int[j]], 0) << j;
    EXPECT_EQ(t.b.ipdata.iub[t.b.ipdata.col2int[3]], 1);
}

}  // namespace
