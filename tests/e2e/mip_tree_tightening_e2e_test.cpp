/* The tree's tightening levels end to end: real models reach their known
 * optima with the default level and with the tree presolve level off,
 * with single groups of its bits (rows only, dual reductions, the
 * conflict graph) and with the extra bit 0x400 on top of the default.
 * Every fixing, tightening and row verdict of the tree runs on these
 * searches; a wrong one shows as a wrong optimum or a false
 * infeasibility. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/miplib_manifest.h"
#include "korva.h"

namespace {

/* -1: the default level (686) left as it is */
constexpr int kLevels[] = {-1, 0, 2, 34, 128, 686, 686 + 0x400};

/* The models of this check, measured under the sanitizers over all seven
 * levels: p0033 under 1 s, flugpl 7 s, gt2 14 s, enigma 33 s, lseu 41 s,
 * mod010 70 s.  vpm1 stays out: its search alone runs past five minutes
 * there at the default level (with or without the path merging of the
 * node markers); gen, dsbmip, qnet1 and misc06 are larger still. */
const char *const kModels[] = {"p0033", "lseu", "enigma", "flugpl", "gt2", "mod010"};

struct Case {
    korva_test::MiplibModel model;
    int level;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.model.name << "/" << c.level; }

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const auto &m : korva_test::miplib_models())
        if (std::find_if(std::begin(kModels), std::end(kModels), [&](const char *n) { return m.name == n; }) !=
            std::end(kModels))
            for (int level : kLevels) out.push_back({m, level});
    return out;
}

class MipTreeTighteningE2E : public ::testing::TestWithParam<Case> {};

TEST_P(MipTreeTighteningE2E, ReachesTheOptimum)
{
    const Case &c = GetParam();
    int rc = 0;
    KXenv env = KXcreateEnv(&rc, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel model = KXcreateModel(env, &rc);
    ASSERT_NE(model, nullptr);
    const std::string path = korva_test::shared_data_path(c.model.file);
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 1), 0);
    if (c.level >= 0) {
        EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL_TREE, c.level), 0);
    }
    int status = -1;
    EXPECT_EQ(KXsolveMIP(model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    double obj = 1e30;
    EXPECT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj), 0);
    EXPECT_NEAR(obj, c.model.optimum, 1e-6 * std::max(1.0, std::fabs(c.model.optimum)));
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}

INSTANTIATE_TEST_SUITE_P(Levels, MipTreeTighteningE2E, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &i) {
                             const int l = i.param.level;
                             return i.param.model.name + "_" + (l < 0 ? std::string("default") : std::to_string(l));
                         });

}  // namespace
