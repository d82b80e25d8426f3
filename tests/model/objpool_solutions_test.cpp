#include "simplex/splex_pam.h"
#include <string>
#include <vector>

#include "model/model_results.h"
#include "model/obj_pool.h"
#include "objpool_fixture.h"

namespace {

// A model of m rows and n columns in [0, 1], every column in every row.
struct PoolSol : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> lines;
    void build(int rows, int cols)
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        std::vector<double> c(cols, 1.0), b(rows, 1.0), a(rows * cols, 1.0), l(cols, 0.0), u(cols, 1.0);
        std::vector<int> beg(cols + 1), ndx(rows * cols);
        for (int j = 0; j <= cols; ++j) beg[j] = j * rows;
        for (int k = 0; k < rows * cols; ++k) ndx[k] = k % rows;
        std::string types(rows, 'L');
        ASSERT_EQ(KXloadLPData(m, rows, cols, 1, 0.0, c.data(), b.data(), types.c_str(), rows * cols, beg.data(),
                               nullptr, a.data(), ndx.data(), l.data(), u.data()),
                  0);
        KXsetModelLogfunc(m, PoolLP::collect, &lines);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 4), 0);
        std::vector<double> obj2(cols, 2.0);
        ASSERT_EQ(KXaddObjPool(m, obj2.data(), 1, 1, 0.5), 0);
        ASSERT_EQ(KXallocateSolution(m), 0);
    }
    // Stores the model's current solution under objective `level`.
    void store(int level)
    {
        int added = 0;
        ASSERT_EQ(KKT_add_sol2pool(m, level, m->sol, m->obj_pool->objpool, &added, nullptr), 0);
        ASSERT_EQ(added, 1);
    }
    void set_basis(const std::vector<int> &cols, const std::vector<int> &rows, const std::vector<double> &x)
    {
        for (size_t j = 0; j < cols.size(); ++j) {
            m->sol->col_status[j] = cols[j];
            m->sol->x[j] = x[j];
            m->sol->dj[j] = 0.0;
        }
        for (size_t i = 0; i < rows.size(); ++i) m->sol->row_status[i] = rows[i];
        m->sol->model_status = 2;
        m->sol->primal_status = 2;
        m->sol->pobj = 3.5;
        m->sol->dobj = 3.25;
    }
    int basics() const
    {
        int b = 0;
        for (int j = 0; j < m->n_vars; ++j) b += m->sol->col_status[j] >= 0;
        for (int i = 0; i < m->n_cons; ++i) b += m->sol->row_status[i] >= 0;
        return b;
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(PoolSol, ExtraBasicsAtTheirLowerBoundsLeaveTheBasis)
{
    build(1, 3);
    set_basis({0, 0, -1}, {0}, {0.0, 0.0, 0.0}); // m + 2 basics, both columns at 0
    store(1);
    m->sol->model_status = 12;
    lines.clear();
    ASSERT_EQ(KXloadSolutionAt(m, 1, 0), 0);
    EXPECT_EQ(m->sol->col_status[0], -1);
    EXPECT_EQ(m->sol->col_status[1], -1);
    EXPECT_EQ(basics(), 1);
    EXPECT_EQ(m->sol->model_status, 2);
    EXPECT_EQ(m->sol->pobj, 3.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\nWarning: Removing 2 extra basics from resident basis.");
}

TEST_F(PoolSol, MissingBasicsAreMadeUpFromRows)
{
    build(5, 2);
    set_basis({0, -1}, {-1, 1, -1, -1, -2}, {0.5, 0.0}); // 2 basics, m - 3
    store(0);
    lines.clear();
    ASSERT_EQ(KXloadSolutionAt(m, 0, 0), 0);
    const std::vector<int> want{0, 1, 2, 3, -2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m->sol->row_status[i], want[i]) << i;
    EXPECT_EQ(basics(), 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\nWarning: Adding 3 artificial variables to resident basis.");
}

TEST_F(PoolSol, ExactBasisUnchangedAndSilent)
{
    build(2, 2);
    set_basis({0, -1}, {1, -1}, {0.5, 0.0});
    store(1);
    lines.clear();
    ASSERT_EQ(KXloadSolutionAt(m, 1, 0), 0);
    EXPECT_EQ(m->sol->col_status[0], 0);
    EXPECT_EQ(m->sol->row_status[0], 1);
    EXPECT_EQ(m->sol->row_status[1], -1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PoolSol, IrreparableBasisIsNotClaimed)
{
    build(1, 3);
    // Three basic columns strictly inside their bounds with non-zero reduced
    // costs: the first pass removes none, the second takes them to -4.
    set_basis({0, 0, 0}, {0}, {0.5, 0.5, 0.5});
    store(1);
    lines.clear();
    ASSERT_EQ(KXloadSolutionAt(m, 1, 0), 0);
    EXPECT_EQ(basics(), 1);
    EXPECT_EQ(m->sol->col_status[0], -1); // dj 0: at lower
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "\nCritical: Failed to remove 3 extra basics from resident basis.");

    // Free columns with large reduced costs stay basic: the basis stays too
    // large and is no longer offered.
    for (int j = 0; j < 3; ++j) {
        m->lower[j] = -1e30;
        m->upper[j] = 1e30;
    }
    set_basis({0, 0, 0}, {0}, {0.5, 0.5, 0.5});
    for (int j = 0; j < 3; ++j) m->sol->dj[j] = 1.0;
    m->sol->basic_status = 1;
    ASSERT_EQ(kxi_load_sol_at(m, 1), 0);
    EXPECT_EQ(basics(), 4);
    EXPECT_EQ(m->sol->basic_status, 13);
}

TEST_F(PoolSol, IndexChecksLeaveTheSolution)
{
    build(1, 2);
    set_basis({0, -1}, {-1}, {1.0, 0.0});
    store(1);
    m->sol->x[0] = 0.25;
    int n = 0;
    ASSERT_EQ(KXgetObjPoolNumSol(m, 1, &n), 0);
    EXPECT_EQ(KXloadSolutionAt(m, 1, n), 2012);
    EXPECT_EQ(KXloadSolutionAt(m, 2, 0), 2012);
    EXPECT_EQ(KXloadSolutionAt(m, 0, 0), 2012); // nothing listed under objective 0
    EXPECT_EQ(m->sol->x[0], 0.25);
    EXPECT_EQ(KXloadSolutionAt(nullptr, 0, 0), 2010);
    ASSERT_EQ(KXfreeObjPool(m), 0);
    EXPECT_EQ(KXloadSolutionAt(m, 0, 0), 2009);
}

TEST_F(PoolSol, RepeatedSolutionIsStoredOnce)
{
    build(1, 2);
    m->SplexPam->run_mode |= 134217728; // enumerating: a re-hit is not stored again
    set_basis({0, -1}, {-1}, {1.0, 0.0});
    store(1);
    int added = 5;
    ASSERT_EQ(KKT_add_sol2pool(m, 1, m->sol, m->obj_pool->objpool, &added, nullptr), 0);
    EXPECT_EQ(added, 0);
    ASSERT_EQ(KKT_add_sol2pool(m, 0, m->sol, m->obj_pool->objpool, &added, nullptr), 0);
    EXPECT_EQ(added, 1); // listed anew under objective 0, same stored slot
    int n = 0;
    ASSERT_EQ(KXgetObjPoolNumSol(m, -1, &n), 0);
    EXPECT_EQ(n, 1);
}

TEST_F(PoolSol, CallbackWithoutSimplexInstanceAddsNothing)
{
    build(1, 2);
    int added = 1;
    EXPECT_EQ(cbObjPoolLoadSol(m, 0, 0, &added), 0);
    EXPECT_EQ(added, 0);
}

} // namespace


#include "lpsolve/spx_driver.h"
#include "simplex/glp.h"
#include "simplex/lpini.h"

namespace {

// min x + y subject to x + y >= 1, 0 <= x, y <= 1, solved by the simplex so
// that the model keeps its instance.
struct PoolCallback : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        double c[2] = {1, 1}, b[1] = {1}, a[2] = {1, 1}, l[2] = {0, 0}, u[2] = {1, 1};
        int beg[3] = {0, 1, 2}, ndx[2] = {0, 0};
        ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, c, b, "G", 2, beg, nullptr, a, ndx, l, u), 0);
    }
    void TearDown() override
    {
        freeglp(m->glp);
        m->glp = nullptr;
        KXdeleteEnv(&env);
    }
    void solve(int method)
    {
        ASSERT_EQ(KXsplexOptimize(m, method), 0);
        ASSERT_NE(m->glp, nullptr);
    }
    // Calls the callback and checks that the instance and model get their
    // own cost vectors back.
    int call(int *added, bool enumerating = false)
    {
        double *cost = m->glp->cost, *obj = m->obj_coef;
        // while alternatives are enumerated the pool hands back a repeated
        // solution's slot instead of storing it again
        constexpr int kEnumerating = 134217728;
        if (enumerating) m->SplexPam->run_mode |= kEnumerating;
        const int rc = cbObjPoolLoadSol(m, 0, 0, added);
        m->SplexPam->run_mode &= ~kEnumerating;
        EXPECT_EQ(m->glp->cost, cost);
        EXPECT_EQ(m->obj_coef, obj);
        return rc;
    }
};

