// KXfindIIS on netlib models made infeasible by a stated perturbation,
// every result checked by clp.
#include <gtest/gtest.h>

#include <map>

#include "iis/iis_fixture.h"
#include "iis/iis_test_hooks.h"
#include "iis/objective_cut.h"

namespace {

using namespace iis_test;

std::string netlib(const std::string &name) { return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz"; }

const std::map<std::string, double> kOptimum = {
    {"afiro", -4.6475314286E+02}, {"sc50a", -6.4575077059E+01},   {"sc50b", -7.0000000000E+01},
    {"sc105", -5.2202061212E+01}, {"adlittle", 2.2549496316E+05}, {"blend", -3.0812149846E+01},
    {"kb2", -1.7499001299E+03},   {"share2b", -4.1573224074E+02}, {"recipe", -2.6661600000E+02},
    {"stocfor1", -4.1131976219E+04}, {"boeing2", -3.1501872802E+02}, {"israel", -8.9664482186E+05}};

void run_and_verify(const std::string &name, int method, int level, int mustContain)
{
    SCOPED_TRACE(name + " method " + std::to_string(method) + " level " + std::to_string(level));
    Env env;
    Log log;
    KXmodel m = env.read_mps(netlib(name), &log);
    const int cut = mustContain < -1 ? -1 : add_objective_cut(m, kOptimum.at(name));
    ASSERT_TRUE(mustContain < -1 || cut >= 0) << "the cut was not added";
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    ASSERT_TRUE(status == 3 || status == 6) << status;
    const std::string before = snapshot(m);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
    iis_test_partition_faults = 0;
    const int rc = KXfindIIS(m, level);
    EXPECT_EQ(iis_test_partition_faults, 0); /* binary searches: one set per row */
    ASSERT_EQ(rc, 0) << log.text.substr(log.text.size() > 3000 ? log.text.size() - 3000 : 0);
    const Iis s = get_iis(m);
    if (cut >= 0) {
        EXPECT_EQ(as_set(s.rows).count(cut), 1u);
    }
    /* the elastic filter and the fast scan promise infeasibility only */
    EXPECT_TRUE(clp_verifies(m, s, (level & 2) != 0, method != 5 && method != 6));
    EXPECT_EQ(snapshot(m), before);
}

class IisNetlibCut : public testing::TestWithParam<std::string> {};

TEST_P(IisNetlibCut, DeletionAndGeneralisedSearch)
{
    for (int method : {1, 3, 5}) run_and_verify(GetParam(), method, 1, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, IisNetlibCut,
                         testing::Values("afiro", "sc50a", "sc50b", "sc105", "adlittle", "blend", "kb2", "share2b",
                                         "recipe", "stocfor1", "boeing2", "israel"));

TEST(IisNetlib, ObjectiveCutOtherFilters)
{
    for (const char *name : {"afiro", "sc50a", "blend", "boeing2"})
        for (int method : {2, 4, 6}) run_and_verify(name, method, 1, 0);
}

TEST(IisNetlib, ObjectiveCutWithBounds)
{
    for (const char *name : {"afiro", "sc50a", "blend"})
        for (int method : {1, 3}) run_and_verify(name, method, 3, 0);
}

TEST(IisNetlib, RightHandSidePastActivityBoundGivesThatRow)
{
    struct Case {
        const char *model, *row;
    };
    for (const Case &c : {Case{"afiro", "X50"}, Case{"sc50a", "ROW00001"}, Case{"blend", "65"}})
        for (int method = 1; method <= 4; ++method) {
            SCOPED_TRACE(std::string(c.model) + " " + std::to_string(method));
            Env env;
            KXmodel m = env.read_mps(netlib(c.model));
            int r = 0;
            KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
            int row = -1;
            for (int i = 0; i < r; ++i) {
                char nm[256] = "";
                KXgetConstraintNamei(m, i, nm);
                if (std::string(nm) == c.row) row = i;
            }
            ASSERT_GE(row, 0);
            const double minus1 = -1.0;
            ASSERT_EQ(KXmodifyRHS(m, 1, &row, &minus1), 0);
            ASSERT_EQ(solve(m), 3);
            const std::string before = snapshot(m);
            KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
            ASSERT_EQ(KXfindIIS(m, 1), 0);
            Iis s = get_iis(m);
            EXPECT_EQ(s.rows, std::vector<int>({row}));
            EXPECT_EQ(snapshot(m), before);
            ASSERT_EQ(KXfindIIS(m, 3), 0);
            s = get_iis(m);
            EXPECT_TRUE(clp_verifies(m, s, true));
            EXPECT_EQ(snapshot(m), before);
        }
}

}  // namespace
