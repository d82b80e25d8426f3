/* Reference-weight pricing of the primal simplex: weight resets and
 * updates by the three rules, and the choice between free and bound
 * candidates. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lu/basis_recovery.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

struct PrimalDevex : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void start(int pprice)
    {
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        set_int(KX_IPARAM_SPLEX_PPRICING, pprice);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/sc105.mps.gz";
        ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
        freeglp(g);
        g = build(&err);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(plpini(g, nullptr), 0);
        ASSERT_EQ(g->stpedg, 2);
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
        pcalcstat_pinf(g);
        ASSERT_EQ(pcalcrdc(g), 0);
    }
};

} // namespace

TEST_F(PrimalDevex, WeightsAfterOneExchangeByRule)
{
    for (int rule : {1, 2, 3}) {
        SCOPED_TRACE(rule);
        start(rule);
        const int N = g->n + g->m;
        for (int j = 0; j < N; ++j) {
            const double want = g->cbas[j] >= 0 ? 0.0 : (rule == 3 ? g->col[j].len : 1.0);
            ASSERT_EQ(g->pnorm[j], want) << j;
        }
        /* one exchange */
        int q = -1;
        g->pivi = -1;
        for (int tries = 0; tries < 20 && g->pivi < 0; ++tries) {
            pdscanfull(g);
            q = g->bestcandid;
            ASSERT_GE(q, 0);
            g->pivj = q;
            g->rdc = g->dj[q];
            ASSERT_EQ(pgetcol(g, q), 0);
            ASSERT_GE(pchuzr2(g), -1);
            ASSERT_EQ(ppivot(g) == 2, false);
            pcalcstat_pinf(g);
            ASSERT_EQ(pcalcrdc(g), 0);
        }
        ASSERT_GE(g->cbas[q], 0);
        EXPECT_EQ(g->pnorm[q], rule == 3 ? 1.0 + g->col[q].len : 1.0);
        /* the other nonbasic weights stay at least 1; the leaving one is
         * G / pivcoe^2 under rules 1 and 3 */
        for (int j = 0; j < N; ++j)
            if (j != g->vleave && g->cbas[j] < 0 && g->cbas[j] != CBAS_FIXED) EXPECT_GE(g->pnorm[j], 1.0) << j;
        if (rule == 2) EXPECT_GE(g->pnorm[g->vleave], 1.0);
    }
}

TEST_F(PrimalDevex, FreeCandidateAgainstBoundCandidate)
{
    start(2);
    const int jf = 0, jb = 1;
    g->npinf = 0;
    g->cbas[jf] = CBAS_FREE;
    g->cbas[jb] = CBAS_LOWER;
    g->pnorm[jb] = 1.0;
    g->dj[jb] = -1.0; /* merit 1 */
    g->bucknext[0] = jf;
    g->bucknext[1] = jb;
    g->ncandid = 2;
    g->dj[jf] = 0.02;
    pdscancandy(g);
    EXPECT_EQ(g->bestcandid, jf);
    g->dj[jf] = 0.005;
    pdscancandy(g);
    EXPECT_EQ(g->bestcandid, jb);
    g->ncandid = 0;
    pdscancandy(g);
    EXPECT_EQ(g->bestcandid, -1);
}

TEST_F(PrimalDevex, ReducedCostsFollowThePivotRowAndWeightsResetWhenUpdatesPileUp)
{
    /* after each phase-2 exchange the reduced costs updated through the
     * pivot row equal a fresh recomputation, and the kept list holds the
     * best candidate; once the update work passes 40m + 10n the weights
     * reset and the list is rebuilt by a full scan */
    start(2);
    ASSERT_EQ(g->npinf, 0);
    const int N = g->n + g->m;
    const double calls0 = g->nrdcupdcall;
    int updates = 0;
    for (int it = 0; it < 30 && g->npinf == 0; ++it) {
        if (it == 20) {
            g->nrdcupd = 40.0 * g->m + 10.0 * g->n - 1.0;
            g->nrdcdiff = 0;
        }
        if (g->ncandid <= 0) pdscanfull(g);
        const int q = g->bestcandid;
        if (q < 0) break;
        g->pivj = q;
        g->rdc = g->dj[q];
        ASSERT_EQ(pgetcol(g, q), 0);
        if (pchuzr2(g) < 0) break;
        ASSERT_EQ(ppivot(g), 0);
        if (g->ystate != 2 || pcalcstat_pinf(g) != 0) break;
        ++updates;
        std::vector<double> upd(g->dj, g->dj + N);
        if (it == 20) {
            EXPECT_EQ(g->nrdcdiff, 1);
            EXPECT_EQ(g->nrdcupd, 0);
            EXPECT_EQ(g->scanfull, 1);
            for (int j = 0; j < N; ++j)
                if (g->cbas[j] < 0) EXPECT_EQ(g->pnorm[j], 1.0) << j;
        }
        /* the kept list's choice is the best merit among all candidates */
        const int best = g->bestcandid;
        ASSERT_EQ(pcalcrdc(g), 0);
        for (int j = 0; j < N; ++j) ASSERT_NEAR(upd[j], g->dj[j], 1e-9 * (1.0 + std::fabs(g->dj[j]))) << it << " " << j;
        pdscanfull(g);
        if (best >= 0 && g->bestcandid >= 0) {
            const double a = g->dj[best] * g->dj[best] / g->pnorm[best];
            const double b = g->dj[g->bestcandid] * g->dj[g->bestcandid] / g->pnorm[g->bestcandid];
            EXPECT_NEAR(a, b, 1e-9 * b) << it;
        }
    }
    EXPECT_GE(updates, 21);
    EXPECT_EQ(g->nrdcupdcall - calls0, updates);
}

TEST_F(PrimalDevex, PricingRuleLeftToTheSolverSwitchesAfterARefactorisation)
{
    /* long runs switch partial pricing to reference weights; the first
     * refactorisation after feasibility with thin factors and few
     * degenerate steps switches back, once; check requests never switch */
    int err = 0;
    set_int(KX_IPARAM_SPLEX_PPRICING, -1);
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/sc105.mps.gz";
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(plpini(g, nullptr), 0);
    ASSERT_EQ(g->pprice, -1);
    g->stpedg = 0;
    g->wfact = WFACT_REFACT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    const int N = g->n + g->m;
    g->niter_mark = 0;
    g->ndegit = g->ndegit_mark = 0;
    g->niter = 5;
    pckstp(g); /* short run, thin factors: stays partial */
    EXPECT_EQ(g->stpedg, 0);
    g->niter = g->m + g->n + 1.0;
    g->wfact = WFACT_CHKOPT;
    pckstp(g);
    EXPECT_EQ(g->stpedg, 0);
    g->wfact = WFACT_REFACT;
    pckstp(g);
    ASSERT_EQ(g->stpedg, 2);
    for (int j = 0; j < N; ++j) ASSERT_EQ(g->pnorm[j], g->cbas[j] >= 0 ? 0.0 : 1.0) << j;
    /* back to partial at the first call after feasibility only */
    g->niter = 5;
    g->npinf = 0;
    g->dphase_aux = 1;
    pckstp(g);
    EXPECT_EQ(g->stpedg, 0);
    EXPECT_EQ(g->dphase_aux, 2);
    g->stpedg = 2;
    g->niter = 6;
    pckstp(g);
    EXPECT_EQ(g->stpedg, 2);
    g->wfact = WFACT_NO;
}
