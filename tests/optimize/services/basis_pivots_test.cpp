// Basis exchanges on afiro's optimal basis and on small fixtures: the record
// follows the instance, a re-solve starts from the pivoted basis, the
// leaving codes, and the two list forms.
#include <gtest/gtest.h>

#include "model/model.h"
#include "simplex/glp.h"
#include "netlib_lp.h"

namespace {

struct Pivots : ::testing::Test {
    KXenv env = nullptr;
    NetlibLP lp;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override
    {
        lp.release();
        KXdeleteEnv(&env);
    }
    void solve_afiro()
    {
        ASSERT_EQ(lp.read(env, "afiro"), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(lp.m, KX_METHOD_DSIMPLEX, &status), 0);
        ASSERT_EQ(status, 2);
        lp.data();
        ASSERT_TRUE(lp.basis());
    }
    // The record's basis equals the instance's head and statuses.
    void expect_record_is_instance()
    {
        ASSERT_TRUE(lp.basis());
        const glp *g = lp.m->glp;
        for (int p = 0; p < lp.rows; ++p) EXPECT_EQ(lp.head[p], g->rbas[p]) << p;
    }
};

TEST_F(Pivots, ExchangeKeepsTheRecordAndResolvesToTheOptimum)
{
    solve_afiro();
    const double z = lp.info_d(KX_DINFO_POBJ);
    std::vector<double> dj(lp.n);
    ASSERT_EQ(KXgetReducedCosts(lp.m, dj.data()), 0);
    int j = 0;
    while (j < lp.n && (lp.cs[j] >= 0 || std::fabs(dj[j]) < 1e-6)) ++j;
    ASSERT_LT(j, lp.n);
    // leave a slack so that its record status shows the exchange
    int p = 0;
    while (p < lp.rows && lp.head[p] < lp.n) ++p;
    ASSERT_LT(p, lp.rows);
    const int leaving = lp.head[p];
    ASSERT_EQ(KXdoPivotij(lp.m, j, leaving, -1), 0);
    expect_record_is_instance();
    EXPECT_EQ(lp.cs[j], p);
    EXPECT_EQ(lp.rs[leaving - lp.n], -1);
    // the re-solve starts from that basis and returns to the optimum
    int status = 0;
    ASSERT_EQ(KXoptimize(lp.m, KX_METHOD_PSIMPLEX, &status), 0);
    EXPECT_EQ(status, 2);
    EXPECT_NEAR(lp.info_d(KX_DINFO_POBJ), z, 1e-9 * (1 + std::fabs(z)));
    EXPECT_GE(lp.info_i(KX_IINFO_SIM_ITER), 1);
}

TEST_F(Pivots, ErrorsLeaveBasisAndRecordUnchanged)
{
    EXPECT_EQ(KXdoPivotij(nullptr, 0, 0, -1), KXERR_ILLEGAL_NULL_POINTER);
    solve_afiro();
    const int N = lp.n + lp.rows;
    int nb = 0, bas = 0;
    while (lp.cs[nb] >= 0) ++nb;
    while (lp.cs[bas] < 0) ++bas;
    int other_bas = bas + 1;
    while (lp.cs[other_bas] < 0) ++other_bas;
    const std::vector<int> cs = lp.cs, rs = lp.rs;
    struct Case { int enter, leave, status, want; } cases[] = {
        {N, bas, -1, KXERR_COLUMN_INDEX_OUT_OF_RANGE}, {nb, -1, -1, KXERR_COLUMN_INDEX_OUT_OF_RANGE},
        {nb, nb + 0, -1, KXERR_INVALID_COLUMN_BASIS_STATUS}, {other_bas, bas, -1, KXERR_INVALID_COLUMN_BASIS_STATUS},
        {nb, bas, 0, KXERR_ERROR_IN_INPUT}, {nb, bas, -5, KXERR_ERROR_IN_INPUT}};
    for (const Case &k : cases) {
        EXPECT_EQ(KXdoPivotij(lp.m, k.enter, k.leave, k.status), k.want) << k.enter << " " << k.leave;
        ASSERT_TRUE(lp.basis());
        EXPECT_EQ(lp.cs, cs);
        EXPECT_EQ(lp.rs, rs);
    }
    EXPECT_EQ(lp.m->glp->xstat, XSTAT_OPT);
    KXfreeSolverMemory(lp.m);
    EXPECT_EQ(KXdoPivotij(lp.m, nb, bas, -1), KXERR_INVALID_BASIS);
}

// x0 free, x1 <= 5 (held negated), x2 >= 0; three equality rows make all
// three basic: x0 + x1 = 2, x1 + x2 = 4, x0 + x2 = 4.
TEST_F(Pivots, LeavingCodes)
{
    struct Case { int col, asked, want; } cases[] = {
        {0, -1, -3}, {0, -2, -3},   // free: at zero
        {1, -1, -2}, {1, -2, -2},   // lower infinite, held negated: at its upper bound
        {2, -2, -1}, {2, -1, -1},   // upper infinite: at its lower bound
        {2, -4, -4}};
    for (const Case &k : cases) {
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
        const double c[] = {1, 1, 1}, b[] = {2, 4, 4}, a[] = {1, 1, 1, 1, 1, 1};
        const int beg[] = {0, 2, 4, 6}, rows[] = {0, 2, 0, 1, 1, 2};
        const double lo[] = {-1e30, -1e30, 0}, up[] = {1e30, 5, 1e30};
        ASSERT_EQ(KXloadLPData(m, 3, 3, 1, 0.0, c, b, "EEE", 6, beg, nullptr, a, rows, lo, up), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, &status), 0);
        ASSERT_EQ(status, 2);
        int cs[3], rs[3];
        ASSERT_EQ(KXgetBasis(m, cs, rs), 0);
        ASSERT_GE(cs[k.col], 0);
        ASSERT_EQ(KXdoPivotij(m, 3 + 0, k.col, k.asked), 0);
        ASSERT_EQ(KXgetBasis(m, cs, rs), 0);
        EXPECT_EQ(cs[k.col], k.want) << "column " << k.col << " asked " << k.asked;
        EXPECT_GE(rs[0], 0);
        KXfreeSolverMemory(m);
        KXdeleteModel(&m);
    }
}

