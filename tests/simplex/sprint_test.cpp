/* SPRINT sifting, its sub-instances and the small instance settings. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "env/memory.h"
#include "env/run_control.h"
#include "model/art_columns.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/spx_solve.h"
#include "spx_solve_fixture.h"

using namespace spxtest;

namespace {

/* A feasible wide LP: m rows, n columns with a few entries each. */
LpData wide_lp(int m, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.1, 1.0);
    std::uniform_int_distribution<int> row(0, m - 1);
    LpData d;
    d.m = m;
    d.n = n;
    d.types.assign(m, 'G');
    d.b.assign(m, 1.0);
    for (int j = 0; j < n; ++j) {
        d.c.push_back(1.0 + u(rng));
        d.lo.push_back(0.0);
        d.up.push_back(j % 7 == 0 ? 5.0 : 1e30);
        d.beg.push_back(static_cast<int>(d.rows.size()));
        std::vector<int> used;
        for (int e = 0; e < 3; ++e) {
            const int r = (e == 0) ? j % m : row(rng);
            bool dup = false;
            for (int x : used) dup = dup || x == r;
            if (dup) continue;
            used.push_back(r);
        }
        std::sort(used.begin(), used.end());
        for (int r : used) {
            d.rows.push_back(r);
            d.val.push_back(u(rng));
        }
    }
    d.beg.push_back(static_cast<int>(d.rows.size()));
    return d;
}

struct Sprint : SolveFixture {
    glp *master = nullptr;
    void TearDown() override
    {
        if (model && model->glp == master) model->glp = nullptr;
        if (master && master != g) freeglp(master);
        master = nullptr;
        SolveFixture::TearDown();
    }
    /* The driver's preparation: artificial columns, then the instance. */
    void prepare()
    {
        ASSERT_EQ(KXaddArtColumns(model, 0, 0.0), 0);
        int err = 0;
        master = build(&err);
        ASSERT_NE(master, nullptr) << err;
        model->glp = master;
        ASSERT_EQ(KXallocateSolution(model), 0);
    }
};

} // namespace

TEST(SprintSizing, WorkingSetTable)
{
    struct Case {
        int m, n, colfact, want_w, want_cf;
    };
    const Case cases[] = {{1000, 100000, 0, 5000, 5}, {25, 10500, 10, 3000, 10}, {100, 2000, 10, 2100, 10},
                          {10, 50, 0, 60, 3},          {200, 50000, 0, 3000, 11},  {1000, 100000, 2, 3000, 2}};
    for (const Case &c : cases) {
        int cf = -1;
        EXPECT_EQ(kxi_spx_sprint_size(c.m, c.n, c.colfact, &cf), c.want_w) << c.m << "x" << c.n;
        EXPECT_EQ(cf, c.want_cf);
    }
}

