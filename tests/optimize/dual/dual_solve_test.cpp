// The solve through the explicit dual on small fixtures: the verdicts it
// carries back, the scripted dual results, the restored parameters after
// failures, and the orientation chooser.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "optimize/dual/dual.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kInf = 1e30;

struct DualSolve : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> lines;
    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        KXsetModelLogfunc(m, collect, &lines);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_PROB_TO_SOLVE, 2), 0);
    }
    void TearDown() override
    {
        kxi_test_set_dual_solve(nullptr);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    bool logged(const std::string &text) const
    {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    void load(int rows, int cols, const std::vector<double> &c, const std::vector<double> &b, const char *types,
              const std::vector<int> &beg, const std::vector<int> &row, const std::vector<double> &a)
    {
        std::vector<double> l(cols, 0.0), u(cols, kInf);
        ASSERT_EQ(KXloadLPData(m, rows, cols, 1, 0.0, c.data(), b.data(), types, static_cast<int>(a.size()),
                               beg.data(), nullptr, a.data(), row.data(), l.data(), u.data()),
                  0);
    }
    void load_small()  // min -x - y, x + 2y <= 4, 3x + y <= 6: optimum -2.8
    {
        load(2, 2, {-1, -1}, {4, 6}, "LL", {0, 2, 4}, {0, 1, 0, 1}, {1, 3, 2, 1});
    }
    void expect_params_restored()
    {
        int v = 0;
        KXgetModelIntParameter(m, KX_IPARAM_PROB_TO_SOLVE, &v);
        EXPECT_EQ(v, 2);
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &v);
        EXPECT_EQ(v, pre_);
        KXgetModelIntParameter(m, KX_IPARAM_LP_SCALE, &v);
        EXPECT_EQ(v, scale_);
        KXgetModelIntParameter(m, KX_IPARAM_LP_OPRFREE, &v);
        EXPECT_EQ(v, opr_);
        EXPECT_EQ(m->SplexPam->dual_sub, 0);
    }
    void keep_params()
    {
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &pre_);
        KXgetModelIntParameter(m, KX_IPARAM_LP_SCALE, &scale_);
        KXgetModelIntParameter(m, KX_IPARAM_LP_OPRFREE, &opr_);
    }
    int pre_ = 0, scale_ = 0, opr_ = 0;
};

TEST_F(DualSolve, SolvesThroughTheDualAndLogsTheConstruction)
{
    load_small();
    keep_params();
    int status = 0;
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    double f = 0;
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    EXPECT_NEAR(f, -2.8, 1e-9);
    EXPECT_TRUE(logged("\nConstructing the explicit dual model..."));
    EXPECT_TRUE(logged("\n\nConstructing a primal basis from the explicit dual...\n"));
    EXPECT_EQ(kxi_test_dual_resolve_iters(), 0.0);
    expect_params_restored();
}

struct Verdict {
    const char *name;
    int method, iusol, want;
};

TEST_F(DualSolve, VerdictsOfInfeasibleAndUnboundedDuals)
{
    struct Fixture {
        const char *name;
        int rows, cols;
        std::vector<double> c, b;
        const char *types;
        std::vector<int> beg, row;
        std::vector<double> a;
        std::vector<Verdict> verdicts;
    };
    const std::vector<Fixture> fixtures = {
        {"unbounded primal: min -x - y, x - y <= 1",
         1, 2, {-1, -1}, {1}, "L", {0, 1, 2}, {0, 0}, {1, -1},
         {{"m1", 1, 0, 6}, {"m2", 2, 0, 6}, {"m1 iusol", 1, 1, 4}}},
        {"infeasible primal: x >= 1, x <= 0",
         2, 1, {1}, {1, 0}, "GL", {0, 2}, {0, 1}, {1, 1},
         {{"m1", 1, 0, 6}, {"m2", 2, 0, 6}, {"m1 iusol", 1, 1, 3}}},
        {"both infeasible: x1 - x2 >= 1, -x1 + x2 >= 1",
         2, 2, {-1, -1}, {1, 1}, "GG", {0, 2, 4}, {0, 1, 0, 1}, {1, -1, -1, 1},
         {{"m1", 1, 0, 6}, {"m2", 2, 0, 6}}},
    };
    for (const Fixture &fx : fixtures) {
        for (const Verdict &v : fx.verdicts) {
            SCOPED_TRACE(std::string(fx.name) + " / " + v.name);
            KXdeleteModel(&m);
            int err = 0;
            m = KXcreateModel(env, &err);
            load(fx.rows, fx.cols, fx.c, fx.b, fx.types, fx.beg, fx.row, fx.a);
            KXsetModelIntParameter(m, KX_IPARAM_PROB_TO_SOLVE, 2);
            KXsetModelIntParameter(m, KX_IPARAM_SOLVER_IUSOL, v.iusol);
            int status = 0;
            ASSERT_EQ(KXoptimize(m, v.method, &status), 0);
            EXPECT_EQ(status, v.want);
            int ps = 0;
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &ps), 0);
            EXPECT_EQ(ps, v.want);
        }
    }
}

int g_scripted_status = 0, g_scripted_basis = 0;
int scripted_dual(KXmodel dual, int, int *status)
{
    if (!dual->sol && KXallocateSolution(dual) != 0) return KXERR_OUT_OF_MEMORY;
    dual->sol->model_status = dual->sol->primal_status = g_scripted_status;
    dual->sol->basic_status = g_scripted_basis;
    *status = g_scripted_status;
    return 0;
}

