// Catalogue defaults against what new environments and models report.
#include "param_fixture.h"

#include "env/memory.h"
#include "env/params/common_pam.h"
#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"
#include "mip/bandb_pam.h"
#include "stoch/sp_params.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <map>

namespace {

using Defaults = ParamFixture;

bool close(double a, double b) { return a == b || std::fabs(a - b) <= 2.220446049250313e-16 * std::fmax(1.0, std::fabs(a)); }

TEST_F(Defaults, NewEnvironmentReportsTheDocumentedStartValues) {
    struct I { int id; int v; } ints[] = {
        {KX_IPARAM_TUNER_PRINT_LEVEL, 1}, {KX_IPARAM_SOLVER_METHOD, 0}, {KX_IPARAM_SOLVER_DUALSOL, 1},
        {KX_IPARAM_DIVIVIZ_LOG_LEVEL, 0}, {KX_IPARAM_DEFAULT_SEED, 1031}, {KX_IPARAM_IPM_OFF_COL_TRH, 40},
        {KX_IPARAM_IPM_MAX_ITERATIONS, 1000}, {KX_IPARAM_IPM_CHECK_CONVEXITY, 1}, {KX_IPARAM_LP_PRELEVEL, 254},
        {KX_IPARAM_LP_PRINTLEVEL, 2}, {KX_IPARAM_LP_XMODE, 192}, {KX_IPARAM_LP_ITRLMT, 2147483647},
        {KX_IPARAM_MIP_FP_HEU_MODE, 1}, {KX_IPARAM_NLP_ITRLMT, 2147483647}, {KX_IPARAM_NLP_MAXSUP, 2147483647},
        {KX_IPARAM_NLP_MAX_RETRY, 6}, {KX_IPARAM_GOP_BRANCH_LIMIT, 2147483647}, {KX_IPARAM_SOLVER_TIMLMT, -1},
    };
    for (const I &c : ints) {
        int v = -12345;
        EXPECT_EQ(KXgetEnvIntParameter(env, c.id, &v), 0) << c.id;
        EXPECT_EQ(v, c.v) << c.id;
    }
    struct D { int id; double v; } dbls[] = {
        {KX_DPARAM_SOLVER_TIMLMT, -1}, {KX_DPARAM_IPM_TOL_INFEAS, 1e-10}, {KX_DPARAM_IPM_CO_TOL_INFEAS, 1e-10},
        {KX_DPARAM_SOLVER_CUTOFFVAL, -1e30}, {KX_DPARAM_MIP_AOPTTIMLIM, -1}, {KX_DPARAM_GOP_BRANCH_LIMIT, -1},
        {KX_DPARAM_LP_INFINITY, 1e30},
    };
    for (const D &c : dbls) {
        double v = -12345;
        EXPECT_EQ(KXgetEnvDouParameter(env, c.id, &v), 0) << c.id;
        EXPECT_EQ(v, c.v) << c.id;
    }
    char fmt[KX_MAX_STOC_FMT_LEN];
    ASSERT_EQ(KXgetEnvStocParameter(env, KX_SPARAM_STOC_FMT_SCENARIO_NAME, fmt), 0);
    EXPECT_STREQ(fmt, "_SC%06d");
    const char *slots[] = {env->commonPam->gurobi_dll, env->commonPam->mosek_dll, env->commonPam->conopt_dll,
                           env->commonPam->quvex_dll, env->commonPam->muparser_dll, env->commonPam->mumps_dll,
                           env->commonPam->xkorva_dll, env->commonPam->osi_dll, env->commonPam->lua_dll,
                           env->commonPam->highs_dll, env->commonPam->ipopt_dll, env->commonPam->myuser_dll,
                           env->commonPam->reserved_dll, env->commonPam->copt_dll, env->commonPam->clp_dll,
                           env->commonPam->nlopt_dll};
    // Creation writes the platform's default names of the expression,
    // user-function, toolbox and Lua libraries; every other slot is empty.
    const char *named[] = {env->commonPam->quvex_dll, env->commonPam->muparser_dll, env->commonPam->lua_dll,
                           env->commonPam->myuser_dll};
    for (const char *s : slots)
        if (std::find(std::begin(named), std::end(named), s) == std::end(named)) {
            EXPECT_STREQ(s, "");
        }
}

TEST_F(Defaults, EveryStoredParameterStartsAtItsCatalogueDefault) {
    /* Rows whose block start value differs from the catalogue default. */
    const std::map<int, double> differs = {
        {1264, 0}, {1266, 1}, {2514, 0}, {2515, 0}, {2532, 6}, {3162, 1e-10}, {4082, 192}, {4089, 30},
        {4091, 10}, {4093, 0}, {4094, 0}, {5371, -1}, {5380, 1}, {6425, 0}, {6429, 4},
    };
    int checked = 0;
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        const par_list_t &r = parlist[k];
        const KXI_FixedPar *f = kxi_fixed_par(r.xxx_id);
        bool sp = int_sp_par_ok(r.xxx_id) || dou_sp_par_ok(r.xxx_id);
        if (!sp && (!f || f->block == PB_NONE || f->block == PB_CONST)) continue;
        bool on_model = f && f->block == PB_MODEL;
        bool is_int = strstr(r.xxx_szid, "_IPARAM_") != nullptr;
        double got = 0;
        int rc;
        if (r.xxx_id == KX_DPARAM_MIP_CUTOFFOBJ) {
            rc = 0;
            got = env->bandbPam->cutoffobj; /* the get refuses while the cutoff is unused */
        } else if (is_int) {
            int v = 0;
            rc = on_model ? KXgetModelIntParameter(model, r.xxx_id, &v) : KXgetEnvIntParameter(env, r.xxx_id, &v);
            got = v;
        } else {
            rc = on_model ? KXgetModelDouParameter(model, r.xxx_id, &got) : KXgetEnvDouParameter(env, r.xxx_id, &got);
        }
        ASSERT_EQ(rc, 0) << r.xxx_szid;
        auto d = differs.find(r.xxx_id);
        double expect = d == differs.end() ? r.xxx_dfl : d->second;
        EXPECT_TRUE(close(got, expect)) << r.xxx_szid << " reads " << got << ", expected " << expect;
        if (d != differs.end()) {
            EXPECT_FALSE(close(got, r.xxx_dfl)) << r.xxx_szid;
        }
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

TEST_F(Defaults, ModelsCopyTheEnvironmentAtCreation) {
    ASSERT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, 100), 0);
    KXmodel m = new_model();
    ASSERT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, 200), 0);
    double t = 0;
    EXPECT_EQ(KXgetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, &t), 0);
    EXPECT_EQ(t, 100);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, &t), 0);
    EXPECT_EQ(t, -1);
    int v = 0;
    EXPECT_EQ(KXgetModelIntParameter(m, KX_IPARAM_OBJSENSE, &v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(KXgetModelIntParameter(m, KX_IPARAM_STRING_LENLMT, &v), 0);
    EXPECT_EQ(v, 20);
    /* A GA parameter set on the environment's table reaches later models. */
    ASSERT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_GA_POPSIZE, 77), 0);
    KXmodel m2 = new_model();
    EXPECT_EQ(KXgetModelIntParameter(m2, KX_IPARAM_GA_POPSIZE, &v), 0);
    EXPECT_EQ(v, 77);
    KXdeleteModel(&m);
    KXdeleteModel(&m2);
}

TEST_F(Defaults, FailedModelCreationReports2001AndLeaksNothing) {
    for (uint64_t k = 1; k <= 12; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        KXmodel m = KXcreateModel(env, &err);
        kxi_test_fail_alloc_from(0);
        if (m) {
            EXPECT_EQ(err, 0);
            KXdeleteModel(&m);
        } else {
            EXPECT_EQ(err, KXERR_OUT_OF_MEMORY) << k;
        }
    }
}

}  // namespace
