/* The primal pivot and value update: leaving statuses, degenerate negative
 * steps with and without bound shifting, bound swings, and the two state
 * trace lines. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/list.h"
#include "env/memory.h"
#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "simplex/spx_trace.h"
#include "simplex/tolerances.h"
#include "spx_fixture.h"

namespace {

struct PrimalUpdate : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* Drops the instance and starts over on an empty model. */
    void fresh_model()
    {
        freeglp(g);
        g = nullptr;
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
    }
    /* An unscaled instance in the slack basis with the structural statuses
     * given, factorised and with its basic values computed. */
    void start(const LpData &d, const std::vector<int> &status)
    {
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(plpini(g, nullptr), 0);
        const int n = g->n;
        for (int j = 0; j < n; ++j) g->cbas[j] = status[j];
        for (int i = 0; i < g->m; ++i) {
            g->rbas[i] = n + i;
            g->cbas[n + i] = i;
        }
        g->wfact = WFACT_INIT;
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
        g->npinf = 0;
    }
    /* Entering column of j with its row choice. */
    int choose(int j, double rdc)
    {
        g->pivj = j;
        g->rdc = rdc;
        if (pgetcol(g, j) != 0) return -99;
        return pchuzr2(g);
    }
};

/* min -x + y s.t. x - y <= 0 (row 0), x + y <= 5 (row 1); x in [0, 10] at
 * its lower bound, y in [-1, 0] at its upper bound. */
LpData two_rows()
{
    LpData d = lp2(1, {-1, 1}, "LL", {0, 5}, {1, 1}, {-1, 1});
    d.up = {10.0, 0.0};
    d.lo = {0.0, -1.0};
    return d;
}

} // namespace

TEST_F(PrimalUpdate, LeavingStatusFollowsLetterAndStep)
{
    /* a < 0: the leaving variable grows; |mrat * a| against reps decides
     * for a variable that is only just at a bound */
    struct Case {
        double a, mrat;
        char letter;
        bool fixed;
        int status;
    } cases[] = {
        {-1.0, 1.0, 'B', false, CBAS_LOWER}, {-1.0, 1.0, 'B', true, CBAS_FIXED},
        {-1.0, 1.0, 'L', false, CBAS_UPPER}, {-1.0, 1e-9, 'L', false, CBAS_LOWER},
        {-1.0, 1e-9, 'N', false, CBAS_UPPER}, {-1.0, 0.0, 'U', false, CBAS_UPPER},
        {1.0, 1.0, 'A', false, CBAS_UPPER},  {1.0, 1.0, 'A', true, CBAS_FIXED},
        {1.0, 0.0, 'L', false, CBAS_LOWER},  {1.0, 1.0, 'N', false, CBAS_LOWER},
        {1.0, 1.0, 'U', false, CBAS_LOWER},  {1.0, 1e-9, 'U', false, CBAS_UPPER},
        {1.0, 0.0, 'X', true, CBAS_FIXED},   {-1.0, 0.0, 'X', true, CBAS_FIXED},
    };
    start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
    const int v = g->n; /* the slack of row 0 */
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " letter " << c.letter << " mrat " << c.mrat);
        g->clb[v] = 0.0;
        g->cub[v] = c.fixed ? 0.0 : 4.0;
        g->mrat = c.mrat;
        EXPECT_EQ(kxi_primal_leave_status(g, c.a, c.letter, v), c.status);
    }
}

