/* The MIP presolve driver on small models: nothing to reduce, level 0,
 * verdicts and stops, the loop's stopping rule with scripted reductions,
 * the reductions the loop and the driver make themselves, and the reduced
 * model they give. */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "model/model_results.h"
#include "model/prep_model.h"
#include "presolve/mip/driver_fixture.h"
#include "presolve/mip/pass_script.h"

namespace {

using drvfx::Presolved;
using drvfx::Snapshot;
using mipfx::Dense;

constexpr double kInf = 1e30;

/* Scripts cleared around every test. */
class MipPre : public testing::Test {
protected:
    void SetUp() override { kxi_test_reset_passes(); }
    void TearDown() override { kxi_test_reset_passes(); }
};

/* min x0 + x1 + x2, x0 + x1 + x2 >= 1, x0 + x1 <= 1 + x2 ... nothing for
 * presolve to do with binaries that each appear in both directions. */
Dense nothing_to_do()
{
    Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}};
    d.types = "GLL";
    d.rhs = {1, 1, 1};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 1};
    d.vartypes = "BBB";
    return d;
}

TEST_F(MipPre, NothingReducedLeavesNoModelAndAnEmptyStack)
{
    mipfx::Model m;
    ASSERT_EQ(m.load(nothing_to_do()), 0);
    const Snapshot before(m);
    Presolved p;
    ASSERT_EQ(p.run(m), 0);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.red, nullptr);
    EXPECT_EQ(p.stack.itop, 0);
    EXPECT_TRUE(Snapshot(m) == before);
    EXPECT_TRUE(drvfx::flags_cleared(m));
}

TEST_F(MipPre, LevelZeroRunsNoPassButKeepsADroppedCoefficient)
{
    std::string log;
    {
        mipfx::Model m;
        ASSERT_EQ(m.load(nothing_to_do()), 0);
        KXsetModelLogfunc(m, drvfx::keep_line, &log);
        Presolved p;
        ASSERT_EQ(p.run(m, 0, 1), 0);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.red, nullptr);
        EXPECT_EQ(log.find("tpre"), std::string::npos) << log;
    }
    Dense d = nothing_to_do();
    d.a[0][2] = 1e-13;
    mipfx::Model m;
    ASSERT_EQ(m.load(d), 0);
    const Snapshot before(m);
    Presolved p;
    ASSERT_EQ(p.run(m, 0), 0);
    ASSERT_EQ(p.status, 1);
    ASSERT_NE(p.red, nullptr);
    const mipfx::LPData r(p.red);
    EXPECT_EQ(r.n, 3);
    EXPECT_EQ(r.nnz, 8);
    EXPECT_TRUE(Snapshot(m) == before);
}

/* x + y + 2z + 2w = 10, x, y continuous on [0, 100], z, w integer on
 * [0, 3]: only bounds tighten.  The reduced model keeps every column in
 * its place with x, y <= 10; the user's bounds stay. */
TEST_F(MipPre, OnlyTightenedBoundsGiveAReducedModelWithTheIdentityMap)
{
    Dense d;
    d.cost = {1, 2, -1, -1};
    d.a = {{1, 1, 2, 2}, {1, 0, 0, 1}, {0, 1, 1, 0}};
    d.types = "ELL";
    d.rhs = {10, 50, 50};
    d.lb = {0, 0, 0, 0};
    d.ub = {100, 100, 3, 3};
    d.vartypes = "CCII";
    mipfx::Model m;
    ASSERT_EQ(m.load(d), 0);
    const Snapshot before(m);
    Presolved p;
    ASSERT_EQ(p.run(m), 0);
    ASSERT_EQ(p.status, 1);
    ASSERT_NE(p.red, nullptr);
    const mipfx::LPData r(p.red);
    ASSERT_EQ(r.n, 4);
    EXPECT_DOUBLE_EQ(r.up[0], 10.0);
    EXPECT_DOUBLE_EQ(r.up[1], 10.0);
    EXPECT_DOUBLE_EQ(r.c[2], -1.0); /* same columns in the same places */
    EXPECT_TRUE(Snapshot(m) == before);
    std::vector<double> xr(r.n, 0.0), x(4, -1.0);
    xr = {2, 0, 1, 3};
    int err = -1;
    mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(x, xr);
}

