#include "env/env.h"
#include "env/log.h"
#include "env/memory.h"
#include "model/model.h"
#include "optimize/external_ops.h"
#include "stoch/sampler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_seen;
void seen_hook(KXenv, const char *line, void *) { g_seen += line; }

TEST(EnvLifecycle, CreateFormsAndDeleteLeaveNothingBehind) {
    int before = kxi_getenv_activeCount();
    int err = -1;
    KXenv a = KXcreateEnv(&err, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(a->envInfinity, 1e30);
    EXPECT_EQ(a->mutexReady, 1);
    EXPECT_EQ(a->opt.optInd, 1);
    // The reserved text is accepted and never echoed: nothing logged
    // during creation carries it.
    const float number = 3.5f;
    g_seen.clear();
    kxi_set_debug_hook(seen_hook, nullptr);
    KXenv b = KXcreateEnvProdCodeMask(&err, "XXXX-RESERVED-KEY-TEXT", "c", &number, 0);
    kxi_set_debug_hook(nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(g_seen.find("RESERVED-KEY"), std::string::npos);
    KXenv masked = KXcreateEnvProdCodeMask(&err, nullptr, nullptr, nullptr, KX_ENVMASK_NO_TOOLBOX);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->quvexEnv, nullptr);
    EXPECT_EQ(KXdeleteEnv(&masked), 0);
    KXenv c = KXcreateEnv(nullptr, nullptr);  // no error pointer: nothing written
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(kxi_getenv_activeCount(), before + 3);
    EXPECT_EQ(kxi_test_universe_length(), kxi_getenv_activeCount());
    EXPECT_EQ(kxi_test_exit_handler_registrations(), 1);

    EXPECT_EQ(KXdeleteEnv(&a), 0);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(KXdeleteEnv(&a), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXdeleteEnv(nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXdeleteEnv(&b), 0);
    EXPECT_EQ(KXdeleteEnv(&c), 0);
    EXPECT_EQ(kxi_getenv_activeCount(), before);
    EXPECT_EQ(kxi_test_universe_length(), before);
    EXPECT_EQ(kxi_test_exit_handler_registrations(), 1);
}

void on_line(KXmodel, const char *, void *) {}

TEST(EnvLifecycle, DeletingAnEnvironmentDeletesItsModelsAndSamplers) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(KXgetEnvLogModel(env), nullptr);
    KXmodel m[3];
    for (auto &mi : m) {
        mi = KXcreateModel(env, &err);
        ASSERT_NE(mi, nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(mi->model_state, KX_STATUS_UNLOADED);
        EXPECT_EQ(mi->env, env);
    }
    EXPECT_EQ(KXgetEnvLogModel(env), nullptr);
    ASSERT_EQ(KXsetModelLogfunc(m[1], on_line, nullptr), 0);
    EXPECT_EQ(KXgetEnvLogModel(env), m[1]);
    ASSERT_NE(kxi_sampler_create(env, &err), nullptr);
    ASSERT_NE(kxi_sampler_create(env, &err), nullptr);
    m[1]->title = nullptr;
    ASSERT_EQ(CharCalloc(&m[1]->title, 8, __FILE__, __LINE__), 0);  // freed with the model
    EXPECT_EQ(KXdeleteEnv(&env), 0);
    EXPECT_EQ(env, nullptr);
}

TEST(EnvLifecycle, ModelAndSamplerListRules) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXenv other = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    ASSERT_NE(other, nullptr);

    EXPECT_EQ(KXcreateModel(nullptr, &err), nullptr);
    EXPECT_EQ(err, KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXcreateModel(env, nullptr), nullptr);
    EXPECT_EQ(KXdeleteModel(nullptr), 0);
    KXmodel none = nullptr;
    EXPECT_EQ(KXdeleteModel(&none), 0);

    // A model its environment does not list: 2015, handle kept.
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_NE(m, nullptr);
    m->env = other;
    KXmodel keep = m;
    EXPECT_EQ(KXdeleteModel(&m), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(m, keep);
    m->env = env;
    EXPECT_EQ(KXdeleteModel(&m), 0);
    EXPECT_EQ(m, nullptr);

    KXsample s = kxi_sampler_create(env, &err);
    ASSERT_NE(s, nullptr);
    s->env = other;
    EXPECT_EQ(KXsampDelete(&s), KXERR_INTERNAL_ERROR);
    s->env = env;
    EXPECT_EQ(KXsampDelete(&s), 0);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(KXsampDelete(nullptr), 0);

    EXPECT_EQ(KXdeleteEnv(&env), 0);
    EXPECT_EQ(KXdeleteEnv(&other), 0);
}

TEST(EnvLifecycle, ThreadsCreateAndDeleteConcurrently) {
    int before = kxi_getenv_activeCount();
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 100; ++i) {
                int err = 0;
                KXenv env = KXcreateEnv(&err, nullptr);
                KXmodel m = env != nullptr ? KXcreateModel(env, &err) : nullptr;
                if (env == nullptr || m == nullptr || KXdeleteModel(&m) != 0 || KXdeleteEnv(&env) != 0)
                    ++failures[t];
            }
        });
    }
    for (auto &th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_EQ(kxi_getenv_activeCount(), before);
    EXPECT_EQ(kxi_test_universe_length(), before);
}

