// The netlib LPs end to end through the shared library: read, solve, and
// check the optimum, the reported infeasibilities against the tolerances,
// the feasibility of the returned point and a dual certificate built from
// the returned duals and reduced costs.
//
// Models of size class "ci" run by default; KORVA_E2E_ALL=1 adds the
// "bench" class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/lp_data_fetch.h"
#include "data/netlib_manifest.h"
#include "e2e/lp_models.h"
#include "korva.h"

namespace {

using korva_test::manifest_models;
using korva_test::NetlibModel;
using lp_e2e::close_rel;
using lp_e2e::ModelEnv;
using lp_e2e::Solved;
using lp_e2e::solve_optimal;
using lp_e2e::solve_to_optimum;

// Primal feasibility of x to 1e-6 relative on every row and bound, and a
// dual certificate: the reduced costs are c - A'y, signs of y and d agree
// with the row types and the bounds, and the dual objective equals f.
void check_certificate(KXmodel model, double f)
{
    const korva_test::Lp lp = korva_test::fetch(model);
    std::vector<double> x(lp.n), y(lp.m), d(lp.n), s(lp.m);
    ASSERT_EQ(KXgetPrimalSolution(model, x.data()), 0);
    ASSERT_EQ(KXgetDualSolution(model, y.data()), 0);
    ASSERT_EQ(KXgetReducedCosts(model, d.data()), 0);
    const double tol = 1e-6;

    std::vector<double> ax(lp.m, 0.0), aty(lp.n, 0.0), rowscale(lp.m, 0.0);
    for (int j = 0; j < lp.n; ++j)
        for (int k = lp.beg[j]; k < lp.beg[j] + lp.len[j]; ++k) {
            ax[lp.row[k]] += lp.a[k] * x[j];
            aty[j] += lp.a[k] * y[lp.row[k]];
            rowscale[lp.row[k]] = std::max(rowscale[lp.row[k]], std::fabs(lp.a[k] * x[j]));
        }
    for (int j = 0; j < lp.n; ++j) {
        const double scale = std::max(1.0, std::fabs(x[j]));
        if (lp.l[j] > -1e30) {
            EXPECT_GE(x[j], lp.l[j] - tol * scale) << "column " << j;
        }
        if (lp.u[j] < 1e30) {
            EXPECT_LE(x[j], lp.u[j] + tol * scale) << "column " << j;
        }
    }
    for (int i = 0; i < lp.m; ++i) {
        const double scale = std::max({1.0, std::fabs(lp.b[i]), rowscale[i]});
        if (lp.type[i] == 'L' || lp.type[i] == 'E') {
            EXPECT_LE(ax[i], lp.b[i] + tol * scale) << "row " << i;
        }
        if (lp.type[i] == 'G' || lp.type[i] == 'E') {
            EXPECT_GE(ax[i], lp.b[i] - tol * scale) << "row " << i;
        }
    }

    // Work in the minimising sense: multiply the dual values by the sense.
    const double sg = lp.sense;
    double dobj = lp.objconst;
    double ymax = 1.0;
    for (int i = 0; i < lp.m; ++i) ymax = std::max(ymax, std::fabs(y[i]));
    for (int i = 0; i < lp.m; ++i) {
        const double yi = sg * y[i];
        if (lp.type[i] == 'L') {
            EXPECT_LE(yi, tol * ymax) << "dual sign of row " << i;
        }
        if (lp.type[i] == 'G') {
            EXPECT_GE(yi, -tol * ymax) << "dual sign of row " << i;
        }
        dobj += sg * yi * lp.b[i];
    }
    for (int j = 0; j < lp.n; ++j) {
        const double scale = std::max({1.0, std::fabs(lp.c[j]), std::fabs(aty[j])});
        EXPECT_NEAR(d[j], lp.c[j] - aty[j], tol * scale) << "reduced cost of column " << j;
        const double dj = sg * d[j];
        if (dj > tol * scale) {
            ASSERT_GT(lp.l[j], -1e30) << "column " << j << " prices out below an infinite bound";
            dobj += sg * dj * lp.l[j];
        } else if (dj < -tol * scale) {
            ASSERT_LT(lp.u[j], 1e30) << "column " << j << " prices out above an infinite bound";
            dobj += sg * dj * lp.u[j];
        } else {
            dobj += d[j] * x[j];
        }
    }
    EXPECT_TRUE(close_rel(dobj, f, tol)) << "dual objective " << dobj << " against " << f;
}

// An optimum reported under the model's tolerances meets them on the model
// as loaded: the primal and dual infeasibilities it reports are within them.
void expect_within_tolerances(KXmodel model)
{
    double pinf = 1.0, dinf = 1.0, feastol = 0.0, opttol = 0.0;
    ASSERT_EQ(KXgetInfo(model, KX_DINFO_PINFEAS, &pinf), 0);
    ASSERT_EQ(KXgetInfo(model, KX_DINFO_DINFEAS, &dinf), 0);
    ASSERT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol), 0);
    ASSERT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &opttol), 0);
    EXPECT_LE(pinf, feastol) << "primal infeasibility";
    EXPECT_LE(dinf, opttol) << "dual infeasibility";
}

