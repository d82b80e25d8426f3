/* The node LP solve: root relaxations of real models, warm node solves,
 * the budgets, limits and cutoff it puts on the model, the mapping of the
 * model's status, its retries, and the pending continuous bounds. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_lp.h"
#include "mip/bnb/node_lp_int.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

/* A record loaded on a model, unloaded at the end. */
struct Search {
    mipfx::Model model;
    bnb b{};
    ~Search() { bnb_unload(&b); }
    int load()
    {
        model.get()->SplexPam->mip_mode = 1;
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        return bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0);
    }
    int solve(int kind, double time_limit = -1, int use_cutoff = 0, int accuracy = 0, double expected = -1e30,
              int check = 0)
    {
        int st = -1, suspect = 0;
        bnb_optimizeLP(&b, &st, kind, nullptr, accuracy, &suspect, time_limit, -1, expected, check, use_cutoff, 18);
        return st;
    }
    int ipar(int id)
    {
        int v = 0;
        KXgetModelIntParameter(model, id, &v);
        return v;
    }
    double dpar(int id)
    {
        double v = 0;
        KXgetModelDouParameter(model, id, &v);
        return v;
    }
};

/* Two continuous columns and an integer one: min -2x - y + z,
 * x + y + z <= 10, x in [0, 5], y in [0, 8], z in [0, 3]; optimum -15. */
mipfx::Dense small()
{
    mipfx::Dense d;
    d.cost = {-2, -1, 1};
    d.a = {{1, 1, 1}};
    d.types = "L";
    d.rhs = {10};
    d.lb = {0, 0, 0};
    d.ub = {5, 8, 3};
    d.vartypes = "CCI";
    return d;
}

/* The simplex reports a basic optimum (2) where it has one. */
bool optimal(int st) { return st == 1 || st == 2; }

/* ---- a solver double: the real solve, then the statuses and the code it
 * is told to give ---- */
struct Double {
    int calls = 0, barrier_calls = 0;
    int fail_first = 0;          /* code of the first call, without solving */
    int status = -1;             /* model and primal status to report, -1 the real ones */
    double dinf = -1;            /* dual infeasibility to report */
    std::vector<int> prelevels;  /* KX_IPARAM_LP_PRELEVEL seen by each call */
    std::vector<double> cutoffs; /* KX_DPARAM_SOLVER_CUTOFFVAL seen by each call */
    std::vector<int> itr_limits; /* KX_IPARAM_LP_ITRLMT seen by each call */
    int barrier_answer = 0;      /* answer of a barrier call (0: solve) */
    int arm_alloc_failure = 0;   /* fail every allocation after the solve */
};
Double g_double;

int solver_double(KXmodel model, int method)
{
    Double &d = g_double;
    ++d.calls;
    int lvl = 0;
    double cut = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, &lvl);
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, &cut);
    d.prelevels.push_back(lvl);
    d.cutoffs.push_back(cut);
    int itr = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_ITRLMT, &itr);
    d.itr_limits.push_back(itr);
    if (method == 3) {
        ++d.barrier_calls;
        if (d.barrier_answer) return d.barrier_answer;
    }
    if (d.fail_first && d.calls == 1) return d.fail_first;
    const int rc = kxi_optimize(model, method);
    if (d.status >= 0) model->sol->model_status = model->sol->primal_status = d.status;
    if (d.dinf >= 0) model->sol->dinfeas = d.dinf;
    if (d.arm_alloc_failure) kxi_test_fail_alloc_from(1);
    return rc;
}

struct DoubleScope {
    DoubleScope()
    {
        g_double = Double{};
        kxi_test_set_node_lp_solver(solver_double);
    }
    ~DoubleScope()
    {
        kxi_test_set_node_lp_solver(nullptr);
        kxi_test_fail_alloc_from(0);
        kxi_test_fail_node_lp_slacks(0);
    }
};

/* The first fractional binary of the node solution, -1 when none. */
int fractional_binary(KXmodel model, const bnb &b)
{
    for (int k = 0; k < b.ipdata.nint; ++k) {
        const int j = b.ipdata.intcol[k];
        const double v = model->sol->x[j];
        if (model->lower[j] == 0 && model->upper[j] == 1 && v > 1e-6 && v < 1 - 1e-6) return j;
    }
    return -1;
}

