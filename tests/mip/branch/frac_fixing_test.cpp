/* Implied bounds recorded for fractional lists, and the rows a fixed
 * binary forces. */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "mip/branch/branch_fixture.h"
#include "mip/nodes/node_tree.h"

namespace {

using branchfx::Search;

/* Scripted implied bounds: per column (result, lo, hi); the columns asked
 * are recorded. */
struct Script {
    std::map<int, std::array<int, 3>> answers;
    std::vector<int> asked;
};
Script *g_script = nullptr;

int scripted(bnb *b, int j, int, int *lo, int *hi, int *flag)
{
    g_script->asked.push_back(j);
    *flag = 0;
    const auto it = g_script->answers.find(j);
    const int k = b->ipdata.col2int[j];
    if (it == g_script->answers.end()) {
        *lo = b->ipdata.ilb[k];
        *hi = b->ipdata.iub[k];
        return 0;
    }
    *lo = it->second[1];
    *hi = it->second[2];
    return it->second[0];
}

struct Scripted {
    Script s;
    Scripted()
    {
        g_script = &s;
        kxi_test_set_ip_fix_j(scripted);
    }
    ~Scripted()
    {
        kxi_test_set_ip_fix_j(nullptr);
        g_script = nullptr;
    }
};

TEST(FracList, FixedColumnsLeaveWithoutAQuestion)
{
    Search s;
    Scripted sc;
    bnb &b = s.b;
    for (int j : {0, 1, 2}) b.int_ub()[s.k(j)] = b.int_lb()[s.k(j)];
    int cols[] = {0, 1, 2}, floors[] = {0, 0, 0}, count = 3;
    double fr[] = {0.5, 0.5, 0.5};
    std::vector<int> cg(8);
    EXPECT_EQ(node_check_frac_list(&b, -1, &count, cols, fr, floors, nullptr, nullptr, cg.data()), 3);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(sc.s.asked.empty());
}

TEST(FracList, OneEntryKeepsItsPlaceInsideTheImpliedRange)
{
    struct Case {
        int n, floor0, floor_after;
        bool kept;
    };
    for (const Case c : {Case{1, 0, 2, true}, Case{1, 7, 4, true}, Case{2, 0, 0, false}, Case{2, 7, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " floor " << c.floor0);
        Search s;
        Scripted sc;
        bnb &b = s.b;
        sc.s.answers[0] = {3, 2, 5};
        const int nd = nodefx::make_node(b, s.root, MOD_NONE, 0, 0, 0);
        ASSERT_EQ(node_constructLP(s.root, nd, &b, nullptr), 0);
        b.nnum = nd;
        int cols[] = {0, 1}, floors[] = {c.floor0, 0}, count = c.n;
        double fr[] = {0.5, 0.5};
        std::vector<int> cg(8);
        const int r = node_check_frac_list(&b, nd, &count, cols, fr, floors, nullptr, nullptr, cg.data());
        EXPECT_EQ(r, c.kept ? 0 : 1);
        if (c.kept) {
            EXPECT_EQ(floors[0], c.floor_after);
        } else {
            EXPECT_EQ(cols[0], 1); /* the last entry filled the gap */
        }
        EXPECT_EQ(b.int_lb()[s.k(0)], 2);
        EXPECT_EQ(b.int_ub()[s.k(0)], 5);
        /* recorded above the node: moving away and back keeps them */
        ASSERT_EQ(node_constructLP(nd, s.root, &b, nullptr), 0);
        EXPECT_EQ(b.int_lb()[s.k(0)], 0);
        ASSERT_EQ(node_constructLP(s.root, nd, &b, nullptr), 0);
        EXPECT_EQ(b.int_ub()[s.k(0)], 5);
    }
}

TEST(FracList, MarkerRewritesThePathNode)
{
    Search s;
    Scripted sc;
    bnb &b = s.b;
    const int m = nodefx::make_node(b, s.root, MOD_LB, 0, 1, 0);
    const int nd = nodefx::make_node(b, m, MOD_NONE, 0, 0, 0);
    ASSERT_EQ(node_constructLP(s.root, nd, &b, nullptr), 0);
    b.nnum = nd;
    sc.s.answers[0] = {3, 3, 10};
    std::vector<int> mlb(b.ipdata.nint, 0), mub(b.ipdata.nint, 0), cg(8);
    mlb[s.k(0)] = m + 1;
    const int used = b.node_pool.used;
    int cols[] = {0}, floors[] = {4}, count = 1;
    double fr[] = {0.5};
    EXPECT_EQ(node_check_frac_list(&b, nd, &count, cols, fr, floors, mlb.data(), mub.data(), cg.data()), 0);
    EXPECT_EQ(b.node_pool.used, used);
    EXPECT_EQ(s.nd(m).mod_new.i, 3);
    EXPECT_EQ(s.nd(m).mod_old.i, 0);
    EXPECT_EQ(s.nd(nd).parent, m);
    EXPECT_EQ(b.int_lb()[s.k(0)], 3);
}

TEST(FracList, TopFixingsAndContradictions)
{
    Search s;
    Scripted sc;
    bnb &b = s.b;
    sc.s.answers[1] = {1, 1, 1};
    int cols[] = {1, 0}, floors[] = {0, 4}, count = 2;
    double fr[] = {0.5, 0.5};
    std::vector<int> cg(8);
    EXPECT_EQ(node_check_frac_list(&b, -1, &count, cols, fr, floors, nullptr, nullptr, cg.data()), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(cols[0], 0);
    EXPECT_EQ(b.col_lb[1], 1.0);
    EXPECT_EQ(b.int_lb()[s.k(1)], 1);
    EXPECT_EQ(b.node_pool.bin_nfree, b.node_pool.bin_used); /* the entry went back */

    sc.s.answers[0] = {-1, 0, 0};
    count = 1;
    EXPECT_EQ(node_check_frac_list(&b, -1, &count, cols, fr, floors, nullptr, nullptr, cg.data()), -1);
    EXPECT_EQ(count, 1);
}

TEST(StrongFracList, SkipsItsPositionAndLeavesTheList)
{
    Search s;
    Scripted sc;
    bnb &b = s.b;
    sc.s.answers[0] = {3, 1, 9};
    const int cols[] = {3, 0, 1, -1, 2};
    EXPECT_EQ(strong_check_frac_list(&b, -1, 2, 5, cols, nullptr), 2);
    EXPECT_EQ(sc.s.asked, (std::vector<int>{0, 2}));
    EXPECT_EQ(b.col_lb[0], 1.0);
    EXPECT_EQ(b.col_ub[0], 9.0);
}

/* Binaries 0..3; row 0 a GUB row of class 3 x0 + x1 - x2 + x3 <= 1. */
mipfx::Dense gub_model(const char *type, double rhs, std::vector<double> row)
{
    mipfx::Dense d;
    d.cost = {0, 0, 0, 0};
    d.a = {row};
    d.types = type;
    d.rhs = {rhs};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 1, 1};
    d.vartypes = "BBBB";
    return d;
}

TEST(GubRowsInvar, GubAndEqualityCases)
{
    struct Case {
        const char *name;
        const char *type;
        double rhs;
        std::vector<double> row;
        int row_class;
        int j_at;
        int result;
        std::vector<std::array<int, 2>> bounds; /* of columns 1, 2, 3 */
        int named;
    };
    const Case cases[] = {
        {"GUB, j at 1", "L", 1, {1, 1, -1, 1}, 3, 1, 2, {{{0, 0}}, {{1, 1}}, {{0, 1}}}, 0},
        {"GUB, j at 0", "L", 1, {1, 1, -1, 1}, 3, 0, 0, {{{0, 1}}, {{0, 1}}, {{0, 1}}}, 1},
        {"equality met", "E", 1, {1, 1, 1, 1}, 1, 1, 2, {{{0, 0}}, {{0, 0}}, {{0, 1}}}, 0},
        {"equality over by 1", "E", 0, {1, 1, 1, 1}, 1, 1, -1, {{{0, 1}}, {{0, 1}}, {{0, 1}}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Search s(gub_model(c.type, c.rhs, c.row));
        bnb &b = s.b;
        b.lpdata.rclass[0] = static_cast<uint8_t>(c.row_class);
        ASSERT_NE(b.lpdata.arow, nullptr);
        const int k0 = s.k(0);
        b.int_lb()[k0] = b.int_ub()[k0] = c.j_at;
        const double x[] = {static_cast<double>(c.j_at), 0.3, 0.4, 0.0};
        std::copy(x, x + 4, b.node_sol.x);
        int nmark = 0;
        int marks[4] = {-1, -1, -1, -1};
        EXPECT_EQ(strong_check_gub_rows_invar(&b, 0, -1, nullptr, &nmark, marks), c.result);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(b.int_lb()[s.k(j)], c.bounds[j - 1][0]) << "column " << j;
            EXPECT_EQ(b.int_ub()[s.k(j)], c.bounds[j - 1][1]) << "column " << j;
        }
        EXPECT_EQ(nmark, c.named);
        if (c.named) {
            EXPECT_TRUE(marks[0] == 1 || marks[0] == 2);
        }
        for (int v : s.scratch) ASSERT_EQ(v, 0);
        /* without a list nothing is named */
        int none = 5;
        if (c.result >= 0) {
            strong_check_gub_rows_invar(&b, 0, -1, nullptr, &none, nullptr);
            EXPECT_EQ(none, 5);
        }
    }
}

}  // namespace
