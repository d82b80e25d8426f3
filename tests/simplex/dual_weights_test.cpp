/* Dual weights: the Devex updates at their floors, the weight reset after a
 * refactorisation by mode and reason, and the re-entry with unit weights. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lu/basis_recovery.h"
#include "model/profiler.h"
#include "simplex/bases.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "dual_fixture.h"

namespace {

struct DualWeights : DualAfiro {
    /* afiro solved by the dual: a factor with updates-free weights of a
     * non-slack basis */
    void solved_afiro()
    {
        ASSERT_NO_FATAL_FAILURE(solve_afiro());
        ASSERT_EQ(g->stpedg, 1);
        ASSERT_EQ(g->slackbas, 0);
    }
    /* ||e_i^T B^-1||^2 by one BTRAN per row */
    std::vector<double> exact_weights()
    {
        std::vector<double> w(static_cast<size_t>(g->m), 0.0);
        sparsv *in = &g->bvec, *out = &g->binvi;
        for (int i = 0; i < g->m; ++i) {
            in->flags = out->flags = 0;
            in->nnz = 1;
            in->ind[0] = i;
            in->val[0] = 1.0;
            KXI_lu_btran(g, in, out);
            const int cnt = out->nnz < 0 ? g->m : out->nnz;
            for (int k = 0; k < cnt; ++k) w[static_cast<size_t>(i)] += out->val[k] * out->val[k];
        }
        in->nnz = 0;
        return w;
    }
    /* a refactorisation for reason, then the recomputation (slack: as on
     * the all-slack start basis) */
    void refactor(int reason, bool slack = false)
    {
        g->wfact = reason;
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        if (slack) g->slackbas = 1;
        double dbound = 1000.0;
        kxi_dual_recompute(g, reason, &dbound);
    }
};

} // namespace

TEST(DualBlocks, DevexFloorsAndZeroEntries)
{
    /* a result of exactly 1e-8 is stored, anything smaller becomes
     * 1.00000001; an explicit zero entry keeps the old weight */
    const struct {
        double old, a;
        double want3, want4;
    } cases[] = {
        {1e-8, 0.0, 1e-8, 1e-8},
        {0.99e-8, 0.0, 1.00000001, 1.00000001},
        {0.0, 0.0, 1.00000001, 1.00000001},
        {4.0, 0.0, 4.0, 4.0},
        {4.0, 3.0, 9.0, 4.0}, /* Devex 9 beta / alpha^2; approximate 9 - 18 < 4 */
    };
    for (const auto &c : cases) {
        Sv col({1}, {c.a});
        double w3[2] = {7.0, c.old}, w4[2] = {7.0, c.old};
        updnorm3(0, &col.v, w3, 2, 1.0, 1.0, 0.0);
        updnorm4(0, &col.v, w4, 2, 1.0, 1.0, 0.0);
        EXPECT_EQ(w3[1], c.want3) << c.old << " " << c.a;
        EXPECT_EQ(w4[1], c.want4) << c.old << " " << c.a;
    }
    /* the pivot row: Devex max(beta / alpha^2, 1), approximate keeps a
     * larger old weight; an empty column changes nothing else */
    Sv none({}, {});
    double w3[2] = {7.0, 3.0}, w4[2] = {7.0, 3.0};
    updnorm3(0, &none.v, w3, 2, 2.0, 1.0, 0.0);
    updnorm4(0, &none.v, w4, 2, 2.0, 1.0, 0.0);
    EXPECT_EQ(w3[0], 1.0);
    EXPECT_EQ(w4[0], 7.0);
    EXPECT_EQ(w3[1], 3.0);
    EXPECT_EQ(w4[1], 3.0);
    /* exact scheme, explicit zero: max(old, 1) */
    double we[3] = {1.0, 5.0, 0.25};
    Sv zero({1, 2}, {0.0, 0.0});
    Sv tau({1, 2}, {1.0, 1.0});
    std::vector<double> scratch(3, 0.0);
    updnorm(0, &zero.v, &tau.v, we, scratch.data(), 3, 1.0, 2.0, 0.0);
    EXPECT_EQ(we[0], 2.0);
    EXPECT_EQ(we[1], 5.0);
    EXPECT_EQ(we[2], 1.0);
    /* a dense column filtered by the drop tolerance */
    std::vector<double> dense = {1.0, 1e-12, -1e-12};
    sparsv dv{};
    dv.nnz = -1;
    dv.val = dense.data();
    double wd[3] = {1.0, 5.0, 6.0};
    updnorm3(0, &dv, wd, 3, 1.0, 4.0, 1e-11);
    EXPECT_EQ(wd[0], 4.0);
    EXPECT_EQ(wd[1], 5.0);
    EXPECT_EQ(wd[2], 6.0);
}

