// Alternative optimal solutions of a solved LP: the gate, the basic search
// on a face with three optimal vertices and on models with a unique optimum,
// and the edge search.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "optimize/kkt_pool.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kInf = 1e30;

struct NextBest : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> lines;
    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        KXsetModelLogfunc(m, collect, &lines);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    bool logged(const std::string &text) const
    {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // LP-A: min -x1 - x2 - x3, x1 + x2 + x3 <= 1, xk <= 1 as rows, x >= 0.
    void load_lpa(int sense = 1)
    {
        const double s = sense;
        const double c[] = {-s, -s, -s}, b[] = {1, 1, 1, 1}, l[] = {0, 0, 0}, u[] = {kInf, kInf, kInf};
        const double a[] = {1, 1, 1, 1, 1, 1};
        const int beg[] = {0, 2, 4, 6}, row[] = {0, 1, 0, 2, 0, 3};
        ASSERT_EQ(KXloadLPData(m, 4, 3, sense, 0.0, c, b, "LLLL", 6, beg, nullptr, a, row, l, u), 0);
    }
    std::vector<double> x() const
    {
        std::vector<double> v(m->n_vars);
        EXPECT_EQ(KXgetPrimalSolution(m, v.data()), 0);
        return v;
    }
    struct Params {
        int print, mode, external, iusol, scale;
        bool operator==(const Params &o) const
        {
            return print == o.print && mode == o.mode && external == o.external && iusol == o.iusol && scale == o.scale;
        }
    };
    Params params() const
    {
        Params p{};
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &p.print);
        KXgetModelIntParameter(m, KX_IPARAM_SOLVER_MODE, &p.mode);
        KXgetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, &p.external);
        KXgetModelIntParameter(m, KX_IPARAM_SOLVER_IUSOL, &p.iusol);
        KXgetModelIntParameter(m, KX_IPARAM_LP_SCALE, &p.scale);
        return p;
    }
};

bool is_vertex_of_face(const std::vector<double> &v)
{
    int ones = 0, zeros = 0;
    for (double t : v) {
        ones += std::fabs(t - 1.0) < 1e-9;
        zeros += std::fabs(t) < 1e-9;
    }
    return ones == 1 && zeros == 2;
}

