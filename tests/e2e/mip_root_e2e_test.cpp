/* The root phase of KXsolveMIP end to end, through the public interface:
 * the root relaxation's verdicts, the root's exits with the user's model,
 * start point and parameters as before, the root banners and the
 * root-node files. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/miplib_manifest.h"
#include "korva.h"

namespace {

namespace fs = std::filesystem;

struct Env {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    std::string log;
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
        return KXreadMPSFile(model, korva_test::shared_data_path(rel).c_str(), 1);
    }
    void capture_log()
    {
        KXsetModelLogfunc(
            model, [](KXmodel, const char *line, void *u) { *static_cast<std::string *>(u) += line; }, &log);
    }
};

/* The linear data, bounds included, as the model holds them. */
struct Snapshot {
    std::vector<double> c, b, lo, up, a;
    std::string types;
    explicit Snapshot(KXmodel m)
    {
        int n = 0, rows = 0, nz = 0;
        KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
        KXgetInfo(m, KX_IINFO_NUM_CONS, &rows);
        KXgetInfo(m, KX_IINFO_NUM_NONZ, &nz);
        c.resize(n), b.resize(rows), lo.resize(n), up.resize(n), a.resize(nz + 1);
        types.assign(rows + 1, 0);
        std::vector<int> beg(n + 1), row(nz + 1);
        KXgetLPData(m, nullptr, nullptr, c.data(), b.data(), types.data(), beg.data(), nullptr, a.data(), row.data(),
                    lo.data(), up.data());
    }
    bool operator==(const Snapshot &o) const
    {
        return c == o.c && b == o.b && lo == o.lo && up == o.up && a == o.a && types == o.types;
    }
};

double mip_obj(KXmodel m)
{
    double v = 0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_MIP_OBJ, &v), 0);
    return v;
}

int int_info(KXmodel m, int id)
{
    int v = -1;
    EXPECT_EQ(KXgetInfo(m, id, &v), 0);
    return v;
}

TEST(MipRootE2E, ModelsWithoutIntegerColumnsAnswerTheirLpOptimum)
{
    const struct {
        const char *file;
        double opt;
    } lps[] = {{"netlib/afiro.mps.gz", -4.6475314286E+02}, {"netlib/sc50b.mps.gz", -7.0E+01},
               {"netlib/adlittle.mps.gz", 2.2549496316E+05}};
    for (const auto &k : lps) {
        SCOPED_TRACE(k.file);
        Env e;
        ASSERT_EQ(e.read(k.file), 0);
        int status = -1;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        EXPECT_NEAR(mip_obj(e.model), k.opt, 1e-6 * std::max(1.0, std::fabs(k.opt)));
        EXPECT_EQ(int_info(e.model, KX_IINFO_MIP_BRANCHCOUNT), 0);
    }
}

/* An assignment problem: its root relaxation is integral, so the solve
 * ends at the root with no branching. */
TEST(MipRootE2E, IntegralRootEndsWithoutANode)
{
    Env e;
    const int n = 9;
    const double cost[n] = {4, 1, 3, 2, 0, 5, 3, 2, 2};
    std::vector<int> beg(n + 1), len(n, 2), ind;
    std::vector<double> val;
    for (int j = 0; j < n; ++j) {
        beg[j] = 2 * j;
        ind.push_back(j / 3);     /* worker row */
        ind.push_back(3 + j % 3); /* task row */
        val.push_back(1), val.push_back(1);
    }
    beg[n] = 2 * n;
    const double rhs[6] = {1, 1, 1, 1, 1, 1};
    std::vector<double> lo(n, 0), up(n, 1);
    ASSERT_EQ(KXloadLPData(e.model, 6, n, 1, 0, cost, rhs, "EEEEEE", 2 * n, beg.data(), len.data(), val.data(),
                           ind.data(), lo.data(), up.data()),
              0);
    ASSERT_EQ(KXloadVarType(e.model, "BBBBBBBBB"), 0);
    int status = -1;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    EXPECT_NEAR(mip_obj(e.model), 5.0, 1e-9);
    EXPECT_EQ(int_info(e.model, KX_IINFO_MIP_BRANCHCOUNT), 0);
}

/* The root's exits leave the user's model, start point and parameters as
 * they were. */