TEST_F(DualWeights, ReentryWritesUnitWeightsWithoutSolves)
{
    solved_afiro();
    ASSERT_EQ(KXIprofNew(model), 0);
    g->profrec = model->prof;
    g->proflevel |= 1;
    capture_log();
    g->prtfg = 1;
    const profiler_entry *rows = static_cast<const profiler_entry *>(model->prof);
    ASSERT_NE(rows, nullptr);
    const int64_t btran0 = rows[LU_PROF_BTRAN].calls;
    g->spxflags |= SPXF_REOPT;
    init_dual_norm(g);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], 1.0) << i;
    EXPECT_TRUE(logged("\nSetting dual norms to unity for reopt..."));
    EXPECT_EQ(rows[LU_PROF_BTRAN].calls, btran0);
    /* without the flag: one solve per row */
    g->spxflags &= ~SPXF_REOPT;
    init_dual_norm(g);
    EXPECT_TRUE(logged("\nInitializing dual norms..."));
    EXPECT_EQ(rows[LU_PROF_BTRAN].calls, btran0 + g->m);
    /* a start on the all-slack basis: unit weights, no solve either */
    KXI_spx_set_biden(g, g->cbas, g->rbas);
    g->wfact = WFACT_INIT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    const int64_t btran1 = rows[LU_PROF_BTRAN].calls;
    for (int i = 0; i < g->m; ++i) g->dpwt[i] = 3.0;
    double dbound = 1000.0;
    kxi_dual_recompute(g, WFACT_INIT, &dbound);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], 1.0) << i;
    EXPECT_LT(rows[LU_PROF_BTRAN].calls, btran1 + g->m); /* the duals take one */
}

TEST_F(DualWeights, ResetAfterARefactorisationByModeAndReason)
{
    solved_afiro();
    const std::vector<double> exact = exact_weights();
    /* phase 2 after the phase change: the weights are kept as they are */
    std::vector<double> kept(g->dpwt, g->dpwt + g->m);
    kept[0] *= 3.0; /* a marker that a recomputation would erase */
    g->dpwt[0] = kept[0];
    g->dphase = 2;
    refactor(WFACT_PHASECHG);
    ASSERT_EQ(g->dphase, 2);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], kept[static_cast<size_t>(i)]) << i;
    /* a refactorisation for the update count keeps them too */
    refactor(WFACT_REFACT);
    EXPECT_EQ(g->dpwt[0], kept[0]);
    /* a new start recomputes them */
    refactor(WFACT_INIT);
    for (int i = 0; i < g->m; ++i)
        EXPECT_NEAR(g->dpwt[i], exact[static_cast<size_t>(i)], 1e-12 * exact[static_cast<size_t>(i)]) << i;
    /* on a slack basis flag: unit weights, also at the phase change */
    g->dpwt[0] = 5.0;
    refactor(WFACT_PHASECHG, true);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], 1.0) << i;
    g->slackbas = 0;
    /* Devex: unit weights at the phase change and at a start */
    g->stpedg = 3;
    g->dpwt[0] = 5.0;
    refactor(WFACT_PHASECHG);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], 1.0) << i;
    /* approximate Devex: the entry count of each row */
    g->stpedg = 4;
    refactor(WFACT_INIT);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], static_cast<double>(g->rowmat[i].len)) << i;
    /* unit weights mode */
    g->stpedg = 0;
    refactor(WFACT_INIT);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->dpwt[i], 1.0) << i;
}
