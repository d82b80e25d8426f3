/* KXsolveMIP end to end on real models with known optima, through the
 * public interface only.  Until the tree search is in the library the
 * solve answers 2029 and these checks are skipped. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/miplib_manifest.h"
#include "korva.h"

namespace {

struct Known {
    const char *file;
    double opt;
};

struct Env {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    Env()
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        model = KXcreateModel(env, &rc);
    }
    ~Env()
    {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    int read(const std::string &rel)
    {
        const std::string path = korva_test::shared_data_path(rel);
        if (rel.size() > 3 && rel.compare(rel.size() - 3, 3, ".lp") == 0) return KXreadLPFile(model, path.c_str());
        /* the 2017 collection is written in free form */
        return KXreadMPSFile(model, path.c_str(), rel.rfind("miplib2017/", 0) == 0 ? 0 : 1);
    }
};

/* Rows, bounds and integrality of the MIP solution, recomputed from the
 * model's data. */
void expect_feasible(KXmodel model)
{
    int m = 0, n = 0;
    ASSERT_EQ(KXgetInfo(model, KX_IINFO_NUM_CONS, &m), 0);
    ASSERT_EQ(KXgetInfo(model, KX_IINFO_NUM_VARS, &n), 0);
    int nz = 0;
    ASSERT_EQ(KXgetInfo(model, KX_IINFO_NUM_NONZ, &nz), 0);
    std::vector<double> b(m), lo(n), up(n), a(nz + 1), x(n), act(m, 0.0);
    std::vector<int> beg(n + 1), row(nz + 1);
    std::string rt(m + 1, 0), vt(n + 1, 0);
    ASSERT_EQ(KXgetLPData(model, nullptr, nullptr, nullptr, b.data(), rt.data(), beg.data(), nullptr, a.data(),
                          row.data(), lo.data(), up.data()),
              0);
    ASSERT_EQ(KXgetVarType(model, vt.data()), 0);
    ASSERT_EQ(KXgetMIPPrimalSolution(model, x.data()), 0);
    double itol = 1e-6;
    KXgetModelDouParameter(model, KX_DPARAM_MIP_INTTOL, &itol);
    for (int j = 0; j < n; ++j) {
        EXPECT_GE(x[j], lo[j] - 1e-6);
        EXPECT_LE(x[j], up[j] + 1e-6);
        if (vt[j] != 'C') {
            EXPECT_LE(std::fabs(x[j] - std::round(x[j])), itol);
        }
        for (int k = beg[j]; k < beg[j + 1]; ++k) act[row[k]] += a[k] * x[j];
    }
    for (int i = 0; i < m; ++i) {
        const double tol = 1e-6 * std::max(1.0, std::fabs(b[i]));
        if (rt[i] == 'L') {
            EXPECT_LE(act[i], b[i] + tol);
        } else if (rt[i] == 'G') {
            EXPECT_GE(act[i], b[i] - tol);
        } else if (rt[i] == 'E') {
            EXPECT_NEAR(act[i], b[i], tol);
        }
    }
}

TEST(MipSolveE2E, RealModelsReachTheirKnownOptima)
{
    const Known models[] = {
        {"miplib3/p0033.mps.gz", 3089},          {"miplib3/lseu.mps.gz", 1120},
        {"miplib3/flugpl.mps.gz", 1201500},      {"miplib3/enigma.mps.gz", 0},
        {"miplib3/mod010.mps.gz", 6548},         {"miplib3/misc06.mps.gz", 12850.860737},
        {"miplib3/gen.mps.gz", 112313.36272},    {"miplib3/dsbmip.mps.gz", -305.19817501},
        {"miplib3/qnet1.mps.gz", 16029.692681},  {"miplib2017/gr4x6.mps.gz", 202.35},
        {"lpformat/MANN_a9.clq.lp", 16},
    };
    for (const Known &k : models) {
        SCOPED_TRACE(k.file);
        Env e;
        ASSERT_EQ(e.read(k.file), 0);
        int status = -1;
        const int rc = KXsolveMIP(e.model, &status);
        if (rc == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "the tree search is not in the library yet";
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        double obj = 0, gap = 1, reltol = 0;
        int err = -1;
        ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
        EXPECT_NEAR(obj, k.opt, 1e-6 * std::max(1.0, std::fabs(k.opt)));
        ASSERT_EQ(KXgetInfo(e.model, KX_IINFO_ERR_OPTIM, &err), 0);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_CUR_GAP, &gap), 0);
        KXgetModelDouParameter(e.model, KX_DPARAM_MIP_RELOPTTOL, &reltol);
        EXPECT_LE(gap, reltol);
        expect_feasible(e.model);
    }
}

TEST(MipSolveE2E, InfeasibleModelAndEntryChecks)
{
    int status = 0;
    EXPECT_EQ(KXsolveMIP(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsolveMIPSerial(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXbnbSolve(nullptr, "x.sol"), KXERR_ILLEGAL_NULL_POINTER);
    Env empty;
    EXPECT_EQ(KXsolveMIP(empty.model, &status), KXERR_NO_MODEL_DATA);

    Env e;
    ASSERT_EQ(e.read("lpformat/stein27_inf.lp"), 0);
    const int rc = KXsolveMIP(e.model, &status);
    if (rc == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "the tree search is not in the library yet";
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
    /* the objective query answers 2009 after a search that found no point */
    double obj = 0;
    if (KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj) == 0) {
        EXPECT_EQ(obj, 1e30);
    }
}

} // namespace
