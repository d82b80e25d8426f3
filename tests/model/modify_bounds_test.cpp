#include <cmath>

#include "modify_fixture.h"
#include "model/modify_rules.h"

namespace {

using Bounds = AfiroModel;

TEST_F(Bounds, ClippedStoredAndUnchangedValuesTouchNothing)
{
    give_basis();
    const int cols[] = {0, 1};
    const double lo[] = {-1e40, 0.0};
    const double up[] = {1e40, 4.0};
    ASSERT_EQ(KXmodifyLowerBounds(m, 2, cols, lo), 0);
    ASSERT_EQ(KXmodifyUpperBounds(m, 2, cols, up), 0);
    EXPECT_EQ(m->lower[0], -1e30);
    EXPECT_EQ(m->upper[0], 1e30);
    EXPECT_EQ(m->upper[1], 4.0);
    m->sol->primal_status = 1;
    const double same[] = {-1e30, 0.0};
    ASSERT_EQ(KXmodifyLowerBounds(m, 2, cols, same), 0);
    EXPECT_EQ(m->sol->primal_status, 1);
}

TEST_F(Bounds, BadEntriesChangeNothing)
{
    give_basis();
    const double nan = std::nan("");
    const int cols[] = {0, 1, 2};
    const double vals[] = {1.0, nan, 2.0};
    EXPECT_EQ(KXmodifyLowerBounds(m, 3, cols, vals), 2047);
    EXPECT_EQ(KXmodifyUpperBounds(m, 3, cols, vals), 2047);
    const int bad[] = {0, 1, 99};
    const double ok[] = {1.0, 2.0, 3.0};
    EXPECT_EQ(KXmodifyLowerBounds(m, 3, bad, ok), 2012);
    EXPECT_EQ(KXmodifyObjective(m, 3, bad, ok), 2012);
    EXPECT_EQ(KXmodifyRHS(m, 3, bad, ok), 2012);
    EXPECT_EQ(KXmodifyConstraintType(m, 3, bad, "LLL"), 2012);
    EXPECT_EQ(KXmodifyConstraintType(m, 3, cols, "LLX"), 2024);
    EXPECT_EQ(KXmodifyVariableType(m, 3, cols, "CIS"), 2024);
    EXPECT_EQ(KXmodifyVariableType(m, 3, bad, "III"), 2012);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(m->lower[j], 0.0);
        EXPECT_EQ(m->obj_coef[j], afiro::cost[j]);
        EXPECT_EQ(m->rhs[j], afiro::rhs[j]);
        EXPECT_EQ(m->con_type[j], afiro::types[j]);
    }
    EXPECT_EQ(m->var_type == nullptr || m->var_type[0] == 'C', true);
    EXPECT_EQ(m->sol->primal_status, 1);
    /* semicontinuous column: only while the loader applies its bounds */
    m->n_sc = 1;
    ASSERT_EQ(IntCalloc(&m->sc_pos, m->n_vars, __FILE__, __LINE__), 0);
    m->sc_pos[4] = 1;
    const int c4[] = {4};
    EXPECT_EQ(KXmodifyUpperBounds(m, 1, c4, ok), 2047);
    m->sc_loading = 1;
    EXPECT_EQ(KXmodifyUpperBounds(m, 1, c4, ok), 0);
    EXPECT_EQ(m->upper[4], 1.0);
    m->sc_loading = 0;
    m->n_sc = 0;
    KXI_Free(&m->sc_pos);
}

/* Basis status transitions of nonbasic columns. */
TEST_F(Bounds, BasisStatusTransitions)
{
    struct Case {
        bool lower;
        double lo, up;
        int status;
        double v;
        int expect;
    } cases[] = {
        {true, 2.0, 2.0, -1, 1.0, -2},     {false, 2.0, 2.0, -2, 3.0, -1},
        {true, 0.0, 5.0, -1, -1e30, -2},   {true, 0.0, 1e30, -1, -1e30, -3},
        {true, -1e30, 1e30, -3, 0.0, -1},  {false, 0.0, 5.0, -2, 1e30, -1},
        {false, -1e30, 5.0, -2, 1e30, -3}, {false, -1e30, 1e30, -3, 4.0, -2},
        {true, 0.0, 5.0, -2, 1.0, -2},     {true, 0.0, 5.0, 3, -1e30, 3},
    };
    give_basis();
    const int c[] = {6};
    for (const Case &k : cases) {
        m->lower[6] = k.lo;
        m->upper[6] = k.up;
        m->sol->col_status[6] = k.status;
        const double v[] = {k.v};
        ASSERT_EQ(k.lower ? KXmodifyLowerBounds(m, 1, c, v) : KXmodifyUpperBounds(m, 1, c, v), 0);
        EXPECT_EQ(m->sol->col_status[6], k.expect) << k.lo << " " << k.up << " " << k.status << " " << k.v;
    }
}

TEST_F(Bounds, LinkedBoundsReceiveRawValues)
{
    int map[3] = {2, 0, 1};
    double lo[3] = {}, up[3] = {};
    KXI_LinkedBounds lb{2, map, lo, up};
    m->linkedBounds = &lb;
    const int cols[] = {0, 1, 2};
    const double v[] = {-1e40, 3.0, 4.0};
    ASSERT_EQ(KXmodifyLowerBounds(m, 3, cols, v), 0);
    EXPECT_EQ(lo[2], -1e40);
    EXPECT_EQ(lo[0], 3.0);
    EXPECT_EQ(lo[1], 0.0); /* column 2 is past the map's count */
    m->linkedBounds = nullptr;
}

TEST_F(Bounds, BinaryTypeMovesTheBounds)
{
    const int c[] = {3};
    const double lo[] = {-5.0}, up[] = {10.0};
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, c, lo), 0);
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, c, up), 0);
    ASSERT_EQ(KXmodifyVariableType(m, 1, c, "B"), 0);
    EXPECT_EQ(m->lower[3], 0.0);
    EXPECT_EQ(m->upper[3], 1.0);
    EXPECT_EQ(m->var_type[3], 'B');
    EXPECT_EQ(m->var_type[2], 'C');
    const double lo2[] = {2.0}, up2[] = {5.0};
    const int c2[] = {5};
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, c2, up2), 0);
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, c2, lo2), 0);
    const int both[] = {7, 5};
    EXPECT_EQ(KXmodifyVariableType(m, 2, both, "IB"), 2047);
    EXPECT_EQ(m->var_type[7], 'C');
    EXPECT_EQ(m->lower[5], 2.0);
}

TEST_F(Bounds, ZeroCountsAndNulls)
{
    EXPECT_EQ(KXmodifyVariableType(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(KXmodifyRHS(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(KXmodifyConstraintType(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(KXmodifyLowerBounds(nullptr, 0, nullptr, nullptr), 2010);
    EXPECT_EQ(KXmodifyObjective(nullptr, 0, nullptr, nullptr), 2010);
    EXPECT_EQ(KXmodifyObjConstant(nullptr, 1.0), 2010);
    EXPECT_EQ(KXmodifyLowerBounds(m, 0, nullptr, nullptr), 0);
    EXPECT_EQ(KXmodifyRHS(m, 1, nullptr, nullptr), 2010);
}

}  // namespace
