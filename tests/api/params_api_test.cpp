// Parameters through the shared library's public calls only.
#include "korva.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(ParamsApi, SetReadDescribeAndRange) {
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, 100), 0);
    KXmodel model = KXcreateModel(env, &err);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_SOLVER_TIMLMT, 200), 0);

    int iv = 0;
    double dv = 0;
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_SOLVER_TIMLMT, &iv), 0);
    EXPECT_EQ(iv, 100);
    EXPECT_EQ(KXgetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, &dv), 0);
    EXPECT_EQ(dv, 200);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_ITRLMT, INT_MAX), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_LP_ITRLMT, &dv), 0);
    EXPECT_EQ(dv, -1.0);
    EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_GA_CXOVER_PROB, 0.25), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_GA_CXOVER_PROB, &dv), 0);
    EXPECT_EQ(dv, 0.25);
    int val = 4;
    EXPECT_EQ(KXsetModelStocParameter(model, KX_IPARAM_STOC_METHOD, &val), 0);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_STOC_METHOD, &iv), 0);
    EXPECT_EQ(iv, 4);

    char buf[KX_MAX_PARAM_DESC_LEN];
    EXPECT_EQ(KXgetParamMacroName(env, KX_IPARAM_LP_SCALE, buf), 0);
    EXPECT_STREQ(buf, "KX_IPARAM_LP_SCALE");
    int type = 0, id = 0;
    EXPECT_EQ(KXgetParamMacroID(env, "kx_dparam_mip_inttol", &type, &id), 0);
    EXPECT_EQ(type, KX_DOUBLE_PARAMETER_TYPE);
    EXPECT_EQ(id, KX_DPARAM_MIP_INTTOL);
    EXPECT_EQ(KXgetParamCount(env, 0), 462);
    int lo = 0, hi = 0;
    EXPECT_EQ(KXgetIntParameterRange(model, KX_IPARAM_LP_SCALE, &lo, &hi), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);
    EXPECT_GE(KXgetTic(), 0.0);
    EXPECT_EQ(KXsetCallback(model, nullptr, nullptr), 0);

    EXPECT_EQ(KXdeleteModel(&model), 0);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

}  // namespace
