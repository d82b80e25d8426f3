/* The problem class, the transport test and the rounding test. */
#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "mip/analysis/analysis_int.h"

namespace {

using anafx::Loaded;

TEST(ProbClass, ClassTable)
{
    struct Case {
        const char *name;
        std::vector<std::vector<double>> rows;
        std::string types;
        std::vector<double> rhs;
        std::vector<int> rclass;
        int nonlin_row; /* -1 none */
        int want;
    };
    const Case cases[] = {
        {"all rows ignored", {{1, 1, 0}, {0, 1, 1}}, "LL", {1, 1}, {10, 10}, -1, MIP_CLASS_COVER},
        {"partition, one equality per column", {{1, 1, 0, 0}, {0, 0, 1, 1}}, "EE", {1, 1}, {3, 3}, -1,
         MIP_CLASS_PARTITION},
        {"partition, a column in two equalities", {{1, 1, 0, 0}, {0, 1, 1, 1}}, "EE", {1, 1}, {3, 3}, -1,
         MIP_CLASS_ROWS},
        {"only GUB rows", {{1, 1, 0}, {0, 1, 1}}, "LL", {1, 1}, {3, 3}, -1, MIP_CLASS_GUB},
        {"only covering rows", {{1, 1, 0}, {0, 1, 1}}, "GG", {1, 1}, {4, 4}, -1, MIP_CLASS_COVER},
        {"nonlinear row stops the census", {{1, 1, 0}, {0, 1, 1}}, "GG", {1, 1}, {4, 4}, 1, -1},
    };
    for (const Case &c : cases) {
        Loaded L(bnbfx::binary_model(c.rows, c.types, c.rhs));
        for (size_t i = 0; i < c.rclass.size(); ++i) L.row_class(static_cast<int>(i), c.rclass[i]);
        if (c.nonlin_row >= 0) L.b.lpdata.rflag[c.nonlin_row] |= LPD_RF_NONLIN;
        const int got = bnb_find_mip_prob_class(&L.b);
        if (c.want >= 0) {
            EXPECT_EQ(got, c.want) << c.name;
        } else {
            EXPECT_TRUE(got == 0 || got == 1) << c.name << ": " << got;
        }
        EXPECT_TRUE(L.scratch_clear()) << c.name;
    }
}

TEST(ProbClass, NoRowsGivesClassZero)
{
    Loaded L(bnbfx::binary_model({{1, 1}}, "L", {1}));
    const int m = L.b.lpdata.m;
    L.b.lpdata.m = 0;
    EXPECT_EQ(bnb_find_mip_prob_class(&L.b), MIP_CLASS_NONE);
    L.b.lpdata.m = m;
}

TEST(ProbClass, KnapsackRowsWithAColumnThatIsNotOneWay)
{
    /* x0, x1 unit binaries and g (general integer, single nonzero) */
    mipfx::Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 1, 3}};
    d.types = "L";
    d.rhs = {5};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 4};
    d.vartypes = "BBI";
    Loaded L(d);
    L.row_class(0, 6);
    L.col_class(0, 3);
    L.col_class(1, 3);
    L.col_class(2, 6);
    EXPECT_EQ(bnb_find_mip_prob_class(&L.b), MIP_CLASS_KNAPSACK);
    L.col_class(2, 3);
    EXPECT_EQ(bnb_find_mip_prob_class(&L.b), MIP_CLASS_ROUNDABLE);
}

TEST(ProbClass, SwitchedContinuousColumns)
{
    /* x0 <= 5 y0, x1 <= 5 y1, x0 + x1 >= 2 (mixed row) */
    for (int costed = 0; costed < 2; ++costed) {
        mipfx::Dense d;
        d.cost = {costed ? 1.0 : 0.0, costed ? 2.0 : 0.0, 3, 3};
        d.a = {{1, 0, -5, 0}, {0, 1, 0, -5}, {1, 1, 0, 0}};
        d.types = "LLG";
        d.rhs = {0, 0, 2};
        d.lb = {0, 0, 0, 0};
        d.ub = {10, 10, 1, 1};
        d.vartypes = "CCBB";
        Loaded L(d);
        L.row_class(0, 12);
        L.row_class(1, 12);
        L.row_class(2, 9);
        L.col_class(2, 4);
        L.col_class(3, 4);
        ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
        EXPECT_EQ(bnb_find_mip_prob_class(&L.b), costed ? MIP_CLASS_SWITCHED : MIP_CLASS_SWITCHED0);
    }
}

