// Run control through the public calls on netlib models: solves stopped by
// a limit and resumed once it is raised, the result installed at a stop,
// calls made from inside the progress callback, and what the callback sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "e2e/lp_models.h"
#include "korva.h"

namespace {

const double kD2q06c = 1.2278421081E+05; // peers agree on this one; the netlib table is off in the 7th digit
const double k25fv47 = 5.5018458883E+03;
const double kAfiro = -4.6475314286E+02;

using lp_e2e::close_rel;

class Netlib : public ::testing::Test {
protected:
    KXmodel load(const std::string &name) { return env_.read("netlib/" + name + ".mps.gz"); }

    lp_e2e::ModelEnv env_;
};

double pobj(KXmodel m)
{
    double f = 0.0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    return f;
}

int iters(KXmodel m)
{
    int k = -1;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_SIM_ITER, &k), 0);
    return k;
}

// ---------------------------------------------------------------------------
// A limit stop, then the limit raised or lifted: the kept instance goes on
// under the new value and reaches the optimum of a cold solve.

struct Resume {
    const char *model;
    double optimum;
    bool time; // stopped by the time limit, else by the iteration limit
};

void PrintTo(const Resume &r, std::ostream *os) { *os << r.model << (r.time ? "/time" : "/iterations"); }

class LimitResume : public Netlib, public ::testing::WithParamInterface<Resume> {};

TEST_P(LimitResume, RaisedLimitResumesToTheColdOptimum)
{
    const Resume &c = GetParam();
    KXmodel cold = load(c.model);
    int status = -1;
    ASSERT_EQ(KXoptimize(cold, KX_METHOD_FREE, &status), 0);
    ASSERT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    const double fcold = pobj(cold);
    EXPECT_TRUE(close_rel(fcold, c.optimum, 1e-6)) << fcold;

    KXmodel m = load(c.model);
    if (c.time) {
        ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, 0.0), 0);
        EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), KXERR_TIME_LIMIT);
    } else {
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, 50), 0);
        EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), KXERR_ITER_LIMIT);
    }
    EXPECT_LE(iters(m), 51);

    // a higher limit that is still reached: the run goes on from the stop
    if (!c.time) {
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, 100), 0);
        EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), KXERR_ITER_LIMIT);
        EXPECT_GT(iters(m), 10) << "the raised limit did not reach the kept instance";
    }

    if (c.time)
        ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, 1e6), 0);
    else
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, -1), 0);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    EXPECT_TRUE(close_rel(pobj(m), fcold, 1e-9)) << pobj(m) << " against " << fcold;
}

INSTANTIATE_TEST_SUITE_P(Netlib, LimitResume,
                         ::testing::Values(Resume{"d2q06c", kD2q06c, false}, Resume{"25fv47", k25fv47, false},
                                           Resume{"25fv47", k25fv47, true}));

// A cutoff set after a stop ends the resumed dual run as cut off; switched
// off again, the run reaches the optimum. Tightened tolerances set after a
// stop hold in the answer.
TEST_F(Netlib, CutoffAndToleranceSetAfterAStopReachTheKeptInstance)
{
    KXmodel m = load("25fv47");
    int status = -1;
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, 50), 0);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, &status), KXERR_ITER_LIMIT);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, -1), 0);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_CUTOFFVAL, 0.5 * k25fv47), 0);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, &status), 0);
    EXPECT_EQ(status, KX_STATUS_CUTOFF);

    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_SOLVER_USECUTOFFVAL, 0), 0);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, 1e-9), 0);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_OPTTOL, 1e-9), 0);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    EXPECT_TRUE(close_rel(pobj(m), k25fv47, 1e-8)) << pobj(m);
    double pinf = 1.0, dinf = 1.0;
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_PINFEAS, &pinf), 0);
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_DINFEAS, &dinf), 0);
    EXPECT_LE(pinf, 1e-8);
    EXPECT_LE(dinf, 1e-8);
}

// ---------------------------------------------------------------------------
// What a stop installs: the current basic point, every value defined. Row
// activities recomputed from x agree with the installed slacks, and two
// stops of the same model at the same limit install the same vectors.

struct Point {
    std::vector<double> x, s;
};

Point stopped_point(KXmodel m, int limit)
{
    Point p;
    int status = -1, n = 0, k = 0;
    EXPECT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, limit), 0);
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), KXERR_ITER_LIMIT);
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &n), 0);
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS, &k), 0);
    p.x.assign(n, std::nan(""));
    p.s.assign(k, std::nan(""));
    EXPECT_EQ(KXgetPrimalSolution(m, p.x.data()), 0);
    EXPECT_EQ(KXgetSlacks(m, p.s.data()), 0);
    return p;
}

