/* Changes of bounds, right-hand sides, row types and costs written into a
 * kept simplex instance: a small hand-made instance with scale factors
 * that are not 1, one 'G' row, a column mirrored at load and a row-wise
 * copy of the matrix. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/glp.h"
#include "simplex/int_lists.h"
#include "simplex/lpini.h"

namespace {

constexpr double INF = 1e30;

/* rows: 0 'L', 1 'G', 2 'E'; columns: 0 in [0,10], 1 in [-inf,5]
 * (mirrored by the instance), 2 in [1,inf], 3 free. */
const int kBeg[] = {0, 2, 4, 6, 9};
const int kRow[] = {0, 1, 0, 2, 1, 2, 0, 1, 2};
const double kVal[] = {1, 2, 3, 1, 1, 4, 1, 1, 1};
const double kCost[] = {1, 2, -1, 0.5};
const double kRhs[] = {4, 1, 2};
const double kLo[] = {0, -INF, 1, -INF};
const double kUp[] = {10, 5, INF, INF};
const double kCscal[] = {2, 0.5, 4, 1};
const double kRscal[] = {3, 0.25, 2};

struct Patch : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    glp *g = nullptr;

    void SetUp() override { build(true); }
    void TearDown() override
    {
        iGLP_CLEAR_STATE = 0;
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void build(bool with_sol)
    {
        if (m) KXdeleteModel(&m);
        if (!env) {
            int err = 0;
            env = KXcreateEnv(&err, nullptr);
        }
        int err = 0;
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(KXloadLPData(m, 3, 4, 1, 0.0, kCost, kRhs, "LGE", 9, kBeg, nullptr, kVal, kRow, kLo, kUp), 0);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_SCALE, 0), 0);
        g = lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len,
                  m->row_ndx, m->coef, m->rhs, m->lower, m->upper, m->con_type, &err);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(DoubleCalloc(&g->cscal, 4, __FILE__, __LINE__), 0);
        ASSERT_EQ(DoubleCalloc(&g->rscal, 3, __FILE__, __LINE__), 0);
        /* the instance in scaled form: bounds divided, costs and right-hand
         * sides multiplied by the factors */
        g->oscal = 10.0;
        for (int j = 0; j < 4; ++j) {
            g->cscal[j] = kCscal[j];
            if (g->clb[j] > -INF) g->clb[j] /= kCscal[j];
            if (g->cub[j] < INF) g->cub[j] /= kCscal[j];
            g->cost[j] *= kCscal[j] * g->oscal;
        }
        for (int i = 0; i < 3; ++i) {
            g->rscal[i] = kRscal[i];
            g->rhs[i] *= kRscal[i];
        }
        ASSERT_EQ(kxi_build_rows(g), 0);
        m->glp = g;
        if (with_sol) {
            ASSERT_EQ(KXreallocateSolution(m), 0);
            for (int j = 0; j < 4; ++j) m->sol->col_status[j] = KX_BASTYPE_ATLO;
            for (int i = 0; i < 3; ++i) m->sol->row_status[i] = i;
            m->sol->basic_status = 14;
            m->sol->primal_status = 1;
        } else if (m->sol) {
            KXdeleteSolution(&m->sol);
        }
    }
    /* Entry of variable j in row r of the row-wise copy. */
    double rowval(int r, int j) const
    {
        const colrec &row = g->rowmat[r];
        for (int k = 0; k < row.len; ++k)
            if (row.ind[k] == j) return row.val[k];
        ADD_FAILURE() << "no entry of " << j << " in row " << r;
        return 0.0;
    }
};

TEST_F(Patch, LowerBoundToMinusInfinityMirrorsTheColumn)
{
    ASSERT_EQ(g->cneg[1], 1);  // bounded only above at load
    ASSERT_EQ(g->cneg[0], 0);
    const int ncneg = g->ncneg;
    const double cost = g->cost[0];
    const double a00 = g->col[0].val[0], a10 = g->col[0].val[1];
    const int j = 0;
    const double v = -1e40;
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &j, &v), 0);
    ASSERT_EQ(m->glp, g);
    EXPECT_EQ(g->cneg[0], 1);
    ASSERT_EQ(g->ncneg, ncneg + 1);
    EXPECT_EQ(g->cneglist[ncneg], 0);
    EXPECT_EQ(g->clb[0], -5.0);  // -(10 / 2)
    EXPECT_EQ(g->cub[0], INF);
    EXPECT_EQ(g->cost[0], -cost);
    EXPECT_EQ(g->col[0].val[0], -a00);
    EXPECT_EQ(g->col[0].val[1], -a10);
    EXPECT_EQ(rowval(0, 0), -1.0);
    EXPECT_EQ(rowval(1, 0), -2.0);
    EXPECT_EQ(g->dataChanged, 1);
    EXPECT_EQ(g->rowDataChanged, 0);
}