struct Road {
    const char *name;
    int method;
    int prelevel;  // -1: leave the default
};

class NetlibEndToEnd : public ::testing::TestWithParam<NetlibModel> {
protected:
    ModelEnv env_;
};

TEST_P(NetlibEndToEnd, EveryRoadReachesTheKnownOptimumWithACertificate)
{
    const Road roads[] = {{"default", KX_METHOD_FREE, -1},
                          {"primal", KX_METHOD_PSIMPLEX, -1},
                          {"dual", KX_METHOD_DSIMPLEX, -1},
                          {"no presolve", KX_METHOD_FREE, 0}};
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        KXmodel model = env_.read(GetParam().file);
        ASSERT_NE(model, nullptr);
        if (road.prelevel >= 0) {
            ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, road.prelevel), 0);
        }
        Solved s;
        ASSERT_NO_FATAL_FAILURE(solve_to_optimum(model, road.method, GetParam().optimum, &s));
        expect_within_tolerances(model);
        check_certificate(model, s.f);
        env_.release(&model);
    }
}

// The alternative LU engines serve whole solves: every method on the
// built-in engine (core 3) and on the kit engine (core 7) reaches the
// optimum with a certificate.
TEST_P(NetlibEndToEnd, AlternativeLuCoresReachTheKnownOptimum)
{
    const Road roads[] = {{"default", KX_METHOD_FREE, -1},
                          {"primal", KX_METHOD_PSIMPLEX, -1},
                          {"dual", KX_METHOD_DSIMPLEX, -1}};
    for (int core : {3, 7}) {
        for (const Road &road : roads) {
            SCOPED_TRACE(std::string(road.name) + " on LU core " + std::to_string(core));
            KXmodel model = env_.read(GetParam().file);
            ASSERT_NE(model, nullptr);
            ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LU_CORE, core), 0);
            Solved s;
            ASSERT_NO_FATAL_FAILURE(solve_to_optimum(model, road.method, GetParam().optimum, &s));
            check_certificate(model, s.f);
            env_.release(&model);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibEndToEnd, ::testing::ValuesIn(manifest_models()),
                         [](const ::testing::TestParamInfo<NetlibModel> &info) {
                             std::string s = info.param.name;
                             std::replace(s.begin(), s.end(), '-', '_');
                             return s;
                         });

// Badly scaled models solved with the defaults meet the tolerances on the
// data as loaded and reach their optima (pilot's optimum on the scaled data
// misses them and is reoptimised unscaled). d2q06c's optimum is the one
// peer solvers compute (the published table is off in its 7th digit).
TEST(NetlibHardModels, DefaultSolveMeetsTheTolerancesAtTheOptimum)
{
    const struct {
        const char *file;
        double optimum;
    } cases[] = {{"netlib/d2q06c.mps.gz", 1.227842108e+05}, {"netlib/pilot.mps.gz", -5.5748972928e+02}};
    ModelEnv env;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        KXmodel m = env.read(c.file);
        ASSERT_NE(m, nullptr);
        Solved s;
        ASSERT_NO_FATAL_FAILURE(solve_to_optimum(m, KX_METHOD_FREE, c.optimum, &s));
        EXPECT_EQ(s.status, KX_STATUS_BASIC_OPTIMAL);
        expect_within_tolerances(m);
        env.release(&m);
    }
}

