/* One iteration of the dual simplex: the form of the pivot row, the
 * randomised row choice, rejected rows and the ends of the single-phase
 * row choice. */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "afiro_lp.h"

namespace {

struct DualIter : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* A fresh instance; the run stops at its first check, after the first
     * factorisation and before any iteration, or after ilim iterations. */
    void start(int ilim)
    {
        freeglp(g);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        if (ilim < 0) {
            g->niter0 = 1;
            g->ilim = 0;
        } else {
            g->ilim = ilim;
        }
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_ITERLIM);
        resume();
    }
    /* Back to a running state after an exit. */
    void resume()
    {
        drecover(g, g->dj); /* the exit gave the slacks their reported sign */
        g->niter0 = 0;
        g->ilim = -1;
        g->xstat = XSTAT_CONT;
        g->wfact = WFACT_NO;
        g->pivi_xray = -1;
    }
    int marked_rows() const
    {
        int k = 0;
        for (int i = 0; i < g->m; ++i) k += g->rhsf[i] == '3';
        return k;
    }
};

} // namespace

TEST(DualIterBlocks, RowWisePivotRowExactlyBelowTheDensityBound)
{
    struct Case {
        int m, n, nzmax, count, rowwise;
    } cases[] = {
        {1000, 1000, 1000, 333, 1},
        {3000, 3000, 3000, 1000, 0}, /* 3 nzmax count = m n: dense */
        {3000, 3000, 3000, 999, 1},
        {1000, 1000, 1, 0, 0},          /* an empty row of the basis inverse */
        {60000, 60000, 600000, 2000, 0}, /* m n = 3.6e9, above 2^31; equal */
        {60000, 60000, 600000, 1999, 1},
        {60000, 60000, INT_MAX, 60000, 0},
        /* both sides near 2^61: 3 nzmax count = m n - 1, one less than a
         * double can tell apart */
        {1637935022, 1620496463, 1840429179, 480733505, 1},
        {1637935022, 1620496463, 1840429179, 480733506, 0},
    };
    for (const Case &c : cases) {
        glp g{};
        g.m = c.m;
        g.n = c.n;
        g.nzmax = c.nzmax;
        EXPECT_EQ(kxi_dual_rowwise(&g, c.count), c.rowwise) << c.m << " " << c.n << " " << c.nzmax << " " << c.count;
    }
}

TEST_F(DualIter, RandomisedRowChoiceFollowsTheGenerator)
{
    load(afiro_lp());
    /* on the optimal basis two basic structurals are put one unit below a
     * new lower bound, with equal weights: equal scores */
    auto pick = [&](int dpickrow, int draws) {
        int err = 0;
        freeglp(g);
        g = build(&err);
        EXPECT_NE(g, nullptr);
        if (!g) return -2;
        EXPECT_EQ(dsimplex(g), 0);
        EXPECT_EQ(g->xstat, XSTAT_OPT);
        resume();
        int rows[2], k = 0;
        for (int i = 0; i < g->m && k < 2; ++i)
            if (g->rbas[i] < g->n) rows[k++] = i;
        EXPECT_EQ(k, 2);
        for (const int i : rows) {
            g->clb[g->rbas[i]] = g->xbas[i] + 1.0;
            g->dpwt[i] = 1.0;
        }
        g->dphase = 2;
        g->perturb = 0;
        g->fiter = 0;
        g->dpickrow = dpickrow;
        for (int d = 0; d < draws; ++d) KXgetDoubleRV(g->rg);
        getrow(g, nullptr);
        /* the row pivoted on, or the one kept to resume when its ratio
         * test found no entering variable */
        const int r = g->pivi >= 0 ? g->pivi : g->pivi_xray;
        return r == rows[0] ? 0 : (r == rows[1] ? 1 : -1);
    };
    EXPECT_EQ(pick(1, 0), 0); /* equal scores: the lower position */
    EXPECT_EQ(pick(1, 5), 0);
    std::set<int> seen;
    for (int draws = 0; draws < 16; ++draws) {
        const int first = pick(2, draws);
        ASSERT_GE(first, 0) << draws;
        EXPECT_EQ(pick(2, draws), first) << draws; /* the same state, the same row */
        EXPECT_EQ(pick(3, draws), first) << draws; /* the factor scales both scores */
        seen.insert(first);
    }
    EXPECT_EQ(seen.size(), 2U); /* the generator decides between the two */
}

