// Basis solves on the final basis of netlib solves, checked against the
// explicit basis matrix, with default scaling, without scaling and with the
// 'G' rows held negated; their errors and bad input.
#include <gtest/gtest.h>

#include <random>

#include "model/model.h"
#include "simplex/glp.h"
#include "optimize/services/basis_services.h"
#include "netlib_lp.h"

namespace {

constexpr int kOprfreeNegateG = 65536;
constexpr int kXmodeObjRow = 4;

struct BasisSolves : ::testing::Test {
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
    // Reads and solves by the dual simplex with one parameter set.
    void solve(const std::string &name, int param = 0, int value = 0)
    {
        lp.release();
        ASSERT_EQ(lp.read(env, name), 0) << name;
        if (param) KXsetModelIntParameter(lp.m, param, value);
        int status = 0;
        ASSERT_EQ(KXoptimize(lp.m, KX_METHOD_DSIMPLEX, &status), 0) << name;
        ASSERT_EQ(status, 2) << name;
        lp.data();
        ASSERT_TRUE(lp.basis()) << name;
    }
    // B y - a for y indexed by position.
    std::vector<double> residual_ftran(const std::vector<double> &y, const std::vector<double> &rhs) const
    {
        std::vector<double> r(lp.rows, 0.0);
        for (int p = 0; p < lp.rows; ++p)
            if (y[p] != 0.0) lp.add_column(lp.head[p], y[p], r);
        for (int i = 0; i < lp.rows; ++i) r[i] -= rhs[i];
        return r;
    }
    void check_ftran(const std::string &what, std::vector<int> ind, std::vector<double> val)
    {
        const int mm = lp.rows;
        std::vector<double> rhs = densify(static_cast<int>(ind.size()), ind.data(), val.data(), mm);
        int cnt = static_cast<int>(ind.size()), oc = -1;
        std::vector<int> oi(mm + 1, -7);
        std::vector<double> ov(mm + 1, 0.0);
        ASSERT_EQ(KXdoFTRAN(lp.m, &cnt, ind.data(), val.data(), &oc, oi.data(), ov.data()), 0) << what;
        ASSERT_GE(oc, 0);
        ASSERT_LE(oc, mm);
        if (oc == mm) {
            for (int p = 0; p < mm; ++p) ASSERT_EQ(oi[p], p) << what;
        }
        std::vector<double> y = densify(oc, oi.data(), ov.data(), mm);
        const double tol = 1e-9 * (1 + inf_norm(rhs) + lp.bnorm() * inf_norm(y));
        EXPECT_LE(inf_norm(residual_ftran(y, rhs)), tol) << what;
    }
    void check_all(const std::string &name)
    {
        const int mm = lp.rows;
        for (int j = 0; j < lp.n; ++j) {
            std::vector<int> ind(lp.idx.begin() + lp.beg[j], lp.idx.begin() + lp.beg[j] + lp.len[j]);
            std::vector<double> val(lp.a.begin() + lp.beg[j], lp.a.begin() + lp.beg[j] + lp.len[j]);
            check_ftran(name + " column " + std::to_string(j), ind, val);
            if (lp.cs[j] >= 0) {
                // a basic column's own column: the unit vector at its position
                int cnt = static_cast<int>(ind.size()), oc = 0;
                std::vector<int> oi(mm);
                std::vector<double> ov(mm);
                ASSERT_EQ(KXdoFTRAN(lp.m, &cnt, ind.data(), val.data(), &oc, oi.data(), ov.data()), 0);
                std::vector<double> y = densify(oc, oi.data(), ov.data(), mm);
                for (int p = 0; p < mm; ++p) EXPECT_NEAR(y[p], p == lp.cs[j] ? 1.0 : 0.0, 1e-9) << name << " " << j;
            }
        }
        std::mt19937 rng(12345);
        for (int t = 0; t < 20; ++t) {
            std::vector<int> ind;
            std::vector<double> val;
            for (int i = 0; i < mm; ++i)
                if (rng() % 5 == 0) {
                    ind.push_back(i);
                    val.push_back(static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 100.0);
                }
            check_ftran(name + " random " + std::to_string(t), ind, val);
        }
        for (int p = 0; p < mm; ++p) {
            int cnt = 1, ip = p, oc = 0;
            double one = 1.0;
            std::vector<int> oi(mm);
            std::vector<double> ov(mm);
            ASSERT_EQ(KXdoBTRAN(lp.m, &cnt, &ip, &one, &oc, oi.data(), ov.data()), 0);
            ASSERT_LE(oc, mm);
            std::vector<double> y = densify(oc, oi.data(), ov.data(), mm);
            double worst = 0;
            for (int q = 0; q < mm; ++q) worst = std::max(worst, std::fabs(lp.dot_column(lp.head[q], y) - (q == p)));
            EXPECT_LE(worst, 1e-9 * (2 + lp.bnorm() * inf_norm(y))) << name << " position " << p;
        }
    }
};

TEST_F(BasisSolves, MatchTheExplicitBasisUnderEveryInstanceForm)
{
    const char *names[] = {"afiro", "sc50a", "adlittle", "blend", "kb2", "share2b",
                           "recipe", "stocfor1", "boeing2", "e226", "modszk1"};
    struct Form { const char *label; int param, value; } forms[] = {
        {"default", 0, 0}, {"unscaled", KX_IPARAM_LP_SCALE, 0}, {"G negated", KX_IPARAM_LP_OPRFREE, kOprfreeNegateG}};
    for (const Form &f : forms)
        for (const char *name : names) {
            SCOPED_TRACE(std::string(name) + " " + f.label);
            solve(name, f.param, f.value);
            check_all(name);
        }
}

// x1 bounded only above (held negated), x2 free, rows of type L, G and E.
TEST_F(BasisSolves, FixtureWithNegatedAndFreeColumns)
{
    int err = 0;
    for (int form = 0; form < 2; ++form) {
        lp.release();
        lp.m = KXcreateModel(env, &err);
        KXsetModelIntParameter(lp.m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(lp.m, KX_IPARAM_LP_PRELEVEL, 0);
        if (form) KXsetModelIntParameter(lp.m, KX_IPARAM_LP_OPRFREE, kOprfreeNegateG);
        // min x0 - x1 + x2: x0 + x1 + x2 <= 10, x0 - x1 >= -4, x1 + 2 x2 = 3
        const double c[] = {1, -1, 1}, b[] = {10, -4, 3}, a[] = {1, 1, 1, -1, 1, 1, 2};
        const int beg[] = {0, 2, 5, 7}, rows[] = {0, 1, 0, 1, 2, 0, 2};
        const double lo[] = {0, -1e30, -1e30}, up[] = {1e30, 5, 1e30};
        ASSERT_EQ(KXloadLPData(lp.m, 3, 3, 1, 0.0, c, b, "LGE", 7, beg, nullptr, a, rows, lo, up), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(lp.m, KX_METHOD_PSIMPLEX, &status), 0);
        ASSERT_EQ(status, 2);
        lp.data();
        ASSERT_TRUE(lp.basis());
        check_all("fixture");
    }
}

TEST_F(BasisSolves, ErrorsAndBadInput)
{
    int cnt = 1, ind = 0, oc = 0, oi[64];
    double val = 1, ov[64];
    EXPECT_EQ(KXdoFTRAN(nullptr, &cnt, &ind, &val, &oc, oi, ov), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXdoBTRAN(nullptr, &cnt, &ind, &val, &oc, oi, ov), KXERR_ILLEGAL_NULL_POINTER);
    ASSERT_EQ(lp.read(env, "afiro"), 0);
    EXPECT_EQ(KXdoFTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE); // never solved
    EXPECT_EQ(is_tran_ok(lp.m), 0);
    solve("afiro");
    EXPECT_EQ(is_tran_ok(lp.m), 1);
    const int mm = lp.rows;
    ASSERT_LE(mm + 1, 64);
    std::vector<int> all(mm + 1);
    std::vector<double> ones(mm + 1, 1.0);
    for (int i = 0; i <= mm; ++i) all[i] = i;
    struct Case { const char *what; int count; std::vector<int> ind; int want; } cases[] = {
        {"count -1", -1, {0}, KXERR_INDEX_OUT_OF_RANGE},
        {"count m+1", mm + 1, all, KXERR_INDEX_OUT_OF_RANGE},
        {"index -1", 2, {3, -1}, KXERR_INDEX_OUT_OF_RANGE},
        {"index m", 2, {0, mm}, KXERR_INDEX_OUT_OF_RANGE},
        {"twice", 3, {4, 5, 4}, KXERR_INDEX_OUT_OF_RANGE},
        {"count m", mm, all, 0},
    };
    for (auto &k : cases)
        for (int dir = 0; dir < 2; ++dir) {
            int c2 = k.count, o2 = -5;
            std::vector<int> oi2(mm + 1, -9);
            std::vector<double> ov2(mm + 1, -9);
            auto call = dir ? KXdoBTRAN : KXdoFTRAN;
            EXPECT_EQ(call(lp.m, &c2, k.ind.data(), ones.data(), &o2, oi2.data(), ov2.data()), k.want) << k.what;
            if (k.want) {
                EXPECT_EQ(o2, -5) << k.what;
                EXPECT_EQ(oi2[0], -9) << k.what;
            }
        }
    // the next good call is still exact (scratch marks cleared)
    check_all("afiro after bad input");
    int two = 2;
    EXPECT_EQ(KXdoFTRAN(lp.m, &two, nullptr, ones.data(), &oc, oi, ov), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXdoBTRAN(lp.m, &two, all.data(), nullptr, &oc, oi, ov), KXERR_ILLEGAL_NULL_POINTER);
    // after a pivot: no solves until the next solve
    int j = 0;
    while (j < lp.n && lp.cs[j] >= 0) ++j;
    ASSERT_LT(j, lp.n);
    int p = 0;
    while (lp.head[p] < 0) ++p;
    ASSERT_EQ(KXdoPivotij(lp.m, j, lp.head[p], -1), 0);
    EXPECT_EQ(is_tran_ok(lp.m), 0);
    EXPECT_EQ(KXdoFTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXdoBTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    KXfreeSolverMemory(lp.m);
    EXPECT_EQ(KXdoFTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    // a run stopped on the iteration limit leaves no final basis
    KXsetModelIntParameter(lp.m, KX_IPARAM_LP_ITRLMT, 1);
    int status = 0;
    KXoptimize(lp.m, KX_METHOD_DSIMPLEX, &status);
    EXPECT_EQ(is_tran_ok(lp.m), 0);
    EXPECT_EQ(KXdoFTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
}

TEST_F(BasisSolves, InstanceWithTheObjectiveRowHasOtherDimensions)
{
    lp.release();
    ASSERT_EQ(lp.read(env, "afiro"), 0);
    KXsetModelIntParameter(lp.m, KX_IPARAM_LP_XMODE, kXmodeObjRow);
    int status = 0;
    ASSERT_EQ(KXoptimize(lp.m, KX_METHOD_DSIMPLEX, &status), 0);
    ASSERT_NE(lp.m->glp, nullptr);
    if (lp.m->glp->m == lp.m->n_cons) GTEST_SKIP() << "the solve kept no objective row";
    int cnt = 1, ind = 0, oc = -3, oi[64];
    double val = 1, ov[64];
    EXPECT_EQ(KXdoFTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXdoBTRAN(lp.m, &cnt, &ind, &val, &oc, oi, ov), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(oc, -3);
    EXPECT_EQ(KXdoPivotij(lp.m, 0, 1, -1), KXERR_INTERNAL_ERROR);
}

} // namespace