TEST_F(SolveFixture, SubInstanceBuilderAndSmallSettings)
{
    read("afiro");
    ASSERT_EQ(kxi_spx_runstats_on(model), 0);
    make();
    /* an empty column and a free one */
    g->col[3].len = 0;
    g->colflag[5] |= COLF_FREE;
    const int cols[] = {7, 3, 5, g->n + 2};
    int err = -1;
    glp *a = kxi_spx_glpsub(g, g->m, nullptr, 4, cols, 0, 0, &err);
    ASSERT_NE(a, nullptr) << err;
    glp *b = kxi_spx_glpsub(g, g->m, nullptr, 4, cols, 1, 0, &err);
    ASSERT_NE(b, nullptr) << err;
    EXPECT_EQ(kxi_spx_runstats_of(model)->nsubs, 2);
    EXPECT_EQ(a->n, 4);
    EXPECT_EQ(a->m, g->m);
    EXPECT_EQ(a->scal, 0);
    for (int i = 0; i < 4; ++i) {
        const colrec &s = a->col[i], &t = g->col[cols[i]];
        ASSERT_EQ(s.len, t.len);
        for (int k = 0; k < s.len; ++k) {
            EXPECT_EQ(s.ind[k], t.ind[k]);
            EXPECT_EQ(s.val[k], t.val[k]);
        }
        EXPECT_EQ(a->cost[i], g->cost[cols[i]]);
        EXPECT_EQ(a->clb[i], g->clb[cols[i]]);
    }
    EXPECT_NE(a->colflag[1] & COLF_EMPTY, 0);
    EXPECT_NE(a->colflag[2] & COLF_FREE, 0);
    for (int h = 0; h < a->m; ++h) {
        EXPECT_EQ(a->col[4 + h].len, 1);
        EXPECT_EQ(a->col[4 + h].ind[0], h);
        EXPECT_EQ(a->rhs[h], g->rhs[h]);
    }
    for (int t = 0; t < 5; ++t) EXPECT_EQ(KXgetDoubleRV(a->rg), KXgetDoubleRV(b->rg));
    freeglp(a);
    freeglp(b);

    /* pre-perturbation test and the phase-1 flag */
    struct P {
        double niter;
        int nfact, pord, umode, want;
    };
    const P ps[] = {{0, 0, 1, 8, 1}, {0, 1, 0, 16, 1}, {0, 0, 1, 16, 0}, {0, 0, 0, 8, 0},
                    {1, 0, 1, 8, 0}, {0, 2, 0, 16, 0}};
    for (const P &p : ps) {
        g->niter = p.niter;
        g->nfact = p.nfact;
        g->pord = p.pord;
        g->umode = p.umode;
        EXPECT_EQ(kxi_spx_is_prepert(g), p.want);
    }
    EXPECT_EQ(kxi_spx_set_hiuflag(g, 1), 0);
    EXPECT_EQ(g->iusol, 1);
}

TEST_F(Sprint, MaxPassOneStillRunsTheFinalPhase)
{
    capture_log();
    read("sc105");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 2);
    set_int(KX_IPARAM_LP_SPRINT_MAXPASS, 1);
    prepare();
    EXPECT_EQ(kxi_spx_sprint(master, nullptr), 2010);
    ASSERT_EQ(kxi_spx_sprint(master, model), 0);
    EXPECT_TRUE(logged("\nSPRINT: Maximum passes has been reached 0."));
    EXPECT_TRUE(logged("\nSPRINT:Loading final basis and re-optimizing full model\n"));
    EXPECT_EQ(model->n_art_cols, 0);
    ASSERT_NE(model->glp, nullptr);
    EXPECT_EQ(model->glp->xstat, XSTAT_OPT);
    EXPECT_EQ(master->spxflags & SPXF_SPRINT_ON, 0);
    EXPECT_TRUE(rel_close(objval(model->glp), -5.2202061212E+01, 1e-7)) << objval(model->glp);
    int method = 0;
    ASSERT_EQ(KXgetInfo(model, KX_IINFO_METHOD, &method), 0);
    EXPECT_EQ(method, 11);
}

TEST_F(Sprint, Fit2dToItsOptimum)
{
    read("fit2d");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    prepare();
    ASSERT_EQ(kxi_spx_sprint(master, model), 0);
    EXPECT_EQ(model->n_art_cols, 0);
    EXPECT_EQ(model->n_vars, 10500);
    ASSERT_NE(model->glp, nullptr);
    EXPECT_EQ(model->glp->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(objval(model->glp), -6.8464293294E+04, 1e-7)) << objval(model->glp);
}

TEST_F(Sprint, GeneratedWideLpMatchesAPlainSolve)
{
    load(wide_lp(200, 50000, 7));
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    int err = 0;
    glp *plain = build(&err);
    ASSERT_NE(plain, nullptr) << err;
    plain->pord = 1;
    ASSERT_EQ(kxi_spx_solve(plain, model, -1), 0);
    ASSERT_EQ(plain->xstat, XSTAT_OPT);
    const double want = objval(plain);
    freeglp(plain);
    prepare();
    ASSERT_EQ(kxi_spx_sprint(master, model), 0);
    ASSERT_NE(model->glp, nullptr);
    EXPECT_EQ(model->glp->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(objval(model->glp), want, 1e-9)) << objval(model->glp) << " vs " << want;
    EXPECT_EQ(model->n_art_cols, 0);
}