TEST_F(Patch, BoundsOfMirroredAndScaledColumns)
{
    const int c1 = 1, c2 = 2, c0 = 0;
    const double lo1 = -3.0, up1 = 4.0, lo2 = 3.0, up0 = 8.0;
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &c1, &lo1), 0);
    EXPECT_EQ(g->cub[1], 6.0);  // -(-3 / 0.5)
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, &c1, &up1), 0);
    EXPECT_EQ(g->clb[1], -8.0);  // -(4 / 0.5)
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &c2, &lo2), 0);
    EXPECT_EQ(g->clb[2], 0.75);
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, &c0, &up0), 0);
    EXPECT_EQ(g->cub[0], 4.0);
    ASSERT_EQ(m->glp, g);
    // a mirrored column cannot lose its upper bound in place
    const double free_up = 1e30;
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, &c1, &free_up), 0);
    EXPECT_EQ(m->glp, nullptr);
    EXPECT_EQ(m->upper[1], 1e30);
}

/* Working status and preferred bound of a nonbasic column after a bound
 * change, from its solution status (after the model's own rule) and the
 * new instance bounds. */
TEST_F(Patch, StatusesFollowTheNewBounds)
{
    struct Case {
        int col;
        bool lower;
        double v;
        int sol_status;
        int cbas, pref;
    };
    const Case cases[] = {
        {0, true, 10.0, -1, -4, -2},   // fixed at 5
        {0, false, 8.0, -1, -1, -1},   // at lower
        {0, false, 8.0, -2, -2, -1},   // at upper
        {1, true, -3.0, -1, -2, -2},   // at lower of a mirrored column
        {1, true, -3.0, -2, -1, -2},   // at upper of a mirrored column
        {2, true, -1e30, -4, -3, -3},  // becomes free
        {0, false, 8.0, -4, -1, -1},   // between [0,4]: nearer to lower
        {0, true, -12.0, -4, -2, -2},  // between [-6,5]: nearer to upper
        {2, false, 8.0, -3, -2, -1},   // free status gets an upper bound
        {3, true, 0.0, -3, -1, -1},    // free status gets a lower bound
        {2, true, 2.0, -4, -1, -1},    // lower only
        {3, false, 5.0, -4, -2, -2},   // upper only
        {0, true, 2.0, 0, 7, 0},       // basic: untouched
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << (c.lower ? " lower " : " upper ") << c.v
                                        << " status " << c.sol_status);
        build(true);
        m->sol->col_status[c.col] = c.sol_status;
        g->cbas[c.col] = 7;
        ASSERT_EQ(c.lower ? KXmodifyLowerBounds(m, 1, &c.col, &c.v) : KXmodifyUpperBounds(m, 1, &c.col, &c.v), 0);
        ASSERT_EQ(m->glp, g);
        EXPECT_EQ(g->cbas[c.col], c.cbas);
        ASSERT_NE(g->boundPref, nullptr);
        EXPECT_EQ(g->boundPref[c.col], c.pref);
    }
}

TEST_F(Patch, RightHandSidesAreScaledAndNegatedForRawGRows)
{
    const int rows[] = {0, 1};
    const double v[] = {5.0, 2.0};
    ASSERT_EQ(KXmodifyRHS(m, 2, rows, v), 0);
    ASSERT_EQ(m->glp, g);
    EXPECT_EQ(g->rhs[0], 15.0);
    EXPECT_EQ(g->rhs[1], 0.5);
    EXPECT_EQ(g->dataChanged, 1);
    EXPECT_EQ(g->rowDataChanged, 1);
    g->rawload = 1;
    const double w[] = {6.0, 4.0};
    ASSERT_EQ(KXmodifyRHS(m, 2, rows, w), 0);
    EXPECT_EQ(g->rhs[0], 18.0);
    EXPECT_EQ(g->rhs[1], -1.0);
}

TEST_F(Patch, RowTypesSetTheSlack)
{
    struct Step {
        char type;
        double lo, up, coef;
        int status;
    };
    const Step steps[] = {
        {'G', 0.0, INF, -1.0, CBAS_LOWER},
        {'E', 0.0, 0.0, 1.0, CBAS_FIXED},
        {'N', -INF, INF, 1.0, CBAS_FREE},
        {'L', 0.0, INF, 1.0, CBAS_LOWER},
    };
    const int row = 0, k = g->n + row;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.type);
        g->cbas[k] = CBAS_UPPER;
        g->dataChanged = g->rowDataChanged = 0;
        ASSERT_EQ(KXmodifyConstraintType(m, 1, &row, &s.type), 0);
        ASSERT_EQ(m->glp, g);
        EXPECT_EQ(g->clb[k], s.lo);
        EXPECT_EQ(g->cub[k], s.up);
        EXPECT_EQ(g->col[k].val[0], s.coef);
        EXPECT_EQ(rowval(row, k), s.coef);
        EXPECT_EQ(g->cbas[k], s.status);
        EXPECT_EQ(g->ctype[row], s.type);
        EXPECT_EQ(g->dataChanged, 1);
        EXPECT_EQ(g->rowDataChanged, 1);
    }
    // a basic slack keeps its position
    g->cbas[k] = 2;
    const char e = 'E';
    ASSERT_EQ(KXmodifyConstraintType(m, 1, &row, &e), 0);
    EXPECT_EQ(g->cbas[k], 2);
    // the 'G' row loaded with slack -1 goes back to +1
    const int r1 = 1;
    const char l = 'L';
    EXPECT_EQ(rowval(r1, g->n + r1), -1.0);
    ASSERT_EQ(KXmodifyConstraintType(m, 1, &r1, &l), 0);
    EXPECT_EQ(rowval(r1, g->n + r1), 1.0);
    EXPECT_EQ(g->col[g->n + r1].val[0], 1.0);
}

