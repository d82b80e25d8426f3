/* Reference-weight pricing of the primal simplex: weight resets and
 * updates by the three rules, and the choice between free and bound
 * candidates. */
#include <gtest/gtest.h>

#include <string>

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
