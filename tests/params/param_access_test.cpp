// Routing, conversions, side effects and item tables of the parameter calls.
#include "param_fixture.h"

#include "env/memory.h"
#include "env/params/nlp_hooks.h"
#include "env/params/param_catalogue.h"
#include "env/params/solver_pam.h"
#include "optimize/external_ops.h"
#include "env/run_control.h"
#include "mip/bandb_pam.h"
#include "model/model_test_support.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"

#include <climits>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int kxi_test_free_solver_memory_calls(void);

namespace {

using Access = ParamFixture;

TEST_F(Access, RoutingAndCodes) {
    int iv = 0;
    double dv = 0;
    EXPECT_EQ(KXgetModelIntParameter(nullptr, KX_IPARAM_LP_SCALE, &iv), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetModelIntParameter(nullptr, KX_IPARAM_GA_SEED, &iv), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetModelIntParameter(nullptr, KX_IPARAM_GA_SEED, 3), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetModelDouParameter(nullptr, KX_DPARAM_SOLVER_FEASTOL, 1e-6), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetEnvDouParameter(nullptr, KX_DPARAM_SOLVER_FEASTOL, &dv), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetModelParameter(model, KX_IPARAM_LP_SCALE, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetEnvParameter(env, KX_IPARAM_LP_SCALE, nullptr), KXERR_ILLEGAL_NULL_POINTER);

    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, -1), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &iv), 0);
    EXPECT_EQ(iv, 2);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_DEFAULT_SEED, 7), 0);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_DEFAULT_SEED, 7), KXERR_PARAMETER_NOT_SETTABLE);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_DEFAULT_SEED, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetEnvIntParameter(env, KX_IPARAM_OBJSENSE, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_OBJSENSE, 1), KXERR_PARAMETER_NOT_SETTABLE);

    struct Ver { int id; int v; } vers[] = {{KX_IPARAM_VER_MAJOR, 16}, {KX_IPARAM_VER_MINOR, 0},
                                            {KX_IPARAM_VER_BUILD, 7099}, {KX_IPARAM_VER_REVISION, 68},
                                            {KX_IPARAM_VER_NUMBER, 1600}};
    for (const Ver &c : vers) {
        EXPECT_EQ(KXsetModelIntParameter(model, c.id, 1), KXERR_PARAMETER_NOT_SETTABLE);
        EXPECT_EQ(KXsetEnvIntParameter(env, c.id, 1), KXERR_PARAMETER_NOT_SETTABLE);
        EXPECT_EQ(KXgetModelIntParameter(model, c.id, &iv), 0);
        EXPECT_EQ(iv, c.v);
        EXPECT_EQ(KXgetEnvIntParameter(env, c.id, &iv), 0);
        EXPECT_EQ(iv, c.v);
    }
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_LP_INFINITY, &dv), 0);
    EXPECT_EQ(dv, 1e30);
    EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_LP_INFINITY, 1e20), KXERR_PARAMETER_NOT_SETTABLE);
    EXPECT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_LP_INFINITY, 1e20), KXERR_PARAMETER_NOT_SETTABLE);
    EXPECT_EQ(KXsetModelDouParameter(model, KX_IPARAM_LP_ITRLMT, 5.0), KXERR_PARAMETER_NOT_SETTABLE);

    const int unsupported[] = {KX_IPARAM_IIS_NUM_THREADS, KX_IPARAM_LP_DPARTIAL, KX_IPARAM_LP_PRATIO,
                               KX_DPARAM_GOP_PEROPTTOL, KX_DPARAM_GOP_AOPTTIMLIM};
    for (int id : unsupported) {
        bool is_int = id < 5000;
        iv = 4242;
        dv = 42.42;
        if (is_int) {
            EXPECT_EQ(KXgetModelIntParameter(model, id, &iv), KXERR_NOT_SUPPORTED);
            EXPECT_EQ(KXgetEnvIntParameter(env, id, &iv), KXERR_NOT_SUPPORTED);
            EXPECT_EQ(KXsetModelIntParameter(model, id, 0), KXERR_NOT_SUPPORTED);
            EXPECT_EQ(KXsetEnvIntParameter(env, id, 0), KXERR_NOT_SUPPORTED);
        } else {
            EXPECT_EQ(KXgetModelDouParameter(model, id, &dv), KXERR_NOT_SUPPORTED);
            EXPECT_EQ(KXgetEnvDouParameter(env, id, &dv), KXERR_NOT_SUPPORTED);
            EXPECT_EQ(KXsetModelDouParameter(model, id, 0), KXERR_NOT_SUPPORTED);
            EXPECT_EQ(KXsetEnvDouParameter(env, id, 0), KXERR_NOT_SUPPORTED);
        }
        EXPECT_EQ(iv, 4242);
        EXPECT_EQ(dv, 42.42);
    }
    EXPECT_EQ(KXgetModelParameter(model, 12345, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXsetModelParameter(model, 12345, &iv), KXERR_PARAMETER_NOT_SETTABLE);
    EXPECT_EQ(KXsetModelParameter(model, KX_IPARAM_GA_SEED, &iv), KXERR_PARAMETER_NOT_SETTABLE);
}

