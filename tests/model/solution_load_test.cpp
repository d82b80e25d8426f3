#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader_fixture.h"

using loader_test::LoaderFixture;

namespace {

struct SolutionLoadTest : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(3, "LGE");  // rows: x0 + x1 <= 4, x1 + x2 >= 4, x2 = 4
    }
};

TEST_F(SolutionLoadTest, ModelStatus)
{
    int st = 14, err = 0;
    EXPECT_EQ(KXloadModelStatus(m, &st, &err), KXERR_INFO_NOT_AVAILABLE);  // no result record yet
    ASSERT_EQ(KXloadSolutionInfo(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(KXloadModelStatus(m, &st, &err), 0);
    EXPECT_EQ(m->sol->model_status, 14);
    int bad = 8, err2000 = 2000, err2001 = 2001;
    EXPECT_EQ(KXloadModelStatus(m, &bad, &err2001), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXloadModelStatus(m, &st, &err2000), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(m->err_optim, 0);
    EXPECT_EQ(m->sol->model_status, 14);
}

TEST_F(SolutionLoadTest, PrimalSolutionComputesTheRest)
{
    const std::vector<double> x{5, 2, 4};  // row 0 exceeds its right-hand side by 3
    int st = 1;
    ASSERT_EQ(KXloadPrimalSolution(m, &st, nullptr, x.data(), nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(m->sol->pinfeas, 3.0);
    EXPECT_DOUBLE_EQ(m->sol->pobj, 11.0);
    EXPECT_DOUBLE_EQ(m->sol->slack[1], -2.0);
    EXPECT_EQ(m->sol->x[0], 5.0);
    int bad = 9;
    EXPECT_EQ(KXloadPrimalSolution(m, &bad, nullptr, x.data(), nullptr, nullptr), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(m->sol->x[0], 5.0);  // the earlier solution stays
    int unloaded = 13;
    ASSERT_EQ(KXloadPrimalSolution(m, &unloaded, nullptr, x.data(), nullptr, nullptr), 0);
    EXPECT_EQ(m->sol->primal_status, 13);
    EXPECT_NE(m->sol->x[0], 5.0);
}

TEST_F(SolutionLoadTest, DualSolutionInfoAndTaskFile)
{
    const std::vector<double> y{1, 2, 3};
    int seven = 7, one = 1;
    EXPECT_EQ(KXloadDualSolution(m, &seven, nullptr, y.data(), nullptr, nullptr), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXloadDualSolution(m, &one, nullptr, nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXloadDualSolution(nullptr, &one, nullptr, y.data(), nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    const double dobj = 7.5;
    ASSERT_EQ(KXloadDualSolution(m, &one, &dobj, y.data(), nullptr, nullptr), 0);
    EXPECT_EQ(m->sol->y[2], 3.0);
    EXPECT_EQ(m->sol->dobj, 7.5);
    int method = 3;
    ASSERT_EQ(KXloadSolutionInfo(m, &method, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(m->sol->method, 3);
    EXPECT_EQ(KXloadMultiStartSolution(m, 0), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXloadGASolution(m, 0), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXsetTaskFile(m, std::string(1024, 'a').c_str()), KXERR_ERROR_IN_INPUT);
    ASSERT_EQ(KXsetTaskFile(m, std::string(1023, 'a').c_str()), 0);
    EXPECT_EQ(std::string(m->task_file).size(), 1023u);
    ASSERT_EQ(KXsetTaskFile(m, nullptr), 0);
    EXPECT_EQ(m->task_file, nullptr);
}

}  // namespace