TEST_F(Sprint, TimeLimitLeavesNoArtificialColumns)
{
    load(wide_lp(50, 4000, 3));
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    prepare();
    master->tlim = 1e-9;
    master->time.sec -= 10;
    EXPECT_EQ(kxi_spx_sprint(master, model), 2017);
    EXPECT_EQ(model->n_art_cols, 0);
    EXPECT_EQ(model->err_optim, 2017);
    EXPECT_EQ(model->sol->model_status, 14);
    EXPECT_EQ(master->spxflags & SPXF_SPRINT_ON, 0);
}

namespace {

struct PassCheck {
    int passes = 0;
    double worst = 0.0;
    bool finite = true;
};

double status_value(const glp *g, const int *cbas_, int j)
{
    const int st = cbas_[j];
    if (st >= 0) return g->xsol[j];
    if (st == CBAS_UPPER) return g->cub[j];
    if (st == CBAS_LOWER || st == CBAS_FIXED) return g->clb[j];
    return 0.0;
}

void check_pass(const glp *g, const glp *sub, const int *cbas_, const double *key, void *data)
{
    auto *pc = static_cast<PassCheck *>(data);
    ++pc->passes;
    double sum = 0.0;
    for (int j = 0; j < g->n; ++j) sum += g->cost[j] * status_value(g, cbas_, j);
    const double want = (sum / g->oscal + g->objconst) * g->objsense;
    const double got = objval(sub);
    pc->worst = std::max(pc->worst, std::fabs(got - want) / (1.0 + std::fabs(want)));
    for (int j = 0; j < g->n + g->m; ++j) pc->finite = pc->finite && std::isfinite(key[j]);
}

int failing_ret2err(glp *, int) { return 2019; }

/* x + y >= 2, x + y <= 1. */
LpData contradiction()
{
    LpData d;
    d.m = 2;
    d.n = 2;
    d.c = {1, 1};
    d.b = {2, 1};
    d.types = "GL";
    d.lo = {0, 0};
    d.up = {1e30, 1e30};
    d.beg = {0, 2, 4};
    d.rows = {0, 1, 0, 1};
    d.val = {1, 1, 1, 1};
    return d;
}

/* Sub-solves that make no progress: the primal stops at its iteration
 * limit before its first pivot and the run is reported optimal, so every
 * pass ends where it started.  The whole model's instance solves for real. */
int g_stalled = 0;
int stalled_phase1(glp *g)
{
    if (g->model && g->model->glp == g) return psimplex(g);
    ++g_stalled;
    const double ilim = g->ilim;
    g->ilim = g->niter + g->niter0;
    const int rc = psimplex(g);
    g->ilim = ilim;
    g->niter += 1;
    g->xstat = XSTAT_OPT;
    return rc;
}

} // namespace

TEST_F(Sprint, EachPassMeasuresTheMasterObjective)
{
    LpData d = wide_lp(50, 4000, 11);
    /* an empty column */
    const int e0 = d.beg[10], e1 = d.beg[11];
    d.rows.erase(d.rows.begin() + e0, d.rows.begin() + e1);
    d.val.erase(d.val.begin() + e0, d.val.begin() + e1);
    for (int j = 11; j <= d.n; ++j) d.beg[j] -= e1 - e0;
    load(d);
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    set_int(KX_IPARAM_LP_SPRINT_COLFACT, 1);
    prepare();
    PassCheck pc;
    kxi_spx_sprint_set_observer(check_pass, &pc);
    const int rc = kxi_spx_sprint(master, model);
    kxi_spx_sprint_set_observer(nullptr, nullptr);
    ASSERT_EQ(rc, 0);
    EXPECT_GE(pc.passes, 1);
    EXPECT_LT(pc.worst, 1e-9);
    EXPECT_TRUE(pc.finite);
    EXPECT_EQ(model->glp->xstat, XSTAT_OPT);
}