TEST_F(Access, PresolvedModelFollowsAcceptedSetsOnly) {
    KXmodel prep = new_model();
    kxi_test_link_presolved(model, prep);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 2), 0);
    int v = 0;
    EXPECT_EQ(KXgetModelIntParameter(prep, KX_IPARAM_LP_SCALE, &v), 0);
    EXPECT_EQ(v, 2);
    SplexPam before_m = *model->SplexPam, before_p = *prep->SplexPam, before_e = *env->splexPam;
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 9), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, std::nan("")), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(memcmp(&before_m, model->SplexPam, sizeof before_m), 0);
    EXPECT_EQ(memcmp(&before_p, prep->SplexPam, sizeof before_p), 0);
    EXPECT_EQ(memcmp(&before_e, env->splexPam, sizeof before_e), 0);
    kxi_test_link_presolved(model, nullptr);
    KXdeleteModel(&prep);
}

TEST_F(Access, Conversions) {
    int iv = 0;
    double dv = 0;
    struct Case { const char *what; int set_id; bool set_int; double set; int rc; int get_id; bool get_int; double expect; } cases[] = {
        {"time int -5", KX_IPARAM_SOLVER_TIMLMT, true, -5, 0, KX_IPARAM_SOLVER_TIMLMT, true, -1},
        {"time int -5 as double", KX_IPARAM_SOLVER_TIMLMT, true, -5, 0, KX_DPARAM_SOLVER_TIMLMT, false, -1},
        {"time 12.7 as int", KX_DPARAM_SOLVER_TIMLMT, false, 12.7, 0, KX_IPARAM_SOLVER_TIMLMT, true, 12},
        {"time 1e12 as int", KX_DPARAM_SOLVER_TIMLMT, false, 1e12, 0, KX_IPARAM_SOLVER_TIMLMT, true, INT_MAX},
        {"itr INT_MAX", KX_IPARAM_LP_ITRLMT, true, INT_MAX, 0, KX_DPARAM_LP_ITRLMT, false, -1},
        {"itr INT_MAX reads", KX_IPARAM_LP_ITRLMT, true, INT_MAX, 0, KX_IPARAM_LP_ITRLMT, true, INT_MAX},
        {"itr -1 reads", KX_IPARAM_LP_ITRLMT, true, -1, 0, KX_IPARAM_LP_ITRLMT, true, INT_MAX},
        {"itr 5000", KX_IPARAM_LP_ITRLMT, true, 5000, 0, KX_DPARAM_LP_ITRLMT, false, 5000},
        {"itr 3e9 reads", KX_DPARAM_LP_ITRLMT, false, 3e9, 0, KX_IPARAM_LP_ITRLMT, true, INT_MAX},
        {"itr -2", KX_IPARAM_LP_ITRLMT, true, -2, KXERR_PARAMETER_OUT_OF_RANGE, 0, true, 0},
        {"maxsup INT_MAX", KX_IPARAM_NLP_MAXSUP, true, INT_MAX, 0, KX_IPARAM_NLP_MAXSUP, true, INT_MAX},
        {"maxsup -1", KX_IPARAM_NLP_MAXSUP, true, -1, 0, KX_IPARAM_NLP_MAXSUP, true, INT_MAX},
        {"mip itrlim -0.5", KX_DPARAM_MIP_ITRLIM, false, -0.5, 0, KX_DPARAM_MIP_ITRLIM, false, -1},
        {"mip itrlim -1.5", KX_DPARAM_MIP_ITRLIM, false, -1.5, KXERR_PARAMETER_OUT_OF_RANGE, 0, true, 0},
        {"fill -3", KX_IPARAM_SOLVER_PRE_ELIM_FILL, true, -3, 0, KX_IPARAM_SOLVER_PRE_ELIM_FILL, true, 0},
        {"mip timlim -5", KX_IPARAM_MIP_TIMLIM, true, -5, 0, KX_DPARAM_MIP_TIMLIM, false, -1},
        {"mip timlim 30", KX_IPARAM_MIP_TIMLIM, true, 30, 0, KX_DPARAM_MIP_TIMLIM, false, 30},
        {"heumin -1", KX_IPARAM_MIP_HEUMINTIMLIM, true, -1, KXERR_PARAMETER_OUT_OF_RANGE, 0, true, 0},
        {"gop time -7.5", KX_DPARAM_GOP_TIMLIM, false, -7.5, 0, KX_DPARAM_GOP_TIMLIM, false, -1},
        {"gop time int -2", KX_IPARAM_GOP_TIMLIM, true, -2, KXERR_PARAMETER_OUT_OF_RANGE, 0, true, 0},
        {"gop branch 500", KX_IPARAM_GOP_BRANCH_LIMIT, true, 500, 0, KX_DPARAM_GOP_BRANCH_LIMIT, false, 500},
        {"retry 3", KX_IPARAM_NLP_MAX_RETRY, true, 3, 0, KX_IPARAM_NLP_MAX_RETRY, true, 3},
        {"retry 0", KX_IPARAM_NLP_MAX_RETRY, true, 0, KXERR_PARAMETER_OUT_OF_RANGE, 0, true, 0},
        {"iis iter 9", KX_IPARAM_IIS_ITER_LIMIT, true, 9, 0, KX_DPARAM_IIS_ITER_LIMIT, false, 9},
        {"nlp itr 1e10 reads", KX_DPARAM_NLP_ITRLMT, false, 1e10, 0, KX_IPARAM_NLP_ITRLMT, true, INT_MAX},
    };
    for (KXmodel m : {model, (KXmodel) nullptr}) {
        for (const Case &c : cases) {
            int rc = c.set_int ? (m ? KXsetModelIntParameter(m, c.set_id, (int)c.set) : KXsetEnvIntParameter(env, c.set_id, (int)c.set))
                               : (m ? KXsetModelDouParameter(m, c.set_id, c.set) : KXsetEnvDouParameter(env, c.set_id, c.set));
            EXPECT_EQ(rc, c.rc) << c.what << (m ? " (model)" : " (env)");
            if (rc != 0) continue;
            double got;
            if (c.get_int) {
                ASSERT_EQ(m ? KXgetModelIntParameter(m, c.get_id, &iv) : KXgetEnvIntParameter(env, c.get_id, &iv), 0) << c.what;
                got = iv;
            } else {
                ASSERT_EQ(m ? KXgetModelDouParameter(m, c.get_id, &dv) : KXgetEnvDouParameter(env, c.get_id, &dv), 0) << c.what;
                got = dv;
            }
            EXPECT_EQ(got, c.expect) << c.what << (m ? " (model)" : " (env)");
        }
    }
    /* A double field far outside the int range reads clamped, truncated inside it. */
    model->SolverPam->time_limit = -1e12;
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_SOLVER_TIMLMT, &iv), 0);
    EXPECT_EQ(iv, -1);
    model->BandBPam->heumintimlim = 1e12;
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_MIP_HEUMINTIMLIM, &iv), 0);
    EXPECT_EQ(iv, INT_MAX);
    model->BandBPam->heumintimlim = 7.9;
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_MIP_HEUMINTIMLIM, &iv), 0);
    EXPECT_EQ(iv, 7);
}

