// A right-hand side at or beyond 1e30 in magnitude means "no limit", as an
// infinite column bound does: the model stores +-1e30 and such a row never
// binds, whether it came with the load, from KXmodifyRHS or from
// KXaddConstraints, on every method with and without presolve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "api_fixture.h"
#include "korva.h"

namespace {

// min -x - 2y  s.t.  A: x + y <= 10,  B: x - y (the row under test),
// 0 <= x, 0 <= y <= 3.  Without B the optimum is x = 7, y = 3: -13.
constexpr double kOpt = -13.0;
const double kCost[] = {-1.0, -2.0};
const double kLower[] = {0.0, 0.0}, kUpper[] = {1e30, 3.0};
const int kBeg[] = {0, 2, 4};
const int kRows[] = {0, 1, 0, 1};
const double kCoef[] = {1.0, 1.0, 1.0, -1.0};

struct Case {
    char type;
    double rhs;
    double stored;
};
const Case kCases[] = {{'L', 1e31, 1e30},       {'L', HUGE_VAL, 1e30},        {'L', 1e30, 1e30},
                       {'G', -1e31, -1e30},     {'G', -HUGE_VAL, -1e30},      {'G', -1e30, -1e30}};

std::string label(const Case &c) { return std::string(1, c.type) + " " + std::to_string(c.rhs); }

void expect_optimum_everywhere(KXmodel m)
{
    for (int level : {254, 0})
        for (int method : {KX_METHOD_FREE, KX_METHOD_PSIMPLEX, KX_METHOD_DSIMPLEX}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", presolve level " + std::to_string(level));
            ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, level), 0);
            ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_SOLVER_RESTART, 1), 0);
            expect_lp_optimum(m, kOpt, method);
        }
}

void expect_stored(KXmodel m, int row, double v)
{
    char t = 0;
    double b = 0.0;
    ASSERT_EQ(KXgetConstraintDatai(m, row, &t, nullptr, &b), 0);
    EXPECT_EQ(b, v);
}

class InfiniteRhs : public ApiEnvTest<> {
protected:
    KXmodel load(char type_b, double rhs_b)
    {
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        const double b[] = {10.0, rhs_b};
        const char types[] = {'L', type_b, '\0'};
        EXPECT_EQ(KXloadLPData(m, 2, 2, 1, 0.0, kCost, b, types, 4, kBeg, nullptr, kCoef, kRows, kLower, kUpper), 0);
        return m;
    }
};

TEST_F(InfiniteRhs, LoadedRowNeverBinds)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(label(c));
        KXmodel m = load(c.type, c.rhs);
        expect_stored(m, 1, c.stored);
        expect_optimum_everywhere(m);
        KXdeleteModel(&m);
    }
}

TEST_F(InfiniteRhs, ModifiedRowNeverBinds)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(label(c));
        // B starts binding (x - y <= 0 or x - y >= 6), is solved, then opened.
        KXmodel m = load(c.type, c.type == 'L' ? 0.0 : 6.0);
        int status = -1;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
        const int row = 1;
        ASSERT_EQ(KXmodifyRHS(m, 1, &row, &c.rhs), 0);
        expect_stored(m, 1, c.stored);
        expect_optimum_everywhere(m);
        KXdeleteModel(&m);
    }
}

TEST_F(InfiniteRhs, AddedRowNeverBinds)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(label(c));
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        const double b[] = {10.0};
        const int beg[] = {0, 1, 2}, rows[] = {0, 0};
        const double coef[] = {1.0, 1.0};
        ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, kCost, b, "L", 2, beg, nullptr, coef, rows, kLower, kUpper), 0);
        const int rbeg[] = {0, 2}, cols[] = {0, 1};
        const double vals[] = {1.0, -1.0};
        ASSERT_EQ(KXaddConstraints(m, 1, &c.type, nullptr, rbeg, vals, cols, &c.rhs), 0);
        expect_stored(m, 1, c.stored);
        expect_optimum_everywhere(m);
        KXdeleteModel(&m);
    }
}

}  // namespace