TEST_F(DualSolve, ScriptedDualResults)
{
    load_small();
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1);
    keep_params();
    kxi_test_set_dual_solve(scripted_dual);
    g_scripted_status = 1;
    g_scripted_basis = 13;
    int status = 0;
    EXPECT_EQ(KXoptimize(m, 0, &status), KXERR_UNKNOWN_SOLVER_TYPE);
    expect_params_restored();

    // An optimal dual whose basis cannot be read: both warnings, then the
    // primal is solved cold.
    g_scripted_status = 2;
    lines.clear();
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    EXPECT_TRUE(logged("\nWarning: failed to retrieve the dual basis (error "));
    EXPECT_TRUE(logged("\nWarning: warm start is not available for primal problem."));
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    double f = 0;
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    EXPECT_NEAR(f, -2.8, 1e-9);
    expect_params_restored();
}

TEST_F(DualSolve, ParametersAreRestoredAfterEveryInjectedFailure)
{
    load_small();
    keep_params();
    int failures = 0;
    for (uint64_t k = 1;; ++k) {
        kxi_test_fail_alloc_from(k);
        int status = 0;
        const int rc = KXoptimize(m, 0, &status);
        kxi_test_fail_alloc_from(0);
        SCOPED_TRACE(k);
        expect_params_restored();
        if (rc == 0) break;
        ++failures;
        ASSERT_LT(k, 5000u);
    }
    EXPECT_GT(failures, 10);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
}

// The chooser's table over plain figures.
TEST(ChooseOrient, Table)
{
    ModelStats zero{};
    auto with = [](auto f) {
        ModelStats s{};
        f(s);
        return s;
    };
    const ModelStats col10 = with([](ModelStats &s) { s.densest_row = 400; s.densest_col = 10; });
    const ModelStats col50 = with([](ModelStats &s) { s.densest_row = 400; s.densest_col = 50; });
    const ModelStats many_single = with([](ModelStats &s) { s.n_single_cols = 100000; });
    const ModelStats many_fixed = with([](ModelStats &s) { s.n_single_cols = 100000; s.n_fixed_cols = 130000; });
    const ModelStats dense_col = with([](ModelStats &s) { s.n_single_cols = 100000; s.densest_col = 20000; s.densest_row = 100; });
    const ModelStats dense_both = with([](ModelStats &s) { s.n_single_cols = 100000; s.densest_col = 20000; s.densest_row = 50000; });
    struct Case {
        const char *name;
        kxi_orient_shape shape;
        int want;
    };
    const Case cases[] = {
        {"barrier, P 2", {KX_METHOD_BARRIER, 0, 2, 10, 10, nullptr}, 0},
        {"outside simplex, P 2", {KX_METHOD_PSIMPLEX, 1, 2, 10, 10, nullptr}, 1},
        {"outside simplex, P 0 row-heavy", {KX_METHOD_PSIMPLEX, 1, 0, 9000, 10, &zero}, 0},
        {"P 1", {0, 0, 1, 9000, 10, &zero}, 0},
        {"P 2", {0, 0, 2, 10, 10, nullptr}, 1},
        {"P 0, 2500 rows, shape not read", {0, 0, 0, 2500, 10, nullptr}, 0},
        {"P 0, 2501 x 800", {0, 0, 0, 2501, 800, &zero}, 1},
        {"square, dense row, column 10", {0, 0, 0, 3000, 3000, &col10}, 1},
        {"square, dense row, column 50", {0, 0, 0, 3000, 3000, &col50}, 0},
        {"n > 100000, rows dominate", {0, 0, 0, 150000, 120000, &many_single}, 1},
        {"n > 100000, fixed + boxed + ranged exception", {0, 0, 0, 150000, 120000, &many_fixed}, 0},
        {"near-square rows dominate, dc > 10 dr", {0, 0, 0, 110000, 105000, &dense_col}, 0},
        {"near-square rows dominate, dc <= 10 dr", {0, 0, 0, 110000, 105000, &dense_both}, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(kxi_choose_orient_shape(&c.shape), c.want) << c.name;
}

TEST_F(DualSolve, ARowHeavyCoveringLpTakesTheDualRoadAutomatically)
{
    constexpr int rows = 2600, cols = 800;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, cols - 1);
    std::uniform_real_distribution<double> coef(1.0, 2.0);
    std::vector<std::vector<std::pair<int, double>>> colent(cols);
    for (int i = 0; i < rows; ++i) {
        int a = pick(rng), b = pick(rng), c = pick(rng);
        while (b == a) b = pick(rng);
        while (c == a || c == b) c = pick(rng);
        for (int j : {a, b, c}) colent[j].push_back({i, coef(rng)});
    }
    std::vector<int> beg, row;
    std::vector<double> val, cost, rhs(rows, 1.0);
    for (int j = 0; j < cols; ++j) {
        beg.push_back(static_cast<int>(row.size()));
        for (auto [i, v] : colent[j]) {
            row.push_back(i);
            val.push_back(v);
        }
        cost.push_back(coef(rng));
    }
    beg.push_back(static_cast<int>(row.size()));
    std::string types(rows, 'G');
    double f[2] = {0, 0};
    for (int p : {1, 0}) {
        KXdeleteModel(&m);
        int err = 0;
        m = KXcreateModel(env, &err);
        KXsetModelLogfunc(m, collect, &lines);
        lines.clear();
        load(rows, cols, cost, rhs, types.c_str(), beg, row, val);
        KXsetModelIntParameter(m, KX_IPARAM_PROB_TO_SOLVE, p);
        int status = 0;
        ASSERT_EQ(KXoptimize(m, 0, &status), 0);
        EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
        ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f[p]), 0);
        EXPECT_EQ(logged("\nConstructing the explicit dual model..."), p == 0);
    }
    EXPECT_NEAR(f[0], f[1], 1e-8 * std::fabs(f[1]));
}

}  // namespace
