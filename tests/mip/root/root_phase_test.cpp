/* The whole root phase through the driver on small models: exits, the
 * model and start point as before, failed allocations. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/root/root_phase_fixture.h"

namespace {

using rootph::Search;

TEST(RootPhase, SolvesSmallModelsThroughTheDriver)
{
    struct Case {
        const char *name;
        mipfx::Dense d;
        int want_status;
        double want_obj;
    };
    mipfx::Dense lp = rootph::fractional_lp();
    lp.vartypes = "CCC";
    mipfx::Dense crossed = rootph::fractional_lp();
    crossed.lb = {0, 0.4, 0};
    crossed.ub = {5, 0.6, 3};
    const std::vector<Case> cases = {
        {"no integer columns: the LP optimum", lp, 1, -14.5},
        {"integral root", rootph::integral_lp(), 1, -15},
        {"fractional root: the search", rootph::fractional_lp(), 1, -14},
        {"crossed integer bounds: infeasible exit", crossed, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        ASSERT_EQ(s.load(c.d), 0);
        const mipfx::LPData before(s.model);
        EXPECT_EQ(bnb_solve(&s.b, 1), 0);
        EXPECT_EQ(s.model.get()->mipsol->MIPstatus, c.want_status);
        if (c.want_status == 1) {
            EXPECT_NEAR(s.model.get()->mipsol->mip_obj, c.want_obj, 1e-9);
        }
        /* the load rounds the integer bounds of the working model; the rest
         * is as before */
        if (c.want_status != 3) {
            const mipfx::LPData after(s.model);
            EXPECT_EQ(after.lo, before.lo);
            EXPECT_EQ(after.up, before.up);
        }
    }
}

/* Whichever allocation of the solve fails, the solve ends with a code
 * (or finishes), the model's bounds and start point are as before and
 * nothing leaks. */
TEST(RootPhase, FailedAllocationsLeaveTheModelAsBefore)
{
    bool failed_somewhere = false;
    for (uint64_t k = 1; k < 400; ++k) {
        Search s;
        ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
        const double start[3] = {1, 2, 0.5};
        ASSERT_EQ(KXloadVarStartPoint(s.model, start), 0);
        const mipfx::LPData before(s.model);
        kxi_test_fail_alloc_at(k);
        const int rc = bnb_solve(&s.b, 1);
        const uint64_t made = kxi_test_alloc_count();
        kxi_test_fail_alloc_at(0);
        if (rc) failed_somewhere = true;
        const mipfx::LPData after(s.model);
        EXPECT_EQ(after.lo, before.lo) << "allocation " << k;
        EXPECT_EQ(after.up, before.up) << "allocation " << k;
        double x[3] = {-1, -1, -1};
        ASSERT_EQ(KXgetVarStartPoint(s.model, x), 0);
        EXPECT_EQ(x[0], 1);
        EXPECT_EQ(x[1], 2);
        EXPECT_EQ(x[2], 0.5);
        if (made < k) break; /* the solve made fewer allocations: all were tried */
    }
    EXPECT_TRUE(failed_somewhere);
}

}  // namespace