TEST_F(DualIter, RejectedRowsRestartTheChoiceUntilTheListIsFull)
{
    /* two columns, four rows all violated by the slack basis */
    load(lp2(1, {1.0, 1.0}, "GGGG", {1.0, 2.0, 2.0, 3.0}, {1.0, 1.0, 2.0, 3.0}, {1.0, 2.0, 1.0, 1.0}));
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    start(-1);
    ASSERT_EQ(g->dphase, 2);
    ASSERT_EQ(KXI_lu_eta_size(g), 0);
    /* every entering column disagrees with its row on an ill-conditioned
     * fresh factor: each chosen row is rejected */
    g->piv_bigtol = -1.0;
    g->cond2est_B = 1e13;
    g->fiter = 0;
    lines.clear();
    /* the first rejection is listed and the choice starts again; the next
     * one would fill the list (n - 1 entries): a breakdown, handed over by
     * the main loop, never a verdict */
    EXPECT_EQ(getrow(g, nullptr), 1);
    EXPECT_EQ(g->rejrow.nnz, 1);
    EXPECT_EQ(marked_rows(), 1);
    EXPECT_EQ(g->rhsf[g->rejrow.ind[0]], '3');
    EXPECT_EQ(g->rejrowflag, 5);
    EXPECT_TRUE(logged("\n too many rject=1 n=2 "));
    EXPECT_EQ(g->xstat, XSTAT_CONT);
    EXPECT_EQ(g->pivi, -1);
    EXPECT_EQ(g->niter, 0.0);
}

TEST_F(DualIter, SinglePhaseRowChoiceWithoutARow)
{
    load(afiro_lp());
    set_int(KX_IPARAM_SPLEX_DUAL_PHASE, 3);
    auto all_feasible = [&]() {
        for (int i = 0; i < g->m; ++i) {
            const int v = g->rbas[i];
            if (g->xbas[i] < g->clb[v] - g->reps) g->clb[v] = -1e30;
            if (g->xbas[i] > g->cub[v] + g->reps) g->cub[v] = 1e30;
        }
    };
    /* candidate list exhausted, the merge finds nothing: a check on a fresh
     * factor, with updates pending or not */
    for (const int ilim : {-1, 3}) {
        start(ilim);
        ASSERT_EQ(g->dphase, 3);
        ASSERT_EQ(KXI_lu_eta_size(g) > 0, ilim > 0);
        all_feasible();
        g->dpickrow = 0;
        g->clpos = g->ncinf;
        g->mergeleft = 1;
        EXPECT_EQ(getrow(g, nullptr), 0) << ilim;
        EXPECT_EQ(g->wfact, WFACT_CHKOPT) << ilim;
        EXPECT_EQ(g->xstat, XSTAT_CONT) << ilim;
        EXPECT_EQ(g->mergeleft, 0) << ilim;
        EXPECT_EQ(g->ncinf, 0) << ilim;
        EXPECT_EQ(g->pivi, -1) << ilim;
    }
    /* a scan finds every row feasible on the fresh optimal factor: under a
     * perturbation the run hands over, without one it is optimal */
    for (const int perturb : {1, 0}) {
        freeglp(g);
        g = build();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
        resume();
        ASSERT_EQ(g->dphase, 3);
        ASSERT_EQ(KXI_lu_eta_size(g), 0);
        g->dpickrow = 1;
        g->fiter = 0;
        g->perturb = perturb;
        EXPECT_EQ(getrow(g, nullptr), 0) << perturb;
        EXPECT_EQ(g->wfact, WFACT_NO) << perturb;
        EXPECT_EQ(g->xstat, perturb ? XSTAT_SWITCH : XSTAT_OPT) << perturb;
        EXPECT_EQ(g->pivi, -1) << perturb;
    }
}