TEST(NodeLp, RootRelaxationsOfRealModelsAndAWarmNode)
{
    struct Case {
        const char *file;
        double root;
    };
    const Case cases[] = {{"miplib3/p0033.mps.gz", 2520.571739},
                          {"miplib3/lseu.mps.gz", 834.6823529},
                          {"miplib3/flugpl.mps.gz", 1167185.726},
                          {"miplib3/gt2.mps.gz", 13460.23307}};
    int warm_checked = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Search s;
        ASSERT_EQ(s.model.read(c.file), 0);
        ASSERT_EQ(s.load(), 0);
        const int st = s.solve(BNB_LPKIND_TOP);
        ASSERT_TRUE(st == 1 || st == 2) << st;
        const bnb_node_lp &r = s.b.node_lp;
        EXPECT_NEAR(r.lp_pobj, c.root, 1e-7 * std::fabs(c.root));
        /* the node's dual bound is the rows' share of the dual objective, y'b */
        {
            KXmodel m = s.model;
            double yb = 0;
            for (int i = 0; i < m->n_cons; ++i) yb += m->sol->y[i] * m->rhs[i];
            EXPECT_NEAR(r.node_dual_bound, yb, 1e-6 * (1 + std::fabs(yb)));
        }
        EXPECT_EQ(s.b.top_sol_loaded, 4);
        EXPECT_EQ(s.b.LP_count, 1);

        /* one fractional binary fixed at 0: the node starts warm */
        const int j = fractional_binary(s.model, s.b);
        if (j < 0) continue; /* flugpl has general integers only */
        const double zero = 0;
        ASSERT_EQ(KXmodifyUpperBounds(s.model, 1, &j, &zero), 0);
        ASSERT_TRUE(optimal(s.solve(BNB_LPKIND_NODE, -1, 0, 0, s.b.global_bound)));
        EXPECT_EQ(r.last_lp_method, 2);
        const double warm = r.call_sim_iters;
        const double warm_obj = r.lp_pobj;
        /* the same node from a cold start */
        s.b.top_sol_loaded = 0;
        ASSERT_TRUE(optimal(s.solve(BNB_LPKIND_NODE)));
        EXPECT_NEAR(r.lp_pobj, warm_obj, 1e-7 * std::fabs(warm_obj));
        EXPECT_LT(warm, r.call_sim_iters);
        ++warm_checked;
    }
    EXPECT_GE(warm_checked, 2);
}

