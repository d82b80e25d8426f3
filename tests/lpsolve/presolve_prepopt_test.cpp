/* The presolve-and-solve preparation: when a reduction is used, the verdicts
 * it trusts, and the warm start it hands back. */
#include <gtest/gtest.h>

#include "env/memory.h"
#include "model/model.h"
#include "presolve_fixture.h"
#include "simplex/splex_pam.h"

using namespace presolve_test;

namespace {

constexpr int kN = 100;

/* The double's reduced LP: the first n2 columns of the diagonal LP below,
 * column t in reduced row t (when t < m2); extra entries on column 0. */
struct Shape {
    int n2 = kN, m2 = kN, extra = 0;
    bool infeasible = false;
    int verdict = 0;
} g_shape;

template <typename T> T *array(int count)
{
    void *p = nullptr;
    KXI_BytesCalloc(&p, sizeof(T) * static_cast<size_t>(count > 0 ? count : 1), __FILE__, __LINE__);
    return static_cast<T *>(p);
}

int fake_prep(KXmodel, const blp *lp, const prep_settings *, blp *red, rinfo *info)
{
    if (g_shape.verdict) return g_shape.verdict;
    const int n2 = g_shape.n2, m2 = g_shape.m2, n = lp->n, m = lp->m;
    if (n2 == 0 || m2 == 0) return 0;
    const int nnz2 = std::min(n2, m2) + g_shape.extra;
    red->m = m2;
    red->n = n2;
    red->cost = array<double>(n2);
    red->colbeg = array<int32_t>(n2 + 1);
    red->rowidx = array<int32_t>(nnz2);
    red->val = array<double>(nnz2);
    red->rhs = array<double>(m2);
    red->lower = array<double>(n2);
    red->upper = array<double>(n2);
    red->bstat = array<int32_t>(n2);
    red->rtype = array<int32_t>(m2);
    int pos = 0;
    for (int t = 0; t < n2; ++t) {
        red->colbeg[t] = pos;
        red->cost[t] = lp->cost[t];
        red->lower[t] = 0.0;
        red->upper[t] = 10.0;
        if (t < m2) {
            red->rowidx[pos] = t;
            red->val[pos++] = -1.0;
        }
        if (t == 0)
            for (int k = 0; k < g_shape.extra; ++k) {
                red->rowidx[pos] = m2 - 1 - k;
                red->val[pos++] = -1e-3;
            }
    }
    red->colbeg[n2] = pos;
    for (int i = 0; i < m2; ++i) {
        red->rtype[i] = 1;
        red->rhs[i] = i < n2 ? -1.0 : 0.0;
    }
    if (g_shape.infeasible) red->rhs[0] = -20.0;
    red->objconst = n - n2;
    info->nrec = n - n2;
    info->start = array<int32_t>(n - n2 + 1);
    info->val = array<double>(n - n2);
    info->ind = array<int32_t>(n - n2);
    info->rowmap = array<int32_t>(m);
    info->colmap = array<int32_t>(n);
    for (int j = 0; j < n; ++j) info->colmap[j] = j < n2 ? j : -2;
    for (int i = 0; i < m; ++i) info->rowmap[i] = i < m2 ? i : -2;
    for (int k = 0; k < n - n2; ++k) {
        info->start[k + 1] = k + 1;
        info->ind[k] = n2 + k;
        info->val[k] = 1.0;
    }
    return 0;
}

struct PrepOpt : ::testing::Test {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    int *basis = nullptr;
    double *values = nullptr;
    int solved = -7, state = -7;

    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
        g_shape = Shape{};
    }
    void TearDown() override
    {
        kxi_test_set_prep(nullptr);
        KXI_Free(&basis);
        KXI_Free(&values);
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    /* x_i >= 1 for every i, x in [0, 10], cost 1 (coefficient `small` on
     * column 0 of the last row). */
    void load_diagonal(double small = 0.0, int sense = 1)
    {
        Builder b;
        for (int j = 0; j < kN; ++j) b.col(sense * 1.0, 0.0, 10.0);
        for (int i = 0; i < kN; ++i) {
            std::vector<std::pair<int, double>> e{{i, 1.0}};
            if (small != 0.0 && i == kN - 1) e.push_back({0, small});
            b.row('G', 1.0, e);
        }
        LpData d = b.done();
        d.sense = sense;
        ASSERT_EQ(KXloadLPData(model, d.m, d.n, d.sense, 0.0, d.c.data(), d.b.data(), d.types.data(),
                               static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                               d.lo.data(), d.up.data()),
                  0);
        model->SplexPam->presolve_mode = 2;
    }
    int run(int method = 2) { return prepOptimize(model, method, &basis, &values, &solved, &state, nullptr); }
};

} // namespace

TEST_F(PrepOpt, ReductionUsedOnlyWhenItPays)
{
    struct Case {
        int n2, m2, extra;
        bool used;
    } cases[] = {
        {91, 96, 0, false}, /* 91 % columns, 96 % rows, 91 % nonzeros */
        {90, 96, 1, true},  /* 90 % of the columns */
        {91, 95, 0, true},  /* 95 % of the rows */
        {0, 96, 0, false},  /* no columns left */
        {91, 0, 0, false},  /* no rows left */
    };
    for (const Case &c : cases) {
        SetUp();
        load_diagonal();
        kxi_test_set_prep(fake_prep);
        g_shape.n2 = c.n2;
        g_shape.m2 = c.m2;
        g_shape.extra = c.extra;
        EXPECT_EQ(run(), 0) << c.n2 << "/" << c.m2;
        EXPECT_EQ(solved, 0);
        EXPECT_EQ(basis != nullptr, c.used) << c.n2 << "/" << c.m2;
        EXPECT_EQ(model->SplexPam->presolve_mode, c.used ? 2 : 0);
        EXPECT_EQ(model->glp, nullptr);
        if (c.used && values) {
            EXPECT_EQ(state, XSTAT_OPT);
            for (int j = 0; j < c.n2; ++j) EXPECT_NEAR(values[j], 1.0, 1e-9);
            EXPECT_EQ(model->sol->n_vars_red, c.n2);
        }
        TearDown();
    }
}