TEST_F(PrimalUpdate, DegenerateNegativeStepShiftsTheLeavingBound)
{
    /* the slack of row 0 sits 1e-9 below its lower bound (inside reps), so
     * the exact step that puts it on the bound is negative */
    struct Case {
        int enter;      /* x from its lower bound, or y from its upper */
        int lptool4;    /* shift the leaving bound */
        bool shifted;   /* the leaving variable already carries a shift */
        double xenter;  /* the entering variable's new value */
    } cases[] = {
        {0, 1, false, 1e-12}, {1, 1, false, -1e-12}, {0, 1, true, 1e-12}, {0, 0, false, 0.0}, {1, 0, false, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "enter " << c.enter << " lptool4 " << c.lptool4 << " shifted "
                                        << c.shifted);
        fresh_model();
        start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
        const int n = g->n, s0 = n;
        g->lptool4 = c.lptool4;
        g->xbas[0] = -1e-9;
        if (c.shifted) {
            g->shiftflag[s0] = -1;
            g->npshift = 1;
        }
        const double x_before = g->xbas[0], other_before = g->xbas[1];
        const int npshift = g->npshift;
        ASSERT_EQ(choose(c.enter, c.enter == 0 ? -1.0 : 1.0), 0);
        EXPECT_EQ(g->rhsf[0], 'L');
        double a = 0.0;
        for (int k = 0; k < (g->pivcol.nnz < 0 ? g->m : g->pivcol.nnz); ++k)
            if ((g->pivcol.nnz < 0 ? k : g->pivcol.ind[k]) == 0) a = g->pivcol.val[k];
        ASSERT_EQ(ppivot(g), 0);
        EXPECT_EQ(g->rbas[0], c.enter);
        EXPECT_EQ(g->vleave, s0);
        EXPECT_EQ(g->cbas[s0], CBAS_LOWER);
        EXPECT_EQ(g->enterstat, c.enter == 0 ? CBAS_LOWER : CBAS_UPPER);
        EXPECT_EQ(g->xbas[0], c.xenter);
        if (c.lptool4) {
            /* the leaving variable ends exactly on its moved bound */
            EXPECT_EQ(g->clb[s0], x_before - a * 1e-12);
            EXPECT_EQ(g->shiftflag[s0], -1);
            EXPECT_EQ(g->npshift, c.shifted ? npshift : npshift + 1);
            if (!c.shifted) {
                EXPECT_EQ(g->shift[s0], g->clb[s0]);
            }
        } else {
            /* no step at all: nothing else moves, no bound moves */
            EXPECT_EQ(g->clb[s0], 0.0);
            EXPECT_EQ(g->npshift, 0);
            EXPECT_EQ(g->xbas[1], other_before);
        }
        /* the values still solve the basis after a refactorisation */
        std::vector<double> x(g->xbas, g->xbas + g->m);
        ASSERT_EQ(KXI_lu_fact(g), 0);
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
        for (int i = 0; i < g->m; ++i) EXPECT_NEAR(x[i], g->xbas[i], 1e-9 * (1.0 + std::fabs(g->xbas[i])));
    }
}

