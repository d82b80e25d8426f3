/* Primal values of a given basis and their bound violations. */
#include <gtest/gtest.h>

#include <vector>

#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

struct SolutionValues : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* Every structural column basic at the position of its row, every
     * slack nonbasic at its lower bound 0, factorised. */
    void start(const LpData &d)
    {
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(plpini(g, nullptr), 0);
        for (int j = 0; j < g->n; ++j) {
            g->cbas[j] = j;
            g->rbas[j] = j;
        }
        for (int i = 0; i < g->m; ++i) g->cbas[g->n + i] = CBAS_LOWER;
        g->wfact = WFACT_INIT;
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
    }
};

} // namespace

TEST_F(SolutionValues, BasicValuesSolveTheRightHandSide)
{
    /* x + y <= 9, x - y <= 1 with both slacks at 0: x = 5, y = 4 */
    start(lp2(1, {0, 0}, "LL", {9, 1}, {1, 1}, {1, -1}));
    std::vector<double> x(g->n + g->m, -1.0);
    int nviol = -1;
    ASSERT_EQ(kxi_calc_primal(g, x.data(), 0, &nviol), 0);
    EXPECT_NEAR(x[0], 5.0, 1e-12);
    EXPECT_NEAR(x[1], 4.0, 1e-12);
    EXPECT_EQ(x[2], 0.0);
    EXPECT_EQ(x[3], 0.0);
    EXPECT_EQ(nviol, 0);
}

TEST_F(SolutionValues, ViolationsNeedAFiniteLowerBound)
{
    /* x <= b with x basic: x = b */
    start(lp2(1, {0, 0}, "LL", {9, 0}, {1, 0}, {0, 1}));
    const double reps = g->reps;
    struct Case {
        double lo, up, value;
        int nviol;
    } cases[] = {
        {-g->infinity, 5.0, 9.0, 0},
        {0.0, 5.0, 9.0, 1},
        {0.0, 5.0, 5.0 + reps, 1},
        {0.0, 5.0, 5.0, 0},
        {0.0, 5.0, -2.0 * reps, 1},
    };
    std::vector<double> x(g->n + g->m);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.up << "] at " << c.value);
        g->clb[0] = c.lo;
        g->cub[0] = c.up;
        g->rhs[0] = c.value;
        int nviol = -1;
        ASSERT_EQ(kxi_calc_primal(g, x.data(), 0, &nviol), 0);
        EXPECT_EQ(x[0], c.value);
        EXPECT_EQ(nviol, c.nviol);
    }
}