struct VerdictCase {
    const char *what;
    Dense model;
    int status;       /* mip_pre's */
    int model_status; /* through KXcreatePrepModel */
};

TEST_F(MipPre, VerdictsReachTheCallerAndLeaveNoModel)
{
    std::vector<VerdictCase> cases;
    {
        Dense d = nothing_to_do();
        d.lb = {0, 0.5, 0};
        d.ub = {1, 0.4, 1};
        d.vartypes = "BCB";
        cases.push_back({"lb above ub", d, -1, 3});
    }
    {
        Dense d = nothing_to_do();
        d.lb = {0, 2.5, 0};
        d.ub = {1, 2.7, 1};
        d.vartypes = "BIB";
        cases.push_back({"integer column on [2.5, 2.7]", d, -1, 3});
    }
    {
        Dense d = nothing_to_do();
        d.cost = {1, 1, 1e38};
        d.lb = {0, 0, -kInf};
        d.ub = {1, 1, 5};
        d.vartypes = "BBC";
        cases.push_back({"infinite cost, infinite preferred bound", d, -2, 4});
    }
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.what);
        mipfx::Model m;
        ASSERT_EQ(m.load(c.model), 0);
        const Snapshot before(m);
        {
            Presolved p;
            ASSERT_EQ(p.run(m), 0);
            EXPECT_EQ(p.status, c.status);
            EXPECT_EQ(p.red, nullptr);
            EXPECT_TRUE(Snapshot(m) == before);
            EXPECT_TRUE(drvfx::flags_cleared(m));
        }
        int err = -1;
        KXmodel red = KXcreatePrepModel(m, &err);
        EXPECT_EQ(red, nullptr);
        EXPECT_EQ(err, 0);
        ASSERT_NE(static_cast<KXmodel>(m)->sol, nullptr);
        EXPECT_EQ(static_cast<KXmodel>(m)->sol->model_status, c.model_status);
        EXPECT_EQ(static_cast<KXmodel>(m)->sol->method, -1);
    }
}

int scripted_minus3(KXmodel, KXmodel *red, poststack *, int, int, int, double, double, int *status, int, cgraph *,
                    cgraph **, int, int, const lt_time *, int)
{
    *red = nullptr;
    *status = -3;
    return 0;
}

/* A fixed nonlinear objective that failed to evaluate is no unboundedness. */
TEST_F(MipPre, ScriptedMinusThreeIsModelStatusEleven)
{
    mipfx::Model m;
    ASSERT_EQ(m.load(nothing_to_do()), 0);
    kxi_test_set_mip_pre(scripted_minus3);
    int err = -1;
    KXmodel red = KXcreatePrepModel(m, &err);
    kxi_test_set_mip_pre(nullptr);
    EXPECT_EQ(red, nullptr);
    EXPECT_EQ(static_cast<KXmodel>(m)->sol->model_status, 11);
    EXPECT_EQ(static_cast<KXmodel>(m)->sol->method, -1);
}

TEST_F(MipPre, BadInputToThePresolvedModelExport)
{
    int err = 0;
    EXPECT_EQ(KXcreatePrepModel(nullptr, &err), nullptr);
    EXPECT_EQ(err, KXERR_ILLEGAL_NULL_POINTER);
    mipfx::Model m;
    ASSERT_EQ(m.load(nothing_to_do()), 0);
    KXsetModelIntParameter(m, KX_IPARAM_MIP_PRELEVEL, 0);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 126);
    EXPECT_EQ(KXcreatePrepModel(m, &err), nullptr);
    EXPECT_EQ(err, 2009);
}

int stop_at_12(KXmodel, int location, void *) { return location == 12 ? 1 : 0; }

