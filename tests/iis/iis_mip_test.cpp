// KXfindIIS and KXfindIUS on integer models, after KXsolveMIP.  Each IIS
// is checked with our own MIP solve of the subsystem: infeasible, and
// feasible once any one member is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "iis/iis_fixture.h"
#include "iis/objective_cut.h"
#include "model/model.h"

namespace {

using namespace iis_test;

struct IntIis {
    int nSuf = 0, n = 0;
    std::vector<int> cols;
};

IntIis get_iis_ints(KXmodel m)
{
    IntIis s;
    int n = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    s.cols.resize(n + 1);
    EXPECT_EQ(KXgetIISInts(m, &s.nSuf, &s.n, s.cols.data()), 0);
    s.cols.resize(s.n);
    return s;
}

std::string var_types(KXmodel m)
{
    int n = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    std::string t(n + 1, '\0');
    KXgetVarType(m, t.data());
    t.resize(n);
    return t;
}

/* 1 feasible, 0 infeasible, -1 undecided: the rows listed, every bound,
 * and the integer restrictions of ints (all of the model's when allInts). */
int mip_verdict(KXmodel m, const std::vector<int> &rows, const std::vector<int> &ints, bool allInts)
{
    int n = 0;
    KXmodel c = subsystem_copy(m, rows, &n);
    if (!c) return -1;
    const std::set<int> keepInt(ints.begin(), ints.end());
    std::string types = var_types(c);
    bool anyInt = false;
    for (int j = 0; j < n; ++j) {
        if (types[j] == 'C') continue;
        if (!allInts && !keepInt.count(j)) {
            types[j] = 'C';
            KXmodifyVariableType(c, 1, &j, "C");
        } else {
            anyInt = true;
        }
    }
    int verdict = -1;
    if (rows.empty()) {
        /* no rows: the bounds alone decide */
        verdict = 1;
        for (int j = 0; j < n; ++j) {
            double lo = 0, up = 0;
            KXgetLowerBoundj(c, j, &lo);
            KXgetUpperBoundj(c, j, &up);
            if (types[j] != 'C') {
                lo = std::ceil(lo - 1e-9);
                up = std::floor(up + 1e-9);
            }
            if (lo > up) verdict = 0;
        }
    } else {
        int status = 0;
        KXsetModelIntParameter(c, KX_IPARAM_LP_PRELEVEL, 0);
        const int rc = anyInt ? KXsolveMIP(c, &status) : KXoptimize(c, 0, &status);
        if (rc == 0) {
            if (status == 1 || status == 2 || status == 5 || status == 8) verdict = 1;
            if (status == 3) verdict = 0;
        }
    }
    KXdeleteModel(&c);
    return verdict;
}

/* Infeasible, and every proper subset (one member dropped) feasible.  With
 * withInts only the listed integer restrictions are part of the subsystem;
 * otherwise they all are. */
testing::AssertionResult mip_verifies(KXmodel m, const std::vector<int> &rows, const std::vector<int> &ints,
                                      bool withInts)
{
    if (mip_verdict(m, rows, ints, !withInts) != 0) return testing::AssertionFailure() << "subsystem not infeasible";
    for (size_t k = 0; k < rows.size(); ++k) {
        std::vector<int> less = rows;
        less.erase(less.begin() + static_cast<long>(k));
        if (mip_verdict(m, less, ints, !withInts) != 1)
            return testing::AssertionFailure() << "row " << rows[k] << " is not necessary";
    }
    if (withInts)
        for (size_t k = 0; k < ints.size(); ++k) {
            std::vector<int> less = ints;
            less.erase(less.begin() + static_cast<long>(k));
            if (mip_verdict(m, rows, less, false) != 1)
                return testing::AssertionFailure() << "restriction of column " << ints[k] << " is not necessary";
        }
    return testing::AssertionSuccess();
}

int solve_mip(KXmodel m)
{
    int status = 0;
    EXPECT_EQ(KXsolveMIP(m, &status), 0);
    return status;
}

Lp two_binaries()
{
    return {.a = {{1, 1}}, .b = {1.5}, .types = "E", .c = {1, 2}, .lo = {0, 0}, .up = {1, 1}, .vtypes = "BB"};
}

/* x + y = 1.5 with x, y binary: the row and both restrictions. */
TEST(IisMip, IntegerRestrictionsJoinTheIis)
{
    Env env;
    Log log;
    KXmodel m = env.load(two_binaries(), &log);
    ASSERT_EQ(solve_mip(m), KX_STATUS_INFEASIBLE);
    const std::string before = snapshot(m);
    const std::string params = param_snapshot(m);
    ASSERT_EQ(KXfindIIS(m, 1 | 16), 0) << log.text;
    /* the default method of an integer model is the generalised search */
    EXPECT_NE(log.text.find("Generalized Binary Search Filter"), std::string::npos);
    int method = -1;
    KXgetModelIntParameter(m, KX_IPARAM_IIS_METHOD, &method);
    EXPECT_EQ(method, 0);
    const Iis s = get_iis(m);
    const IntIis ints = get_iis_ints(m);
    EXPECT_EQ(s.rows, std::vector<int>({0}));
    EXPECT_EQ(as_set(ints.cols), std::set<int>({0, 1}));
    EXPECT_EQ(m->iis_info->relaxed, 0);
    EXPECT_TRUE(mip_verifies(m, s.rows, ints.cols, true));
    EXPECT_EQ(snapshot(m), before);
    EXPECT_EQ(param_snapshot(m), params);
}

/* An infeasible relaxation is analysed as such: the record is flagged
 * relaxed, holds no integer restriction, and the types come back. */
TEST(IisMip, InfeasibleRelaxationGivesARelaxedIis)
{
    Env env;
    KXmodel m = env.load(
        {.a = {{1, 1}, {1, 1}}, .b = {3, 2}, .types = "GL", .c = {1, 1}, .lo = {0, 0}, .up = {5, 5}, .vtypes = "II"});
    const std::string before = snapshot(m);
    for (int method : {0, 1, 3}) {
        SCOPED_TRACE(method);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
        /* each analysis reads the status of the last MIP solve */
        ASSERT_EQ(solve_mip(m), KX_STATUS_INFEASIBLE);
        ASSERT_EQ(KXfindIIS(m, 1 | 16), 0);
        ASSERT_NE(m->iis_info, nullptr);
        EXPECT_EQ(m->iis_info->relaxed, 1);
        EXPECT_EQ(as_set(get_iis(m).rows), std::set<int>({0, 1}));
        EXPECT_EQ(get_iis_ints(m).n, 0);
        EXPECT_EQ(var_types(m), "II");
        EXPECT_EQ(snapshot(m), before);
    }
}

TEST(IisMip, FastScanRefusesIntegerModels)
{
    Env env;
    Log log;
    KXmodel m = env.load(two_binaries(), &log);
    ASSERT_EQ(solve_mip(m), KX_STATUS_INFEASIBLE);
    const std::string before = snapshot(m);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 5);
    EXPECT_EQ(KXfindIIS(m, 1), KXERR_NOT_SUPPORTED);
    EXPECT_NE(log.text.find("IIS (partial) results"), std::string::npos);
    EXPECT_EQ(snapshot(m), before);
    EXPECT_EQ(var_types(m), "BB");
}