TEST(NodeLp, IterationBudgetsTimeLimitAndStopFlag)
{
    /* budget, iterations used so far -> code, LP / NLP / barrier limits left */
    struct Case {
        const char *name;
        double budget, used;
        int lp_limit, nlp_limit, ipm_limit;
    };
    const Case cases[] = {
        {"no budget", -1, 0, 2147483647, 1000000, 1000}, /* no limit (-1) reads INT_MAX */
        {"500 left", 600, 100, 500, 500, 500},
        {"5000 left", 5100, 100, 5000, 5000, 1000},
    };
    int lp_default = 0, ipm_default = 0;
    {
        mipfx::Model fresh;
        KXgetModelIntParameter(fresh, KX_IPARAM_LP_ITRLMT, &lp_default);
        KXgetModelIntParameter(fresh, KX_IPARAM_IPM_MAX_ITERATIONS, &ipm_default);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        s.b.lim.itr_limit = c.budget;
        s.b.sim_iter_count = c.used;
        EXPECT_TRUE(optimal(s.solve(BNB_LPKIND_TOP)));
        EXPECT_EQ(s.ipar(KX_IPARAM_LP_ITRLMT), c.lp_limit);
        EXPECT_EQ(s.ipar(KX_IPARAM_NLP_ITRLMT), c.nlp_limit);
        EXPECT_EQ(s.ipar(KX_IPARAM_IPM_MAX_ITERATIONS), c.ipm_limit);
        /* the closing procedure puts them back */
        bnb_restore_params(&s.b);
        EXPECT_EQ(s.ipar(KX_IPARAM_LP_ITRLMT), lp_default);
        EXPECT_EQ(s.ipar(KX_IPARAM_IPM_MAX_ITERATIONS), ipm_default);
    }

    /* a used-up budget, a passed time limit and the stop flag: nothing solved */
    struct Early {
        const char *name;
        int code;
    };
    const Early early[] = {{"budget used", KXERR_ITER_LIMIT},
                           {"time passed", KXERR_TIME_LIMIT},
                           {"stop flag", KXERR_USER_INTERRUPT}};
    for (const Early &e : early) {
        SCOPED_TRACE(e.name);
        DoubleScope scope;
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        const int lp0 = s.ipar(KX_IPARAM_LP_ITRLMT);
        const double tl0 = s.dpar(KX_DPARAM_SOLVER_TIMLMT);
        double limit = -1;
        if (e.code == KXERR_ITER_LIMIT) s.b.lim.itr_limit = 0;
        if (e.code == KXERR_TIME_LIMIT) {
            limit = 1;
            kxi_test_advance_bnb_clock(2);
        }
        if (e.code == KXERR_USER_INTERRUPT) s.model.get()->mip_stop_latch = 1;
        EXPECT_EQ(s.solve(BNB_LPKIND_NODE, limit), e.code);
        if (e.code == KXERR_TIME_LIMIT) kxi_test_advance_bnb_clock(-2);
        EXPECT_EQ(g_double.calls, 0);
        EXPECT_EQ(s.dpar(KX_DPARAM_SOLVER_TIMLMT), tl0);
        if (e.code != KXERR_TIME_LIMIT) {
            EXPECT_EQ(s.ipar(KX_IPARAM_LP_ITRLMT), lp0);
        }
        EXPECT_EQ(s.b.n_lp_calls, 0);
    }

    /* an interrupt during the solve is latched: the next call answers at once */
    DoubleScope scope;
    Search s;
    ASSERT_EQ(s.model.load(small()), 0);
    ASSERT_EQ(s.load(), 0);
    g_double.fail_first = KXERR_USER_INTERRUPT;
    EXPECT_EQ(s.solve(BNB_LPKIND_NODE), KXERR_USER_INTERRUPT);
    EXPECT_EQ(s.model.get()->mip_stop_latch, 1);
    EXPECT_EQ(s.solve(BNB_LPKIND_NODE), KXERR_USER_INTERRUPT);
    EXPECT_EQ(g_double.calls, 1);
}

TEST(NodeLp, CutoffOfTheIncumbentAndParametersBackAtTheFinish)
{
    DoubleScope scope;
    Search s;
    ASSERT_EQ(s.model.load(small()), 0);
    ASSERT_EQ(s.load(), 0);
    const int ids[] = {KX_IPARAM_IPM_CHECK_CONVEXITY, KX_IPARAM_SOLVER_IUSOL,  KX_IPARAM_SOLVER_RESTART,
                       KX_IPARAM_LP_PRELEVEL,         KX_IPARAM_LP_SCALE,      KX_IPARAM_SPLEX_DPRICING,
                       KX_IPARAM_SPLEX_PPRICING,      KX_IPARAM_PROB_TO_SOLVE, KX_IPARAM_SOLVER_USECUTOFFVAL};
    std::vector<int> before;
    for (int id : ids) before.push_back(s.ipar(id));
    const double cut0 = s.dpar(KX_DPARAM_SOLVER_CUTOFFVAL), tl0 = s.dpar(KX_DPARAM_SOLVER_TIMLMT);

    /* the LP optimum is -15: an incumbent cutoff there cuts the node off */
    s.b.search_status = 3;
    s.b.prune_obj = -15;
    EXPECT_EQ(s.solve(BNB_LPKIND_NODE, -1, 1), BNB_LP_CUTOFF);
    ASSERT_FALSE(g_double.cutoffs.empty());
    EXPECT_EQ(g_double.cutoffs.back(), -15);
    /* a cutoff above the optimum leaves it alone */
    s.b.prune_obj = -14;
    EXPECT_TRUE(optimal(s.solve(BNB_LPKIND_NODE, -1, 1)));
    /* without use_cutoff no cutoff is set */
    s.b.prune_obj = -15;
    EXPECT_TRUE(optimal(s.solve(BNB_LPKIND_NODE)));

    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(s.ipar(ids[k]), before[k]) << ids[k];
    EXPECT_EQ(s.dpar(KX_DPARAM_SOLVER_CUTOFFVAL), cut0);
    EXPECT_EQ(s.dpar(KX_DPARAM_SOLVER_TIMLMT), tl0);
}