TEST_F(NextBest, Gate)
{
    int status = -1;
    EXPECT_EQ(KXgetNextBestSol(nullptr, &status), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetNextBestSol(m, &status), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(status, 12);
    load_lpa();
    EXPECT_EQ(KXgetNextBestSol(m, &status), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(status, 14);

    // x >= 1 and x <= 0: infeasible, no search.
    int err = 0;
    KXmodel q = KXcreateModel(env, &err);
    const double c[] = {1}, b[] = {1, 0}, l[] = {0}, u[] = {kInf}, a[] = {1, 1};
    const int beg[] = {0, 2}, row[] = {0, 1};
    ASSERT_EQ(KXloadLPData(q, 2, 1, 1, 0.0, c, b, "GL", 2, beg, nullptr, a, row, l, u), 0);
    ASSERT_EQ(KXoptimize(q, 0, nullptr), 0);
    EXPECT_EQ(KXgetNextBestSol(q, &status), 0);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(q->obj_pool, nullptr);
    KXdeleteModel(&q);
}

TEST_F(NextBest, BasicSearchHandsOutTheVerticesOfTheOptimalFace)
{
    load_lpa();
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    const std::vector<double> resident = x();
    ASSERT_TRUE(is_vertex_of_face(resident));
    const Params before = params();
    int status = 0;
    lines.clear();
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 4);
    ASSERT_EQ(KXgetNextBestSol(m, &status), 0) << ::testing::PrintToString(lines);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
    EXPECT_TRUE(logged("\nAdded resident optimal solution to the solution pool."));
    EXPECT_TRUE(logged("\nSearching for alternative optimal solutions..."));
    EXPECT_TRUE(logged("alternative optimal solution(s) were found"));
    std::vector<std::vector<double>> seen = {resident, x()};
    EXPECT_TRUE(is_vertex_of_face(seen[1]));
    EXPECT_NE(seen[1], resident);
    EXPECT_TRUE(params() == before);
    EXPECT_EQ(m->SplexPam->run_mode & KXI_RUN_POOL_SEARCH, 0);
    int rc = 0;
    int calls = 0;
    while ((rc = KXgetNextBestSol(m, &status)) == 0 && calls < 10) {
        ++calls;
        EXPECT_TRUE(is_vertex_of_face(x()));
        seen.push_back(x());
    }
    EXPECT_EQ(rc, KXERR_INFO_NOT_AVAILABLE);
    EXPECT_TRUE(logged("\nSolution pool marker has been reset..."));
    EXPECT_TRUE(params() == before);
    // The walk restarts at solution 1.
    ASSERT_EQ(KXgetNextBestSol(m, &status), 0);
    EXPECT_EQ(x(), seen[1]);
}

TEST_F(NextBest, AUniqueOptimumHasNoAlternatives)
{
    for (const char *name : {"sc50b", "kb2", "stocfor1"}) {
        SCOPED_TRACE(name);
        KXdeleteModel(&m);
        int err = 0;
        m = KXcreateModel(env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        ASSERT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0);
        KXsetModelLogfunc(m, collect, &lines);
        ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
        lines.clear();
        int status = 0;
        EXPECT_EQ(KXgetNextBestSol(m, &status), KXERR_INFO_NOT_AVAILABLE);
        EXPECT_TRUE(logged("\nNo alternative optimal solutions were found ("));
        int size = -1;
        ASSERT_NE(m->obj_pool, nullptr);
        EXPECT_EQ(m->obj_pool->n_sols, 1);
        (void)size;
    }
}

TEST_F(NextBest, EdgeSearchMovesAlongTheFaceAndPutsTheModelBack)
{
    for (int sense : {1, -1}) {
        SCOPED_TRACE(sense);
        KXdeleteModel(&m);
        int err = 0;
        m = KXcreateModel(env, &err);
        KXsetModelLogfunc(m, collect, &lines);
        load_lpa(sense);
        ASSERT_EQ(KXmodifyObjConstant(m, 4.0), 0);
        ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
        const std::vector<double> resident = x();
        KXsetModelIntParameter(m, KX_IPARAM_SOLVER_MODE, KX_SOLVER_MODE_POOLEDGE);
        const double c0[] = {-1.0 * sense, -1.0 * sense, -1.0 * sense};
        int status = 0;
        lines.clear();
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 5);
        ASSERT_EQ(KXgetNextBestSol(m, &status), 0) << ::testing::PrintToString(lines);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
        EXPECT_TRUE(is_vertex_of_face(x()));
        EXPECT_NE(x(), resident);
        const int rc = KXgetNextBestSol(m, &status);
        EXPECT_TRUE(rc == 0 || rc == KXERR_INFO_NOT_AVAILABLE) << rc;
        if (rc == 0) {
            EXPECT_TRUE(is_vertex_of_face(x()));
        }
        std::vector<double> c(3);
        double k = 0;
        int s = 0;
        ASSERT_EQ(KXgetLPData(m, &s, &k, c.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
                  0);
        EXPECT_EQ(s, sense);
        EXPECT_EQ(k, 4.0);
        EXPECT_EQ(c, std::vector<double>(c0, c0 + 3));
        EXPECT_EQ(m->cuts_in_use, 0);
        EXPECT_EQ(m->n_cons, 4);
        EXPECT_EQ(m->SplexPam->run_mode & KXI_RUN_POOL_SEARCH, 0);
    }
}

TEST_F(NextBest, EdgeSearchWithAllZeroSolutionsEndsWithoutNaN)
{
    // min 0 with x1 + x2 <= 1: the resident point is the origin.
    const double c[] = {0, 0}, b[] = {1}, l[] = {0, 0}, u[] = {kInf, kInf}, a[] = {1, 1};
    const int beg[] = {0, 1, 2}, row[] = {0, 0};
    ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, c, b, "L", 2, beg, nullptr, a, row, l, u), 0);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    KXsetModelIntParameter(m, KX_IPARAM_SOLVER_MODE, KX_SOLVER_MODE_POOLEDGE);
    int status = 0;
    // Every vertex is optimal here: the search may hand one out, or end.
    const int rc = KXgetNextBestSol(m, &status);
    EXPECT_TRUE(rc == 0 || rc == KXERR_INFO_NOT_AVAILABLE) << rc;
    double f = 0;
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    EXPECT_FALSE(std::isnan(f));
    EXPECT_EQ(f, 0.0);
    std::vector<double> cost(2);
    ASSERT_EQ(KXgetLPData(m, nullptr, nullptr, cost.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr),
              0);
    EXPECT_EQ(cost, (std::vector<double>{0.0, 0.0}));
}

