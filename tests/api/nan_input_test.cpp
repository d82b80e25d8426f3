// NaN from a host's arithmetic is refused with 2047 by every loading and
// modifying call that takes numbers, before anything changes: one NaN in
// each number argument, the model read back unchanged (or still empty for a
// load) and still solving to its optimum.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "korva.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// min -x - 2y  s.t.  x + y <= 10,  x - y >= -8,  0 <= x, 0 <= y <= 3: -13.
struct Lp {
    double c[2] = {-1.0, -2.0}, b[2] = {10.0, -8.0}, l[2] = {0.0, 0.0}, u[2] = {1e30, 3.0};
    double a[4] = {1.0, 1.0, 1.0, -1.0};
    double objconst = 0.0;
    int beg[3] = {0, 2, 4}, rows[4] = {0, 1, 0, 1};
    int load(KXmodel m) const { return KXloadLPData(m, 2, 2, 1, objconst, c, b, "LG", 4, beg, nullptr, a, rows, l, u); }
};

// Everything the queries show of a loaded model.
struct Snapshot {
    int sense = 0;
    int dims[11] = {};
    double objconst = 0.0;
    std::vector<double> c, b, a, l, u, qc;
    std::vector<char> type;
    std::vector<int> beg, len, row;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snap(KXmodel m)
{
    Snapshot s;
    int *d = s.dims;
    EXPECT_EQ(KXgetDimensions(m, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[8], &d[9], &d[10]), 0);
    const int n = d[0], rows = d[1], nz = d[3];
    s.c.resize(n);
    s.l.resize(n);
    s.u.resize(n);
    s.b.resize(rows);
    s.type.resize(rows + 1);
    s.beg.resize(n + 1);
    s.len.resize(n);
    s.row.resize(nz);
    s.a.resize(nz);
    EXPECT_EQ(KXgetLPData(m, &s.sense, &s.objconst, s.c.data(), s.b.data(), s.type.data(), s.beg.data(), s.len.data(),
                          s.a.data(), s.row.data(), s.l.data(), s.u.data()),
              0);
    if (d[4] > 0) {
        std::vector<int> r(d[4]), c1(d[4]), c2(d[4]);
        s.qc.resize(d[4]);
        EXPECT_EQ(KXgetQCData(m, r.data(), c1.data(), c2.data(), s.qc.data()), 0);
    }
    return s;
}

class NanInput : public ApiEnvTest<> {};

TEST_F(NanInput, LoadRefusesEveryNumberArrayAndLeavesTheModelEmpty)
{
    const std::vector<std::pair<std::string, std::function<void(Lp &)>>> cases = {
        {"objective", [](Lp &p) { p.c[1] = NaN; }},       {"rhs", [](Lp &p) { p.b[0] = NaN; }},
        {"coefficient", [](Lp &p) { p.a[3] = NaN; }},     {"lower", [](Lp &p) { p.l[1] = NaN; }},
        {"upper", [](Lp &p) { p.u[0] = NaN; }},           {"constant", [](Lp &p) { p.objconst = NaN; }},
    };
    for (const auto &[name, spoil] : cases) {
        SCOPED_TRACE(name);
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        Lp bad;
        spoil(bad);
        EXPECT_EQ(bad.load(m), KXERR_VALUES_OUT_OF_RANGE);
        int n = 0;
        EXPECT_EQ(KXgetDimensions(m, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
                  KXERR_INFO_NOT_AVAILABLE);
        ASSERT_EQ(Lp().load(m), 0);
        expect_lp_optimum(m, -13.0);
        KXdeleteModel(&m);
    }
}

TEST_F(NanInput, ModificationsRefuseBeforeAnythingChanges)
{
    const int one = 1, zero = 0;
    const int two[] = {0, 1};
    const double nan1[] = {NaN}, ok_nan[] = {5.0, NaN};
    const int rbeg[] = {0, 2}, rcols[] = {0, 1};
    const double rcoef_bad[] = {1.0, NaN}, rcoef[] = {1.0, 1.0}, rhs20[] = {20.0};
    const int cbeg[] = {0, 2}, crows[] = {0, 1};
    const double ccoef_bad[] = {NaN, 1.0}, ccoef[] = {1.0, 1.0}, c1[] = {1.0}, l1[] = {0.0}, u1[] = {4.0};
    const int qr[] = {-1}, qc1[] = {0}, qc2[] = {0};
    const int scol[] = {0};
    const double s_l[] = {1.0}, s_u[] = {5.0};
    const int nbeg[] = {0, 1}, nlen[] = {1, 0};
    const double kOneVal[] = {1.0};
    const std::vector<std::pair<std::string, std::function<int(KXmodel)>>> calls = {
        {"lower bounds", [&](KXmodel m) { return KXmodifyLowerBounds(m, 2, two, ok_nan); }},
        {"upper bounds", [&](KXmodel m) { return KXmodifyUpperBounds(m, 2, two, ok_nan); }},
        {"rhs", [&](KXmodel m) { return KXmodifyRHS(m, 2, two, ok_nan); }},
        {"objective", [&](KXmodel m) { return KXmodifyObjective(m, 2, two, ok_nan); }},
        {"objective constant", [&](KXmodel m) { return KXmodifyObjConstant(m, NaN); }},
        {"column coefficients", [&](KXmodel m) { return KXmodifyAj(m, 1, 2, two, ok_nan); }},
        {"new row coefficient", [&](KXmodel m) { return KXaddConstraints(m, 1, "L", nullptr, rbeg, rcoef_bad, rcols, rhs20); }},
        {"new row rhs", [&](KXmodel m) { return KXaddConstraints(m, 1, "L", nullptr, rbeg, rcoef, rcols, nan1); }},
        {"new column coefficient",
         [&](KXmodel m) { return KXaddVariables(m, 1, nullptr, nullptr, cbeg, nullptr, ccoef_bad, crows, c1, l1, u1); }},
        {"new column cost",
         [&](KXmodel m) { return KXaddVariables(m, 1, nullptr, nullptr, cbeg, nullptr, ccoef, crows, nan1, l1, u1); }},
        {"new column lower",
         [&](KXmodel m) { return KXaddVariables(m, 1, nullptr, nullptr, cbeg, nullptr, ccoef, crows, c1, nan1, u1); }},
        {"new column upper",
         [&](KXmodel m) { return KXaddVariables(m, 1, nullptr, nullptr, cbeg, nullptr, ccoef, crows, c1, l1, nan1); }},
        {"quadratic load", [&](KXmodel m) { return KXloadQCData(m, 1, qr, qc1, qc2, nan1); }},
        {"quadratic terms", [&](KXmodel m) { return KXaddQCterms(m, 1, qr, qc1, qc2, nan1); }},
        {"semicontinuous lower", [&](KXmodel m) { return KXloadSemiContData(m, 1, scol, nan1, s_u); }},
        {"semicontinuous upper", [&](KXmodel m) { return KXloadSemiContData(m, 1, scol, s_l, nan1); }},
        {"nonlinear objective", [&](KXmodel m) { return KXaddNLPobj(m, 1, &zero, nan1); }},
        {"nonlinear entries", [&](KXmodel m) { return KXaddNLPAj(m, 0, 1, &one, nan1); }},
        {"nonlinear structure", [&](KXmodel m) { return KXloadNLPData(m, nbeg, nlen, nan1, &zero, 0, nullptr, nullptr); }},
        {"nonlinear objective load",
         [&](KXmodel m) { return KXloadNLPData(m, nbeg, nlen, kOneVal, &zero, 1, &zero, nan1); }},
    };
    for (const auto &[name, call] : calls) {
        SCOPED_TRACE(name);
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        ASSERT_EQ(Lp().load(m), 0);
        expect_lp_optimum(m, -13.0);
        const Snapshot before = snap(m);
        EXPECT_EQ(call(m), KXERR_VALUES_OUT_OF_RANGE);
        EXPECT_TRUE(snap(m) == before);
        expect_lp_optimum(m, -13.0);
        KXdeleteModel(&m);
    }
}

TEST_F(NanInput, StartPointsAreRefusedAndNothingIsStored)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_EQ(Lp().load(m), 0);
    const double point[] = {1.0, NaN};
    const int cols[] = {0, 1};
    EXPECT_EQ(KXloadVarStartPoint(m, point), KXERR_VALUES_OUT_OF_RANGE);
    EXPECT_EQ(KXloadMIPVarStartPoint(m, point), KXERR_VALUES_OUT_OF_RANGE);
    EXPECT_EQ(KXloadVarStartPointPartial(m, 2, cols, point), KXERR_VALUES_OUT_OF_RANGE);
    EXPECT_EQ(KXloadPrimalStartPoint(m, 2, cols, point), KXERR_VALUES_OUT_OF_RANGE);
    // With an integer column the partial point goes to the MIP store.
    const int j = 1;
    ASSERT_EQ(KXmodifyVariableType(m, 1, &j, "I"), 0);
    EXPECT_EQ(KXloadPrimalStartPoint(m, 1, &j, point + 1), KXERR_VALUES_OUT_OF_RANGE);
    double x[2] = {};
    int count = 0, ndx[2] = {}, ivals[2] = {};
    EXPECT_EQ(KXgetVarStartPoint(m, x), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetMIPVarStartPoint(m, x), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetVarStartPointPartial(m, &count, ndx, x), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetMIPVarStartPointPartial(m, &count, ndx, ivals), KXERR_INFO_NOT_AVAILABLE);
    KXdeleteModel(&m);
}

TEST_F(NanInput, ConeAlphaIsRefused)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    // Three free columns for one power cone.
    const double c[] = {0.0, 0.0, 0.0}, l[] = {-1e30, -1e30, -1e30};
    const int beg[] = {0, 0, 0, 0};
    ASSERT_EQ(KXloadLPData(m, 0, 3, 1, 0.0, c, nullptr, nullptr, 0, beg, nullptr, nullptr, nullptr, l, nullptr), 0);
    const int cbeg[] = {0, 3}, cols[] = {0, 1, 2};
    const double nan1[] = {NaN}, half[] = {0.5};
    EXPECT_EQ(KXloadConeData(m, 1, "P", nan1, cbeg, cols), KXERR_VALUES_OUT_OF_RANGE);
    EXPECT_EQ(KXaddCones(m, 1, "P", nan1, nullptr, cbeg, cols), KXERR_VALUES_OUT_OF_RANGE);
    int n_cones = -1;
    ASSERT_EQ(KXgetDimensions(m, nullptr, nullptr, &n_cones, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
              0);
    EXPECT_EQ(n_cones, 0);
    ASSERT_EQ(KXloadConeData(m, 1, "P", half, cbeg, cols), 0);
    EXPECT_EQ(KXmodifyCone(m, 'P', 0, 3, cols, NaN), KXERR_VALUES_OUT_OF_RANGE);
    char type = 0;
    double alpha = 0.0;
    int nnz = 0;
    int members[3] = {};
    ASSERT_EQ(KXgetConeDatai(m, 0, &type, &alpha, &nnz, members), 0);
    EXPECT_EQ(alpha, 0.5);
    KXdeleteModel(&m);
}

}  // namespace