TEST_F(Netlib, LimitStopInstallsTheCurrentBasicPoint)
{
    KXmodel a = load("d2q06c");
    KXmodel b = load("d2q06c");
    const Point pa = stopped_point(a, 200);
    const Point pb = stopped_point(b, 200);
    ASSERT_EQ(pa.x.size(), pb.x.size());
    for (size_t j = 0; j < pa.x.size(); ++j) {
        ASSERT_TRUE(std::isfinite(pa.x[j])) << j;
        ASSERT_LT(std::fabs(pa.x[j]), 1e15) << j;
    }
    EXPECT_EQ(pa.x, pb.x);
    EXPECT_EQ(pa.s, pb.s);
    double pinf = -1.0;
    ASSERT_EQ(KXgetInfo(a, KX_DINFO_PINFEAS, &pinf), 0);
    EXPECT_TRUE(std::isfinite(pinf) && pinf >= 0.0 && pinf < 1e15) << pinf;

    int n = 0, k = 0, nz = 0, sense = 0;
    ASSERT_EQ(KXgetInfo(a, KX_IINFO_NUM_VARS, &n), 0);
    ASSERT_EQ(KXgetInfo(a, KX_IINFO_NUM_CONS, &k), 0);
    ASSERT_EQ(KXgetInfo(a, KX_IINFO_NUM_NONZ, &nz), 0);
    double objconst = 0.0;
    std::vector<double> c(n), rhs(k), l(n), u(n), coef(nz);
    std::vector<char> type(k + 1);
    std::vector<int> beg(n + 1), len(n), row(nz);
    ASSERT_EQ(KXgetLPData(a, &sense, &objconst, c.data(), rhs.data(), type.data(), beg.data(), len.data(),
                          coef.data(), row.data(), l.data(), u.data()),
              0);
    std::vector<double> ax(k, 0.0), scale(k, 1.0);
    for (int j = 0; j < n; ++j)
        for (int e = beg[j]; e < beg[j] + len[j]; ++e) {
            ax[row[e]] += coef[e] * pa.x[j];
            scale[row[e]] = std::max(scale[row[e]], std::fabs(coef[e] * pa.x[j]));
        }
    for (int i = 0; i < k; ++i) {
        if (type[i] == 'N') continue;
        // 'G' rows hold their surplus, the others b - ax
        const double expect = type[i] == 'G' ? ax[i] - rhs[i] : rhs[i] - ax[i];
        EXPECT_NEAR(pa.s[i], expect, 1e-7 * std::max(scale[i], std::fabs(rhs[i]))) << "row " << i << " " << type[i];
    }
}

// ---------------------------------------------------------------------------
// Calls from inside the progress callback while the dual simplex runs:
// those that would reshape the model, turn its sense or release the
// running solve's memory are refused and change nothing; objective and
// bound changes keep working.

struct InsideCall {
    const char *name;
    int expect; // return code inside the callback
    int (*call)(KXmodel);
};

struct CallbackProbe {
    const InsideCall *what = nullptr;
    int calls = 0;
    int rc = -1;
};

int probe_callback(KXmodel m, int location, void *data)
{
    auto *p = static_cast<CallbackProbe *>(data);
    if (location == 1 && ++p->calls == 3) p->rc = p->what->call(m);
    return 0;
}

const InsideCall kInsideCalls[] = {
    {"objective sense", KXERR_INTERNAL_ERROR,
     [](KXmodel m) { return KXsetModelIntParameter(m, KX_IPARAM_OBJSENSE, -1); }},
    {"same objective sense", 0, [](KXmodel m) { return KXsetModelIntParameter(m, KX_IPARAM_OBJSENSE, 1); }},
    {"delete a row", KXERR_INTERNAL_ERROR,
     [](KXmodel m) {
         const int i = 0;
         return KXdeleteConstraints(m, 1, &i);
     }},
    {"delete a column", KXERR_INTERNAL_ERROR,
     [](KXmodel m) {
         const int j = 0;
         return KXdeleteVariables(m, 1, &j);
     }},
    {"add a row", KXERR_INTERNAL_ERROR,
     [](KXmodel m) {
         const int beg[2] = {0, 1}, col = 0;
         const double a = 1.0, b = 1e6;
         return KXaddConstraints(m, 1, "L", nullptr, beg, &a, &col, &b);
     }},
    {"add a column", KXERR_INTERNAL_ERROR,
     [](KXmodel m) { return KXaddVariables(m, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr); }},
    {"free solver memory", 0,
     [](KXmodel m) {
         KXfreeSolverMemory(m);
         return 0;
     }},
    {"free solution memory", KXERR_INTERNAL_ERROR, [](KXmodel m) { return KXfreeSolutionMemory(m); }},
    {"objective constant", KXERR_INTERNAL_ERROR, [](KXmodel m) { return KXmodifyObjConstant(m, 0.0); }},
    {"solve again", KXERR_INTERNAL_ERROR,
     [](KXmodel m) {
         int status = 0;
         return KXoptimize(m, KX_METHOD_FREE, &status);
     }},
    {"delete the model", KXERR_INTERNAL_ERROR,
     [](KXmodel m) {
         KXmodel self = m;
         return KXdeleteModel(&self);
     }},
    {"same objective coefficient", 0,
     [](KXmodel m) {
         const int j = 0;
         char type = 0;
         double c = 0.0, l = 0.0, u = 0.0;
         int nnz = 0;
         if (KXgetLPVariableDataj(m, j, &type, &c, &l, &u, &nnz, nullptr, nullptr) != 0) return -1;
         return KXmodifyObjective(m, 1, &j, &c);
     }},
    {"same upper bound", 0,
     [](KXmodel m) {
         const int j = 0;
         double u = 0.0;
         if (KXgetUpperBoundj(m, j, &u) != 0) return -1;
         return KXmodifyUpperBounds(m, 1, &j, &u);
     }},
};

