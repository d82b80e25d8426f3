/* The branching settings end to end: each strong-branching level, branching
 * rule and node-selection rule, varied alone from the defaults, leads the
 * search to the known optimum, every answer checked from the model's own
 * data.  The models are the small ones whose runs under every setting fit
 * the test budget (p0033, lseu, flugpl, enigma).  lseu under branching
 * rules 4 and 5 is left out: those rules choose by the column's matrix
 * alone, never by the LP's degradations, and without cuts the searches
 * prove the optimum 1120 only after about 108,000 and 120,000 nodes
 * (12,600 under rule 0), beyond the test budget. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/mip_checks.h"

namespace {

struct Setting {
    const char *name;
    int param, value;
};

std::vector<Setting> settings()
{
    std::vector<Setting> v;
    for (int l : {0, 10, 50}) v.push_back({"strong branching level", KX_IPARAM_MIP_STRONGBRANCHLEVEL, l});
    for (int r = 0; r <= 5; ++r) v.push_back({"branching rule", KX_IPARAM_MIP_BRANCHRULE, r});
    /* the parameter's range is 0 to 6 */
    for (int r = 0; r <= 6; ++r) v.push_back({"node selection rule", KX_IPARAM_MIP_NODESELRULE, r});
    return v;
}

TEST(BranchingE2E, EverySettingReachesTheOptimum)
{
    const std::vector<std::string> names{"p0033", "lseu", "flugpl", "enigma"};
    std::vector<korva_test::MiplibModel> models;
    for (const auto &m : korva_test::miplib_models())
        for (const auto &nm : names)
            if (m.name == nm) models.push_back(m);
    ASSERT_EQ(models.size(), names.size());
    for (const auto &m : models) {
        for (const Setting &s : settings()) {
            if (m.name == "lseu" && s.param == KX_IPARAM_MIP_BRANCHRULE && s.value >= 4) continue;
            SCOPED_TRACE(m.name + ", " + s.name + " " + std::to_string(s.value));
            mip_e2e::Env e;
            ASSERT_EQ(e.read(m.file), 0);
            ASSERT_EQ(KXsetModelIntParameter(e.model, s.param, s.value), 0);
            /* a runaway search fails here instead of holding up the suite */
            ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_BRANCH_LIMIT, 50000), 0);
            int status = -1;
            EXPECT_EQ(KXsolveMIP(e.model, &status), 0);
            EXPECT_EQ(status, KX_STATUS_OPTIMAL);
            if (status != KX_STATUS_OPTIMAL) continue;
            double obj = 0.0;
            ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
            EXPECT_LE(std::fabs(obj - m.optimum), 1e-6 * std::max(1.0, std::fabs(m.optimum))) << obj;
            mip_e2e::expect_valid_incumbent(e.model);
        }
    }
}

}  // namespace
