/* GUB branching: the survey, the choice of the row and its halves, the
 * children, and the branching step's GUB replacement. */
#include <gtest/gtest.h>

#include "env/memory.h"
#include "mip/branch/branch_fixture.h"
#include "mip/nodes/node_tree.h"

namespace {

/* Binaries 0..6 in one GUB row (class 3), and a row of two of them. */
mipfx::Dense gub_model(const char *type)
{
    mipfx::Dense d;
    d.cost = std::vector<double>(7, 1.0);
    d.a = {{1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 0, 0, 0, 0}};
    d.types = std::string(type) + "L";
    d.rhs = {1, 1};
    d.lb = std::vector<double>(7, 0.0);
    d.ub = std::vector<double>(7, 1.0);
    d.vartypes = "BBBBBBB";
    return d;
}

struct Gub : branchfx::Search {
    std::vector<int> rows{0}, pos, of_col, cand{0, 0}, work;
    std::vector<bnb_gub_stat> stat{bnb_gub_stat{}, bnb_gub_stat{}};
    std::vector<float> weight{0, 0};
    explicit Gub(const char *type = "L", bool with_rows = true) : Search(gub_model(type))
    {
        const int n = b.lpdata.n, m = b.lpdata.m;
        pos.assign(m, 0);
        of_col.assign(n + m, 0);
        work.assign(n, 0);
        b.lpdata.rclass[0] = 3;
        b.lpdata.rclass[1] = 3;
        if (with_rows) {
            rows = {0, 1};
            pos[0] = 1;
            pos[1] = 2;
            for (int j = 0; j < n; ++j) of_col[j] = 1;
            b.ngub = 2;
        }
        b.gub_rows = rows.data();
        b.gub_pos = pos.data();
        b.gub_row_of_col = of_col.data();
        b.gub_stat = stat.data();
        b.gub_weight = weight.data();
        b.gub_cand = cand.data();
        b.gub_work = work.data();
    }
    ~Gub()
    {
        b.gub_rows = b.gub_pos = b.gub_row_of_col = b.gub_cand = b.gub_work = nullptr;
        b.gub_stat = nullptr;
        b.gub_weight = nullptr;
    }
    int choose(int col, std::vector<int> cols, std::vector<double> f, int *slack, int *side)
    {
        std::vector<int> mw(b.lpdata.n);
        std::vector<branch_wpair> rec(b.lpdata.n);
        return find_gub_frac_feas(&b, col, mw.data(), rec.data(), static_cast<int>(cols.size()), cols.data(),
                                  f.data(), slack, side);
    }
};

TEST(GubBranch, TreeStartListsTheGubRows)
{
    branchfx::Search s(gub_model("E"));
    bnb &b = s.b;
    b.lpdata.rclass[0] = 15;
    b.lpdata.rclass[1] = 3;
    b.lpdata.rtype[1] = LPD_ROW_N; /* a dropped row is not listed */
    ASSERT_EQ(bnb_setup_gub_lists(&b), 0);
    ASSERT_EQ(b.ngub, 1);
    EXPECT_EQ(b.gub_rows[0], 0);
    EXPECT_EQ(b.gub_pos[0], 1);
    EXPECT_EQ(b.gub_pos[1], 0);
    ASSERT_NE(b.gub_stat, nullptr);
    ASSERT_NE(b.gub_weight, nullptr);
    ASSERT_NE(b.gub_cand, nullptr);
    ASSERT_NE(b.gub_work, nullptr);
    b.gub_work[b.lpdata.n - 1] = 1; /* n entries */
    ASSERT_EQ(bnb_setup_gub_lists(&b), 0); /* again: the old lists go */
    EXPECT_EQ(b.ngub, 1);
    bnb_release_gub_lists(&b);
    EXPECT_EQ(b.ngub, 0);
    EXPECT_EQ(b.gub_rows, nullptr);
    /* each allocation failing in turn: 2001, nothing listed, nothing kept */
    for (uint64_t k = 1; k <= 6; ++k) {
        kxi_test_fail_alloc_at(k);
        EXPECT_EQ(bnb_setup_gub_lists(&b), KXERR_OUT_OF_MEMORY) << k;
        kxi_test_fail_alloc_at(0);
        EXPECT_EQ(b.ngub, 0);
        EXPECT_EQ(b.gub_rows, nullptr);
        EXPECT_EQ(b.gub_work, nullptr);
    }
    b.lpdata.rclass[0] = 0;
    ASSERT_EQ(bnb_setup_gub_lists(&b), 0);
    EXPECT_EQ(b.ngub, 0);
    EXPECT_EQ(b.gub_stat, nullptr);
}

TEST(GubBranch, SurveyCandidates)
{
    {
        Gub g("L", false);
        g.b.ngub_cand = 7;
        const int cols[] = {1, 2};
        const double f[] = {0.5, 0.5};
        setup_clique_frac_reduced(&g.b, 2, cols, f);
        EXPECT_EQ(g.b.ngub_cand, 0);
    }
    Gub g;
    const int cols[] = {1, 2, 3};
    const double f[] = {0.5, 0.25, 0.25};
    setup_clique_frac_reduced(&g.b, 3, cols, f);
    ASSERT_EQ(g.b.ngub_cand, 1); /* the two-entry row is never a candidate */
    EXPECT_EQ(g.b.gub_cand[0], 0);
    EXPECT_EQ(g.stat[0].frac_count, 3);
    EXPECT_EQ(g.stat[1].frac_count, 2);
    EXPECT_EQ(g.stat[0].free_count, 4);
    EXPECT_FLOAT_EQ(g.stat[0].max_value, 0.5f);
}

TEST(GubBranch, ChoiceAndSides)
{
    struct Case {
        const char *name;
        const char *type;
        std::vector<int> fixed;
        std::vector<int> cols;
        std::vector<double> f;
        int row;
        std::vector<int> sides; /* per entry of row 0, column 0 excluded */
        int slack;
    };
    const Case cases[] = {
        {"all fractional", "L", {}, {1, 2, 3, 4, 5, 6}, {0.45, 0.4, 0.35, 0.3, 0.2, 0.1}, 0, {1, -1, -1, 1, -1, 1}, -1},
        {"some not fractional", "L", {}, {1, 2}, {0.45, 0.4}, 0, {1, 1, -1, -1, -1, -1}, -1},
        {"equality: no slack", "E", {}, {1, 2}, {0.45, 0.4}, 0, {1, 1, -1, -1, -1, -1}, 0},
        {"fewer than five others", "L", {5, 6}, {1, 2}, {0.45, 0.4}, -1, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gub g(c.type);
        for (int j : c.fixed) g.b.int_ub()[g.k(j)] = 0;
        int slack = 9, side = -1;
        const int r = g.choose(0, c.cols, c.f, &slack, &side);
        EXPECT_EQ(r, c.row);
        if (r < 0) continue;
        EXPECT_EQ(side, 1);
        EXPECT_EQ(slack, c.slack);
        for (int e = 1; e < 7; ++e) EXPECT_EQ(g.work[e], c.sides[e - 1]) << "entry " << e;
    }
    Gub g;
    int slack = 0, side = 0;
    g.of_col[0] = 0;
    EXPECT_EQ(g.choose(0, {1, 2}, {0.45, 0.4}, &slack, &side), -1);
    g.of_col[0] = 1;
    g.b.int_lb()[g.k(0)] = 1;
    EXPECT_EQ(g.choose(0, {1, 2}, {0.45, 0.4}, &slack, &side), -1);
}

TEST(GubBranch, BranchRuleTwoReplacesOneChild)
{
    Gub g;
    bnb &b = g.b;
    const int nd = nodefx::make_node(b, g.root, MOD_NONE, 0, 0, 0);
    b.node_pool.nodes[nd].bound = 1.0;
    b.node_pool.nodes[g.root].mod_index = -1;
    ASSERT_EQ(node_constructLP(g.root, nd, &b, nullptr), 0);
    b.nnum = nd;
    const double x[] = {0.3, 0.2, 0.15, 0.12, 0.11, 0.07, 0.05};
    std::copy(x, x + 7, b.node_sol.x);
    b.ipdata.nfrac = 7;
    for (int j = 0; j < 7; ++j) b.ipdata.frac_list[j] = j;
    b.strat.branch_rule = 2;
    int resolve = -1, cut = -1, extra = 0;
    ASSERT_EQ(node_branchandSpawnChildren(nd, &b, &resolve, &extra, &cut, 0), 0);
    EXPECT_EQ(resolve, 0);
    EXPECT_EQ(b.node_count, 3); /* two children, one replaced by two */
    const node &p = b.node_pool.nodes[nd];
    EXPECT_EQ(b.node_pool.nodes[p.left].mod_index, 0);
    const node &down = b.node_pool.nodes[p.right];
    EXPECT_TRUE(down.flags & NODE_CONTRA);
    EXPECT_FALSE(down.flags & (NODE_IN_HEAP | NODE_IN_LIST));
    ASSERT_TRUE(down.flags & NODE_HAS_LEFT);
    ASSERT_TRUE(down.flags & NODE_HAS_RIGHT);
    const node &gl = b.node_pool.nodes[down.left], &gr = b.node_pool.nodes[down.right];
    EXPECT_EQ(gl.mod_kind, MOD_GUB_FIX);
    EXPECT_EQ(gr.mod_kind, MOD_GUB_FIX);
    /* together the halves fix every other member once */
    int fixed = 0;
    for (int e : {gl.bin_list, gr.bin_list})
        for (; e >= 0; e = b.node_pool.bins[e].next) {
            const int code = b.node_pool.bins[e].code;
            if (code < b.lpdata.n && code < 0) ++fixed;
        }
    EXPECT_EQ(fixed, 6);
}

}  // namespace
