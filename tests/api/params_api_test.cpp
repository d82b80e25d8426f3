// Parameters through the shared library's public calls only.
#include "korva.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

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

/* Bytes of a value buffer that a call changed, from the start to the last
 * changed byte; two fill patterns so that no value can hide its width. */
template <typename Call>
int written_width(Call call, int *rc) {
    int width = 0;
    for (const unsigned char fill : {0x5a, 0xa5}) {
        alignas(8) unsigned char buf[KX_MAX_STOC_FMT_LEN + 1];
        std::memset(buf, fill, sizeof(buf));
        *rc = call(buf);
        for (int k = 0; k < static_cast<int>(sizeof(buf)); ++k)
            if (buf[k] != fill && k + 1 > width) width = k + 1;
    }
    return width;
}

// Over the whole catalogue: the type KXgetDataType reports is the one the
// macro name gives, the block calls write exactly that many bytes, and the
// typed call of that type reads the parameter.
TEST(ParamsApi, DataTypeOfEveryParameterIsItsAccessorWidth) {
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, 1e30), 0);  // readable once in use
    const int count = KXgetParamCount(env, 0);
    int rows = 0;
    for (int pos = 0; pos < count; ++pos) {
        int id = -1;
        ASSERT_EQ(KXsearchParamHasKeyword(env, "KX_", &pos, &id), 0);
        if (id < 0) break;
        ++rows;
        char name[KX_MAX_PARAM_DESC_LEN];
        ASSERT_EQ(KXgetParamMacroName(env, id, name), 0);
        const std::string kind(name, 3, 7);
        const int want = kind == "IPARAM_" ? 4 : kind == "DPARAM_" ? 8 : 0;
        const int type = KXgetDataType(nullptr, id);
        EXPECT_EQ(type, want) << name;

        int rc = -1;
        int w = written_width([&](void *p) { return KXgetEnvParameter(env, id, p); }, &rc);
        if (rc == 0) {
            EXPECT_EQ(w, type) << name << " on the environment";
        }
        w = written_width([&](void *p) { return KXgetModelParameter(model, id, p); }, &rc);
        if (rc == 0) {
            EXPECT_EQ(w, type) << name << " on the model";
        }

        int rc_model = -1, rc_env = -1;
        if (type == 4) {
            int v = 0;
            rc_model = KXgetModelIntParameter(model, id, &v);
            rc_env = KXgetEnvIntParameter(env, id, &v);
        } else if (type == 8) {
            double v = 0;
            rc_model = KXgetModelDouParameter(model, id, &v);
            rc_env = KXgetEnvDouParameter(env, id, &v);
        } else {
            char text[KX_MAX_STOC_FMT_LEN + 1];
            rc_model = KXgetModelStocParameter(model, id, text);
            rc_env = rc_model;
        }
        const bool unsupported = rc_model == KXERR_NOT_SUPPORTED && rc_env == KXERR_NOT_SUPPORTED;
        EXPECT_TRUE(rc_model == 0 || rc_env == 0 || unsupported) << name << " " << rc_model << " " << rc_env;
    }
    EXPECT_EQ(rows, 462);

    // A host that sizes the time limit by the reported type solves afiro.
    ASSERT_EQ(KXreadMPSFile(model, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    ASSERT_EQ(KXgetDataType(nullptr, KX_IPARAM_SOLVER_TIMLMT), 4);
    const int seconds = 100;
    ASSERT_EQ(KXsetModelParameter(model, KX_IPARAM_SOLVER_TIMLMT, &seconds), 0);
    double limit = 0;
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, &limit), 0);
    EXPECT_EQ(limit, 100.0);
    int status = 0;
    EXPECT_EQ(KXoptimize(model, KX_METHOD_FREE, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);

    EXPECT_EQ(KXdeleteModel(&model), 0);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

}  // namespace