TEST_F(PoolCallback, NoFinishedLevelEvaluatesNothing)
{
    double x_only[2] = {1, 0};
    ASSERT_EQ(KXaddObjPool(m, x_only, 1, 1, 0.0), 0);
    solve(KX_METHOD_PSIMPLEX);
    int added = 1;
    EXPECT_EQ(call(&added), 0);
    EXPECT_EQ(added, 0);
    int n = -1;
    ASSERT_EQ(KXgetObjPoolNumSol(m, -1, &n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(PoolCallback, FinishedLevelListsTheBasisOnce)
{
    double x_only[2] = {1, 0};
    ASSERT_EQ(KXaddObjPool(m, x_only, 1, 1, 0.0), 0);
    // the pool check that reports further optimal bases runs in the primal
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        solve(KX_METHOD_PSIMPLEX);
        ObjPool *rec = m->obj_pool->objpool;
        rec->levels_done = 2;
        int added = 0;
        EXPECT_EQ(call(&added), 0);
        int n = 0;
        ASSERT_EQ(KXgetObjPoolNumSol(m, 1, &n), 0);
        ASSERT_EQ(n, 1);
        // level 1 values the point by x alone, the model's objective by x + y
        const double x0 = m->sol->x[0], x1 = m->sol->x[1];
        EXPECT_NEAR(x0 + x1, 1.0, 1e-9);
        EXPECT_NEAR(rec->entries[1].level_sols[0]->pobj, x0, 1e-9);
        EXPECT_NEAR(rec->entries[0].level_sols[0]->pobj, 1.0, 1e-9);
        EXPECT_EQ(m->sol->basic_status, 14);
        EXPECT_EQ(m->sol->model_status, 5);
        // the same basis again, while enumerating, is not listed twice under
        // one pool slot
        EXPECT_EQ(call(&added, true), 0);
        for (int level = 0; level < 2; ++level) {
            const ObjPoolEntry &e = rec->entries[level];
            for (int a = 0; a < e.n_level_sols; ++a)
                for (int b = a + 1; b < e.n_level_sols; ++b) EXPECT_NE(e.level_slots[a], e.level_slots[b]);
        }
        KXfreeObjPool(m);
        ASSERT_EQ(KXaddObjPool(m, x_only, 1, 1, 0.0), 0);
    }
}

TEST_F(PoolCallback, WithoutEntriesEachBasisIsStoredOnce)
{
    int err = 0;
    m->obj_pool = KKT_create_pool(m, 1, &err);
    ASSERT_NE(m->obj_pool, nullptr);
    solve(KX_METHOD_PSIMPLEX);
    int added = 0;
    EXPECT_EQ(call(&added), 0);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(KKT_getSize(m->obj_pool), 1);
    EXPECT_NEAR(m->obj_pool->sols[0]->pobj, 1.0, 1e-9);
    EXPECT_EQ(call(&added, true), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(KKT_getSize(m->obj_pool), 1);
}

} // namespace

namespace {

// The LP driver's objective-pool pass, through KXoptimize: after min x + y
// a second objective min x at rank 1 picks the corner x = 0, y = 1.
TEST(PoolEndToEnd, SecondObjectiveSolvedAndReinstated)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_NE(m, nullptr);
    PoolLP::load(m, 1);
    const double x_only[2] = {1, 0};
    ASSERT_EQ(KXaddObjPool(m, x_only, 1, 1, 0.0), 0);
    for (int method : {KX_METHOD_FREE, KX_METHOD_PSIMPLEX, KX_METHOD_DSIMPLEX}) {
        SCOPED_TRACE(method);
        int status = -1;
        ASSERT_EQ(KXoptimize(m, method, &status), 0);
        int n = 0;
        ASSERT_EQ(KXgetObjPoolNumSol(m, 1, &n), 0);
        ASSERT_GE(n, 1);
        ASSERT_EQ(KXloadSolutionAt(m, 1, 0), 0);
        double x[2] = {-1, -1};
        ASSERT_EQ(KXgetPrimalSolution(m, x), 0);
        EXPECT_NEAR(x[0], 0.0, 1e-9);
        EXPECT_NEAR(x[1], 1.0, 1e-9);
        int cs[2] = {}, rs[1] = {};
        ASSERT_EQ(KXgetBasis(m, cs, rs), 0);
        EXPECT_EQ((cs[0] >= 0) + (cs[1] >= 0) + (rs[0] >= 0), 1);
    }
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

} // namespace
