#include <gtest/gtest.h>

#include <vector>

#include "loader_fixture.h"
#include "model/model_results.h"

using loader_test::LoaderFixture;

namespace {

struct MipInfoLoad : LoaderFixture {};

TEST_F(MipInfoLoad, StoresWhatTheGetterReturns)
{
    load(3, "LL");
    const double x[] = {1.0, 2.0, 3.0};
    const int status = KX_STATUS_FEASIBLE, branches = 17, gomory = 4, coef = 9;
    const double obj = 12.5, bound = 11.0, spx = 345.0;
    EXPECT_EQ(KXloadMIPSolutionInfo(m, x, &status, &obj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXloadMIPSolutionInfo(nullptr, x, &status, &obj, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              KXERR_ILLEGAL_NULL_POINTER);

    ASSERT_EQ(KXmipallocateSolution(m), 0);
    ASSERT_EQ(KXloadMIPSolutionInfo(m, x, &status, &obj, &bound, &spx, nullptr, nullptr, nullptr, &branches,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &gomory, nullptr, nullptr, nullptr, nullptr, nullptr, &coef),
              0);
    int got_status = -1, got_branches = -1, got_gomory = -1, got_coef = -1, got_lift = -1;
    double got_obj = 0, got_bound = 0, got_spx = 0;
    ASSERT_EQ(KXgetCurrentMIPSolutionInfo(m, &got_status, &got_obj, &got_bound, &got_spx, nullptr, nullptr,
                                          nullptr, &got_branches, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, &got_lift, nullptr, &got_gomory, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, &got_coef),
              0);
    EXPECT_EQ(got_status, status);
    EXPECT_EQ(got_obj, obj);
    EXPECT_EQ(got_bound, bound);
    EXPECT_EQ(got_spx, spx);
    EXPECT_EQ(got_branches, branches);
    EXPECT_EQ(got_gomory, gomory);
    EXPECT_EQ(got_coef, coef);
    EXPECT_EQ(got_lift, 0);
    EXPECT_EQ(std::vector<double>(m->mipsol->x, m->mipsol->x + 3), (std::vector<double>{1.0, 2.0, 3.0}));
}

}  // namespace