// The kit engine's refactorisation advice by density only (mode 0x40) and
// with the refactorisation frequency as an extra kit test (0x80) serves
// whole solves as well.
TEST(NetlibLuCores, KitEngineAdviceModesReachTheOptimum)
{
    const struct {
        const char *file;
        double optimum;
    } cases[] = {{"netlib/afiro.mps.gz", -4.6475314286e+02},
                 {"netlib/sc205.mps.gz", -5.2202061212e+01},
                 {"netlib/scfxm1.mps.gz", 1.8416759028e+04},
                 {"netlib/ship04s.mps.gz", 1.7987147004e+06},
                 {"netlib/25fv47.mps.gz", 5.5018458883e+03}};
    ModelEnv env;
    for (int mode : {0x40, 0x80}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(mode));
            KXmodel m = env.read(c.file);
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LU_CORE, 7), 0);
            ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LU_MODE, mode), 0);
            Solved s;
            ASSERT_NO_FATAL_FAILURE(solve_to_optimum(m, KX_METHOD_FREE, c.optimum, &s));
            check_certificate(m, s.f);
            env.release(&m);
        }
    }
}

// Raises the cost of the first column that is positive at the optimum of
// the solved model m; *j and *newc receive the column and its new cost.
void raise_positive_cost(KXmodel m, int *j, double *newc)
{
    int n = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &n), 0);
    std::vector<double> x(n);
    ASSERT_EQ(KXgetPrimalSolution(m, x.data()), 0);
    *j = 0;
    while (*j < n && x[*j] <= 1e-6) ++*j;
    ASSERT_LT(*j, n);
    double cj = 0.0, lj = 0.0, uj = 0.0;
    char vt = 0;
    int nnz = 0;
    ASSERT_EQ(KXgetLPVariableDataj(m, *j, &vt, &cj, &lj, &uj, &nnz, nullptr, nullptr), 0);
    *newc = cj + 1.0 + std::fabs(cj);
    ASSERT_EQ(KXmodifyObjective(m, 1, j, newc), 0);
}

// On the built-in engine a warm re-solve after a cost change refactorises
// (the pool of the last run was released) and reaches the cold optimum.
TEST(NetlibLuCores, BuiltInEngineWarmResolveAfterCostChange)
{
    ModelEnv env;
    KXmodel warm = env.read("netlib/afiro.mps.gz"), cold = env.read("netlib/afiro.mps.gz");
    ASSERT_TRUE(warm && cold);
    ASSERT_EQ(KXsetModelIntParameter(warm, KX_IPARAM_LU_CORE, 3), 0);
    Solved w, c;
    ASSERT_NO_FATAL_FAILURE(solve_optimal(warm, KX_METHOD_DSIMPLEX, &w));
    int j = 0;
    double newc = 0.0;
    ASSERT_NO_FATAL_FAILURE(raise_positive_cost(warm, &j, &newc));
    ASSERT_EQ(KXmodifyObjective(cold, 1, &j, &newc), 0);
    ASSERT_NO_FATAL_FAILURE(solve_optimal(warm, KX_METHOD_DSIMPLEX, &w));
    ASSERT_NO_FATAL_FAILURE(solve_optimal(cold, KX_METHOD_DSIMPLEX, &c));
    EXPECT_TRUE(close_rel(w.f, c.f, 1e-9)) << w.f << " against " << c.f;
}