TEST_F(Access, CutoffPairs) {
    double dv = 0;
    int iv = -1;
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, &dv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_USECUTOFFOBJ, 1), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, &dv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, 100), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, &dv), 0);
    EXPECT_EQ(dv, 100);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_MIP_USECUTOFFOBJ, &iv), 0);
    EXPECT_EQ(iv, 1);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_USECUTOFFOBJ, 1), 0);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_MIP_USECUTOFFOBJ, &iv), 0);
    EXPECT_EQ(iv, 1);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_USECUTOFFOBJ, 0), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, &dv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(model->BandBPam->cutoffobj, 100); /* the value stays stored */

    EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, 5), 0);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &iv), 0);
    EXPECT_EQ(iv, 1);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 0), 0);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &iv), 0);
    EXPECT_EQ(iv, 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, &dv), 0);
    EXPECT_EQ(dv, 5);
}

TEST_F(Access, SideEffects) {
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_OBJSENSE, 0), KXERR_INVALID_OBJSENSE);
    int calls = kxi_test_free_solver_memory_calls();
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_OBJSENSE, 1), 0);
    EXPECT_EQ(kxi_test_free_solver_memory_calls(), calls);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_OBJSENSE, -1), 0);
    EXPECT_EQ(kxi_test_free_solver_memory_calls(), calls + 1);
    int iv = 0;
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_OBJSENSE, &iv), 0);
    EXPECT_EQ(iv, -1);

    /* The interrupt handler is installed by setting the parameter to 1. */
    struct sigaction old, probe;
    sigaction(SIGINT, nullptr, &old);
    signal(SIGINT, SIG_IGN);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_ALLOW_CNTRLBREAK, 1), 0);
    sigaction(SIGINT, nullptr, &probe);
    EXPECT_EQ(probe.sa_handler, &KXcheckuserbreak);
    signal(SIGINT, SIG_IGN);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_ALLOW_CNTRLBREAK, 0), 0);
    sigaction(SIGINT, nullptr, &probe);
    EXPECT_EQ(probe.sa_handler, SIG_IGN);
    sigaction(SIGINT, &old, nullptr);

    /* Without an instruction list the derivative settings only store. */
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_AUTOHESS, 2), 0);
    EXPECT_EQ(model->NLPPam->autohess, 2);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_AUTODERIV, 0), 0);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_NLP_AUTODERIV, 1), 0);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_NLP_AUTOHESS, 3), 0);
    EXPECT_EQ(env->nlpPam->autohess, 3);
    /* With one, the evaluator's gradient routine is installed, and removed again by 0. */
    model->inst_loaded = 1;
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_AUTODERIV, 2), 0);
    EXPECT_EQ(model->NLPPam->autoderiv, 2);
    EXPECT_EQ(model->gradcalc, reinterpret_cast<kxi_generic_fn>(&KXGradcalcNLPCode));
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_AUTODERIV, 0), 0);
    EXPECT_EQ(model->gradcalc, nullptr);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_AUTOHESS, 2), 0);
    model->inst_loaded = 0;

    /* A negative outside-solver log level sends environment log lines to standard output. */
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_DIVIVIZ_LOG_LEVEL, -1), 0);
    testing::internal::CaptureStdout();
    KXlogenv(env, 1, "\nparameter log line %d", 7);
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("parameter log line 7"), std::string::npos);
    EXPECT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_DIVIVIZ_LOG_LEVEL, 0), 0);
    testing::internal::CaptureStdout();
    KXlogenv(env, 1, "\nquiet line");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("quiet line"), std::string::npos);
}

