/* The MIP entry points: argument checks, the choice between an outside
 * solver, a concurrent run and the serial pipeline, aggregation, the
 * objective pool, the thread parameter and the debug dump. */
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/entry/entry_fixture.h"
#include "mip/entry/entry_standin_calls.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

int g_solves = 0;
int g_threads_seen = 0;
int counting_solve(bnb *b, int)
{
    ++g_solves;
    KXgetModelIntParameter(b->model, KX_IPARAM_MIP_NUM_THREADS, &g_threads_seen);
    b->search_status = 2;
    return 0;
}

/* x + y >= 1 over binaries, solved by a counting search. */
struct DispatchTest : testing::Test {
    entryfx::Logged fx;
    mipfx::Model &model = fx.model;
    std::string &log = fx.log;
    void SetUp() override
    {
        g_solves = 0;
        kxi_test_set_bnb_solve(counting_solve);
        ASSERT_EQ(fx.load(entryfx::two_binaries('G', 1)), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PREHEU_LEVEL, 0), 0);
    }
    void TearDown() override { kxi_test_set_bnb_solve(nullptr); }
};

TEST_F(DispatchTest, NullAndEmptyModelsAndTheSuccessiveLpRoad)
{
    int status = 0;
    EXPECT_EQ(KXsolveMIP(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsolveMIPSerial(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXbnbSolve(nullptr, "x.sol"), KXERR_ILLEGAL_NULL_POINTER);
    mipfx::Model empty;
    EXPECT_EQ(KXsolveMIP(empty, &status), KXERR_NO_MODEL_DATA);
    EXPECT_EQ(KXsolveMIPSerial(empty, &status), KXERR_NO_MODEL_DATA);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_SOLVER, 8), 0);
    EXPECT_EQ(KXsolveMIP(model, &status), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(g_solves, 0);
}

TEST_F(DispatchTest, VendorCodes)
{
    struct Case {
        int diviviz, external, want;
    } cases[] = {{3, 0, 3}, {0, 2, 0}, {0, 4, 4}, {16, 0, 0}, {17, 0, 17}, {0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.diviviz << " " << c.external);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_DIVIVIZ, c.diviviz), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SPLEX_USE_EXTERNAL, c.external), 0);
        EXPECT_EQ(kxi_xsolve_get_mip_vendor(model), c.want);
    }
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_DIVIVIZ, 3), 0);
    EXPECT_EQ(KXsolveMIP(model, nullptr), KXERR_LIBRARY_FUNCTION_NOT_INSTALLED);
    EXPECT_NE(log.find("\nWarning: External solver '3' does not have a MIP solver registered w/ "), std::string::npos);
    EXPECT_EQ(g_solves, 0);
}

TEST_F(DispatchTest, ThreadsAndModesChooseTheRoad)
{
    struct Case {
        int mip_threads, threads, mode, decomp;
        bool sub_mip;
        int cc_calls, threads_during;
    } cases[] = {
        {1, 4, KX_MTMODE_CC, 1, false, 1, 4},
        {1, 4, KX_MTMODE_FREE, 1, false, 0, 4},
        {1, 8, KX_MTMODE_CC, 2, false, 0, 8},
        {1, 4, KX_MTMODE_CC, 1, true, 0, 4},
        {1, 4, KX_MTMODE_EXPLCT, 1, false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.decomp << " " << c.sub_mip);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_NUM_THREADS, c.mip_threads), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NUM_THREADS, c.threads), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MULTITHREAD_MODE, c.mode), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_DECOMPOSITION_TYPE, c.decomp), 0);
        model.get()->SplexPam->mip_mode = c.sub_mip ? 1 : 0;
        const int cc_before = kxi_test_mip_cc_calls();
        g_solves = 0;
        EXPECT_EQ(KXsolveMIP(model, nullptr), 0);
        EXPECT_EQ(kxi_test_mip_cc_calls() - cc_before, c.cc_calls);
        EXPECT_EQ(g_solves, 1);
        EXPECT_EQ(g_threads_seen, c.threads_during);
        int after = 0;
        ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_MIP_NUM_THREADS, &after), 0);
        EXPECT_EQ(after, c.mip_threads);
        model.get()->SplexPam->mip_mode = 0;
    }
}

TEST_F(DispatchTest, FailedAggregationIsAWarningAndTheModelIsSolved)
{
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_MODE, KX_SOLVER_MODE_FULL_AGGR), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    int status = 0;
    EXPECT_EQ(KXsolveMIP(model, &status), 0);
    EXPECT_NE(log.find("\nWARNING: model aggregation failed, status=13 (err:2029)."), std::string::npos);
    EXPECT_EQ(g_solves, 1);
    /* a sub-model is never aggregated */
    log.clear();
    model.get()->SplexPam->mip_mode = 1;
    EXPECT_EQ(KXsolveMIP(model, &status), 0);
    EXPECT_EQ(log.find("aggregation"), std::string::npos);
    model.get()->SplexPam->mip_mode = 0;
}

TEST_F(DispatchTest, SolutionFileIsWrittenOnlyAfterASolveReturningZero)
{
    kxi_test_set_bnb_solve([](bnb *, int) { return KXERR_TIME_LIMIT; });
    EXPECT_EQ(KXbnbSolve(model, "never-written.sol"), KXERR_TIME_LIMIT);
    kxi_test_set_bnb_solve(counting_solve);
    /* the writer itself comes with the solution files */
    EXPECT_EQ(KXbnbSolve(model, "never-written.sol"), KXERR_NOT_SUPPORTED);
}

std::vector<std::string> dumps(const std::string &dir)
{
    std::vector<std::string> out;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name).rfind("mvocase", 0) == 0) out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

TEST_F(DispatchTest, DebugDumpGoesToFreshFilesOfTheTemporaryFolder)
{
    const std::string dir = testing::TempDir() + "mvo_dump_test";
    ASSERT_EQ(system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    setenv("TMPDIR", dir.c_str(), 1);
    setenv("DEBUG_KORVA_CMURVO", "1", 1);
    EXPECT_EQ(KXsolveMIP(model, nullptr), 0);
    EXPECT_EQ(KXsolveMIP(model, nullptr), 0);
    unsetenv("DEBUG_KORVA_CMURVO");
    unsetenv("TMPDIR");
    const std::vector<std::string> files = dumps(dir);
    /* two runs, two stems, each with its .mpi and .par; no fixed name */
    EXPECT_EQ(files.size(), 4u);
    for (const std::string &f : files) {
        EXPECT_NE(f, "mvocase.mpi");
        EXPECT_NE(f, "mvocase.par");
    }
    EXPECT_NE(log.find("\nModel dump written to '"), std::string::npos);
    EXPECT_EQ(kxi_dump_for_mvo(nullptr), KXERR_ILLEGAL_NULL_POINTER);
    (void)!system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