/* Time limit 0 and a stopping callback: at the root the reductions are
 * dropped without error; below it the limit is an error. */
TEST_F(MipPre, StopsAtTheRootAndBelow)
{
    {
        mipfx::Model m;
        ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
        Presolved p;
        EXPECT_EQ(p.run(m, -1, 0, 0.0), 0);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.red, nullptr);
        EXPECT_EQ(p.stack.itop, 0);
        EXPECT_TRUE(drvfx::flags_cleared(m));
    }
    {
        mipfx::Model m;
        ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
        Presolved p;
        EXPECT_EQ(p.run(m, -1, 0, 0.0, 0), KXERR_TIME_LIMIT);
        EXPECT_EQ(p.red, nullptr);
        EXPECT_TRUE(drvfx::flags_cleared(m));
    }
    {
        mipfx::Model m;
        ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
        KXsetModelDouParameter(m, KX_DPARAM_CALLBACKFREQ, 0.0);
        KXsetCallback(m, stop_at_12, nullptr);
        const Snapshot before(m);
        Presolved p;
        EXPECT_EQ(p.run(m), KXERR_USER_INTERRUPT);
        EXPECT_EQ(p.red, nullptr);
        EXPECT_TRUE(Snapshot(m) == before);
        EXPECT_TRUE(drvfx::flags_cleared(m));
    }
}

struct ScriptCase {
    const char *pass;
    int code;
    int ontop;
    int rc;      /* mip_pre's code */
    int status;  /* its status when rc is 0 */
};

/* A reduction's result turned into the loop's and the driver's. */
TEST_F(MipPre, ReductionCodesEndTheLoop)
{
    const ScriptCase cases[] = {
        {"mip_check_rows", 3, 1, KXERR_OUT_OF_MEMORY, 0},
        {"mip_check_rows", -1, 1, 0, -1},
        {"check_for_empty_and_singleton_cols", -5, 1, 0, -2},
        {"check_for_empty_and_singleton_cols", -1, 1, 0, -1},
        {"check_int_eq_rows", 4, 1, KXERR_USER_INTERRUPT, 0},
        {"check_int_eq_rows", 5, 1, 0, 0},
        {"check_int_eq_rows", 5, 0, KXERR_TIME_LIMIT, 0},
        {"tighten_rhs", -1, 1, 0, -1},
    };
    for (const ScriptCase &c : cases) {
        SCOPED_TRACE(std::string(c.pass) + " " + std::to_string(c.code));
        kxi_test_reset_passes();
        kxi_test_script_pass(c.pass, c.code, -1);
        mipfx::Model m;
        ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
        const Snapshot before(m);
        Presolved p;
        EXPECT_EQ(p.run(m, -1, 0, -1.0, c.ontop), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(p.status, c.status);
        }
        EXPECT_EQ(p.red, nullptr);
        EXPECT_TRUE(Snapshot(m) == before);
        EXPECT_TRUE(drvfx::flags_cleared(m));
    }
}

/* A stage that keeps reporting changes without changing the sizes: 21
 * such passes end a loop run, unless the maximum-pass bit is set. */
TEST_F(MipPre, StallingPassesEndTheLoop)
{
    mipfx::Model m;
    ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
    kxi_test_script_pass("check_int_eq_rows", 1, -1);
    Presolved p;
    ASSERT_EQ(p.run(m, 2), 0);
    /* each loop run: the stall passes, then the closing stage */
    const int calls = kxi_test_pass_calls("check_int_eq_rows");
    EXPECT_GE(calls, 21);
    EXPECT_LE(calls, 2 * 22);

    kxi_test_reset_passes();
    kxi_test_script_pass("check_int_eq_rows", 1, 40);
    mipfx::Model m2;
    ASSERT_EQ(m2.read("miplib3/p0033.mps.gz"), 0);
    Presolved q;
    ASSERT_EQ(q.run(m2, 2 | 1024), 0);
    EXPECT_GE(kxi_test_pass_calls("check_int_eq_rows"), 40);
}

