/* The node pre-check: which nodes get the expensive part, crossing bounds
 * and the tree presolve level, the row test's verdicts, the cold start
 * after a large pass, and node pointers kept valid. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/nodes/node_test_support.h"
#include "mip/tighten/tighten.h"

namespace {

/* ncols integer columns [0, 10], each with a row x_j >= 0.5 (a lower bound
 * of 1 to find); a last row that can be made infeasible. */
struct Pre {
    mipfx::Model model;
    bnbfx::Bnb b;
    int root = -1, cur = -1;
    explicit Pre(int ncols = 2, double last_rhs = 100)
    {
        mipfx::Dense d;
        d.cost.assign(ncols, 1.0);
        for (int j = 0; j < ncols; ++j) {
            std::vector<double> a(ncols, 0.0);
            a[j] = 1;
            d.a.push_back(a);
            d.types.push_back('G');
            d.rhs.push_back(0.5);
        }
        d.a.push_back(std::vector<double>(ncols, 1.0));
        d.types.push_back('L');
        d.rhs.push_back(last_rhs);
        d.lb.assign(ncols, 0);
        d.ub.assign(ncols, 10);
        d.vartypes.assign(ncols, 'I');
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnbfx::init_store(b.b, 4 * ncols + 8), 0);
        /* room for the row flags, two marker arrays and the tightening */
        const int need = 2 * (b->lpdata.m + b->lpdata.n) + 2 * b->ipdata.nint + 8;
        KXI_Free(&b->int_work);
        EXPECT_EQ(KX_CALLOC(IntCalloc, b->int_work, need + 1), 0);
        b->int_work_len = need;
        b->strat.pre_level_tree = 686;
        root = nodefx::make_node(b.b, -1, MOD_NONE, 0, 0, 0);
        cur = nodefx::make_node(b.b, root, MOD_NONE, 0, 0, 0);
        b->top_node = root;
        b->nnum = cur;
        b->pnum = root;
    }
    int run(int depth, int plunge, int force, int *full, int *err)
    {
        b->node_pool.nodes[cur].depth = depth;
        b->plunge_count = plunge;
        /* the caller's pointers; records may move under the call */
        node *nd = node_get_pool_node(&b->node_pool, b->nnum);
        node *prev = node_get_pool_node(&b->node_pool, b->pnum);
        const int r = simple_check_prob(b.get(), -1, 50, &nd, &prev, force, err, full, 0);
        EXPECT_EQ(nd, node_get_pool_node(&b->node_pool, b->nnum));
        EXPECT_EQ(prev, node_get_pool_node(&b->node_pool, b->pnum));
        return r;
    }
    int lb(int j) { return b->ipdata.ilb[b->ipdata.col2int[j]]; }
};

TEST(NodePrecheck, ExpensivePartOnlyWhereWanted)
{
    struct Case {
        int depth, plunge, force, full;
    };
    const Case cases[] = {
        {12, 7, 0, 0},  /* deep, inside a plunge: the row test only */
        {12, 1, 0, 1},  /* first node of a plunge */
        {12, 50, 0, 1}, /* every 50th node of a plunge */
        {3, 7, 0, 1},   /* shallow */
        {12, 7, 1, 1},  /* forced */
    };
    for (const Case &c : cases) {
        Pre p;
        int full = -1, err = -1;
        const int r = p.run(c.depth, c.plunge, c.force, &full, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(full, c.full) << c.depth << " " << c.plunge << " " << c.force;
        EXPECT_EQ(r > 0, c.full == 1);
        EXPECT_EQ(p.lb(0), c.full ? 1 : 0);
        EXPECT_EQ(p.b->col_lb[0], 0); /* recorded on the node, not global */
        EXPECT_TRUE(nodefx::same_activity(p.b.b));
    }
}

TEST(NodePrecheck, LevelCrossingAndRowVerdicts)
{
    int full = 0, err = 0;
    {
        /* crossing integer bounds: -1 even with the level 0 */
        Pre p;
        p.b->strat.pre_level_tree = 0;
        p.b->ipdata.iub[0] = -1;
        EXPECT_EQ(p.run(12, 7, 0, &full, &err), -1);
    }
    {
        /* level without bits 2, 32, 128: no row tested */
        Pre p(2, -1);
        p.b->strat.pre_level_tree = 1 | 4 | 8 | 16 | 64;
        EXPECT_EQ(p.run(12, 1, 0, &full, &err), 0);
    }
    {
        /* an infeasible row: the row test's verdict, cheap or expensive */
        for (int plunge : {7, 1}) {
            Pre p(2, -1);
            EXPECT_EQ(p.run(12, plunge, 0, &full, &err), -1 - 2) << plunge;
        }
    }
    {
        /* at the tree root the changes are global */
        Pre p;
        p.b->nnum = p.root;
        p.b->node_pool.nodes[p.root].depth = 0;
        p.b->plunge_count = 1;
        node *nd = nullptr, *prev = nullptr;
        EXPECT_GT(simple_check_prob(p.b.get(), -1, 50, &nd, &prev, 0, &err, &full, 0), 0);
        EXPECT_EQ(p.b->col_lb[0], 1);
        EXPECT_EQ(p.b->node_pool.nodes[p.cur].parent, p.root);
    }
}

TEST(NodePrecheck, LargePassStartsTheNextLpCold)
{
    for (const int ncols : {40, 60}) {
        Pre p(ncols);
        p.b->top_sol_loaded = 5;
        int full = 0, err = 0;
        EXPECT_GT(p.run(3, 1, 0, &full, &err), 0);
        for (int j = 0; j < ncols; ++j) EXPECT_EQ(p.lb(j), 1);
        EXPECT_EQ(p.b->top_sol_loaded, ncols > 50 ? 0 : 5) << ncols;
        EXPECT_TRUE(nodefx::same_activity(p.b.b));
    }
}

}  // namespace