TEST_F(Access, ItemTablesOfEnvironmentsAndModels) {
    int iv = 0;
    double dv = 0;
    par_list_t *et = env->AllPamItems, *mt = model->pam_items;
    const int en = env->nAllPamItems, mn = model->n_pam_items;
    EXPECT_EQ(mt[0].xxx_pos, KX_PARCLASS_MODEL);
    EXPECT_EQ(et[0].xxx_pos, KX_PARCLASS_ENV);
    EXPECT_EQ(KXI_GetIntPar(et, en, KX_IPARAM_OBJSENSE, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXI_GetIntPar(mt, mn, KX_IPARAM_OBJSENSE, &iv), 0);
    EXPECT_EQ(iv, 1);
    EXPECT_EQ(KXI_GetDouPar(mt, mn, KX_IPARAM_OBJSENSE, &dv), 0);
    EXPECT_EQ(dv, 1.0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_OBJSENSE, -1), 0);
    EXPECT_EQ(KXI_GetDouPar(mt, mn, KX_IPARAM_OBJSENSE, &dv), 0);
    EXPECT_EQ(dv, -1.0);
    EXPECT_EQ(KXI_GetIntPar(mt, mn, KX_IPARAM_DEFAULT_SEED, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXI_SetIntPar(mt, mn, KX_IPARAM_DEFAULT_SEED, 5), KXERR_PARAMETER_NOT_SETTABLE);
    EXPECT_EQ(KXI_SetIntPar(mt, mn, KX_IPARAM_LP_SCALE, -1), 0);
    EXPECT_EQ(KXI_SetIntPar(mt, mn, KX_IPARAM_LP_SCALE, 5), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXI_SetDouPar(mt, mn, KX_IPARAM_LP_SCALE, 1.0), KXERR_PARAMETER_NOT_SETTABLE);
    EXPECT_EQ(KXI_SetIntPar(mt, mn, KX_IPARAM_GA_POPSIZE, 33), 0);
    EXPECT_EQ(KXI_GetIntPar(et, en, KX_IPARAM_GA_POPSIZE, &iv), 0);
    EXPECT_EQ(iv, 200);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 2), 0);
    EXPECT_EQ(KXI_GetIntPar(mt, mn, KX_IPARAM_LP_SCALE, &iv), 0);
    EXPECT_EQ(iv, 2);
    EXPECT_EQ(KXI_SetIntPar(mt, mn, KX_IPARAM_MIP_TIMLIM, 30), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, &dv), 0);
    EXPECT_EQ(dv, 30.0);
    /* Unbound: 1056, 4071 and the environment-only rows of a model's table. */
    for (int k = 0; k < mn; ++k) {
        int id = mt[k].xxx_id;
        bool common = id == KX_IPARAM_DEFAULT_SEED || (id >= 7701 && id <= 7739);
        if (id == 1056 || id == 4071 || common || (id >= 6600 && id <= 6649) || id >= 8501 || mt[k].xxx_class == 0 || id < 1000) {
            EXPECT_EQ(mt[k].xxx_local, nullptr) << id;
        }
    }
    int bound_env = 0, bound_model = 0;
    for (int k = 0; k < en; ++k) bound_env += et[k].xxx_local != nullptr;
    for (int k = 0; k < mn; ++k) bound_model += mt[k].xxx_local != nullptr;
    EXPECT_EQ(bound_env, 368);
    EXPECT_EQ(bound_model, 363);
}

struct Forwarded {
    int n = 0, id = 0, value = 0;
};
Forwarded g_forwarded;

int forward_int(KXmodel, void *, int id, int value) {
    ++g_forwarded.n;
    g_forwarded.id = id;
    g_forwarded.value = value;
    return 0;
}

TEST_F(Access, OutsideSolverReceivesOnlyAcceptedValues) {
    g_forwarded = Forwarded{};
    ASSERT_EQ(KXI_BytesCalloc((void **)&env->divivizOps, sizeof(struct external_solver_ops), __FILE__, __LINE__), 0);
    env->divivizOps->SetModelIntParameter = forward_int;
    int handle = 0;
    model->ext_task = &handle;
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 9), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(g_forwarded.n, 0);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 2), 0);
    EXPECT_EQ(g_forwarded.n, 1);
    EXPECT_EQ(g_forwarded.value, 2);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0); /* not a forwarded id */
    EXPECT_EQ(g_forwarded.n, 1);
    model->ext_task = nullptr;
}

}  // namespace