TEST_F(PrimalUpdate, BoundSwingsMoveValuesAndRestoreShifts)
{
    /* x - y <= 20, x + y <= 25: x in [0, 10] reaches its upper bound
     * before either row blocks */
    LpData d = two_rows();
    d.b = {20, 25};
    start(d, {CBAS_LOWER, CBAS_UPPER});
    const int n = g->n;
    /* a shifted lower bound of x is put back when it swings away */
    g->clb[0] = -1e-9;
    g->shift[0] = -1e-9;
    g->shiftflag[0] = -1;
    g->npshift = 1;
    ASSERT_EQ(pdrhs(g), 0);
    ASSERT_EQ(choose(0, -1.0), -1);
    const double range = g->cub[0] - g->clb[0];
    EXPECT_DOUBLE_EQ(g->mrat, range);
    const double r0 = g->xbas[0], r1 = g->xbas[1];
    ASSERT_EQ(g->fiter, 0);
    ASSERT_EQ(ppivot(g), 0);
    /* the swing counts as an update: verdicts wait for a refactorisation */
    EXPECT_EQ(g->fiter, 1);
    EXPECT_EQ(g->niter, 1.0);
    EXPECT_EQ(g->pivj, 0);
    EXPECT_EQ(g->cbas[0], CBAS_UPPER);
    EXPECT_EQ(g->enterstat, CBAS_LOWER);
    EXPECT_EQ(g->clb[0], 0.0);
    EXPECT_EQ(g->shiftflag[0], 0);
    EXPECT_EQ(g->npshift, 0);
    EXPECT_DOUBLE_EQ(g->xbas[0], r0 - range);
    EXPECT_DOUBLE_EQ(g->xbas[1], r1 - range);
    EXPECT_EQ(g->cbas[n], 0);

    /* a swing to the bound the variable already holds changes nothing */
    struct Held {
        int j, status, pivdir;
    } held[] = {{0, CBAS_UPPER, 0}, {1, CBAS_LOWER, 1}};
    for (const auto &h : held) {
        SCOPED_TRACE(testing::Message() << "column " << h.j);
        g->cbas[0] = h.j == 0 ? h.status : CBAS_LOWER;
        g->cbas[1] = h.j == 1 ? h.status : CBAS_LOWER;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
        const std::vector<double> x(g->xbas, g->xbas + g->m);
        const std::vector<int> st(g->cbas, g->cbas + n + g->m);
        const std::vector<double> lb(g->clb, g->clb + n + g->m), ub(g->cub, g->cub + n + g->m);
        g->pivj = h.j;
        g->pivi = -1;
        g->pivdir = h.pivdir;
        g->mrat = g->cub[h.j] - g->clb[h.j];
        ASSERT_EQ(ppivot(g), 0);
        EXPECT_EQ(g->pivj, -1);
        EXPECT_EQ(std::vector<double>(g->xbas, g->xbas + g->m), x);
        EXPECT_EQ(std::vector<int>(g->cbas, g->cbas + n + g->m), st);
        EXPECT_EQ(std::vector<double>(g->clb, g->clb + n + g->m), lb);
        EXPECT_EQ(std::vector<double>(g->cub, g->cub + n + g->m), ub);
    }
}

TEST_F(PrimalUpdate, StateTraceLinesHaveTheirFullFormat)
{
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
    g->trcchar = 'P';
    g->nfact = 3;
    g->niter = 17;
    g->fiter = 2;
    g->npinf = 0;
    g->ndinf = 0;
    g->ngdinf = 4;
    g->pivj = 0;
    g->pivi = 1;
    g->vleave = 3;
    g->rdc = -0.5;
    g->ceps = 1e-7;
    g->reps = 1e-6;
    g->mkweps = 0.85;
    g->pvteps = 1e-9;
    g->cbas[0] = CBAS_LOWER;
    const int top = g->hist1.top;
    const int cnt = g->wfactcnt[WFACT_CHKOPT];
    lines.clear();
    kxi_new_wfact(g, WFACT_BUPERR, "pcommon", 123);
    kxi_new_wfact(g, WFACT_CHKOPT, "pcommon", 124);
    g->npinf = 2;
    g->xstat = XSTAT_CONT;
    kxi_new_xstat(g, XSTAT_UNB, "pcommon", 456);
    kxi_new_xstat(g, XSTAT_UNB, "pcommon", 457); /* no change: no line */
    ASSERT_EQ(lines.size(), 3u);
    const std::string t = std::to_string(top);
    EXPECT_EQ(lines[0], "\nP     3       17 : new wfact(12):WFACT_BUPERR (#cnt:" +
                            std::to_string(g->wfactcnt[WFACT_BUPERR]) +
                            "), fiter=2, npinf=0, ndinf=0, cbas=-1, pivj=0, pivi=1, vleave=3, rdc=-0.5, top=" + t +
                            ", ceps=1e-07, reps=1e-06, mkweps=0.85, pvteps=1e-09, file=pcommon(123) (PF)(DF) (*BERR)");
    EXPECT_EQ(lines[1], "\nP     3       17 : new wfact(4):WFACT_CHKOPT (#cnt:" + std::to_string(cnt + 1) +
                            "), fiter=2, npinf=0, ndinf=0, cbas=-1, pivj=0, pivi=1, vleave=3, rdc=-0.5, top=" + t +
                            ", ceps=1e-07, reps=1e-06, mkweps=0.85, pvteps=1e-09, file=pcommon(124) (PF)(DF) ");
    EXPECT_EQ(g->wfact, WFACT_CHKOPT);
    EXPECT_EQ(g->wfactcnt[WFACT_CHKOPT], cnt + 1);
    EXPECT_EQ(lines[2], "\nP     3       17 : new xstat(5):XSTAT_UNB (cur:1), lustat=" + std::to_string(KXI_lu_stat(g)) +
                            ", fiter=2, npinf=2, ndinf=0(4), pivj=0, pivi=1, vleave=3, pvteps=1e-09, file=pcommon(456) "
                            "(DF)");
    EXPECT_EQ(g->xstat, XSTAT_UNB);
    /* without a trace level the change is made all the same */
    lines.clear();
    g->prtfg = 0;
    kxi_new_wfact(g, WFACT_CHKFSB, "pcommon", 1);
    kxi_new_xstat(g, XSTAT_OPT, "pcommon", 2);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(g->wfact, WFACT_CHKFSB);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
}

