/* Reference-weight pricing of the primal simplex: weight resets and
 * updates by the three rules, and the choice between free and bound
 * candidates. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lu/basis_recovery.h"
#include "simplex/lu_calls.h"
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
    void start(int pprice, const char *name = "sc105")
    {
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        set_int(KX_IPARAM_SPLEX_PPRICING, pprice);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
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
    /* One iteration by hand, as the main loop makes it: the kept list's
     * best candidate (a full scan when it has none), its column, its row
     * and the pivot.  The row code, or -9 when no step was made. */
    int step()
    {
        if (g->ncandid <= 0 || g->bestcandid < 0) pdscanfull(g);
        const int q = g->bestcandid;
        if (q < 0) return -9;
        g->pivj = q;
        g->rdc = g->dj[q];
        if (pgetcol(g, q) != 0) return -9;
        const int r = pchuzr2(g);
        if (r < -1) return r;
        if (ppivot(g) != 0) return -9;
        const bool was_feasible = g->npinf == 0;
        if (pcalcstat_pinf(g) == 0 && !was_feasible) { EXPECT_EQ(pcalcrdc(g), 0); } /* end of phase 1 */
        return r;
    }
    /* Reduced costs recomputed from scratch for the costs of the current
     * phase (bigM parts on the infeasible basics). */
    std::vector<double> fresh_dj()
    {
        const int N = g->n + g->m;
        std::vector<double> c(g->cost, g->cost + N), d(N, 0.0);
        for (int i = 0; i < g->m && g->npinf > 0; ++i) {
            const int v = g->rbas[i];
            const double x = g->xbas[i];
            if (g->clb[v] > -g->infinity && x < g->clb[v] - g->reps) c[v] -= g->bigM;
            else if (x > g->cub[v] + g->reps) c[v] += g->bigM;
        }
        int nd = 0;
        EXPECT_EQ(kxi_calc_dual(g, d.data(), c.data(), &nd), 0);
        return d;
    }
    /* Agreement to 1e-9 of the magnitudes in play: in phase 1 the values
     * are differences of bigM-sized terms (a fresh solve of them is itself
     * only that accurate). */
    double tol(double v) const { return 1e-9 * (1.0 + std::fabs(v) + (g->npinf > 0 ? g->bigM : 0.0)); }
    /* The pending dual change applied equals a fresh solve of c_B. */
    void expect_current_duals(int it)
    {
        ASSERT_EQ(pddual(g), 0);
        std::vector<double> y(g->ydual, g->ydual + g->m);
        g->ystate = 0;
        ASSERT_EQ(pddual(g), 0);
        for (int i = 0; i < g->m; ++i)
            ASSERT_NEAR(y[i], g->ydual[i], tol(g->ydual[i])) << it << " row " << i;
    }
    void expect_current_dj(int it)
    {
        const std::vector<double> d = fresh_dj();
        for (int j = 0; j < g->n + g->m; ++j) {
            const int s = g->cbas[j];
            if (s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE) {
                ASSERT_NEAR(g->dj[j], d[j], tol(d[j])) << it << " var " << j;
            }
        }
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
            if (j != g->vleave && g->cbas[j] < 0 && g->cbas[j] != CBAS_FIXED) { EXPECT_GE(g->pnorm[j], 1.0) << j; }
        if (rule == 2) { EXPECT_GE(g->pnorm[g->vleave], 1.0); }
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
                if (g->cbas[j] < 0) { EXPECT_EQ(g->pnorm[j], 1.0) << j; }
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

TEST_F(PrimalDevex, PivotRowBuiltRowWiseEqualsTheColumnWiseBuild)
{
    /* after some exchanges on a real model, rows of the basis inverse give
     * the same pivot row (entries, pivot entry) whichever way it is built;
     * the rule picks the row-wise build for a sparse rho */
    start(2, "scsd8");
    for (int it = 0; it < 40; ++it)
        if (step() < -1) break;
    ASSERT_GT(g->niter, 10);
    const int N = g->n + g->m;
    int q = -1;
    for (int j = 0; j < N && q < 0; ++j)
        if (g->cbas[j] < 0 && g->col[j].len > 1) q = j;
    ASSERT_GE(q, 0);
    g->pivj = q;
    int rowwise_by_rule = 0;
    for (int r = 0; r < g->m; r += 37) {
        for (int flag : {1, 0}) {
            SCOPED_TRACE(r * 2 + flag);
            sparsv *in = &g->bvec;
            in->nnz = 1;
            in->ind[0] = r;
            in->val[0] = 1.0;
            in->flags = 0;
            g->binvi.flags = 0;
            ASSERT_EQ(KXI_lu_btran(g, in, &g->binvi), 0);
            in->nnz = 0;
            std::vector<double> row[2];
            double piv[2];
            for (int mode : {0, 1}) {
                const int nd = g->alpharow.ndense, ns = g->alpharow.nsparse;
                ASSERT_EQ(kxi_primal_pivot_row(g, flag, mode), mode);
                EXPECT_EQ(g->alpharow.ndense - nd, mode == 0 ? 1 : 0);
                EXPECT_EQ(g->alpharow.nsparse - ns, mode);
                row[mode].assign(N, 0.0);
                const sparsv &a = g->alpharow;
                if (a.nnz < 0) {
                    for (int j = 0; j < N; ++j) row[mode][j] = a.val[j];
                } else {
                    for (int k = 0; k < a.nnz; ++k) row[mode][a.ind[k]] = a.val[k];
                }
                piv[mode] = g->rowpivcoe;
            }
            EXPECT_GE(g->alpharow.nnz, 0);
            int nonzero = 0;
            for (int j = 0; j < N; ++j) {
                ASSERT_NEAR(row[0][j], row[1][j], 1e-12 * (1.0 + std::fabs(row[0][j]))) << j;
                if (g->cbas[j] >= 0) { ASSERT_EQ(row[1][j], 0.0) << j; }
                nonzero += row[0][j] != 0.0;
            }
            EXPECT_GT(nonzero, 0);
            EXPECT_NEAR(piv[0], piv[1], 1e-12 * (1.0 + std::fabs(piv[0])));
            for (int j = 0; j < N; ++j) { /* scratch left clean */
                ASSERT_EQ(g->iscratch[j], 0) << j;
                ASSERT_EQ(g->dscratch[j], 0.0) << j;
            }
            const bool sparse_rho = g->binvi.nnz > 0 &&
                                    static_cast<double>(g->m) * g->n > 3.0 * g->nzmax * static_cast<double>(g->binvi.nnz);
            EXPECT_EQ(pgetrow(g, flag), sparse_rho ? 1 : 0);
            rowwise_by_rule += sparse_rho;
        }
    }
    EXPECT_GT(rowwise_by_rule, 0);
}

TEST_F(PrimalDevex, DualsFollowThePivotRowWithoutTheirOwnSolve)
{
    /* phase-2 exchanges under reference weights: one solve per exchange
     * (the weight update's rho), yet after several exchanges the duals
     * with their pending change equal a fresh solve of c_B and the reduced
     * costs a fresh recomputation */
    for (int rule : {2, 1}) {
        SCOPED_TRACE(rule);
        start(rule);
        ASSERT_EQ(g->npinf, 0);
        int exchanges = 0, swings = 0;
        for (int round = 0; round < 3; ++round) {
            for (int it = 0; it < 8; ++it) {
                const double solves = g->binvi.nsparse + g->binvi.ndense;
                const int r = step();
                if (r < -1 || g->npinf > 0) break;
                ASSERT_EQ(g->ystate, 2) << it;
                if (r >= 0) {
                    ++exchanges;
                    EXPECT_EQ(g->binvi.nsparse + g->binvi.ndense - solves, 1.0) << it;
                } else {
                    ++swings;
                    EXPECT_EQ(g->binvi.nsparse + g->binvi.ndense - solves, 0.0) << it;
                }
            }
            expect_current_dj(round);
            expect_current_duals(round);
        }
        EXPECT_GE(exchanges, 20);
        EXPECT_EQ(swings, 0);
    }
}

TEST_F(PrimalDevex, PhaseOneStepsUpdateReducedCostsThroughThePivotRow)
{
    /* from an infeasible start, every exchange and swing of phase 1 under
     * reference weights leaves the reduced costs of the bigM costs equal to
     * a fresh recomputation, and the duals with their pending change equal
     * a fresh solve; also across the step that ends phase 1 */
    struct Case {
        const char *name;
        int steps;
        bool swings, feasible;
    };
    for (const Case &c : {Case{"boeing1", 120, true, false}, Case{"share2b", 200, false, true}}) {
        SCOPED_TRACE(c.name);
        start(2, c.name);
        ASSERT_GT(g->npinf, 0);
        int exchanges = 0, swings = 0;
        for (int it = 0; it < c.steps && g->npinf > 0; ++it) {
            const int r = step();
            ASSERT_GE(r, -1) << it;
            if (g->npinf > 0) { ASSERT_EQ(g->ystate, 2) << it; }
            (r >= 0 ? exchanges : swings) += 1;
            expect_current_dj(it);
            if (it % 10 == 0 || g->npinf == 0) expect_current_duals(it);
        }
        EXPECT_GT(exchanges, 20);
        if (c.swings) { EXPECT_GT(swings, 0); }
        if (c.feasible) { EXPECT_EQ(g->npinf, 0); }
    }
}

TEST_F(PrimalDevex, WeightsResetPastTheUpdateBudgetOfAThousandByFiveThousand)
{
    /* m 1000, n 5000: the budget is 40m + 10n = 90000 units of update work;
     * each update books 40 plus its listed entries.  Reaching 90000 keeps
     * the weights, passing it resets them, logged only under 0x400 */
    struct Case {
        int prtfg;
        bool line;
    };
    for (const Case c : {Case{0x400, true}, Case{1, false}}) {
        SCOPED_TRACE(c.prtfg);
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        LpData d;
        d.m = 1000;
        d.n = 5000;
        d.c.assign(d.n, -1.0);
        d.b.assign(d.m, 1.0);
        d.types.assign(d.m, 'L');
        d.lo.assign(d.n, 0.0);
        d.up.assign(d.n, 10.0);
        for (int j = 0; j < d.n; ++j) {
            d.beg.push_back(static_cast<int>(d.rows.size()));
            d.rows.push_back(j % d.m);
            d.val.push_back(1.0 + (j % 7));
        }
        d.beg.push_back(static_cast<int>(d.rows.size()));
        load(d);
        set_int(KX_IPARAM_SPLEX_PPRICING, 2);
        freeglp(g);
        g = build(&err);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->m, 1000);
        ASSERT_EQ(g->n, 5000);
        std::vector<int> slack(g->n + g->m, CBAS_LOWER);
        for (int i = 0; i < g->m; ++i) slack[g->n + i] = i;
        ASSERT_EQ(plpini(g, slack.data()), 0);
        ASSERT_EQ(g->stpedg, 2);
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
        pcalcstat_pinf(g);
        ASSERT_EQ(pcalcrdc(g), 0);
        pdscanfull(g);
        ASSERT_GT(g->ncandid, 0);
        lines.clear();
        capture_log();
        g->prtfg = c.prtfg;
        g->pnorm[7] = 5.0; /* a weight the reset must take back to 1 */
        g->nrdcupd = 90000.0 - 41.0;
        g->nrdcdiff = 0;
        const double scans = g->nfullprice;
        /* one listed entry that changes nothing */
        auto update = [&] {
            g->pivj = -1;
            g->alpharow.nnz = 1;
            g->alpharow.ind[0] = 3;
            g->alpharow.val[0] = 0.0;
            pdupdrdc(g);
        };
        update();
        EXPECT_EQ(g->nrdcupd, 90000.0);
        EXPECT_EQ(g->nrdcdiff, 0);
        EXPECT_EQ(g->pnorm[7], 5.0);
        EXPECT_EQ(g->nfullprice, scans);
        EXPECT_FALSE(logged("too many rdc[] updates"));
        const int cands = g->ncandid;
        char want[200];
        std::snprintf(want, sizeof want,
                      "\n%c%6d %8.0f : too many rdc[] updates. steepest-edge scalers will reset, pricer-list has %d cands",
                      kxi_trc_char(g), g->nfact, g->niter, cands);
        update();
        EXPECT_EQ(g->nrdcdiff, 1);
        EXPECT_EQ(g->nrdcupd, 0.0);
        EXPECT_EQ(g->pnorm[7], 1.0);
        EXPECT_EQ(g->nfullprice, scans + 1);
        EXPECT_EQ(g->scanfull, 1);
        EXPECT_GE(g->bestcandid, 0);
        bool found = false;
        for (const auto &l : lines) found = found || l == want;
        EXPECT_EQ(found, c.line) << want;
        EXPECT_EQ(logged("too many rdc[] updates"), c.line);
        g->alpharow.nnz = 0;
    }
}
