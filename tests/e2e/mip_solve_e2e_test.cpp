/* KXsolveMIP's entry checks and an infeasible model, through the public
 * interface only; the models with known optima are in miplib_e2e_test.cpp. */
#include <gtest/gtest.h>

#include "e2e/mip_checks.h"

namespace {

using mip_e2e::Env;

TEST(MipSolveE2E, InfeasibleModelAndEntryChecks)
{
    int status = 0;
    EXPECT_EQ(KXsolveMIP(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsolveMIPSerial(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXbnbSolve(nullptr, "x.sol"), KXERR_ILLEGAL_NULL_POINTER);
    Env empty;
    EXPECT_EQ(KXsolveMIP(empty.model, &status), KXERR_NO_MODEL_DATA);

    Env e;
    ASSERT_EQ(e.read("lpformat/stein27_inf.lp"), 0);
    const int rc = KXsolveMIP(e.model, &status);
    if (rc == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "the tree search is not in the library yet";
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
    /* the objective query answers 2009 after a search that found no point */
    double obj = 0;
    if (KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj) == 0) {
        EXPECT_EQ(obj, 1e30);
    }
}

} // namespace
