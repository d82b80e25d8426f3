// Presolved models.
#include <gtest/gtest.h>

#include "env/env.h"
#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_copy.h"
#include "model/prep_model.h"
#include "simplex/splex_pam.h"

namespace {

int g_status = 0;
int g_rc = 0;
bool g_make = true;

int scripted(KXmodel model, struct poststack *, int, KXmodel *reduced, int *status)
{
    *status = g_status;
    if (g_make) {
        int err = 0;
        *reduced = KXcopyModel(model, &err);
        if (*reduced) (*reduced)->parent = model;
    }
    return g_rc;
}

int list_length(KXenv env)
{
    int n = 0;
    for (KXlistNode *p = env->modelList; p; p = p->next) ++n;
    return n;
}

struct Prep : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        const double c[] = {1, 1}, b[] = {1}, a[] = {1, 1}, l[] = {0, 0}, u[] = {1, 1};
        const int beg[] = {0, 1, 2}, rows[] = {0, 0};
        ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, c, b, "G", 2, beg, nullptr, a, rows, l, u), 0);
        g_status = 0;
        g_rc = 0;
        g_make = true;
    }
    void TearDown() override
    {
        kxi_test_set_presolver(nullptr);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(Prep, RefusalsAndTheAbsentPresolver)
{
    int err = 0;
    EXPECT_EQ(KXcreatePrepModel(nullptr, &err), nullptr);
    EXPECT_EQ(err, 2010);
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr); // default level: the presolver reduces nothing
    EXPECT_EQ(err, 0);
    EXPECT_EQ(m->poststack, nullptr);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0), 0);
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 2009);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 254), 0);
    m->SplexPam->mip_mode = 1;
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 2009);
    m->SplexPam->mip_mode = 0;
    // A MIP takes the MIP level, whatever the LP level says.
    ASSERT_EQ(CharMalloc(&m->var_type, 2, __FILE__, __LINE__), 0);
    m->var_type[0] = 'C';
    m->var_type[1] = 'I';
    m->stats->stats_valid = 0; // types placed without the loader
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_MIP_PRELEVEL, 0), 0);
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 2009);
}

TEST_F(Prep, StatusesDecideWhatIsKept)
{
    kxi_test_set_presolver(scripted);
    int err = 0;
    g_status = -1;
    g_make = false;
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 0);
    ASSERT_NE(m->sol, nullptr);
    EXPECT_EQ(m->sol->model_status, 3);
    EXPECT_EQ(m->sol->method, -1);
    EXPECT_EQ(m->poststack, nullptr);
    EXPECT_EQ(m->prep_model, nullptr);

    g_status = -2;
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(m->sol->model_status, 4);

    g_status = 0; // no reduction: the reduced model belongs to the caller
    g_make = true;
    KXmodel r0 = KXcreatePrepModel(m, &err);
    ASSERT_NE(r0, nullptr);
    EXPECT_EQ(m->prep_model, nullptr);
    EXPECT_NE(r0->sol, nullptr);
    KXdeleteModel(&r0);

    g_status = 1;
    KXmodel r1 = KXcreatePrepModel(m, &err);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(m->prep_model, r1);
    ASSERT_NE(m->poststack, nullptr);
    EXPECT_EQ(m->poststack->general_presolve, 0); // a linear model
    KXmodel r2 = KXcreatePrepModel(m, &err);       // releases the first pair
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(m->prep_model, r2);

    g_rc = 2015; // a presolver error: nothing kept, nothing left over
    const int before = list_length(env);
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 2015);
    EXPECT_EQ(list_length(env), before - 1); // the earlier pair was released first
    EXPECT_EQ(m->prep_model, nullptr);
}

TEST_F(Prep, HostDeletesTheKeptModelFirst)
{
    kxi_test_set_presolver(scripted);
    g_status = 2;
    int err = 0;
    KXmodel r = KXcreatePrepModel(m, &err);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(m->prep_model, r);
    KXdeleteModel(&r);
    EXPECT_EQ(m->prep_model, nullptr);
    EXPECT_EQ(m->poststack, nullptr);
    // The source's own release (TearDown) must not free it again.
}

TEST_F(Prep, CopyOfTheParent)
{
    int err = 0;
    EXPECT_EQ(KXcopyPrepModel(nullptr, &err), nullptr);
    EXPECT_EQ(err, 2010);
    EXPECT_EQ(KXcopyPrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 2009);

    kxi_test_set_presolver(scripted);
    g_status = 1;
    KXmodel r = KXcreatePrepModel(m, &err);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, 4), 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_NLP_PRINTLEVEL, 1), 0);

    KXmodel fresh = KXcopyPrepModel(r, &err);
    ASSERT_NE(fresh, nullptr) << err;
    KXmodel holder = fresh->parent; // the copy of m that keeps the pair
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder, m);
    EXPECT_EQ(holder->prep_model, fresh);
    int v = -1;
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &v);
    EXPECT_EQ(v, 3);
    KXgetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, &v);
    EXPECT_EQ(v, 4);
    KXgetModelIntParameter(m, KX_IPARAM_NLP_PRINTLEVEL, &v);
    EXPECT_EQ(v, 1);

    g_rc = 2015;
    const int before = list_length(env);
    EXPECT_EQ(KXcopyPrepModel(r, &err), nullptr);
    EXPECT_EQ(err, 2015);
    EXPECT_EQ(list_length(env), before);
    KXdeleteModel(&holder); // releases the presolved model with it
}

} // namespace