TEST_F(PrimalUpdate, DenseEntriesAtTheZeroToleranceAreSkippedOnRequest)
{
    /* x - y <= 2, x + y <= 5: x enters, row 0 blocks at step 2; row 1's
     * entry is made exactly aij_zerotol in a dense column */
    LpData d = two_rows();
    d.b = {2, 5};
    for (int umode1 : {1, 0}) {
        SCOPED_TRACE(umode1);
        fresh_model();
        start(d, {CBAS_LOWER, CBAS_UPPER});
        g->umode1 = umode1;
        g->pivj = 0;
        g->rdc = -1.0;
        ASSERT_EQ(pgetcol(g, 0), 0);
        g->pivcol.nnz = -1;
        g->pivcol.val[0] = 1.0;
        g->pivcol.val[1] = g->aij_zerotol;
        ASSERT_EQ(pchuzr2(g), 0);
        ASSERT_EQ(ppivot(g), 0);
        EXPECT_EQ(g->xbas[0], 2.0);
        EXPECT_EQ(g->xbas[1], umode1 ? 5.0 : 5.0 - 2.0 * g->aij_zerotol);
    }
}

TEST_F(PrimalUpdate, PivotBelowTheToleranceOnlyOnAFreshFactorisation)
{
    /* x - y <= 0, x + y <= 5 with x entering: row 0's entry is made tiny */
    for (int held : {0, 1}) {
        SCOPED_TRACE(held);
        fresh_model();
        lines.clear();
        capture_log();
        set_int(KX_IPARAM_LP_PRTFG, 1);
        start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
        g->pvteps = 1e-8;
        g->min_pivtol = 1e-11;
        g->mkweps = 0.5;
        ASSERT_EQ(KXI_lu_set_dpar(g, 1103, 0.85), 0);
        g->pivj = 0;
        g->rdc = -1.0;
        ASSERT_EQ(pgetcol(g, 0), 0);
        g->pivcol.nnz = -1;
        g->pivcol.val[0] = 1e-10;
        g->pivcol.val[1] = 0.0;
        ASSERT_EQ(pchuzr2(g), 0); /* the relaxed retry accepts it */
        g->fiter = held;
        const double niter = g->niter;
        const int u = ppivot(g);
        EXPECT_TRUE(logged("**WARNING: pivcoe=1.000000e-10 is too small"));
        double v = 0.0;
        ASSERT_EQ(KXI_lu_get_dpar(g, 1103, &v), 0);
        if (held) {
            /* no step: decided again on a fresh factorisation */
            EXPECT_EQ(u, 1);
            EXPECT_EQ(g->wfact, WFACT_NUMERR);
            EXPECT_EQ(g->rbas[0], g->n);
            EXPECT_EQ(g->cbas[0], CBAS_LOWER);
            EXPECT_EQ(g->niter, niter);
            EXPECT_DOUBLE_EQ(v, 0.85);
        } else {
            EXPECT_EQ(u, 0);
            EXPECT_EQ(g->rbas[0], 0);
            EXPECT_EQ(g->cbas[g->n], CBAS_LOWER);
            EXPECT_DOUBLE_EQ(v, 0.9);
            EXPECT_TRUE(logged("new _mkweps:0.9"));
        }
    }
}

