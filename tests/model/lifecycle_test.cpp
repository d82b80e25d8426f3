#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "env/env.h"
#include "env/memory.h"
#include "model/model.h"
#include "model/model_lifecycle.h"

namespace {

struct EnvFixture : ::testing::Test {
    KXenv env = nullptr;
    void SetUp() override
    {
        int err = -1;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override { KXdeleteEnv(&env); }
    int listed() const
    {
        int n = 0;
        for (KXlistNode *p = env->modelList; p; p = p->next) ++n;
        return n;
    }
};

TEST_F(EnvFixture, CreationDefaultsAndArgumentErrors)
{
    EXPECT_EQ(KXcreateModel(env, nullptr), nullptr);
    EXPECT_EQ(listed(), 0);
    int err = 0;
    EXPECT_EQ(KXcreateModel(nullptr, &err), nullptr);
    EXPECT_EQ(err, 2010);
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(m->model_state, 13);
    EXPECT_EQ(m->obj_sense, 1);
    EXPECT_EQ(m->min_coef, 1e30);
    EXPECT_EQ(m->min_coef_var, -2);
    EXPECT_EQ(m->max_coef_con, -2);
    EXPECT_EQ(m->max_coef, 0.0);
    EXPECT_EQ(m->string_lenlmt, 20);
    EXPECT_EQ(m->use_namedata, 1);
    EXPECT_EQ(m->cut_flag, 1);
    EXPECT_NE(m->cut_pool, nullptr);
    EXPECT_NE(m->stats, nullptr);
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(KXdeleteModel(&m), 0);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(KXdeleteModel(&m), 0);
    EXPECT_EQ(listed(), 0);
}

TEST_F(EnvFixture, InjectedFailuresLeaveNoModelBehind)
{
    for (uint64_t k = 1; k < 40; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        KXmodel m = KXcreateModel(env, &err);
        kxi_test_fail_alloc_from(0);
        if (m) {
            KXdeleteModel(&m);
            break;
        }
        EXPECT_EQ(err, 2001) << k;
        EXPECT_EQ(listed(), 0) << k;
    }
}

TEST_F(EnvFixture, UnlistedModelIsRefusedAndKept)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    KXlistNode *node = env->modelList;
    env->modelList = nullptr; /* the model now belongs to no list */
    KXmodel h = m;
    EXPECT_EQ(KXdeleteModel(&h), 2015);
    EXPECT_EQ(h, m);
    env->modelList = node;
    EXPECT_EQ(KXdeleteModel(&h), 0);
}

TEST_F(EnvFixture, ThreadsCreateAndDeleteInOneEnvironment)
{
    auto work = [this] {
        for (int k = 0; k < 500; ++k) {
            int err = 0;
            KXmodel m = KXcreateModel(env, &err);
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(KXdeleteModel(&m), 0);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(env->modelList, nullptr);
}

TEST_F(EnvFixture, SetStatesAndMasterModel)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    KXmodel w = KXcreateModel(env, &err);
    m->n_sets = 3;
    struct Case {
        int index, state, rc;
    } cases[] = {{3, 0, 2012}, {-1, 0, 2012}, {0, 2, 2025}, {1, 0, 0}};
    for (auto &c : cases) EXPECT_EQ(KXsetSETSStatei(m, c.index, c.state), c.rc) << c.index << c.state;
    ASSERT_NE(m->set_state, nullptr);
    EXPECT_EQ(m->set_state[0], 0);
    EXPECT_EQ(m->set_state[1], 1);
    EXPECT_EQ(m->set_state[2], 0);
    EXPECT_EQ(KXsetSETSStatei(nullptr, 0, 0), 2010);
    m->n_sets = 0; /* the record owns set_state only with sets; release it here */
    KXI_Free(&m->set_state);

    EXPECT_EQ(KXgetMasterModel(nullptr), nullptr);
    EXPECT_EQ(KXgetMasterModel(w), nullptr);
    KXmodel master = m;
    m->master = master;
    w->parent = m;
    EXPECT_EQ(KXgetMasterModel(w), master);
    w->master = w;
    EXPECT_EQ(KXgetMasterModel(w), w);
    m->master = nullptr;
    w->master = nullptr;
    w->parent = nullptr;
    KXdeleteModel(&w);
    KXdeleteModel(&m);
}

TEST_F(EnvFixture, ClearAndResetKeepWhatEachPromises)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_EQ(IntCalloc(&m->col_len, 4, __FILE__, __LINE__), 0);
    m->n_vars = 4;
    m->model_state = 14;
    m->stats->n_le_rows = 7;
    m->obj_print_mul = 3.0;
    cut_pool *pool = m->cut_pool;
    ModelStats *stats = m->stats;
    ASSERT_EQ(kxi_model_reset(m), 0);
    EXPECT_EQ(m->model_state, 13);
    EXPECT_EQ(m->n_vars, 0);
    EXPECT_EQ(m->col_len, nullptr);
    EXPECT_EQ(m->cut_pool, pool);
    EXPECT_EQ(m->stats, stats);
    EXPECT_EQ(m->stats->n_le_rows, 0);
    EXPECT_EQ(m->obj_print_mul, 3.0);
    EXPECT_EQ(m->min_coef_var, -2);
    EXPECT_EQ(m->env, env);
    EXPECT_EQ(listed(), 1);

    ASSERT_EQ(KXclearModel(&m), 0);
    EXPECT_EQ(m->stats, nullptr);
    EXPECT_EQ(m->cut_pool, nullptr);
    EXPECT_EQ(m->max_coef, -1e30);
    EXPECT_EQ(m->min_coef_var, -1);
    EXPECT_EQ(m->obj_print_mul, 1.0);
    EXPECT_EQ(m->solvedType, -1);
    EXPECT_EQ(KXdeleteModel(&m), 0);
}

}  // namespace