void PrintTo(const InsideCall &c, std::ostream *os) { *os << c.name; }

class CallbackCalls : public Netlib, public ::testing::WithParamInterface<InsideCall> {};

TEST_P(CallbackCalls, RunningSolveKeepsItsModel)
{
    const InsideCall &c = GetParam();
    KXmodel m = load("25fv47");
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_CALLBACKFREQ, 0.0), 0);
    CallbackProbe probe;
    probe.what = &c;
    ASSERT_EQ(KXsetCallback(m, probe_callback, &probe), 0);
    int status = -1;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, &status), 0);
    ASSERT_GE(probe.calls, 3);
    EXPECT_EQ(probe.rc, c.expect);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    EXPECT_TRUE(close_rel(pobj(m), k25fv47, 1e-9)) << pobj(m);
    int n = 0, k = 0, sense = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &n), 0);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS, &k), 0);
    ASSERT_EQ(KXgetModelIntParameter(m, KX_IPARAM_OBJSENSE, &sense), 0);
    EXPECT_EQ(n, 1571);
    EXPECT_EQ(k, 821);
    EXPECT_EQ(sense, 1);
    // outside the callback the same calls work again
    ASSERT_EQ(KXsetCallback(m, nullptr, nullptr), 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_OBJSENSE, -1), 0);
    const int i = 0;
    EXPECT_EQ(KXdeleteConstraints(m, 1, &i), 0);
}

INSTANTIATE_TEST_SUITE_P(Netlib, CallbackCalls, ::testing::ValuesIn(kInsideCalls),
                         [](const ::testing::TestParamInfo<InsideCall> &info) {
                             std::string s = info.param.name;
                             std::replace(s.begin(), s.end(), ' ', '_');
                             return s;
                         });

// ---------------------------------------------------------------------------
// Locations and counts the progress callback sees.

struct Seen {
    std::map<int, int> locations;
    int last_simplex_iters = -1; // at the last call from a simplex location
    int exit_iters = -1;         // at the end-of-solve call
    int exit_rc = -1;
};

int record_callback(KXmodel m, int location, void *data)
{
    auto *s = static_cast<Seen *>(data);
    ++s->locations[location];
    if (location == 0 || location == 1) {
        int k = -1;
        if (KXgetCallbackInfo(m, location, KX_IINFO_SIM_ITER, &k) == 0) s->last_simplex_iters = k;
    } else if (location == KXLOC_EXIT_SOLVER) {
        s->exit_rc = KXgetCallbackInfo(m, location, KX_IINFO_SIM_ITER, &s->exit_iters);
    }
    return 0;
}

TEST_F(Netlib, CallbackLocationAndCountsFollowTheRunningMethod)
{
    struct Case {
        int method, location, other;
    };
    for (const Case c : {Case{KX_METHOD_PSIMPLEX, 0, 1}, Case{KX_METHOD_DSIMPLEX, 1, 0}}) {
        SCOPED_TRACE(c.method);
        KXmodel m = load("afiro");
        ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_CALLBACKFREQ, 0.0), 0);
        Seen seen;
        ASSERT_EQ(KXsetCallback(m, record_callback, &seen), 0);
        int status = -1;
        ASSERT_EQ(KXoptimize(m, c.method, &status), 0);
        ASSERT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
        EXPECT_TRUE(close_rel(pobj(m), kAfiro, 1e-9)) << pobj(m);
        EXPECT_GT(seen.locations[c.location], 1);
        EXPECT_EQ(seen.locations.count(c.other), 0u);
        EXPECT_EQ(seen.locations[KXLOC_EXIT_SOLVER], 1);
        const int total = iters(m);
        EXPECT_GT(total, 0);
        EXPECT_EQ(seen.exit_rc, 0);
        EXPECT_EQ(seen.exit_iters, total);
        // the driver's closing call reports the finished run's count too
        EXPECT_EQ(seen.last_simplex_iters, total);
    }
}

}  // namespace