TEST_F(PrimalUpdate, LeavingToAnInfiniteBoundIsAnUnboundedStep)
{
    /* the slack of row 1 (no upper bound) is made the blocking row of a
     * growing step: its new bound would be infinite */
    start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
    g->pivj = 0;
    g->rdc = -1.0;
    ASSERT_EQ(pgetcol(g, 0), 0);
    g->pivcol.nnz = -1;
    g->pivcol.val[0] = 0.0;
    g->pivcol.val[1] = -1.0;
    kxi_primal_set_rhsf(g);
    ASSERT_EQ(g->rhsf[1], 'N');
    g->pivi = 1;
    g->mrat = 1.0;
    g->xstat = XSTAT_CONT;
    const std::vector<double> x(g->xbas, g->xbas + g->m);
    const std::vector<int> st(g->cbas, g->cbas + g->n + g->m);
    ASSERT_EQ(ppivot(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_UNB);
    EXPECT_EQ(g->pivi, -2);
    EXPECT_EQ(g->pivj, -1);
    EXPECT_EQ(g->niter, 0.0);
    EXPECT_EQ(std::vector<double>(g->xbas, g->xbas + g->m), x);
    EXPECT_EQ(std::vector<int>(g->cbas, g->cbas + g->n + g->m), st);
}

TEST_F(PrimalUpdate, ShiftedStepOptionsAndZeroReducedCostList)
{
    /* a shifted degenerate step (x enters, the slack of row 0 leaves) while
     * the slack of row 1 lies 1 below its lower bound */
    struct Case {
        int lptool8;     /* hold the touched basics feasible */
        bool pfeas;      /* feasibility was reached before */
        int lptool32768; /* ask the LU engine before the update */
        bool moved;      /* the slack's lower bound is moved to it */
    } cases[] = {
        {1, true, 0, true}, {1, false, 1, false}, {0, true, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "lptool8 " << c.lptool8 << " pfeas " << c.pfeas << " lptool32768 "
                                        << c.lptool32768);
        fresh_model();
        start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
        const int s0 = g->n, s1 = g->n + 1;
        g->lptool4 = 1;
        g->lptool8 = c.lptool8;
        g->lptool32768 = c.lptool32768;
        if (c.pfeas) g->spxflags |= SPXF_PFEAS;
        else g->spxflags &= ~SPXF_PFEAS;
        g->xbas[0] = -1e-9;
        /* the pool search re-queued the entering column last */
        g->djnul = list_create(static_cast<uint64_t>(-1));
        ASSERT_NE(g->djnul, nullptr);
        list_append(g->djnul, lnode_create(&g->dj[1]));
        list_append(g->djnul, lnode_create(&g->dj[0]));
        ASSERT_EQ(choose(0, -1.0), 0);
        g->xbas[1] = -1.0;
        const int cnt0 = g->wfactcnt[WFACT_NO];
        ASSERT_EQ(ppivot(g), 0);
        ASSERT_EQ(g->vleave, s0);
        EXPECT_EQ(lnode_get(list_last(g->djnul)), &g->dj[s0]);
        EXPECT_EQ(lnode_get(list_first(g->djnul)), &g->dj[1]);
        const int npshift = 1 + (c.moved ? 1 : 0); /* the leaving bound's shift first */
        EXPECT_EQ(g->npshift, npshift);
        if (c.moved) {
            EXPECT_EQ(g->clb[s1], g->xbas[1] + g->reps);
            EXPECT_EQ(g->shiftflag[s1], -1);
            EXPECT_EQ(g->shift[s1], g->clb[s1]);
            kxi_primal_set_rhsf(g);
            EXPECT_EQ(g->rhsf[1], 'L');
        } else {
            EXPECT_EQ(g->clb[s1], 0.0);
            EXPECT_EQ(g->shiftflag[s1], 0);
        }
        /* the engine's advice is counted, a zero one under WFACT_NO */
        if (c.lptool32768 && g->wfact == WFACT_NO) { EXPECT_EQ(g->wfactcnt[WFACT_NO], cnt0 + 1); }
        if (!c.lptool32768) { EXPECT_EQ(g->wfactcnt[WFACT_NO], cnt0); }
    }
}

TEST_F(PrimalUpdate, EnteringColumnsAreCountedForTheModel)
{
    /* x (two entries in two rows: dense) enters at row 0, once with the
     * statistics on and once with them off */
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        fresh_model();
        lines.clear();
        capture_log();
        start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
        ASSERT_EQ(g->model, model);
        ASSERT_EQ(IntCalloc(&model->pivact_col, 2, __FILE__, __LINE__), 0);
        ASSERT_EQ(IntCalloc(&model->pivact_row, 2, __FILE__, __LINE__), 0);
        model->pivact_col_cap = model->pivact_row_cap = 2;
        g->proflevel = on ? 4 : 0;
        g->prtfg = 8;
        ASSERT_EQ(choose(0, -1.0), 0);
        ASSERT_EQ(ppivot(g), 0);
        ASSERT_EQ(g->cbas[0], 0);
        EXPECT_EQ(model->pivact_col[0], on);
        EXPECT_EQ(model->pivact_col[1], 0);
        EXPECT_EQ(model->pivact_row[0] + model->pivact_row[1], 0);
        EXPECT_EQ(logged("\niter:0: Dense col[0]=-1 will enter B (act=1), nzj=2 (1.00) "), on == 1);
    }
}