TEST_F(Pivots, PivotInAndOut)
{
    solve_afiro();
    const int mm = lp.rows, n = lp.n;
    int r_basic = 0;
    while (lp.rs[r_basic] < 0) ++r_basic;
    EXPECT_EQ(KXdoPivotIn(lp.m, &r_basic, 1), 0);
    ASSERT_TRUE(lp.basis());
    std::vector<int> rows(mm, 0);
    EXPECT_EQ(KXdoPivotIn(lp.m, rows.data(), mm), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXdoPivotIn(lp.m, &mm, 1), KXERR_ROW_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXdoPivotIn(lp.m, nullptr, 1), KXERR_ILLEGAL_NULL_POINTER);
    // a nonbasic row whose position holds a slack has no column there
    int r_noc = -1, r_col = -1;
    for (int r = 0; r < mm; ++r) {
        if (lp.rs[r] >= 0) continue;
        if (lp.head[r] >= n && r_noc < 0) r_noc = r;
        if (lp.head[r] < n && r_col < 0) r_col = r;
    }
    if (r_noc >= 0) {
        EXPECT_EQ(KXdoPivotIn(lp.m, &r_noc, 1), KXERR_INVALID_BASIS);
    }
    ASSERT_GE(r_col, 0);
    const int col = lp.head[r_col];
    ASSERT_EQ(KXdoPivotIn(lp.m, &r_col, 1), 0);
    ASSERT_TRUE(lp.basis());
    EXPECT_EQ(lp.rs[r_col], r_col);
    EXPECT_LT(lp.cs[col], 0);

    std::vector<int> cols(n);
    for (int j = 0; j < n; ++j) cols[j] = j;
    EXPECT_EQ(KXdoPivotOut(lp.m, cols.data(), n), KXERR_ERROR_IN_INPUT);
    // a nonbasic column is skipped; a failing exchange does not stop the
    // loop, and the last exchange's code is returned
    int nb = 0, b1 = 0, b2;
    while (lp.cs[nb] >= 0) ++nb;
    while (lp.cs[b1] < 0) ++b1;
    b2 = b1 + 1;
    while (lp.cs[b2] < 0) ++b2;
    int fake = nb + 1;
    while (lp.cs[fake] >= 0) ++fake;
    lp.m->sol->col_status[fake] = lp.cs[b1];   // the record claims it basic; the instance does not
    int list[] = {nb, b1, fake, b2};
    EXPECT_EQ(KXdoPivotOut(lp.m, list, 4), 0);
    lp.m->sol->col_status[fake] = -1;
    ASSERT_TRUE(lp.basis());
    EXPECT_LT(lp.cs[b1], 0);
    EXPECT_LT(lp.cs[b2], 0);
    EXPECT_EQ(lp.cs[nb], -1);
    int list2[] = {fake};
    lp.m->sol->col_status[fake] = 0;
    EXPECT_NE(KXdoPivotOut(lp.m, list2, 1), 0);
    lp.m->sol->col_status[fake] = -1;
}

} // namespace
