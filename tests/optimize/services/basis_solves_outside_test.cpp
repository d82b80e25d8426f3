// Basis solves handed to an installed outside simplex (the recording relay):
// the vector arguments pass unchanged, the return code maps to 0 or 2009,
// and while a MIP runs the outside solver sees the pool's cut rows.
#include <gtest/gtest.h>

#include "env/env.h"
#include "fakes/fake_relay.h"
#include "mip/cuts/cut_pool.h"
#include "model/model.h"
#include "model/model_results.h"
#include "optimize/external_ops.h"
#include "optimize/services/basis_services.h"
#include "simplex/splex_pam.h"

namespace {

struct OutsideTran : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        FakeRelay::reset();
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_EQ(FakeRelay::install(env, 1), 0);
        m = KXcreateModel(env, &err);
        const double c[] = {1, 1}, b[] = {4, 6}, a[] = {1, 3, 2, 1}, l[] = {0, 0}, u[] = {1e30, 1e30};
        const int beg[] = {0, 2, 4}, rows[] = {0, 1, 0, 1};
        ASSERT_EQ(KXloadLPData(m, 2, 2, 1, 0.0, c, b, "LL", 4, beg, nullptr, a, rows, l, u), 0);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, 1), 0);
        FakeRelay::attach(m, &m->ext_task);
        ASSERT_EQ(KXallocateSolution(m), 0);
        m->sol->model_status = 2;
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(OutsideTran, ArgumentsPassUnchanged)
{
    int cnt = 2, ind[] = {1, 0}, oc = 0, oi[2];
    double val[] = {3.5, -2.0}, ov[2];
    for (int dir = 0; dir < 2; ++dir) {
        auto call = dir ? KXdoBTRAN : KXdoFTRAN;
        const char *op = dir ? "DoBTRAN" : "DoFTRAN";
        FakeRelay::rc[op] = 0;
        EXPECT_EQ(call(m, &cnt, ind, val, &oc, oi, ov), 0);
        EXPECT_EQ(FakeRelay::count(op), 1);
        EXPECT_EQ(FakeRelay::last_handle, m->ext_task);
        EXPECT_EQ(FakeRelay::tran.inCount, 2);
        EXPECT_EQ(FakeRelay::tran.inIndex, ind);
        EXPECT_EQ(FakeRelay::tran.inValue, val);
        EXPECT_EQ(FakeRelay::tran.outCount, &oc);
        EXPECT_EQ(FakeRelay::tran.outIndex, oi);
        EXPECT_EQ(FakeRelay::tran.outValue, ov);
        EXPECT_EQ(val[0], 3.5); // no scaling or sign applied
        EXPECT_EQ(val[1], -2.0);
        FakeRelay::rc[op] = 7;
        EXPECT_EQ(call(m, &cnt, ind, val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    }
    // a missing operation, or no outside model
    external_solver_ops *ops = env->divivizOps;
    KXext_SparseTran keep = ops->DoFTRAN;
    ops->DoFTRAN = nullptr;
    EXPECT_EQ(KXdoFTRAN(m, &cnt, ind, val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(is_tran_ok(m), 0); // the own instance: none
    ops->DoFTRAN = keep;
    void *task = m->ext_task;
    m->ext_task = nullptr;
    EXPECT_EQ(KXdoBTRAN(m, &cnt, ind, val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(is_tran_ok(m), 0);
    m->ext_task = task;
}

TEST_F(OutsideTran, CutRowsDuringAMip)
{
    m->SplexPam->mip_mode = 1;
    m->cut_pool->ncuts = 3;
    m->cuts_in_use = 0;
    int cnt = 1, ind[] = {0}, oc = 0, oi[5];
    double val[] = {1.0}, ov[5];
    for (int code : {0, 5}) {
        FakeRelay::rc["DoFTRAN"] = code;
        KXdoFTRAN(m, &cnt, ind, val, &oc, oi, ov);
        EXPECT_EQ(FakeRelay::tran.rows, 5);
        EXPECT_EQ(m->n_cons, 2);
    }
    m->cut_pool->ncuts = 0;
    m->SplexPam->mip_mode = 0;
}

TEST_F(OutsideTran, ProbeOfIsTranOk)
{
    FakeRelay::rc["DoBTRAN"] = 0;
    EXPECT_EQ(is_tran_ok(m), 1);
    EXPECT_EQ(FakeRelay::tran.inCount, 0);
    EXPECT_EQ(FakeRelay::tran.inIndex, nullptr);
    EXPECT_EQ(FakeRelay::tran.outValue, nullptr);
    FakeRelay::rc["DoBTRAN"] = 1;
    EXPECT_EQ(is_tran_ok(m), 0);
    FakeRelay::rc["DoBTRAN"] = 0;
    m->sol->model_status = 13;
    EXPECT_EQ(is_tran_ok(m), 0);
}

} // namespace