TEST_F(DualIter, PivotRowFormsDropAtTheEntryTolerance)
{
    load(afiro_lp());
    start(6); /* a basis with structurals in it */
    const int N = g->n + g->m;
    const int saved = g->nzmax;
    /* for each row: the entries of rho^T [A I] over the nonbasic non-fixed
     * variables, formed here from the columns */
    for (int r = 0; r < g->m; ++r) {
        sparsv *in = &g->bvec;
        in->nnz = 1;
        in->ind[0] = r;
        in->val[0] = 1.0;
        KXI_lu_btran(g, in, &g->binvi);
        in->nnz = 0;
        ASSERT_GE(g->binvi.nnz, 0);
        std::vector<double> rho(g->m, 0.0);
        double rmin = 1e300;
        for (int k = 0; k < g->binvi.nnz; ++k) {
            rho[g->binvi.ind[k]] = g->binvi.val[k];
            if (g->binvi.val[k] != 0.0) rmin = std::min(rmin, std::fabs(g->binvi.val[k]));
        }
        std::vector<double> ref(N, 0.0);
        std::vector<double> mags;
        for (int j = 0; j < N; ++j) {
            if (g->cbas[j] >= 0 || g->cbas[j] == CBAS_FIXED) continue;
            for (int e = 0; e < g->col[j].len; ++e) ref[j] += rho[g->col[j].ind[e]] * g->col[j].val[e];
            if (ref[j] != 0.0) mags.push_back(std::fabs(ref[j]));
        }
        /* a tolerance between two entry sizes, below every entry of rho:
         * both forms then drop the same entries */
        std::sort(mags.begin(), mags.end());
        double tol = -1.0;
        for (size_t k = 0; k + 1 < mags.size() && tol < 0.0; ++k)
            if (mags[k + 1] > 2.0 * mags[k] && mags[k] < 0.5 * rmin) tol = 1.5 * mags[k];
        if (tol < 0.0) continue;
        g->aij_zerotol = tol;
        g->pivi = r;
        for (const bool rowwise : {true, false}) {
            g->nzmax = rowwise ? saved : INT_MAX;
            const double sum0 = g->sumprow;
            kxi_dual_pivot_row(g);
            EXPECT_EQ(g->sumprow - sum0, rowwise ? g->alpharow.nnz : N) << r;
            std::vector<double> got(N, 0.0);
            for (int k = 0; k < g->alpharow.nnz; ++k) {
                EXPECT_GT(std::fabs(g->alpharow.val[k]), tol) << r << " " << g->alpharow.ind[k];
                got[g->alpharow.ind[k]] = g->alpharow.val[k];
            }
            for (int j = 0; j < N; ++j)
                EXPECT_NEAR(got[j], std::fabs(ref[j]) > tol ? ref[j] : 0.0, 1e-12) << r << " " << j << " " << rowwise;
        }
        g->nzmax = saved;
        for (int j = 0; j < N; ++j) {
            EXPECT_EQ(g->dscratch[j], 0.0);
            EXPECT_EQ(g->iscratch[j], 0);
        }
        SUCCEED();
        return;
    }
    FAIL() << "no row with two separated entry sizes";
}

TEST_F(DualIter, DegenerateStepsAndAFixedLeavingVariableByPhase)
{
    load(afiro_lp());
    struct Case {
        int dphase, perturb;
        double dj; /* every nonbasic reduced cost, on the wrong side by this */
        int ndegit; /* change of the degenerate count */
    } cases[] = {
        {2, 0, 0.0, 0},   /* a zero step, taken back: the leaving variable is fixed */
        {3, 0, 0.0, 1},   /* the single-phase method takes nothing back */
        {3, 1, 1e-9, 1},  /* a wrong-signed remainder goes into the cost shift */
        {3, 0, 1e-9, 1},  /* without a perturbation there is no shift */
    };
    for (const Case &c : cases) {
        const std::string what = std::to_string(c.dphase) + "/" + std::to_string(c.perturb) + "/" + std::to_string(c.dj);
        freeglp(g);
        g = build();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
        resume();
        /* a basic structural becomes fixed one below its value: its row is
         * the only infeasible one */
        int r = -1;
        for (int i = 0; i < g->m && r < 0; ++i)
            if (g->rbas[i] < g->n) r = i;
        ASSERT_GE(r, 0);
        const int p = g->rbas[r];
        g->clb[p] = g->cub[p] = g->clb0[p] = g->cub0[p] = g->xbas[r] - 1.0;
        int fixedlist[1] = {p};
        g->nfixbas = 1;
        for (int j = 0; j < g->n + g->m; ++j) {
            g->cshift[j] = 0.0;
            if (g->cbas[j] == CBAS_LOWER) g->dj[j] = -c.dj;
            else if (g->cbas[j] == CBAS_UPPER) g->dj[j] = c.dj;
        }
        g->dphase = c.dphase;
        g->perturb = c.perturb;
        g->dpickrow = 1;
        g->fiter = 0;
        const int ndeg = g->ndegit;
        const int top = g->hist1.top;
        ASSERT_EQ(getrow(g, fixedlist), 0) << what;
        ASSERT_EQ(g->pivi, r) << what;
        ASSERT_EQ(g->vleave, p) << what;
        const int q = g->pivj;
        ASSERT_GE(q, 0) << what;
        EXPECT_EQ(g->cbas[p], CBAS_FIXED) << what;
        EXPECT_EQ(g->nfixbas, 0) << what;
        EXPECT_EQ(g->ndegit - ndeg, c.ndegit) << what;
        EXPECT_GE(g->zerostep, 1) << what;
        EXPECT_EQ(g->mrat, 0.0) << what;
        EXPECT_EQ(g->dj[q], 0.0) << what;
        const double shift = c.perturb ? (g->enterstat == CBAS_UPPER ? -c.dj : c.dj) : 0.0;
        EXPECT_EQ(g->cshift[q], shift) << what;
        /* the pivot is recorded in the pivot history */
        ASSERT_GT(g->hist1.len, 0);
        EXPECT_EQ(g->hist1.top, (top + 1) % g->hist1.len) << what;
        const histrec &h = g->hist1.recs[g->hist1.top];
        EXPECT_EQ(h.pivi, r) << what;
        EXPECT_EQ(h.pivj, q) << what;
        EXPECT_EQ(h.vleave, p) << what;
        EXPECT_EQ(h.pivbas, g->enterstat) << what;
    }
}