TEST(ProbClass, GubAssignment)
{
    /* two GUB rows over x0..x3 and a capacity row of mixed class */
    mipfx::Dense d;
    d.cost = {1, 2, 3, 4, 0};
    d.a = {{1, 1, 0, 0, 0}, {0, 0, 1, 1, 0}, {2, 0, 3, 0, -1}};
    d.types = "EEL";
    d.rhs = {1, 1, 0};
    d.lb = {0, 0, 0, 0, 0};
    d.ub = {1, 1, 1, 1, 10};
    d.vartypes = "BBBBC";
    Loaded L(d);
    L.row_class(0, 3);
    L.row_class(1, 3);
    L.row_class(2, 9);
    EXPECT_EQ(bnb_find_mip_prob_class(&L.b), MIP_CLASS_GUB_ASSIGN);
    EXPECT_TRUE(L.scratch_clear());
}

/* Flows x0, x1 switched by y0, y1; supply x0 + x1 <= s, demand x0 + x1 = t. */
mipfx::Dense transport(double s, double t, double lb0)
{
    mipfx::Dense d;
    d.cost = {1, 1, 10, 10};
    d.a = {{1, 0, -5, 0}, {0, 1, 0, -5}, {1, 1, 0, 0}, {1, 1, 0, 0}};
    d.types = "LLLE";
    d.rhs = {0, 0, s, t};
    d.lb = {lb0, 0, 0, 0};
    d.ub = {1e30, 1e30, 1, 1};
    d.vartypes = "CCBB";
    return d;
}

TEST(ProbClass, TransportTest)
{
    struct Case {
        double s, t, lb0;
        int want;
    };
    const Case cases[] = {{5, 3, 0, 1}, {-1, 3, 0, 0}, {4.5, 3, 0, 0}, {5, 3, 1, 0}};
    for (const Case &c : cases) {
        Loaded L(transport(c.s, c.t, c.lb0), false);
        L.row_class(0, 12);
        L.row_class(1, 12);
        EXPECT_EQ(test_for_transport_problem(&L.b), c.want) << c.s << " " << c.t << " " << c.lb0;
        EXPECT_EQ((L.b.lpdata.cflag[0] & ANA_CF_TRANSPORT) != 0, c.want == 1);
        EXPECT_EQ((L.b.lpdata.cflag[1] & ANA_CF_TRANSPORT) != 0, c.want == 1);
    }
}

TEST(ProbClass, RoundingTestNeedsEqualityGubRows)
{
    /* y0 + y1 - c <= 0 with c one-way up: rounding never violates it */
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};
    d.a = {{1, 1, -1, 0}, {0, 1, 0, 1}};
    d.types = "LE";
    d.rhs = {0, 1};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 10, 1};
    d.vartypes = "BBCB";
    for (int with_eq : {0, 1}) {
        Loaded L(d);
        if (!L.b.gub_row_of_col) {
            ASSERT_EQ(IntCalloc(&L.b.gub_row_of_col, static_cast<uint64_t>(L.n + L.m) + 1, __FILE__, __LINE__), 0);
        }
        L.row_class(0, 9);
        L.row_class(1, with_eq ? 3 : 9);
        L.col_class(0, 3);
        L.col_class(1, 6);
        L.col_class(2, 4);
        L.col_class(3, 6);
        EXPECT_EQ(test_if_round_except_eq_gub(&L.b), with_eq);
        EXPECT_TRUE(L.b.lpdata.rflag[0] & ANA_RF_ROUND_SAFE);
        EXPECT_TRUE(L.scratch_clear());
    }
    /* a binary in two equality GUB rows of opposite orientation */
    mipfx::Dense e = bnbfx::binary_model({{1, 1, 0}, {0, 1, 1}}, "EE", {1, 1});
    Loaded M(e);
    M.row_class(0, 3);
    M.row_class(1, 15);
    for (int j = 0; j < 3; ++j) M.col_class(j, 6);
    EXPECT_EQ(test_if_round_except_eq_gub(&M.b), 0);
}

}  // namespace