TEST(NodeLp, ModelStatusMapsToTheSearchCode)
{
    struct Case {
        int status, code;
    };
    const Case cases[] = {{1, 1}, {8, 1}, {2, 2}, {3, 3}, {6, 3}, {9, 3}, {11, 3}, {4, 4},  //
                          {10, 10}, {0, 20}, {7, 20}, {12, 20}, {13, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        DoubleScope scope;
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        g_double.status = c.status;
        int st = -1, suspect = 0;
        bnb_optimizeLP(&s.b, &st, BNB_LPKIND_NODE, nullptr, 1, &suspect, -1, -1, -1e30, 0, 0, 18);
        EXPECT_EQ(st, c.code);
        /* unusable and unbounded results are retried, never beyond three attempts */
        EXPECT_LE(g_double.calls - g_double.barrier_calls, 3);
    }
}

/* A relaxation whose dual is infeasible is "infeasible or unbounded" to
 * the dual simplex; the node solve settles which with the primal: min -x0
 * over x0 - x1 <= 1, x1 - x2 <= 2 is unbounded, and the same cost over
 * x0 - x1 <= 0, x0 - x1 >= 1 infeasible (its ray no help). */
TEST(NodeLp, InfeasibleOrUnboundedIsSettled)
{
    const double inf = 1e30;
    mipfx::Dense unbounded;
    unbounded.cost = {-1, 0, 0};
    unbounded.a = {{1, -1, 0}, {0, 1, -1}};
    unbounded.types = "LL";
    unbounded.rhs = {1, 2};
    unbounded.lb = {0, 0, 0};
    unbounded.ub = {inf, inf, inf};
    unbounded.vartypes = "III";
    mipfx::Dense infeasible = unbounded;
    infeasible.a = {{1, -1, 0}, {1, -1, 0}};
    infeasible.types = "LG";
    infeasible.rhs = {0, 1};
    const struct {
        const mipfx::Dense *d;
        int code;
    } cases[] = {{&unbounded, BNB_LP_UNBOUNDED}, {&infeasible, BNB_LP_INFEASIBLE}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        Search s;
        ASSERT_EQ(s.model.load(*c.d), 0);
        int st = 0;
        ASSERT_EQ(KXoptimize(s.model, KX_METHOD_DSIMPLEX, &st), 0);
        ASSERT_EQ(st, KX_STATUS_INFORUNB); /* what the dual simplex alone says */
        ASSERT_EQ(s.load(), 0);
        for (int kind : {BNB_LPKIND_TOP, BNB_LPKIND_NODE}) EXPECT_EQ(s.solve(kind), c.code) << kind;
    }
}

TEST(NodeLp, NumericalTroubleInaccuracyAndFailedChecks)
{
    {
        SCOPED_TRACE("instability: one re-solve with the LP presolve");
        DoubleScope scope;
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        const int level0 = s.ipar(KX_IPARAM_LP_PRELEVEL);
        g_double.fail_first = KXERR_NUMERIC_INSTABILITY;
        EXPECT_TRUE(optimal(s.solve(BNB_LPKIND_NODE)));
        ASSERT_EQ(g_double.calls, 2);
        EXPECT_EQ(g_double.prelevels[0], 0);
        EXPECT_EQ(g_double.prelevels[1], 126);
        EXPECT_EQ(s.ipar(KX_IPARAM_LP_PRELEVEL), level0);
    }
    {
        SCOPED_TRACE("accuracy required, dual infeasibility 1e-3");
        DoubleScope scope;
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        s.b.dual_check_off = 1; /* nothing repairs it */
        s.b.dinf_default = 1;
        s.b.global_bound = -100;
        g_double.dinf = 1e-3;
        EXPECT_EQ(s.solve(BNB_LPKIND_NODE, -1, 0, 1), BNB_LP_INACCURATE);
    }
    /* the objective far below the expected bound is checked against the
     * bounds and rows of the point */
    {
        SCOPED_TRACE("slack array not allocated");
        DoubleScope scope;
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        s.b.global_bound = 0;
        g_double.arm_alloc_failure = 1;
        const int st = s.solve(BNB_LPKIND_NODE, -1, 0, 0, 0, 1);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(st, KXERR_OUT_OF_MEMORY);
    }
    {
        SCOPED_TRACE("slacks cannot be computed");
        DoubleScope scope;
        Search s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(), 0);
        s.b.global_bound = 0;
        kxi_test_fail_node_lp_slacks(1);
        int st = -1, suspect = 0;
        bnb_optimizeLP(&s.b, &st, BNB_LPKIND_NODE, nullptr, 0, &suspect, -1, -1, 0, 1, 0, 18);
        EXPECT_EQ(st, BNB_LP_UNUSABLE);
        EXPECT_EQ(suspect, 1);
        /* retried, three attempts (a barrier turn answered "absent" is repeated
         * by the simplex and not counted) */
        EXPECT_EQ(g_double.calls - g_double.barrier_calls, 3);
        EXPECT_EQ(s.b.n_lp_suspect, 1);
    }
}