/* min -x0 over x0 - x1 <= 1, x1 - x2 <= 2, integers >= 0: the relaxation
 * carries the ray, and the types come back. */
TEST(IusMip, UnboundedRelaxationGivesItsIus)
{
    Env env;
    Lp lp;
    lp.a = {{1, -1, 0}, {0, 1, -1}};
    lp.b = {1, 2};
    lp.types = "LL";
    lp.c = {-1, 0, 0};
    lp.lo = {0, 0, 0};
    lp.up = {kInf, kInf, kInf};
    lp.vtypes = "III";
    KXmodel m = env.load(lp);
    ASSERT_EQ(solve_mip(m), KX_STATUS_UNBOUNDED);
    const std::string before = snapshot(m);
    ASSERT_EQ(KXfindIUS(m, 2), 0);
    int nSuf = -1, nIus = 0;
    std::vector<int> cols(4);
    ASSERT_EQ(KXgetIUS(m, &nSuf, &nIus, cols.data()), 0);
    cols.resize(nIus);
    EXPECT_EQ(as_set(cols), std::set<int>({0, 1, 2}));
    EXPECT_EQ(var_types(m), "III");
    EXPECT_EQ(snapshot(m), before);
}

/* Small integer models from the shared data made infeasible by an
 * objective cut (c'x <= f* - 0.01 max(1, |f*|)), where the relaxation
 * stays feasible, so every IIS mixes rows with integrality. */