TEST_F(Sprint, FailingExitsLeaveNoArtificialColumns)
{
    /* a failing sub-solve */
    load(wide_lp(30, 500, 5));
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    prepare();
    kxi_spx_solve_ops o = *kxi_spx_get_solve_ops();
    o.ret2err = failing_ret2err;
    const kxi_spx_solve_ops before = kxi_spx_set_solve_ops(&o);
    const int rc = kxi_spx_sprint(master, model);
    kxi_spx_set_solve_ops(&before);
    EXPECT_EQ(rc, 2019);
    EXPECT_EQ(model->n_art_cols, 0);
    EXPECT_EQ(model->n_vars, 500);
    EXPECT_EQ(master->spxflags & SPXF_SPRINT_ON, 0);

    /* an interrupt seen by run control */
    freeglp(master);
    model->glp = master = nullptr;
    prepare();
    master->tlim = 1e6;
    KXcheckuserbreak(2);
    const int rc2 = kxi_spx_sprint(master, model);
    KXresetctrlc();
    EXPECT_EQ(rc2, 2023);
    EXPECT_EQ(model->n_art_cols, 0);
    EXPECT_EQ(master->spxflags & SPXF_SPRINT_ON, 0);

    /* memory running out at the start */
    freeglp(master);
    model->glp = master = nullptr;
    prepare();
    kxi_test_fail_alloc_from(1);
    const int rc3 = kxi_spx_sprint(master, model);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc3, 2001);
    EXPECT_EQ(model->n_art_cols, 0);
    EXPECT_EQ(master->spxflags & SPXF_SPRINT_ON, 0);
}

TEST_F(Sprint, BasicArtificialsAreHandedToTheirSlacks)
{
    capture_log();
    load(contradiction());
    set_int(KX_IPARAM_LP_PRINTLEVEL, 4);
    prepare();
    ASSERT_GT(model->n_art_cols, 0);
    EXPECT_EQ(kxi_spx_sprint(master, model), 0);
    EXPECT_TRUE(logged("\nSPRINT:WARNING: Forcing 1 basic artificials out of basis"));
    EXPECT_EQ(model->n_art_cols, 0);
    EXPECT_EQ(model->n_vars, 2);
}

TEST_F(Sprint, NoImprovementStopsOnlyFromPass51)
{
    capture_log();
    read("sc105");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 2);
    set_int(KX_IPARAM_LP_SPRINT_MAXPASS, 200);
    set_int(KX_IPARAM_SOLVER_IUSOL, 1); /* sub-instances start in the phase-1 mode */
    prepare();
    g_stalled = 0;
    kxi_spx_solve_ops o = *kxi_spx_get_solve_ops();
    o.phase1 = stalled_phase1;
    const kxi_spx_solve_ops before = kxi_spx_set_solve_ops(&o);
    const int rc = kxi_spx_sprint(master, model);
    kxi_spx_set_solve_ops(&before);
    ASSERT_EQ(rc, 0);
    /* pass 0 solves by the dual; passes 1 to 51 stall */
    EXPECT_EQ(g_stalled, 51);
    EXPECT_TRUE(logged("\nSPRINT:Start of pass 51"));
    EXPECT_FALSE(logged("\nSPRINT:Start of pass 52"));
    EXPECT_TRUE(logged("\nSPRINT: No improvements in the objective function value ("));
    EXPECT_FALSE(logged("\nSPRINT: Maximum passes has been reached"));
    /* the final phase still reaches the optimum of the whole model */
    EXPECT_TRUE(logged("\nSPRINT:Loading final basis and re-optimizing full model\n"));
    EXPECT_EQ(model->n_art_cols, 0);
    ASSERT_NE(model->glp, nullptr);
    EXPECT_EQ(model->glp->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(objval(model->glp), -5.2202061212E+01, 1e-7)) << objval(model->glp);
}