TEST(NodeLp, AnAbsentBarrierIsReplacedByTheSimplexForGood)
{
    DoubleScope scope;
    Search s;
    ASSERT_EQ(s.model.read("miplib3/mod010.mps.gz"), 0);
    ASSERT_EQ(s.load(), 0);
    g_double.barrier_answer = KXERR_LIBRARY_NOT_INSTALLED;
    const int st = s.solve(BNB_LPKIND_TOP);
    EXPECT_TRUE(st == 1 || st == 2) << st;
    EXPECT_EQ(g_double.barrier_calls, 1);
    EXPECT_EQ(s.b.node_lp.barrier_absent, 1);
    EXPECT_NE(s.b.node_lp.last_lp_method, 3);
    /* a second cold solve goes to the simplex at once */
    s.b.top_sol_loaded = 0;
    const int st2 = s.solve(BNB_LPKIND_TOP);
    EXPECT_TRUE(st2 == 1 || st2 == 2) << st2;
    EXPECT_EQ(g_double.barrier_calls, 1);
}

TEST(NodeLp, TheFirstNodeSolveIsLimitedAndItsOverrunGoesToTheBarrier)
{
    DoubleScope scope;
    Search s;
    ASSERT_EQ(s.model.read("miplib3/p0033.mps.gz"), 0);
    ASSERT_EQ(s.load(), 0);
    s.b.strat.switchfac_sim_ipm_iter = 2;
    /* the simplex stops at its limit; the barrier is not there */
    g_double.fail_first = KXERR_ITER_LIMIT;
    g_double.barrier_answer = KXERR_LIBRARY_NOT_INSTALLED;
    EXPECT_TRUE(optimal(s.solve(BNB_LPKIND_TOP)));
    ASSERT_GE(g_double.itr_limits.size(), 3u);
    EXPECT_EQ(g_double.itr_limits[0], 2 * s.b.lpdata.m);
    EXPECT_EQ(g_double.barrier_calls, 1);
    EXPECT_EQ(s.b.node_lp.barrier_absent, 1);
    EXPECT_NE(s.b.node_lp_method, 3);
    EXPECT_EQ(s.b.node_lp.switch_sim_iters, 5000);
    /* the switch-over's limit is not left on the model */
    EXPECT_NE(s.ipar(KX_IPARAM_LP_ITRLMT), 2 * s.b.lpdata.m);
}

TEST(NodeLp, PendingContinuousBoundsMoveToTheModelAndTheSolveStartsAgain)
{
    Search s;
    ASSERT_EQ(s.model.load(small()), 0);
    ASSERT_EQ(s.load(), 0);
    /* x's pending upper bound is 2 while the model still says 5 (the LP
     * puts x at 5); y ends at 8, within the tolerance of its pending bound
     * 8 - 1e-9; the integer column's pending lower bound 2 is not the
     * solve's business */
    s.b.col_ub[0] = 2;
    s.b.col_ub[1] = 8 - 1e-9;
    s.b.col_lb[2] = 2;
    const int lp0 = s.b.LP_count;
    EXPECT_TRUE(optimal(s.solve(BNB_LPKIND_NODE)));
    EXPECT_EQ(s.b.LP_count, lp0 + 2);
    KXmodel m = s.model;
    EXPECT_EQ(m->upper[0], 2);
    EXPECT_EQ(m->upper[1], 8);
    EXPECT_EQ(m->lower[2], 0);
    EXPECT_NEAR(s.b.node_lp.lp_pobj, -12, 1e-9);
    /* nothing left to move */
    EXPECT_EQ(check_cont_bounds_cutoff(&s.b), 0);
}

}  // namespace