/* With bit 2 only no probing, elimination or GUB stage is called. */
TEST_F(MipPre, SimpleLevelCallsNoHeavyStage)
{
    mipfx::Model m;
    ASSERT_EQ(m.read("miplib3/p0548.mps.gz"), 0);
    Presolved p;
    ASSERT_EQ(p.run(m, 2), 0);
    for (const char *heavy : {"do_probe", "mip_eliminator", "mip_gub_fixing", "mip_check_cgraph", "mip_gub_tightning",
                              "mip_gub_fixing_simple", "mip_dual_fixing"})
        EXPECT_EQ(kxi_test_pass_calls(heavy), 0) << heavy;
    EXPECT_GT(kxi_test_pass_calls("mip_check_rows"), 0);
    EXPECT_GT(kxi_test_pass_calls("mippre_bound_tighing"), 0);
}

/* The first bound tightening of a run is the full one; with the one-time
 * round of the first pass the next is the variant for changed data. */
TEST_F(MipPre, BoundTighteningVariants)
{
    mipfx::Model m;
    ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
    Presolved p;
    ASSERT_EQ(p.run(m, 2), 0);
    EXPECT_GE(kxi_test_pass_calls("mippre_bound_tighing"), 1);
    EXPECT_GE(kxi_test_pass_calls("bound_tighing_only_new"), 1);
}

/* The row scaling of the first pass: 1e-9 x + 0.5 y <= 0.05 is multiplied
 * by 256, and with rhs 0.2 by 512. */
TEST_F(MipPre, RowsWithTinyCoefficientsAreScaled)
{
    for (const auto &[rhs, factor] : {std::pair<double, double>{0.05, 256}, {0.2, 512}}) {
        Dense d;
        d.cost = {-1, -1, -1};
        d.a = {{1e-9, 0.5, 0}, {1, 1, 1}};
        d.types = "LL";
        d.rhs = {rhs, 3};
        d.lb = {0, 0, 0};
        d.ub = {10, 10, 1};
        d.vartypes = "CCB";
        mipfx::Model m;
        ASSERT_EQ(m.load(d), 0);
        std::string log;
        KXsetModelLogfunc(m, drvfx::keep_line, &log);
        Presolved p;
        ASSERT_EQ(p.run(m, -1, 1), 0);
        EXPECT_NE(log.find("\n sca "), std::string::npos) << log;
        ASSERT_EQ(p.status, 1);
        const mipfx::LPData r(p.red);
        bool found = false;
        for (int i = 0; i < r.m; ++i)
            if (std::fabs(r.b[i] - rhs * factor) < 1e-12) found = true;
        EXPECT_TRUE(found) << "no row with rhs " << rhs * factor;
    }
}

/* Binary shifts of the reduced model (level 0, built for a dropped
 * coefficient): an integer column on [3, 4] becomes a binary, its rows'
 * right-hand sides lose 3a and the objective constant gains 3c; one on
 * [-1, 0] the other way.  Reduced points replay to the original's. */
TEST_F(MipPre, IntegerColumnsOfWidthOneBecomeBinaries)
{
    for (const double l : {3.0, -1.0}) {
        SCOPED_TRACE(l);
        Dense d;
        d.cost = {2, 1, 1};
        d.a = {{5, 1, 1}, {1, 1e-13, 1}};
        d.types = "GL";
        d.rhs = {5 * l + 1, 10};
        d.lb = {l, 0, 0};
        d.ub = {l + 1, 1, 1};
        d.vartypes = "IBB";
        mipfx::Model m;
        ASSERT_EQ(m.load(d), 0);
        Presolved p;
        ASSERT_EQ(p.run(m, 0), 0);
        ASSERT_EQ(p.status, 1);
        const mipfx::LPData r(p.red);
        ASSERT_EQ(r.n, 3);
        EXPECT_DOUBLE_EQ(r.b[0], 1.0);
        EXPECT_DOUBLE_EQ(r.b[1], 10 - l);
        EXPECT_EQ(r.vt[0], 'B');
        EXPECT_EQ(r.lo[0], 0.0);
        EXPECT_EQ(r.up[0], 1.0);
        EXPECT_DOUBLE_EQ(r.cst, 2 * l);
        std::vector<double> xr = {1, 0, 0}, x(3);
        int err = -1;
        mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
        EXPECT_EQ(err, 0);
        EXPECT_DOUBLE_EQ(x[0], l + 1);
    }
}