TEST_F(PrepOpt, InfeasibleReducedLpTrustedOnlyOnGoodData)
{
    struct Case {
        int iusol;
        double small;
        bool final_verdict;
    } cases[] = {{0, 0.0, true}, {1, 0.0, false}, {0, 1e-9, false}, {0, 1e-7, true}};
    for (const Case &c : cases) {
        SetUp();
        load_diagonal(c.small);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_IUSOL, c.iusol), 0);
        kxi_test_set_prep(fake_prep);
        g_shape.n2 = 50;
        g_shape.m2 = 50;
        g_shape.infeasible = true;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(state, XSTAT_INF);
        if (c.final_verdict) {
            EXPECT_EQ(solved, 1);
            EXPECT_EQ(basis, nullptr);
            EXPECT_EQ(model->sol->model_status, 6);
            EXPECT_EQ(model->sol->primal_status, 6);
            EXPECT_EQ(model->sol->dual_status, 6);
        } else {
            EXPECT_EQ(solved, 0);
            EXPECT_NE(basis, nullptr);
            EXPECT_NE(values, nullptr);
        }
        EXPECT_EQ(model->glp, nullptr);
        TearDown();
    }
}

TEST_F(PrepOpt, PresolveVerdictsAndFailures)
{
    load_diagonal();
    kxi_test_set_prep(fake_prep);
    /* infeasible verdict: statuses set, the caller solves the LP itself */
    g_shape.verdict = 3;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(solved, -7);
    EXPECT_EQ(model->sol->model_status, 6);
    EXPECT_EQ(model->sol->basic_status, 13);
    model->SplexPam->presolve_dual = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(model->sol->model_status, 3);
    EXPECT_EQ(model->sol->primal_status, 3);
    EXPECT_EQ(model->sol->dual_status, 4);
    /* asked for a solution of such a model: the LP is solved unreduced */
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_IUSOL, 1), 0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(solved, 0);
    EXPECT_EQ(model->SplexPam->presolve_mode, 0);
    /* memory exhausted in the presolve */
    model->SplexPam->presolve_mode = 2;
    g_shape.verdict = 2 * (kN + kN);
    EXPECT_EQ(run(), 2001);
    EXPECT_EQ(model->sol->model_status, 12);
    EXPECT_EQ(basis, nullptr);
    /* switch off: nothing done */
    model->SplexPam->presolve_mode = 0;
    solved = -7;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(solved, 0);
}

TEST_F(PrepOpt, MemoryFailuresLeaveNothingBehind)
{
    load_diagonal();
    bool done = false;
    for (uint64_t k = 1; k < 400 && !done; ++k) {
        model->SplexPam->presolve_mode = 2;
        KXI_Free(&basis);
        KXI_Free(&values);
        kxi_test_fail_alloc_from(k);
        const int rc = run();
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(model->glp, nullptr);
        if (rc == 0) done = true;
        else { EXPECT_EQ(rc, 2001) << k; }
    }
    EXPECT_TRUE(done);
}

TEST_F(PrepOpt, MaximisationMatchesNegatedMinimisation)
{
    LpData d;
    ASSERT_TRUE(read_lp_mps(netlib_path("afiro"), &d));
    std::vector<double> x[2];
    for (int pass = 0; pass < 2; ++pass) {
        SetUp();
        LpData e = d;
        if (pass == 1) {
            e.sense = -1;
            for (double &c : e.c) c = -c;
        }
        ASSERT_EQ(KXloadLPData(model, e.m, e.n, e.sense, e.objconst, e.c.data(), e.b.data(), e.types.data(),
                               static_cast<int>(e.val.size()), e.beg.data(), nullptr, e.val.data(), e.rows.data(),
                               e.lo.data(), e.up.data()),
                  0);
        model->SplexPam->presolve_mode = 2;
        EXPECT_EQ(run(), 0);
        ASSERT_NE(values, nullptr);
        x[pass].assign(values, values + d.n);
        EXPECT_TRUE(rel_close(objective(e, x[pass]), pass ? 464.7531428571 : -464.7531428571, 1e-8));
        EXPECT_LE(max_violation(e, x[pass]), 1e-9);
        int basic = 0;
        for (int k = 0; k < d.n + d.m; ++k) basic += basis[k] >= 0;
        EXPECT_EQ(basic, d.m);
        TearDown();
    }
    for (int j = 0; j < d.n; ++j) EXPECT_NEAR(x[0][j], x[1][j], 1e-9) << j;
}

TEST_F(PrepOpt, OutputModelForThePresolvedModel)
{
    LpData d;
    ASSERT_TRUE(read_lp_mps(netlib_path("afiro"), &d));
    ASSERT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                           static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                           d.lo.data(), d.up.data()),
              0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, 8192 | 254), 0);
    int err = -1;
    KXmodel red = KXcreatePrepModel(model, &err);
    ASSERT_EQ(err, 0);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->n_cons, 7);
    EXPECT_EQ(red->n_vars, 10);
    EXPECT_EQ(model->SplexPam->presolve_mode, 0);
    EXPECT_EQ(model->glp, nullptr);
}