// Warm start: after a cost change the re-solve starts from the kept basis,
// takes far fewer iterations than a cold solve and reaches the same optimum.
TEST(NetlibWarmStart, ObjectiveChangeResolvesFromTheKeptBasis)
{
    ModelEnv env;
    KXmodel warm = env.read("netlib/25fv47.mps.gz");
    ASSERT_NE(warm, nullptr);
    Solved w;
    ASSERT_NO_FATAL_FAILURE(solve_optimal(warm, KX_METHOD_FREE, &w));

    // Raise the cost of a column that is positive at the optimum.
    int j = 0;
    double newc = 0.0;
    ASSERT_NO_FATAL_FAILURE(raise_positive_cost(warm, &j, &newc));
    ASSERT_NO_FATAL_FAILURE(solve_optimal(warm, KX_METHOD_FREE, &w));

    KXmodel cold = env.read("netlib/25fv47.mps.gz");
    ASSERT_NE(cold, nullptr);
    ASSERT_EQ(KXmodifyObjective(cold, 1, &j, &newc), 0);
    Solved c;
    ASSERT_NO_FATAL_FAILURE(solve_optimal(cold, KX_METHOD_FREE, &c));

    EXPECT_TRUE(close_rel(w.f, c.f, 1e-6)) << w.f << " against " << c.f;
    EXPECT_LT(w.iters * 4, c.iters) << "warm " << w.iters << " cold " << c.iters;
}

}  // namespace

namespace {

// A basis written after a solve and read into a fresh model of the same
// file starts that model's solve: same optimum, fewer iterations.
TEST(NetlibWarmStart, BasisFileCarriesTheOptimalBasis)
{
    ModelEnv env;
    const std::string bas = ::testing::TempDir() + "korva_e2e_afiro.bas";
    KXmodel cold = env.read("netlib/afiro.mps.gz");
    ASSERT_NE(cold, nullptr);
    Solved c;
    ASSERT_NO_FATAL_FAILURE(solve_optimal(cold, KX_METHOD_FREE, &c));
    EXPECT_EQ(c.status, KX_STATUS_BASIC_OPTIMAL);
    EXPECT_TRUE(close_rel(c.f, -4.6475314286E+02, 1e-9)) << c.f;
    ASSERT_EQ(KXwriteBasis(cold, bas.c_str(), 1), 0);
    // the negative form installs the kept instance's state first: same file
    const std::string bas2 = ::testing::TempDir() + "korva_e2e_afiro_instance.bas";
    ASSERT_EQ(KXwriteBasis(cold, bas2.c_str(), -1), 0);
    {
        std::ifstream a(bas, std::ios::binary), b(bas2, std::ios::binary);
        const std::string fa((std::istreambuf_iterator<char>(a)), {}), fb((std::istreambuf_iterator<char>(b)), {});
        EXPECT_FALSE(fa.empty());
        EXPECT_EQ(fa, fb);
    }
    std::remove(bas2.c_str());

    KXmodel warm = env.read("netlib/afiro.mps.gz");
    ASSERT_NE(warm, nullptr);
    ASSERT_EQ(KXreadBasis(warm, bas.c_str(), 1), 0);
    Solved w;
    ASSERT_NO_FATAL_FAILURE(solve_optimal(warm, KX_METHOD_FREE, &w));
    EXPECT_EQ(w.status, KX_STATUS_BASIC_OPTIMAL);
    EXPECT_TRUE(close_rel(w.f, c.f, 1e-9)) << w.f << " against " << c.f;
    EXPECT_LT(w.iters, c.iters);
    std::remove(bas.c_str());
}

}  // namespace

namespace {

// A basis loaded into a solved model goes into its kept simplex instance:
// the optimal basis re-solves in no iteration; a basis without basic
// entries is repaired by the instance and the model still solves.
TEST(NetlibWarmStart, LoadedBasisPrimesTheKeptInstance)
{
    ModelEnv env;
    KXmodel m = env.read("netlib/afiro.mps.gz");
    ASSERT_NE(m, nullptr);
    int status = -1, n = 0, rows = 0, iters = -1;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &n), 0);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS, &rows), 0);
    std::vector<int> cs(n), rs(rows);
    ASSERT_EQ(KXgetBasis(m, cs.data(), rs.data()), 0);

    ASSERT_EQ(KXloadBasis(m, cs.data(), rs.data()), 0);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_SIM_ITER, &iters), 0);
    EXPECT_EQ(iters, 0);

    std::vector<int> nonbasic(n, -1), rows_nonbasic(rows, -1);
    EXPECT_EQ(KXloadBasis(m, nonbasic.data(), rows_nonbasic.data()), 0);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    double f = 0.0;
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    EXPECT_TRUE(close_rel(f, -4.6475314286E+02, 1e-9)) << f;
}

}  // namespace