/* A continuous column with lower bound 5000 and small coefficients is
 * shifted to 0; with a coefficient 300 it is not. */
TEST_F(MipPre, LargeLowerBoundsAreShiftedWhenTheRowsStaySmall)
{
    for (const double a : {1.0, 300.0}) {
        SCOPED_TRACE(a);
        Dense d;
        d.cost = {1, -1, -1};
        d.a = {{a, 1, 1}, {1, -1, 2}};
        d.types = "LG";
        d.rhs = {a * 5000 + 10, 5000};
        d.lb = {5000, 0, 0};
        d.ub = {9000, 1, 1};
        d.vartypes = "CBB";
        mipfx::Model m;
        ASSERT_EQ(m.load(d), 0);
        Presolved p;
        ASSERT_EQ(p.run(m), 0);
        if (a == 300.0 && p.status == 0) continue; /* nothing reduced at all */
        ASSERT_EQ(p.status, 1);
        const mipfx::LPData r(p.red);
        EXPECT_EQ(r.lo[0], a == 1.0 ? 0.0 : 5000.0);
        std::vector<double> xr(r.n, 0.0), x(3);
        xr[0] = r.lo[0] + 7;
        int err = -1;
        mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
        EXPECT_DOUBLE_EQ(x[0], 5007.0);
    }
}

/* The pair merge asks check_cont_col2, whose refusal leaves the pair. */
TEST_F(MipPre, RefusedPairMergeNeverConverts)
{
    Dense d;
    d.cost = {1, -1, 1};
    d.a = {{1, -1, 1}, {1, 1, 0}};
    d.types = "EL";
    d.rhs = {3, 20};
    d.lb = {0, 0, 0};
    d.ub = {kInf, kInf, 5};
    d.vartypes = "CCI";
    mipfx::Model m;
    ASSERT_EQ(m.load(d), 0);
    Presolved p;
    ASSERT_EQ(p.run(m), 0);
    EXPECT_EQ(kxi_test_pass_calls("convert_col2"), 0);
}

/* Every column fixed: status 3 with the objective in the stack. */
TEST_F(MipPre, EveryColumnRemoved)
{
    Dense d;
    d.objconst = 1.5;
    d.cost = {2, 3};
    d.a = {{1, 1}};
    d.types = "L";
    d.rhs = {10};
    d.lb = {1, 2};
    d.ub = {1, 2};
    d.vartypes = "IC";
    mipfx::Model m;
    ASSERT_EQ(m.load(d), 0);
    Presolved p;
    ASSERT_EQ(p.run(m), 0);
    EXPECT_EQ(p.status, 3);
    EXPECT_EQ(p.red, nullptr);
    EXPECT_DOUBLE_EQ(p.stack.obj_constant, 1.5 + 2 + 6);
    std::vector<double> x(2, 0.0), xr(1, 0.0);
    int err = -1;
    mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(x, (std::vector<double>{1, 2}));
}

/* A column of cost 5e9 among costs of 1 is scaled by 1/1000, when every
 * coefficient stays at 1e-6 or above; the replayed value and objective
 * are those of the unscaled model. */
