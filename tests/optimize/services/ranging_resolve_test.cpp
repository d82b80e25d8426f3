// Ranges checked against re-solves on netlib models: a move of 0.99 of a
// range keeps the optimal basis (no iteration, objective moving at the
// dual or primal rate), a move of 1.01 of it plus 1e-3 does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "netlib_lp.h"

#if defined(KORVA_TEST_HOOKS)
extern "C" void kxi_test_objrange_no_rowcopy(int on);
#endif

namespace {

const char *const kModels[] = {"afiro", "sc50a", "sc105", "adlittle", "blend", "kb2", "share2b",
                               "recipe", "stocfor1", "scagr7", "boeing2", "israel", "brandy", "e226"};

struct Ranging : ::testing::Test {
    KXenv env = nullptr;
    NetlibLP lp;
    double z = 0;
    std::vector<double> x, y;
    int checked_inside = 0, checked_outside = 0;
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
    void solve(const std::string &name)
    {
        lp.release();
        ASSERT_EQ(lp.read(env, name), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(lp.m, KX_METHOD_DSIMPLEX, &status), 0);
        ASSERT_EQ(status, 2);
        lp.data();
        ASSERT_TRUE(lp.basis());
        z = lp.info_d(KX_DINFO_POBJ);
        x.assign(lp.n, 0);
        y.assign(lp.rows, 0);
        KXgetPrimalSolution(lp.m, x.data());
        KXgetDualSolution(lp.m, y.data());
    }
    // Re-solve from the optimal basis after change(delta); undo() restores.
    // Returns iterations (-1 when not optimal) and the objective.
    int resolve(int method, double *obj)
    {
        EXPECT_EQ(KXloadBasis(lp.m, lp.cs.data(), lp.rs.data()), 0);
        int status = 0;
        const int rc = KXoptimize(lp.m, method, &status);
        *obj = lp.info_d(KX_DINFO_POBJ);
        if (rc != 0 || status != 2) return -1;
        return lp.info_i(KX_IINFO_SIM_ITER);
    }
    // Checks both moves of one range R in direction dir (+1 or -1).
    void check_moves(const std::string &what, double R, int dir, double rate, int method,
                     const std::function<void(double)> &change, bool outside_too = true)
    {
        if (!(R >= 1e-4 && R < 1e30)) return;
        const double inside = dir * 0.99 * R;
        change(inside);
        double obj = 0;
        const int it = resolve(method, &obj);
        EXPECT_EQ(it, 0) << what << " inside move " << inside;
        if (!std::isnan(rate)) {
            EXPECT_NEAR(obj, z + rate * inside, 1e-7 * (1 + std::fabs(z))) << what << " inside move " << inside;
        }
        ++checked_inside;
        change(0.0);
        if (!outside_too) return;
        const double outside = dir * (1.01 * R + 1e-3);
        change(outside);
        const int it2 = resolve(method, &obj);
        EXPECT_NE(it2, 0) << what << " outside move " << outside;
        ++checked_outside;
        change(0.0);
    }
};

TEST_F(Ranging, ConstraintRangesAgainstResolves)
{
    for (const char *name : kModels) {
        SCOPED_TRACE(name);
        solve(name);
        std::vector<double> dec(lp.rows, -1), inc(lp.rows, -1);
        ASSERT_EQ(KXgetConstraintRanges(lp.m, dec.data(), inc.data()), 0);
        for (int k = 0; k < lp.rows; ++k) {
            ASSERT_GE(dec[k], 0) << k;
            ASSERT_GE(inc[k], 0) << k;
            const double b0 = lp.b[k];
            auto change = [&](double d) {
                const double v = b0 + d;
                ASSERT_EQ(KXmodifyRHS(lp.m, 1, &k, &v), 0);
            };
            const std::string what = std::string(name) + " row " + std::to_string(k);
            check_moves(what + " dec", dec[k], -1, y[k], KX_METHOD_DSIMPLEX, change);
            check_moves(what + " inc", inc[k], +1, y[k], KX_METHOD_DSIMPLEX, change);
        }
    }
    EXPECT_GT(checked_inside, 0);
    std::printf("constraint ranges checked: %d inside, %d outside\n", checked_inside, checked_outside);
}

// The nonbasic variable that limits the objective range of basic column j
// on one side (+1 increase, -1 decrease) is a fixed column: the ratio test
// keeps such columns, so that side is conservative.
bool limited_by_fixed(const NetlibLP &lp, const std::vector<double> &dj, const std::vector<double> &y, int j, int side,
                      double R)
{
    const int mm = lp.rows;
    int cnt = 1, p = lp.cs[j], oc = 0;
    double one = 1;
    std::vector<int> oi(mm);
    std::vector<double> ov(mm);
    if (KXdoBTRAN(lp.m, &cnt, &p, &one, &oc, oi.data(), ov.data()) != 0) return false;
    const std::vector<double> rho = densify(oc, oi.data(), ov.data(), mm);
    for (int v = 0; v < lp.n + mm; ++v) {
        const int st = lp.status_of(v);
        if (st >= 0) continue;
        double a = lp.dot_column(v, rho);
        double t = v < lp.n ? dj[v] : -y[v - lp.n] * lp.slack_coef(v - lp.n);
        const bool fixed = v < lp.n && lp.l[v] == lp.u[v];
        if (st == -2 || (fixed && t < 0)) {
            a = -a;
            t = -t;
        }
        if (std::fabs(a) <= 1e-7) continue;
        const double q = t / a;
        const bool limits = side > 0 ? a > 0 : a < 0;
        if (limits && std::fabs(std::fabs(q) - R) <= 1e-9 * (1 + R) && v < lp.n && lp.l[v] == lp.u[v]) return true;
    }
    return false;
}

TEST_F(Ranging, ObjectiveRangesAgainstResolves)
{
    int outside_skipped = 0;
    for (const char *name : kModels) {
        SCOPED_TRACE(name);
        solve(name);
        std::vector<double> dec(lp.n, -1), inc(lp.n, -1), dj(lp.n);
        KXgetReducedCosts(lp.m, dj.data());
        ASSERT_EQ(KXgetObjectiveRanges(lp.m, dec.data(), inc.data()), 0);
        std::vector<char> fixed_dec(lp.n), fixed_inc(lp.n);
        for (int j = 0; j < lp.n; ++j)
            if (lp.cs[j] >= 0) {
                fixed_dec[j] = limited_by_fixed(lp, dj, y, j, -1, dec[j]);
                fixed_inc[j] = limited_by_fixed(lp, dj, y, j, +1, inc[j]);
            }
        for (int j = 0; j < lp.n; ++j) {
            ASSERT_GE(dec[j], 0) << j;
            ASSERT_GE(inc[j], 0) << j;
            const double c0 = lp.c[j];
            auto change = [&](double d) {
                const double v = c0 + d;
                ASSERT_EQ(KXmodifyObjective(lp.m, 1, &j, &v), 0);
            };
            const std::string what = std::string(name) + " column " + std::to_string(j);
            // a fixed nonbasic column never enters, whatever its cost
            if (lp.cs[j] < 0 && lp.l[j] == lp.u[j]) fixed_dec[j] = fixed_inc[j] = 1;
            outside_skipped += fixed_dec[j] + fixed_inc[j];
            check_moves(what + " dec", dec[j], -1, x[j], KX_METHOD_PSIMPLEX, change, !fixed_dec[j]);
            check_moves(what + " inc", inc[j], +1, x[j], KX_METHOD_PSIMPLEX, change, !fixed_inc[j]);
        }
    }
    std::printf("objective ranges checked: %d inside, %d outside, %d limited by fixed columns\n", checked_inside,
                checked_outside, outside_skipped);
}

TEST_F(Ranging, BoundRangesAgainstResolves)
{
    for (const char *name : {"afiro", "kb2", "boeing2", "e226"}) {
        SCOPED_TRACE(name);
        solve(name);
        std::vector<double> dec(lp.n, -1), inc(lp.n, -1);
        ASSERT_EQ(KXgetBoundRanges(lp.m, dec.data(), inc.data()), 0);
        for (int j = 0; j < lp.n; ++j) {
            ASSERT_GE(dec[j], 0) << j;
            ASSERT_GE(inc[j], 0) << j;
            const int st = lp.cs[j];
            if (st == -3 || st == -4) continue;
            const double l0 = lp.l[j], u0 = lp.u[j];
            auto move_lower = [&](double d) {
                const double v = l0 + d;
                ASSERT_EQ(KXmodifyLowerBounds(lp.m, 1, &j, &v), 0);
            };
            auto move_upper = [&](double d) {
                const double v = u0 + d;
                ASSERT_EQ(KXmodifyUpperBounds(lp.m, 1, &j, &v), 0);
            };
            const std::string what = std::string(name) + " column " + std::to_string(j);
            // the basis stays optimal (no iteration); the objective is not compared
            const double rate = std::nan("");
            if (st >= 0) {
                check_moves(what + " upper down", dec[j], -1, 0.0, KX_METHOD_DSIMPLEX, move_upper);
                check_moves(what + " lower up", inc[j], +1, 0.0, KX_METHOD_DSIMPLEX, move_lower);
            } else if (st == -1) {
                check_moves(what + " lower down", dec[j], -1, rate, KX_METHOD_DSIMPLEX, move_lower);
                check_moves(what + " lower up", inc[j], +1, rate, KX_METHOD_DSIMPLEX, move_lower);
            } else {
                check_moves(what + " upper down", dec[j], -1, rate, KX_METHOD_DSIMPLEX, move_upper);
                check_moves(what + " upper up", inc[j], +1, rate, KX_METHOD_DSIMPLEX, move_upper);
            }
        }
    }
    std::printf("bound ranges checked: %d inside, %d outside\n", checked_inside, checked_outside);
}

#if defined(KORVA_TEST_HOOKS)
TEST_F(Ranging, RowCopyAndDotProductPathsAgree)
{
    for (const char *name : kModels) {
        SCOPED_TRACE(name);
        solve(name);
        std::vector<double> d1(lp.n), i1(lp.n), d2(lp.n), i2(lp.n);
        ASSERT_EQ(KXgetObjectiveRanges(lp.m, d1.data(), i1.data()), 0);
        kxi_test_objrange_no_rowcopy(1);
        const int rc = KXgetObjectiveRanges(lp.m, d2.data(), i2.data());
        kxi_test_objrange_no_rowcopy(0);
        ASSERT_EQ(rc, 0);
        for (int j = 0; j < lp.n; ++j) {
            EXPECT_NEAR(d1[j], d2[j], 1e-12 * std::fmax(1.0, std::fabs(d1[j]))) << j;
            EXPECT_NEAR(i1[j], i2[j], 1e-12 * std::fmax(1.0, std::fabs(i1[j]))) << j;
        }
    }
}
#endif

} // namespace
