// What the public-call tests share: a fresh environment per test and the
// check that a small model solves to its known optimum.
#ifndef KORVA_TESTS_API_FIXTURE_H
#define KORVA_TESTS_API_FIXTURE_H

#include <gtest/gtest.h>

#include "korva.h"

/* A test fixture (plain or parameterised) that owns one environment. */
template <class Base = ::testing::Test>
class ApiEnvTest : public Base {
protected:
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override { KXdeleteEnv(&env); }
    KXenv env = nullptr;
};

/* KXoptimize with `method` ends basic optimal at objective `value`. */
inline void expect_lp_optimum(KXmodel m, double value, int method = KX_METHOD_FREE)
{
    int status = -1;
    ASSERT_EQ(KXoptimize(m, method, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    double f = 0.0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    EXPECT_NEAR(f, value, 1e-9);
}

#endif