TEST_F(MipPre, LargeCostsAreScaledAtTheRoot)
{
    for (const double small : {1.0, 1e-4}) {
        SCOPED_TRACE(small);
        Dense d;
        d.cost = {5e9, 1, 1};
        d.a = {{1, 1, 1}, {small, 1, -1}};
        d.types = "GL";
        d.rhs = {1.5, 0.1};
        d.lb = {0, 0, 0};
        d.ub = {10, 0.25, 1};
        d.vartypes = "CCB";
        mipfx::Model m;
        ASSERT_EQ(m.load(d), 0);
        Presolved p;
        ASSERT_EQ(p.run(m), 0);
        if (small != 1.0 && p.status == 0) continue; /* not scaled, nothing else reduced */
        ASSERT_EQ(p.status, 1);
        const mipfx::LPData r(p.red);
        EXPECT_DOUBLE_EQ(r.c[0], small == 1.0 ? 5e6 : 5e9);
        std::vector<double> xr;
        ASSERT_TRUE(drvfx::cbc_solve(p.red, &xr));
        std::vector<double> x(3);
        int err = -1;
        mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
        EXPECT_EQ(err, 0);
        double obj = 0;
        EXPECT_TRUE(drvfx::feasible(m, x, &obj));
        EXPECT_NEAR(obj, 5e9 * 0.25 + 1.25, 1e-3);
    }
}

/* A MIP callback installed on the user's model is reached from the
 * reduced model with a point of the original dimension, objective first. */
struct Seen {
    int calls = 0;
    double obj = 0;
    int n = 0;
    std::vector<double> x;
};
int record_cb(KXmodel m, void *data, double obj, const double *x)
{
    Seen *s = static_cast<Seen *>(data);
    ++s->calls;
    s->obj = obj;
    s->n = m->n_vars;
    s->x.assign(x, x + m->n_vars);
    return 0;
}

TEST_F(MipPre, LayeredMipCallerHandsOriginalPoints)
{
    EXPECT_EQ(layered_MIP_caller(nullptr, nullptr, 1.0, nullptr), 0);
    mipfx::Model m;
    ASSERT_EQ(m.read("miplib3/p0033.mps.gz"), 0);
    Seen seen;
    KXsetMIPCallback(m, record_cb, &seen);
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    Presolved p;
    ASSERT_EQ(p.run(m), 0);
    ASSERT_EQ(p.status, 1);
    ASSERT_NE(p.red->mip_callback, nullptr);
    const mipfx::LPData r(p.red);
    std::vector<double> xr(r.n, 0.0);
    for (int j = 0; j < r.n; ++j) xr[j] = r.lo[j];
    const int rc = reinterpret_cast<KXsolutionFunc>(p.red->mip_callback)(p.red, p.red->mip_callback_data, 42.0,
                                                                         xr.data());
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.n, 33);
    EXPECT_EQ(seen.obj, 42.0);
    std::vector<double> x(33);
    int err = -1;
    mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
    EXPECT_EQ(seen.x, x);
}

/* A partial start maps forwards with values rounded to the nearest integer
 * when within the integrality tolerance, and left out otherwise. */
TEST_F(MipPre, PartialStartsRoundToTheNearestInteger)
{
    poststack s{};
    ASSERT_EQ(allocate_poststack(&s, 16), 1);
    s.ncols = 3;
    s.nred = 2;
    s.table = POST_TABLE_MIP;
    int *rec = get_post_stack_ispace(&s, 4);
    rec[0] = 2, rec[1] = 0, rec[2] = 2, rec[3] = POST_RENUMBER; /* reduced 0 <- 2, reduced 1 <- 0 */
    const int idx[] = {0, 2};
    const double val[] = {-2.9999999999, -2.5};
    int nout = -1, oi[4], begin[8], known[16];
    double ov[4];
    ASSERT_EQ(mip_use_pre_stack_red_int_list_x(&s, 2, idx, val, &nout, oi, ov, begin, 8, known), 1);
    ASSERT_EQ(nout, 1);
    EXPECT_EQ(oi[0], 1);
    EXPECT_EQ(ov[0], -3.0);
    deallocate_poststack(&s);
}

/* Rounding from presolve data: nothing found, the MIP record untouched,
 * also for a model without rows and one with fractional integer bounds. */
