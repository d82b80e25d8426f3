#include "stoch/sp_params.h"

#include "env/memory.h"
#include "korva.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct SpFixture : testing::Test {
    SPPam *pam = nullptr;
    void SetUp() override { ASSERT_EQ(KXinitSPPam(&pam), 0); }
    void TearDown() override { KXI_Free(&pam); }
};

TEST_F(SpFixture, AcceptedValuesAreTestedBeforeStoring) {
    struct Case { int id; double v; int rc; } cases[] = {
        {KX_IPARAM_STOC_METHOD, 3, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_STOC_METHOD, 4, 0},
        {KX_IPARAM_STOC_TOPOPT, 5, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_STOC_TOPOPT, 7, 0},
        {KX_IPARAM_STOC_DETEQ_TYPE, 2, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_STOC_DEQOPT, 5, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_STOC_DEQOPT, 10, 0},
        {KX_IPARAM_STOC_BENCHMARK_SCEN, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_STOC_NSAMPLE_SPAR, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_STOC_NSAMPLE_SPAR, -1, 0},
        {KX_DPARAM_STOC_TIME_LIM, -0.5, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_STOC_TIME_LIM, -1.0, 0},
        {KX_DPARAM_STOC_TIME_LIM, 0.0, 0},
        {KX_DPARAM_STOC_RELOPTTOL, 0.0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_STOC_RELOPTTOL, 1.0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_STOC_RELOPTTOL, 0.5, 0},
        {KX_DPARAM_STOC_BIGM, 0.5, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_STOC_BIGM, 1.0, 0},
        {KX_DPARAM_STOC_BIGM, 1e30, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_STOC_SBD_OBJCUTVAL, -1e30, 0},
        {KX_DPARAM_STOC_SBD_OBJCUTVAL, -2e30, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_STOC_ABSOPTTOL, std::nan(""), KXERR_PARAMETER_OUT_OF_RANGE},
        {6610, 1, KXERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Case &c : cases) {
        SPPam before = *pam;
        int iv = (int)c.v;
        double dv = c.v;
        bool is_int = int_sp_par_ok(c.id) || c.id == 6610;
        int rc = KXI_setStocParameter(pam, c.id, is_int ? (const void *)&iv : (const void *)&dv);
        EXPECT_EQ(rc, c.rc) << c.id << " " << c.v;
        if (rc != 0) {
            EXPECT_EQ(memcmp(&before, pam, sizeof before), 0) << c.id;
            continue;
        }
        int gi = 0;
        double gd = 0;
        ASSERT_EQ(KXI_getStocParameter(pam, c.id, is_int ? (void *)&gi : (void *)&gd), 0);
        if (is_int) {
            EXPECT_EQ(gi, iv);
        } else {
            EXPECT_EQ(gd, dv);
        }
    }
    int v = 0;
    EXPECT_EQ(KXI_getStocParameter(pam, 6610, &v), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXI_getStocParameter(nullptr, KX_IPARAM_STOC_METHOD, &v), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXI_setStocParameter(nullptr, KX_IPARAM_STOC_METHOD, &v), KXERR_ILLEGAL_NULL_POINTER);
}

TEST_F(SpFixture, FormatTextsAndIdClasses) {
    char buf[KX_MAX_STOC_FMT_LEN];
    ASSERT_EQ(KXI_getStocParameter(pam, KX_SPARAM_STOC_FMT_SCENARIO_NAME, buf), 0);
    EXPECT_STREQ(buf, "_SC%06d");
    std::string ok(254, 'x'), too_long(255, 'y');
    EXPECT_EQ(KXI_setStocParameter(pam, KX_SPARAM_STOC_FMT_NODE_NAME, ok.c_str()), 0);
    EXPECT_EQ(KXI_setStocParameter(pam, KX_SPARAM_STOC_FMT_NODE_NAME, too_long.c_str()), KXERR_PARAMETER_OUT_OF_RANGE);
    ASSERT_EQ(KXI_getStocParameter(pam, KX_SPARAM_STOC_FMT_NODE_NAME, buf), 0);
    EXPECT_EQ(std::string(buf), ok);

    EXPECT_TRUE(int_sp_par_ok(KX_IPARAM_STOC_NSAMPLE_SPAR));
    EXPECT_FALSE(int_sp_par_ok(KX_DPARAM_STOC_TIME_LIM));
    EXPECT_TRUE(dou_sp_par_ok(KX_DPARAM_STOC_TIME_LIM));
    EXPECT_TRUE(string_sp_par_ok(6630));
    EXPECT_FALSE(int_sp_par_ok(6610) || dou_sp_par_ok(6610) || string_sp_par_ok(6610));
    EXPECT_FALSE(int_sp_par_ok(6599) || int_sp_par_ok(6650));
}

}  // namespace
