// Stochastic copies on models without stochastic data.
#include <gtest/gtest.h>

#include "korva.h"
#include "model/model.h"
#include "stoch/sp_pam.h"

namespace {

struct StocCopy : ::testing::Test {
    KXenv env = nullptr;
    KXmodel a = nullptr, b = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        a = KXcreateModel(env, &err);
        b = KXcreateModel(env, &err);
        const double c[] = {1, 1}, rhs[] = {1, 2}, v[] = {1, 1}, l[] = {0, 0}, u[] = {1, 1};
        const int beg[] = {0, 1, 2}, rows[] = {0, 1}, rows0[] = {0, 0};
        ASSERT_EQ(KXloadLPData(a, 2, 2, 1, 0.0, c, rhs, "GL", 2, beg, nullptr, v, rows, l, u), 0);
        ASSERT_EQ(KXloadLPData(b, 1, 2, 1, 0.0, c, rhs, "G", 2, beg, nullptr, v, rows0, l, u), 0);
    }
    void TearDown() override
    {
        KXdeleteModel(&a);
        KXdeleteModel(&b);
        KXdeleteEnv(&env);
    }
};

TEST_F(StocCopy, Codes)
{
    EXPECT_EQ(KXcopyTimeData(a, b), 2012);
    EXPECT_EQ(b->n_stages, 0);
    EXPECT_EQ(KXcopyTimeData(nullptr, b), 2010);
    EXPECT_EQ(KXcopyStocData(a, b), 2009);
    EXPECT_EQ(KXcopyStocData(a, nullptr), 2010);

    ASSERT_EQ(KXsetModelIntParameter(a, KX_IPARAM_COPY_MODE, 1), 0);
    int err = 0;
    KXmodel c = KXcopyStocModelAsCCP(a, &err, 0.9, 1.0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(err, 2009);
    int mode = -1;
    ASSERT_EQ(KXgetModelIntParameter(a, KX_IPARAM_COPY_MODE, &mode), 0);
    EXPECT_EQ(mode, 1);
    KXdeleteModel(&c);
    EXPECT_EQ(KXcopyStocModelAsCCP(nullptr, &err, 0.9, 1.0), nullptr);
    EXPECT_EQ(err, 2010);

    EXPECT_EQ(KXcopyStocParam(a, nullptr), 2010);
    a->SPPam->method = 3;
    a->SPPam->reopt = 5;
    ASSERT_EQ(KXcopyStocParam(a, b), 0);
    EXPECT_EQ(b->SPPam->method, 3);
    EXPECT_EQ(b->SPPam->reopt, 5);
}

} // namespace