struct MipCase {
    const char *name;
    double fstar;
    int level;
};

void PrintTo(const MipCase &c, std::ostream *os) { *os << c.name << " level " << c.level; }

class IisMipCut : public testing::TestWithParam<MipCase> {};

TEST_P(IisMipCut, IisOfTheCutModelVerified)
{
    const MipCase &c = GetParam();
    Env env;
    Log log;
    KXmodel m = env.read_mps(std::string(KORVA_SHARED_DATA) + "/miplib3/" + c.name + ".mps.gz", &log);
    const int cut = add_objective_cut(m, c.fstar);
    ASSERT_GE(cut, 0);
    ASSERT_EQ(solve_mip(m), KX_STATUS_INFEASIBLE);
    const std::string before = snapshot(m);
    log.text.clear();
    ASSERT_EQ(KXfindIIS(m, c.level), 0) << log.text.substr(log.text.size() > 3000 ? log.text.size() - 3000 : 0);
    ASSERT_EQ(m->iis_info->relaxed, 0);
    const Iis s = get_iis(m);
    const IntIis ints = get_iis_ints(m);
    EXPECT_EQ(as_set(s.rows).count(cut), 1u);
    const bool withInts = (c.level & 16) != 0;
    if (withInts) {
        EXPECT_GT(ints.n, 0);
    }
    EXPECT_TRUE(mip_verifies(m, s.rows, ints.cols, withInts));
    EXPECT_EQ(snapshot(m), before);
}

INSTANTIATE_TEST_SUITE_P(Models, IisMipCut,
                         testing::Values(MipCase{"p0033", 3089, 1}, MipCase{"p0033", 3089, 1 | 16},
                                         MipCase{"flugpl", 1201500, 1}),
                         [](const testing::TestParamInfo<MipCase> &i) {
                             return std::string(i.param.name) + "_level" + std::to_string(i.param.level);
                         });

}  // namespace

namespace {

using namespace iis_test;

/* stein27 with the row "objcut" (objective <= 16): its IIS holds the cut.
 * A long run (each trial a full tree search): only with KORVA_E2E_ALL=1. */
TEST(IisMip, SteinWithObjectiveCut)
{
    if (!std::getenv("KORVA_E2E_ALL")) GTEST_SKIP() << "set KORVA_E2E_ALL=1 to run";
    Env env;
    Log log;
    int err = 0;
    KXmodel m = KXcreateModel(env.env, &err);
    env.models.push_back(m);
    ASSERT_EQ(KXreadLPFile(m, (std::string(KORVA_SHARED_DATA) + "/lpformat/stein27_inf.lp").c_str()), 0);
    KXsetModelLogfunc(m, log_sink, &log);
    int r = 0, cut = -1;
    KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
    for (int i = 0; i < r; ++i) {
        char name[256] = "";
        KXgetConstraintNamei(m, i, name);
        if (std::string(name) == "objcut") cut = i;
    }
    ASSERT_GE(cut, 0);
    ASSERT_EQ(solve_mip(m), KX_STATUS_INFEASIBLE);
    const std::string before = snapshot(m);
    ASSERT_EQ(KXfindIIS(m, 1), 0) << log.text.substr(log.text.size() > 3000 ? log.text.size() - 3000 : 0);
    const Iis s = get_iis(m);
    EXPECT_EQ(as_set(s.rows).count(static_cast<int>(cut)), 1u);
    EXPECT_TRUE(mip_verifies(m, s.rows, {}, false));
    EXPECT_EQ(snapshot(m), before);
}

}  // namespace