TEST_F(DualIter, PivotActivityIsCountedOnlyWhenAsked)
{
    load(afiro_lp());
    capture_log();
    const int n = model->n_vars, m = model->n_cons;
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        lines.clear();
        KXI_Free(&model->pivact_col);
        KXI_Free(&model->pivact_row);
        ASSERT_EQ(IntCalloc(&model->pivact_col, n, __FILE__, __LINE__), 0);
        ASSERT_EQ(IntCalloc(&model->pivact_row, m, __FILE__, __LINE__), 0);
        model->pivact_col_cap = n;
        model->pivact_row_cap = m;
        /* a whole run: every pivot row counts twice, every entering
         * structural column once, slacks entering not at all */
        freeglp(g);
        g = build();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->model, model);
        g->proflevel = on ? 4 : 0;
        g->prtfg = 8;
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
        ASSERT_GT(g->niter, 0);
        long rows = 0, cols = 0;
        for (int i = 0; i < m; ++i) rows += model->pivact_row[i];
        for (int j = 0; j < n; ++j) cols += model->pivact_col[j];
        EXPECT_EQ(rows, on ? 2 * static_cast<long>(g->niter) : 0);
        if (on) {
            EXPECT_GT(cols, 0);
            EXPECT_LE(cols, static_cast<long>(g->niter));
        } else {
            EXPECT_EQ(cols, 0);
        }
        bool dense = false, exact = true;
        for (const auto &l : lines) {
            int it = -1, j = -1, st = 0, act = -1, nz = -1;
            double ratio = 0;
            if (l.find("Dense col[") == std::string::npos) continue;
            dense = true;
            exact = exact && std::sscanf(l.c_str(), "\niter:%d Dense col[%d]=%d will enter B (act=%d), nzj=%d (%lf) ", &it,
                                         &j, &st, &act, &nz, &ratio) == 6 &&
                    j >= 0 && j < n && act >= 1 && nz == g->col[j].len && nz > 0.1 * m;
        }
        EXPECT_EQ(dense, on == 1);
        EXPECT_TRUE(exact);
        /* one step on the solved instance with a row made infeasible: the
         * entering column's count and the note of a dense column */
        resume();
        lines.clear();
        int r = -1;
        for (int i = 0; i < m && r < 0; ++i)
            if (g->rbas[i] < n) r = i;
        ASSERT_GE(r, 0);
        const int p = g->rbas[r];
        g->clb[p] = g->cub[p] = g->clb0[p] = g->cub0[p] = g->xbas[r] - 1.0;
        int fixedlist[1] = {p};
        g->nfixbas = 1;
        g->dphase = 2;
        g->dpickrow = 1;
        g->fiter = 0;
        std::vector<int> col(model->pivact_col, model->pivact_col + n), row(model->pivact_row, model->pivact_row + m);
        ASSERT_EQ(getrow(g, fixedlist), 0);
        ASSERT_EQ(g->pivi, r);
        const int q = g->pivj;
        ASSERT_GE(q, 0);
        /* a slack enters here: only its row is counted */
        ASSERT_GE(q, n);
        EXPECT_EQ(model->pivact_row[r] - row[r], 2 * on);
        EXPECT_TRUE(std::equal(col.begin(), col.end(), model->pivact_col));
        EXPECT_FALSE(logged("Dense col["));
    }
}