TEST_F(NextBest, EdgeSearchRefusesAHostPoolAndSurvivesAFailedWorkVector)
{
    load_lpa();
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    KXsetModelIntParameter(m, KX_IPARAM_SOLVER_MODE, KX_SOLVER_MODE_POOLEDGE);
    int status = 0;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXgetNextBestSol(m, &status), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(m->obj_pool, nullptr);
    EXPECT_EQ(m->SplexPam->run_mode & KXI_RUN_POOL_SEARCH, 0);

    const double other[] = {1, 0, 0}, mine[] = {0, 1, 0};
    ASSERT_EQ(KXaddObjPool(m, other, 1, 1, -1.0), 0);
    ASSERT_EQ(KXaddObjPool(m, mine, 1, 2, -1.0), 0);
    EXPECT_EQ(KXgetNextBestSol(m, &status), KXERR_NOT_SUPPORTED);
}

}  // namespace

namespace {

TEST_F(NextBest, AFullPoolAnswersPoolFull)
{
    load_lpa();
    KXsetModelIntParameter(m, KX_IPARAM_SOLPOOL_LIM, 2);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    int status = 0;
    ASSERT_EQ(KXgetNextBestSol(m, &status), 0);
    EXPECT_EQ(KXgetNextBestSol(m, &status), KXERR_LP_POOL_FULL);
}

// Every solution handed out on real models with optimal faces is optimal,
// feasible and distinct from the others.
TEST_F(NextBest, RealModelsHandOutDistinctOptimalSolutions)
{
    for (const char *name : {"afiro", "adlittle", "boeing2", "recipe"}) {
        SCOPED_TRACE(name);
        KXdeleteModel(&m);
        int err = 0;
        m = KXcreateModel(env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        ASSERT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
        double star = 0;
        ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &star), 0);
        const int n = m->n_vars, rows = m->n_cons;
        std::vector<double> b(rows), l(n), u(n), cost(n);
        std::vector<char> type(rows + 1);
        int nz = 0;
        KXgetInfo(m, KX_IINFO_NUM_NONZ, &nz);
        std::vector<int> beg(n + 1), len(n), ind(nz);
        std::vector<double> val(nz);
        int sense = 0;
        double k = 0;
        ASSERT_EQ(KXgetLPData(m, &sense, &k, cost.data(), b.data(), type.data(), beg.data(), len.data(), val.data(),
                              ind.data(), l.data(), u.data()),
                  0);
        std::vector<std::vector<double>> seen = {x()};
        int status = 0, rc = 0;
        while ((rc = KXgetNextBestSol(m, &status)) == 0 && seen.size() < 30) {
            const std::vector<double> v = x();
            double f = k;
            std::vector<double> ax(rows, 0.0);
            for (int j = 0; j < n; ++j) {
                f += cost[j] * v[j];
                EXPECT_GE(v[j], l[j] - 1e-6 * std::max(1.0, std::fabs(l[j])));
                EXPECT_LE(v[j], u[j] + 1e-6 * std::max(1.0, std::fabs(u[j])));
                for (int p = beg[j]; p < beg[j] + len[j]; ++p) ax[ind[p]] += val[p] * v[j];
            }
            EXPECT_NEAR(f, star, 1e-7 * std::max(1.0, std::fabs(star)));
            for (int i = 0; i < rows; ++i) {
                const double tol = 1e-6 * std::max(1.0, std::fabs(b[i]));
                if (type[i] == 'L' || type[i] == 'E') {
                    EXPECT_LE(ax[i], b[i] + tol) << "row " << i;
                }
                if (type[i] == 'G' || type[i] == 'E') {
                    EXPECT_GE(ax[i], b[i] - tol) << "row " << i;
                }
            }
            for (const auto &w : seen) {
                double d = 0;
                for (int j = 0; j < n; ++j) d = std::max(d, std::fabs(w[j] - v[j]));
                EXPECT_GT(d, 1e-6);
            }
            seen.push_back(v);
        }
        EXPECT_TRUE(rc == KXERR_INFO_NOT_AVAILABLE || rc == KXERR_LP_POOL_FULL) << rc;
    }
}

}  // namespace