TEST(MipRootE2E, RootExitsLeaveTheModelAsBefore)
{
    Env e;
    ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
    e.capture_log();
    int n = 0;
    KXgetInfo(e.model, KX_IINFO_NUM_VARS, &n);
    std::vector<double> start(n);
    for (int j = 0; j < n; ++j) start[j] = (j % 3) * 0.25;
    ASSERT_EQ(KXloadVarStartPoint(e.model, start.data()), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRINTLEVEL, 3), 0);
    int lp_print = -1, nlp_print = -1, sym = -1;
    KXgetModelIntParameter(e.model, KX_IPARAM_LP_PRINTLEVEL, &lp_print);
    KXgetModelIntParameter(e.model, KX_IPARAM_NLP_PRINTLEVEL, &nlp_print);
    KXgetModelIntParameter(e.model, KX_IPARAM_FIND_SYMMETRY_LEVEL, &sym);
    const Snapshot before(e.model);

    /* a branch limit of 0 stops right after the root heuristics */
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_BRANCH_LIMIT, 0), 0);
    int status = -1;
    EXPECT_EQ(KXsolveMIP(e.model, &status), KXERR_BNB_BRANCH_LIMIT);
    EXPECT_TRUE(Snapshot(e.model) == before);
    std::vector<double> after(n, -1);
    ASSERT_EQ(KXgetVarStartPoint(e.model, after.data()), 0);
    EXPECT_EQ(after, start);

    /* the full solve: the root banners at print level 3, the optimum, and
     * everything back as before */
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_BRANCH_LIMIT, -1), 0);
    e.log.clear();
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    EXPECT_NEAR(mip_obj(e.model), 3089, 1e-6 * 3089);
    EXPECT_NE(e.log.find("\n-------------------------BEGIN ROOT OPTIMIZATION----------------------\n"),
              std::string::npos);
    EXPECT_NE(e.log.find("\n-------------------------END   ROOT OPTIMIZATION----------------------\n"),
              std::string::npos);
    EXPECT_TRUE(Snapshot(e.model) == before);
    ASSERT_EQ(KXgetVarStartPoint(e.model, after.data()), 0);
    EXPECT_EQ(after, start);
    int v = -2;
    KXgetModelIntParameter(e.model, KX_IPARAM_LP_PRINTLEVEL, &v);
    EXPECT_EQ(v, lp_print);
    KXgetModelIntParameter(e.model, KX_IPARAM_NLP_PRINTLEVEL, &v);
    EXPECT_EQ(v, nlp_print);
    KXgetModelIntParameter(e.model, KX_IPARAM_FIND_SYMMETRY_LEVEL, &v);
    EXPECT_EQ(v, sym);
}

/* Crossed integer bounds end the solve at the root as infeasible; the
 * user's fractional bounds stay as they were. */
TEST(MipRootE2E, CrossedIntegerBoundsAreAnInfeasibleExit)
{
    Env e;
    const double c[2] = {1, 1}, rhs[1] = {10}, a[2] = {1, 1}, lo[2] = {0, 0.4}, up[2] = {5, 0.6};
    const int beg[3] = {0, 1, 2}, ind[2] = {0, 0};
    ASSERT_EQ(KXloadLPData(e.model, 1, 2, 1, 0, c, rhs, "L", 2, beg, nullptr, a, ind, lo, up), 0);
    ASSERT_EQ(KXloadVarType(e.model, "CI"), 0);
    const Snapshot before(e.model);
    int status = -1;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
    EXPECT_TRUE(Snapshot(e.model) == before);
}

/* A model without a start point has none after the solve either. */
TEST(MipRootE2E, NoStartPointStaysNone)
{
    Env e;
    ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
    int n = 0;
    KXgetInfo(e.model, KX_IINFO_NUM_VARS, &n);
    std::vector<double> x(n);
    const int none = KXgetVarStartPoint(e.model, x.data());
    ASSERT_NE(none, 0);
    int status = -1;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(KXgetVarStartPoint(e.model, x.data()), none);
}

/* Root-node files: written under unique names in the temporary folder,
 * never in the current one; "root.sol" is read from the current folder. */
TEST(MipRootE2E, RootNodeFilesLiveInTheTemporaryFolder)
{
    const fs::path base = fs::temp_directory_path() / ("korva_root_e2e_" + std::to_string(getpid()));
    const fs::path cwd = base / "cwd", tmp = base / "tmp";
    fs::create_directories(cwd);
    fs::create_directories(tmp);
    const fs::path old_cwd = fs::current_path();
    const char *old_tmp = std::getenv("TMPDIR");
    const std::string keep_tmp = old_tmp ? old_tmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    fs::current_path(cwd);
    {
        Env e;
        ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
        e.capture_log();
        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_LP_XMODE, 256 | 512), 0);
        int status = -1;
        EXPECT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        /* no root.sol in the current folder: the read fails and the solve goes on */
        const size_t tried = e.log.find("\nTrying to load a solution for root node...");
        ASSERT_NE(tried, std::string::npos);
        EXPECT_NE(e.log.find("failed (error=", tried), std::string::npos);
        EXPECT_NE(e.log.find("\nWriting the solution for root node..."), std::string::npos);
        EXPECT_TRUE(fs::is_empty(cwd));
        int sol = 0, mps = 0;
        for (const auto &f : fs::directory_iterator(tmp)) {
            const std::string p = f.path().string();
            EXPECT_NE(e.log.find(p), std::string::npos) << p;
            if (f.path().extension() == ".sol") ++sol;
            if (f.path().extension() == ".mps") ++mps;
        }
        EXPECT_EQ(sol, 1);
        EXPECT_EQ(mps, 1);
    }
    fs::current_path(old_cwd);
    if (old_tmp)
        setenv("TMPDIR", keep_tmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    fs::remove_all(base);
}

}  // namespace