/* Under the raw load a 'G' row is stored negated, coefficients included:
 * a change to or from 'G' needs a rebuilt instance. */
TEST_F(Patch, RawLoadRowTypeChanges)
{
    g->rawload = 1;
    const int r2 = 2;
    const char n = 'N', l = 'L', gt = 'G';
    ASSERT_EQ(KXmodifyConstraintType(m, 1, &r2, &n), 0);  // from 'E': rebuilt
    EXPECT_EQ(m->glp, nullptr);
    build(true);
    g->rawload = 1;
    const int r0 = 0;
    ASSERT_EQ(KXmodifyConstraintType(m, 1, &r0, &n), 0);  // to 'N': rebuilt
    EXPECT_EQ(m->glp, nullptr);
    build(true);
    g->rawload = 1;
    m->con_type[0] = 'N';
    g->clb[g->n] = -INF;
    ASSERT_EQ(KXmodifyConstraintType(m, 1, &r0, &l), 0);  // from 'N' to 'L': patched
    ASSERT_EQ(m->glp, g);
    EXPECT_EQ(g->clb[g->n], 0.0);
    ASSERT_EQ(KXmodifyConstraintType(m, 1, &r0, &gt), 0);  // to 'G': rebuilt
    EXPECT_EQ(m->glp, nullptr);
}

TEST_F(Patch, CostsAreScaledMirroredAndSigned)
{
    const int cols[] = {0, 1};
    const double v[] = {3.0, 3.0};
    ASSERT_EQ(KXmodifyObjective(m, 2, cols, v), 0);
    ASSERT_EQ(m->glp, g);
    EXPECT_EQ(g->cost[0], 60.0);   // 2 * 3 * 10
    EXPECT_EQ(g->cost[1], -15.0);  // mirrored: -(0.5 * 3 * 10)
    EXPECT_EQ(g->dataChanged, 1);
    g->objsense = -1;
    const double w[] = {1.0, 1.0};
    ASSERT_EQ(KXmodifyObjective(m, 2, cols, w), 0);
    EXPECT_EQ(g->cost[0], -20.0);
    EXPECT_EQ(g->cost[1], 5.0);
}

/* An instance that refuses patches, or bound changes without a solution
 * record, releases the instance; the model's values change anyway. */
TEST_F(Patch, UnpatchableInstancesAreReleased)
{
    const int one = 1;
    const double v = 2.0;
    const char t = 'N';
    const auto calls = {
        +[](KXmodel mm, const int *i, const double *x, char) { return KXmodifyLowerBounds(mm, 1, i, x); },
        +[](KXmodel mm, const int *i, const double *x, char) { return KXmodifyUpperBounds(mm, 1, i, x); },
        +[](KXmodel mm, const int *i, const double *x, char) { return KXmodifyRHS(mm, 1, i, x); },
        +[](KXmodel mm, const int *i, const double *, char c) { return KXmodifyConstraintType(mm, 1, i, &c); },
        +[](KXmodel mm, const int *i, const double *x, char) { return KXmodifyObjective(mm, 1, i, x); },
    };
    int which = 0;
    for (auto call : calls) {
        SCOPED_TRACE(which++);
        build(true);
        g->noPatch = 1;
        ASSERT_EQ(call(m, &one, &v, t), 0);
        EXPECT_EQ(m->glp, nullptr);
    }
    build(false);
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &one, &v), 0);
    EXPECT_EQ(m->glp, nullptr);
    EXPECT_EQ(m->lower[1], 2.0);
}

TEST_F(Patch, CachedStateClearedOnlyWhenAsked)
{
    const int one = 1;
    const double v = 2.0;
    g->cachedState = 5;
    ASSERT_EQ(KXmodifyRHS(m, 1, &one, &v), 0);
    EXPECT_EQ(g->cachedState, 5);
    iGLP_CLEAR_STATE = 1;
    const double w = 3.0;
    ASSERT_EQ(KXmodifyRHS(m, 1, &one, &w), 0);
    EXPECT_EQ(g->cachedState, 0);
    g->cachedState = 5;
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &one, &w), 0);
    EXPECT_EQ(g->cachedState, 0);
}

}  // namespace