// The removal warning of an environment that never got into the list goes
// through the environment-less log path.
std::string g_debug_lines;
void debug_hook(KXenv, const char *line, void *) { g_debug_lines += line; }

TEST(EnvLifecycle, FailedCreationsReleaseEverythingAndReport2001) {
    g_debug_lines.clear();
    kxi_set_debug_hook(debug_hook, nullptr);
    int before = kxi_getenv_activeCount();
    KXenv env = nullptr;
    int failures = 0;
    for (uint64_t k = 1; env == nullptr && k < 1000; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        env = KXcreateEnv(&err, nullptr);
        kxi_test_fail_alloc_from(0);
        if (env == nullptr) {
            EXPECT_EQ(err, KXERR_OUT_OF_MEMORY) << "k=" << k;
            EXPECT_EQ(kxi_getenv_activeCount(), before) << "k=" << k;
            ++failures;
        }
    }
    kxi_set_debug_hook(nullptr, nullptr);
    ASSERT_NE(env, nullptr);
    EXPECT_GT(failures, 0);
    EXPECT_NE(g_debug_lines.find("not in the list"), std::string::npos);

    // Model creation: every failure gives 2001, and the environment stays usable.
    KXmodel m = nullptr;
    for (uint64_t k = 1; m == nullptr && k < 100; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        m = KXcreateModel(env, &err);
        kxi_test_fail_alloc_from(0);
        if (m == nullptr) {
            EXPECT_EQ(err, KXERR_OUT_OF_MEMORY) << "k=" << k;
            EXPECT_EQ(env->modelList, nullptr);
        }
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(env->modelList->item, m);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

int g_release_calls = 0, g_exitfunc_calls = 0;
int fake_release(void **outsideEnv) {
    ++g_release_calls;
    *outsideEnv = nullptr;
    return 0;
}
int fake_set_exit(KXenv, void *outsideEnv, KXexitFunc, void *) {
    g_exitfunc_calls += outsideEnv == &g_exitfunc_calls ? 1 : 100;
    return 0;
}

TEST(EnvCalls, OutsideSolverTableGetsTheExitFunctionAndIsReleased) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_EQ(KXI_BytesCalloc(reinterpret_cast<void **>(&env->divivizOps), sizeof(external_solver_ops),
                              __FILE__, __LINE__),
              0);
    env->divivizOps->ext_env = &g_exitfunc_calls;
    EXPECT_EQ(KXsetEnvExitFunc(env, nullptr, nullptr), 0);
    EXPECT_EQ(g_exitfunc_calls, 0);  // empty slot: not called
    env->divivizOps->SetEnvExitFunc = fake_set_exit;
    env->divivizOps->DeleteEnv = fake_release;
    EXPECT_EQ(KXsetEnvExitFunc(env, nullptr, nullptr), 0);
    EXPECT_EQ(g_exitfunc_calls, 1);
    EXPECT_EQ(KXdeleteEnv(&env), 0);  // releases and frees the table
    EXPECT_EQ(g_release_calls, 1);
}

TEST(EnvCalls, SmallCallsAndNullArguments) {
    int err = 0;
    KXenv a = KXcreateEnv(&err, nullptr);
    KXenv b = KXcreateEnv(&err, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->envInfinity = 1e20;
    EXPECT_EQ(KXcopyEnv(a, b), 0);
    EXPECT_EQ(b->envInfinity, 1e20);
    EXPECT_EQ(KXcopyEnv(nullptr, b), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXcopyEnv(a, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetEnvExitFunc(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetEnvExitFunc(a, nullptr, &err), 0);
    EXPECT_EQ(a->exitFuncUserData, &err);
    EXPECT_EQ(KXfreeNameData(nullptr), KXERR_ILLEGAL_NULL_POINTER);

    KXmodel m = KXcreateModel(a, &err);
    ASSERT_EQ(CharCalloc(&m->obj_name, 4, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->var_name_pos, 4, __FILE__, __LINE__), 0);
    EXPECT_EQ(KXfreeNameData(m), 0);
    EXPECT_EQ(m->obj_name, nullptr);
    EXPECT_EQ(m->var_name_pos, nullptr);

    EXPECT_EQ(KXdeleteEnv(&a), 0);
    EXPECT_EQ(KXdeleteEnv(&b), 0);
}

} // namespace