TEST_F(PrimalUpdate, FeasibilityToleranceFollowsTheExpandingScheme)
{
    /* after an exchange: the expanding scheme moves reps one step, without
     * it reps is the base value, and the condition-based tolerances are
     * left alone */
    struct Case {
        int expand;
        bool eps2cond;
        double factor; /* expected reps / reps0, less the step */
        bool step;
    } cases[] = {{1, false, 0.5, true}, {0, false, 1.0, false}, {1, true, 0.5, false}, {0, true, 0.5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "expand " << c.expand << " eps2cond " << c.eps2cond);
        fresh_model();
        start(two_rows(), {CBAS_LOWER, CBAS_UPPER});
        const double r0 = g->reps0, step = 1e-3 * r0;
        g->expand = c.expand;
        g->pord = 0;
        g->reps = 0.5 * r0;
        g->repsstep = step;
        if (c.eps2cond) g->spxflags |= SPXF_EPS2COND;
        ASSERT_EQ(choose(0, -1.0), 0);
        ASSERT_EQ(ppivot(g), 0);
        ASSERT_EQ(g->rbas[0], 0);
        EXPECT_EQ(g->reps, c.factor * r0 + (c.step ? step : 0.0));
    }

    /* the recomputation after a factorisation ends an expansion period that
     * has run out: reps restarts at 1 % of its base and the bound shifts
     * are removed; under the condition-based tolerances nothing changes */
    for (bool eps2cond : {false, true}) {
        SCOPED_TRACE(testing::Message() << "restart, eps2cond " << eps2cond);
        g->spxflags &= ~SPXF_EPS2COND;
        if (eps2cond) g->spxflags |= SPXF_EPS2COND;
        const int s0 = g->n;
        g->clb[s0] = -1e-9;
        g->shift[s0] = -1e-9;
        g->shiftflag[s0] = -1;
        g->npshift = 1;
        g->expand = 1;
        g->reps = g->reps0;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
        EXPECT_EQ(g->reps, eps2cond ? g->reps0 : 0.01 * g->reps0);
        EXPECT_EQ(g->npshift, eps2cond ? 1 : 0);
        EXPECT_EQ(g->clb[s0], eps2cond ? -1e-9 : 0.0);
    }
}
