// Describing and finding parameters, ranges, and the stochastic calls.
#include "param_fixture.h"

#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"

#include <climits>
#include <cstring>
#include <set>
#include <string>

namespace {

using Lookup = ParamFixture;

TEST_F(Lookup, MacroIdsNamesAndDescriptions) {
    struct Case { const char *name; int rc; int type; int id; } cases[] = {
        {"kx_iparam_lp_scale", 0, 4, 4029},
        {"KX_IPARAM_SPLEX_SCALE", 0, 4, 4029},
        {"KX_IPARAM_SCALE", KXERR_INVALID_PARAMETER_ID, -7, -7},
        {"KX_DINFO_MIPOBJ", KXERR_INVALID_PARAMETER_ID, -7, -7},
        {"KX_IPARAM_SOLVER_TIMLMT", 0, 8, 1252},
        {"KX_IPARAM_GA_SSPACE", 0, 4, 8527},
        {"KX_IPARAM_VER_MAJOR", 0, 4, 990},
    };
    for (const Case &c : cases) {
        int type = -7, id = -7;
        EXPECT_EQ(KXgetParamMacroID(env, c.name, &type, &id), c.rc) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    int type = 0, id = 0;
    EXPECT_EQ(KXgetParamMacroID(nullptr, "KX_IPARAM_LP_SCALE", &type, &id), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetParamMacroID(env, nullptr, &type, &id), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetParamMacroID(env, "KX_IPARAM_LP_SCALE", nullptr, &id), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetParamMacroID(env, "KX_IPARAM_LP_SCALE", &type, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    /* Every catalogue name is found through the environment's index. */
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        ASSERT_EQ(KXgetParamMacroID(env, parlist[k].xxx_szid, &type, &id), 0) << parlist[k].xxx_szid;
        EXPECT_EQ(id, parlist[k].xxx_id);
    }

    EXPECT_EQ(KXgetParamCount(env, 0), 462);
    EXPECT_EQ(KXgetParamCount(env, 1), 462);
    EXPECT_EQ(KXgetParamCount(nullptr, 0), 0);
    char buf[KX_MAX_PARAM_DESC_LEN];
    EXPECT_EQ(KXgetParamShortDesc(env, 990, buf), 0);
    EXPECT_STREQ(buf, "Library information major version. This parameter cannot be set.");
    EXPECT_EQ(KXgetParamMacroName(env, 4029, buf), 0);
    EXPECT_STREQ(buf, "KX_IPARAM_LP_SCALE");
    EXPECT_EQ(KXgetParamLongDesc(env, 4029, buf), 0);
    EXPECT_NE(std::string(buf).find("Default: -1"), std::string::npos);
    strcpy(buf, "untouched");
    EXPECT_EQ(KXgetParamMacroName(env, 4028, buf), KXERR_INVALID_PARAMETER_ID);
    EXPECT_EQ(KXgetParamShortDesc(env, 4028, buf), KXERR_INVALID_PARAMETER_ID);
    EXPECT_EQ(KXgetParamLongDesc(env, 4028, buf), KXERR_INVALID_PARAMETER_ID);
    EXPECT_STREQ(buf, "untouched");
    EXPECT_EQ(KXgetParamShortDesc(nullptr, 990, buf), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetParamShortDescPtr(nullptr, 990), nullptr);
    EXPECT_EQ(KXgetParamLongDescPtr(nullptr, 990), nullptr);
    EXPECT_EQ(KXgetParamMacroNamePtr(env, 12345), nullptr);
}

TEST_F(Lookup, KeywordSearchWalksMatches) {
    std::set<int> expect, seen;
    for (int k = 0; k < KXI_NPARAMS; ++k)
        if (strstr(parlist[k].xxx_szid, "MIP_")) expect.insert(parlist[k].xxx_id);
    int pos = 0, id = 0;
    for (;;) {
        ASSERT_EQ(KXsearchParamHasKeyword(env, "MIP_", &pos, &id), 0);
        if (id == -1) break;
        EXPECT_NE(strstr(parlist[pos].xxx_szid, "MIP_"), nullptr);
        seen.insert(id);
        ++pos;
    }
    EXPECT_EQ(pos, 462);
    EXPECT_EQ(seen, expect);
    pos = 0;
    EXPECT_EQ(KXsearchParamHasKeyword(env, "mip_", &pos, &id), 0);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(pos, 462);
    pos = 0;
    EXPECT_EQ(KXsearchParamHasKeyword(env, "4029", &pos, &id), 0);
    EXPECT_EQ(id, 4029);
    EXPECT_EQ(parlist[pos].xxx_id, 4029);
    ++pos;
    EXPECT_EQ(KXsearchParamHasKeyword(env, "4029", &pos, &id), 0);
    EXPECT_EQ(id, -1);
    pos = 462;
    EXPECT_EQ(KXsearchParamHasKeyword(env, "MIP_", &pos, &id), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXsearchParamHasKeyword(env, "4029", &pos, &id), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXsearchParamHasKeyword(nullptr, "MIP_", &pos, &id), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsearchParamHasKeyword(env, nullptr, &pos, &id), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsearchParamHasKeyword(env, "LP_SCALE", nullptr, nullptr), 0);
}

TEST_F(Lookup, Ranges) {
    struct I { int id; int rc; int lo, hi; } ints[] = {
        {4029, 0, 0, 3},
        {1042, 0, 1, 256},
        {1057, 0, 0, INT_MAX},
        {8519, 0, 1, INT_MAX},
        {2514, 0, -1, 263},
        {2517, 0, INT_MIN, INT_MAX},
        {1058, 0, 0, INT_MAX}, /* environment-only, but in the fixed table */
        {1563, 0, 0, -1},
        {12345, KXERR_INFO_NOT_AVAILABLE, 0, 0},
    };
    for (const I &c : ints) {
        int lo = 77, hi = 77;
        EXPECT_EQ(KXgetIntParameterRange(model, c.id, &lo, &hi), c.rc) << c.id;
        EXPECT_EQ(lo, c.lo) << c.id;
        EXPECT_EQ(hi, c.hi) << c.id;
    }
    struct D { int id; int rc; double lo, hi; } dbls[] = {
        {1023, 0, 0, 1e30},
        {4029, 0, 0, 3},
        {1058, KXERR_INFO_NOT_AVAILABLE, 77, 77},
        {2506, 0, 1e-10, 1 - 1e-9},
        {4903, 0, 2.220446049250313e-16, 1 - 2.220446049250313e-16},
        {6434, 0, 0, 1e30},
    };
    for (const D &c : dbls) {
        double lo = 77, hi = 77;
        EXPECT_EQ(KXgetDouParameterRange(model, c.id, &lo, &hi), c.rc) << c.id;
        EXPECT_EQ(lo, c.lo) << c.id;
        EXPECT_EQ(hi, c.hi) << c.id;
    }
    int lo = 5, hi = 5;
    EXPECT_EQ(KXgetIntParameterRange(nullptr, 4029, &lo, &hi), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(KXgetIntParameterRange(nullptr, 8519, &lo, &hi), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetDouParameterRange(nullptr, 8501, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetIntParameterRange(model, 4029, nullptr, &hi), 0);
    EXPECT_EQ(hi, 3);

    /* Outside the documented exceptions the range calls report the catalogue's bounds. */
    const std::set<int> exceptions = {1057, 1059, 2514, 2517, 4044, 4080, 4083, 4090, 4804, 5415, 2506, 2507, 5307,
                                      3151, 5305, 5306, 4900, 4901, 4902, 4903, 4904, 4905, 4906, 4907, 7704, 7707,
                                      7708, 6434};
    EXPECT_EQ(exceptions.size(), 28u);
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        const par_list_t &r = parlist[k];
        const KXI_FixedPar *f = kxi_fixed_par(r.xxx_id);
        if (!f || exceptions.count(r.xxx_id)) continue;
        EXPECT_EQ(f->range_lo, r.xxx_min) << r.xxx_szid;
        EXPECT_EQ(f->range_hi, r.xxx_max) << r.xxx_szid;
    }
}

TEST_F(Lookup, StochasticParametersThroughTheCalls) {
    int iv = 0;
    double dv = 0;
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_STOC_METHOD, 3), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_STOC_METHOD, 4), 0);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_STOC_METHOD, &iv), 0);
    EXPECT_EQ(iv, 4);
    EXPECT_EQ(KXgetEnvIntParameter(env, KX_IPARAM_STOC_METHOD, &iv), 0);
    EXPECT_EQ(iv, -1);
    EXPECT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_STOC_RELOPTTOL, 0.5), 0);
    EXPECT_EQ(KXgetEnvDouParameter(env, KX_DPARAM_STOC_RELOPTTOL, &dv), 0);
    EXPECT_EQ(dv, 0.5);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_STOC_DETEQ_TYPE, 2), KXERR_PARAMETER_OUT_OF_RANGE);
    /* 6610 has no field: every call refuses it. */
    EXPECT_NE(KXsetModelIntParameter(model, 6610, 1), 0);
    EXPECT_NE(KXgetModelIntParameter(model, 6610, &iv), 0);
    EXPECT_NE(KXsetEnvIntParameter(env, 6610, 1), 0);
    EXPECT_NE(KXgetEnvIntParameter(env, 6610, &iv), 0);
    EXPECT_NE(KXsetEnvStocParameter(env, 6610, &iv), 0);
    EXPECT_NE(KXgetModelStocParameter(model, 6610, &iv), 0);
    /* The format texts go through the untyped calls only. */
    char text[KX_MAX_STOC_FMT_LEN];
    EXPECT_EQ(KXsetModelStocParameter(model, KX_SPARAM_STOC_FMT_SCENARIO_NAME, "S%d"), 0);
    EXPECT_EQ(KXgetModelStocParameter(model, KX_SPARAM_STOC_FMT_SCENARIO_NAME, text), 0);
    EXPECT_STREQ(text, "S%d");
    EXPECT_EQ(KXgetEnvStocParameter(env, KX_SPARAM_STOC_FMT_SCENARIO_NAME, text), 0);
    EXPECT_STREQ(text, "_SC%06d");
    EXPECT_EQ(KXsetEnvStocParameter(env, KX_SPARAM_STOC_FMT_NODE_NAME, std::string(255, 'n').c_str()),
              KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXsetModelStocParameter(nullptr, KX_IPARAM_STOC_METHOD, &iv), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetModelStocParameter(model, KX_IPARAM_STOC_METHOD, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetEnvStocParameter(env, KX_IPARAM_STOC_METHOD, nullptr), KXERR_ILLEGAL_NULL_POINTER);
}

}  // namespace