TEST_F(MipPre, RoundingFromPresolveDataFindsNothingAndTouchesNothing)
{
    Dense d = nothing_to_do();
    d.lb = {0, 0.5, 0};
    d.ub = {1, 4.5, 1};
    d.vartypes = "BIB";
    Dense no_rows;
    no_rows.cost = {1, -1};
    no_rows.lb = {0, 0};
    no_rows.ub = {1, 3};
    no_rows.vartypes = "BI";
    for (const Dense *dd : {&d, &no_rows}) {
        mipfx::Model m;
        ASSERT_EQ(m.load(*dd), 0);
        ASSERT_EQ(KXmipallocateSolution(m), 0);
        const Snapshot before(m);
        EXPECT_EQ(mip_pre_round(m, 0, 0, nullptr, -1.0, 1e30), 0);
        EXPECT_GE(kxi_test_pass_calls("mip_try_get_round_mip_solution"), 1);
        EXPECT_TRUE(Snapshot(m) == before);
    }
}

/* Quadratic dual fixing: min x^2 + y - z with x, y, z >= 0 in <= rows of
 * positive coefficients fixes x and y at 0 and leaves z; a term x w with w
 * on [-1, 1] before x^2 leaves x alone. */
TEST_F(MipPre, QuadraticDualFixing)
{
    for (const bool mixed : {false, true}) {
        SCOPED_TRACE(mixed);
        Dense d;
        d.cost = {0, 1, -1, 0};
        d.a = {{1, 1, 1, 0}, {1, 2, 1, 1}};
        d.types = "LL";
        d.rhs = {4, 6};
        d.lb = {0, 0, 0, -1};
        d.ub = {10, 10, 10, 1};
        d.vartypes = "CCIC";
        mipfx::Model m;
        ASSERT_EQ(m.load(d), 0);
        std::vector<int> rows, c1, c2;
        std::vector<double> q;
        if (mixed) rows.push_back(-1), c1.push_back(0), c2.push_back(3), q.push_back(1.0);
        rows.push_back(-1), c1.push_back(0), c2.push_back(0), q.push_back(2.0);
        ASSERT_EQ(KXloadQCData(m, static_cast<int>(q.size()), rows.data(), c1.data(), c2.data(), q.data()), 0);
        Presolved p;
        ASSERT_EQ(p.run(m), 0);
        ASSERT_EQ(p.status, 1);
        const mipfx::LPData r(p.red);
        /* y is gone either way; x only without the mixed term */
        EXPECT_EQ(r.n, mixed ? 3 : 2);
        std::vector<double> xr(r.n, 0.0), x(4, -7.0);
        int err = -1;
        mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(x[1], 0.0);
        if (!mixed) {
            EXPECT_EQ(x[0], 0.0);
        }
    }
}

}  // namespace

namespace {

/* Failing each allocation of a presolve run in turn: an error code and no
 * reduced model, or a complete result; the user's model untouched and its
 * flags cleared either way; nothing leaks. */
TEST_F(MipPre, EveryFailingAllocationLeavesTheModelUntouched)
{
    mipfx::Model model;
    ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
    ASSERT_EQ(KXmipallocateSolution(model), 0);
    const Snapshot before(model);
    uint64_t clean = 0;
    {
        Presolved p;
        kxi_test_fail_alloc_from(0);
        ASSERT_EQ(p.run(model), 0);
        clean = kxi_test_alloc_count();
        ASSERT_EQ(p.status, 1);
    }
    ASSERT_GT(clean, 10u);
    int failed = 0;
    for (uint64_t k = 1; k <= clean; ++k) {
        SCOPED_TRACE(k);
        Presolved p;
        kxi_test_fail_alloc_from(k);
        const int rc = p.run(model);
        kxi_test_fail_alloc_from(0);
        if (rc != 0) {
            ++failed;
            EXPECT_EQ(p.red, nullptr);
        } else {
            EXPECT_TRUE(p.status == 0 || p.status == 1) << p.status;
            EXPECT_EQ(p.status == 1, p.red != nullptr);
        }
        EXPECT_TRUE(Snapshot(model) == before);
        EXPECT_TRUE(drvfx::flags_cleared(model));
    }
    EXPECT_GT(failed, 0);
}

}  // namespace
