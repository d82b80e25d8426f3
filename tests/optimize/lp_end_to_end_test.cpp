// Small LPs and netlib models solved end to end through KXoptimize, and the
// objective-pool pass on top of a real solve.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lp_fixture.h"
#include "model/obj_pool.h"

namespace {

// The simplex driver lands separately; until then the road answers 2029.
#define SOLVE_OR_SKIP(model, method, status)                                                                          \
    do {                                                                                                               \
        const int rc_ = KXoptimize(model, method, status);                                                             \
        if (rc_ == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "road not complete (2029)";                                  \
        ASSERT_EQ(rc_, 0);                                                                                             \
    } while (0)

struct EndToEnd : SmallLP {
    int err_ = 0;
    // Releases a model with its simplex instance.
    static void drop(KXmodel &model)
    {
        freeglp(model->glp);
        model->glp = nullptr;
        KXdeleteModel(&model);
    }
};

TEST_F(EndToEnd, SmallLPByEveryMethodWithAndWithoutPresolve)
{
    for (int prelevel : {0, 8446}) {
        for (int method : {0, 1, 2}) {
            KXmodel mm = KXcreateModel(env, &err_);
            load(mm, 1);
            KXsetModelIntParameter(mm, KX_IPARAM_LP_PRELEVEL, prelevel);
            int status = 0;
            SOLVE_OR_SKIP(mm, method, &status);
            EXPECT_EQ(status, 2);
            int ps = 0, ds = 0, used = 0;
            KXgetInfo(mm, KX_IINFO_PRIMAL_STATUS, &ps);
            KXgetInfo(mm, KX_IINFO_DUAL_STATUS, &ds);
            KXgetInfo(mm, KX_IINFO_METHOD, &used);
            EXPECT_EQ(ps, 2);
            EXPECT_EQ(ds, 1);
            EXPECT_EQ(used, method == 1 ? 1 : 2) << method;
            double obj = 0;
            KXgetInfo(mm, KX_DINFO_POBJ, &obj);
            EXPECT_NEAR(obj, -2.8, 1e-9);
            EXPECT_NEAR(mm->sol->x[0], 1.6, 1e-9);
            EXPECT_NEAR(mm->sol->x[1], 1.2, 1e-9);
            EXPECT_NEAR(mm->sol->y[0], -0.4, 1e-9);
            EXPECT_NEAR(mm->sol->y[1], -0.2, 1e-9);
            EXPECT_GE(mm->sol->col_status[0], 0);
            EXPECT_GE(mm->sol->col_status[1], 0);
            drop(mm);
        }
    }
}

TEST_F(EndToEnd, MaximisationSurplusAndInfeasiblePair)
{
    KXmodel mx = KXcreateModel(env, &err_);
    const double c[] = {1, 1}, b[] = {4, 6, 1}, a[] = {1, 3, 1, 2, 1, 1}, l[] = {0, 0}, u[] = {1e30, 1e30};
    const int beg[] = {0, 3, 6}, rows[] = {0, 1, 2, 0, 1, 2};
    ASSERT_EQ(KXloadLPData(mx, 3, 2, -1, 0.0, c, b, "LLG", 6, beg, nullptr, a, rows, l, u), 0);
    int status = 0;
    SOLVE_OR_SKIP(mx, 2, &status);
    double obj = 0;
    KXgetInfo(mx, KX_DINFO_POBJ, &obj);
    EXPECT_NEAR(obj, 2.8, 1e-9);
    EXPECT_NEAR(mx->sol->y[0], 0.4, 1e-9);
    EXPECT_NEAR(mx->sol->y[1], 0.2, 1e-9);
    EXPECT_NEAR(mx->sol->slack[2], 1.8, 1e-9);
    drop(mx);

    for (int prelevel : {0, 8446}) {
        KXmodel inf = KXcreateModel(env, &err_);
        const double c2[] = {1, 1}, b2[] = {1, 2}, a2[] = {1, 1, 1, 1};
        const int beg2[] = {0, 2, 4}, rows2[] = {0, 1, 0, 1};
        ASSERT_EQ(KXloadLPData(inf, 2, 2, 1, 0.0, c2, b2, "LG", 4, beg2, nullptr, a2, rows2, l, u), 0);
        KXsetModelIntParameter(inf, KX_IPARAM_LP_PRELEVEL, prelevel);
        SOLVE_OR_SKIP(inf, 0, &status);
        EXPECT_EQ(status, 3) << prelevel;
        drop(inf);
    }
}

// Optimal objective and file of a netlib model from the manifest.
bool manifest_entry(const std::string &name, double *optimum, std::string *file)
{
    std::ifstream in(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) cells.push_back(cell);
        if (cells.size() > 8 && cells[0] == "netlib" && cells[1] == name) {
            *optimum = std::stod(cells[8]);
            *file = std::string(KORVA_SHARED_DATA) + "/" + cells[2];
            return true;
        }
    }
    return false;
}

TEST_F(EndToEnd, NetlibModelsReachTheirOptima)
{
    const char *names[] = {"afiro", "sc50a", "sc50b", "kb2", "adlittle", "blend", "share2b", "stocfor1", "boeing2", "e226"};
    struct Run { int method, prelevel; } runs[] = {{1, 0}, {2, 0}, {2, 8446}};
    for (const Run &r : runs) {
        for (const char *name : names) {
            double want = 0;
            std::string path;
            ASSERT_TRUE(manifest_entry(name, &want, &path)) << name;
            KXmodel mm = KXcreateModel(env, &err_);
            ASSERT_EQ(KXreadMPSFile(mm, path.c_str(), 1), 0) << name;
            KXsetModelIntParameter(mm, KX_IPARAM_LP_PRELEVEL, r.prelevel);
            int status = 0;
            SOLVE_OR_SKIP(mm, r.method, &status);
            double obj = 0, pinf = 1, dinf = 1;
            KXgetInfo(mm, KX_DINFO_POBJ, &obj);
            KXgetInfo(mm, KX_DINFO_PINFEAS, &pinf);
            KXgetInfo(mm, KX_DINFO_DINFEAS, &dinf);
            EXPECT_NEAR(obj, want, 1e-7 * std::fmax(1.0, std::fabs(want))) << name << " method " << r.method;
            EXPECT_LE(pinf, 1e-7) << name;
            EXPECT_LE(dinf, 1e-7) << name;
            std::vector<int> cs(mm->n_vars), rs(mm->n_cons);
            ASSERT_EQ(KXgetBasis(mm, cs.data(), rs.data()), 0);
            int basics = 0;
            for (int s : cs) basics += s >= 0;
            for (int s : rs) basics += s >= 0;
            EXPECT_EQ(basics, mm->n_cons) << name;
            drop(mm);
        }
    }
}

TEST_F(EndToEnd, ObjectivePoolMixingSensesKeepsEveryEarlierOptimum)
{
    // min -x - y s.t. x + y <= 3, x <= 2, y <= 2: optimal on the segment from
    // (1, 2) to (2, 1); then maximise x (rank 1), then minimise x (rank 2).
    KXmodel p = KXcreateModel(env, &err_);
    ASSERT_NE(p, nullptr);
    const double c[] = {-1, -1}, b[] = {3, 2, 2}, a[] = {1, 1, 1, 1}, l[] = {0, 0}, u[] = {1e30, 1e30};
    const int beg[] = {0, 2, 4}, rows[] = {0, 1, 0, 2};
    ASSERT_EQ(KXloadLPData(p, 3, 2, 1, 0.0, c, b, "LLL", 4, beg, nullptr, a, rows, l, u), 0);
    const double x_only[] = {1, 0};
    ASSERT_EQ(KXaddObjPool(p, x_only, -1, 1, 1e-6), 0);
    ASSERT_EQ(KXaddObjPool(p, x_only, 1, 2, 1e-6), 0);
    int status = 0;
    SOLVE_OR_SKIP(p, 2, &status);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        int n = 0;
        ASSERT_EQ(KXgetObjPoolNumSol(p, level, &n), 0);
        ASSERT_EQ(n, 1);
        ASSERT_EQ(KXloadSolutionAt(p, level, 0), 0);
        EXPECT_NEAR(p->sol->x[0], 2.0, 1e-5); // the maximum of x is kept at level 2
        EXPECT_NEAR(p->sol->x[0] + p->sol->x[1], 3.0, 1e-5);
    }
    drop(p);
}

TEST_F(EndToEnd, ObjectivePoolRankOrderAndCutDirection)
{
    // x + y <= 3, x <= 2, y <= 2; the own objective is optimal on the
    // segment from (1, 2) to (2, 1).
    struct Case {
        int sense;        // of the model: -1 maximises x + y
        int first_rank;   // rank of "min x", added first
        int second_rank;  // rank of "max x", added second
        double x_min_level;
    };
    const Case cases[] = {
        {1, 1, 0, 2.0},  // rank 0 (max x) goes first and is kept
        {1, 0, 1, 1.0},  // rank 0 (min x) goes first and is kept
        {-1, 1, 2, 1.0}, // a maximisation keeps x + y at least its optimum
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.sense << " " << k.first_rank);
        KXmodel p = KXcreateModel(env, &err_);
        ASSERT_NE(p, nullptr);
        // min -x - y, or max x + y
        const double c[] = {-1.0 * k.sense, -1.0 * k.sense}, b[] = {3, 2, 2}, a[] = {1, 1, 1, 1};
        const double l[] = {0, 0}, u[] = {1e30, 1e30};
        const int beg[] = {0, 2, 4}, rows[] = {0, 1, 0, 2};
        ASSERT_EQ(KXloadLPData(p, 3, 2, k.sense, 0.0, c, b, "LLL", 4, beg, nullptr, a, rows, l, u), 0);
        const double x_only[] = {1, 0};
        ASSERT_EQ(KXaddObjPool(p, x_only, 1, 1, 1e-6), 0);
        ASSERT_EQ(KXaddObjPool(p, x_only, -1, 2, 1e-6), 0);
        // adding takes positive ranks only; rank 0 is set afterwards
        ASSERT_EQ(KXsetObjPoolParam(p, 1, KXI_OBJPOOL_RANK, k.first_rank), 0);
        ASSERT_EQ(KXsetObjPoolParam(p, 2, KXI_OBJPOOL_RANK, k.second_rank), 0);
        int status = 0;
        SOLVE_OR_SKIP(p, 2, &status);
        for (int level = 1; level <= 2; ++level) {
            SCOPED_TRACE(level);
            ASSERT_EQ(KXloadSolutionAt(p, level, 0), 0);
            EXPECT_NEAR(p->sol->x[0] + p->sol->x[1], 3.0, 1e-5); // the own optimum is kept
        }
        // whichever level came second keeps the first level's optimum of x
        ASSERT_EQ(KXloadSolutionAt(p, 1, 0), 0);
        const double x_first_added = p->sol->x[0];
        ASSERT_EQ(KXloadSolutionAt(p, 2, 0), 0);
        const double x_second_added = p->sol->x[0];
        EXPECT_NEAR(x_first_added, k.x_min_level, 1e-5);
        EXPECT_NEAR(x_second_added, k.x_min_level, 1e-5);
        drop(p);
    }
}

TEST_F(EndToEnd, ObjectivePoolStopsWhenALevelLosesOptimality)
{
    // min x s.t. x + y >= 1: optimal with x = 0; then min -y is unbounded.
    KXmodel p = KXcreateModel(env, &err_);
    ASSERT_NE(p, nullptr);
    KXsetModelLogfunc(p, collect, &lines);
    const double c[] = {1, 0}, b[] = {1}, a[] = {1, 1}, l[] = {0, 0}, u[] = {1e30, 1e30};
    const int beg[] = {0, 1, 2}, rows[] = {0, 0};
    ASSERT_EQ(KXloadLPData(p, 1, 2, 1, 0.0, c, b, "G", 2, beg, nullptr, a, rows, l, u), 0);
    const double minus_y[] = {0, -1};
    ASSERT_EQ(KXaddObjPool(p, minus_y, 1, 1, 1e-6), 0);
    int status = 0;
    KXoptimize(p, 2, &status);
    EXPECT_TRUE(logged("\nWarning: optimality has been lost (status: "));
    EXPECT_TRUE(logged("\nWarning: stopping optimization beyond obj #0"));
    int n0 = 0;
    ASSERT_EQ(KXgetObjPoolNumSol(p, 0, &n0), 0);
    EXPECT_EQ(n0, 1); // the first level's solution stays
    EXPECT_EQ(p->obj_coef[0], 1.0);
    EXPECT_EQ(p->obj_coef[1], 0.0);
    EXPECT_EQ(p->n_cons, 1);
    drop(p);
}

TEST_F(EndToEnd, ObjectivePoolStoresOneSolutionPerLevel)
{
    const double second[] = {-1, 0}; // then favour x
    ASSERT_EQ(KXaddObjPool(m, second, 1, 1, 1e-6), 0);
    ASSERT_EQ(KXmodifyObjConstant(m, 0.5), 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    double limit = 0;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, &limit);
    int status = 0;
    SOLVE_OR_SKIP(m, 2, &status);
    int n0 = 0, n1 = 0;
    ASSERT_EQ(KXgetObjPoolNumSol(m, 0, &n0), 0);
    ASSERT_EQ(KXgetObjPoolNumSol(m, 1, &n1), 0);
    EXPECT_EQ(n0, 1);
    EXPECT_EQ(n1, 1);
    EXPECT_TRUE(logged("Optimizing other objective functions (remaining '1')"));
    int summary = 0;
    for (const auto &l : lines) summary += l.find("\nObjRank:") != std::string::npos;
    EXPECT_EQ(summary, 2); // one line per level
    // level 0's stored solution carries the constant
    EXPECT_TRUE(logged("\nObjRank:-1  #Solutions: 1, Objval:      -2.3000000, Status:2"));
    EXPECT_DOUBLE_EQ(m->obj_coef[0], -1.0); // own objective back
    EXPECT_DOUBLE_EQ(m->obj_coef[1], -1.0);
    EXPECT_EQ(m->obj_const, 0.5);
    int print = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &print);
    EXPECT_EQ(print, 1);
    EXPECT_EQ(m->n_cons, 2);                // cut rows gone
    double after = 0;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, &after);
    EXPECT_EQ(after, limit);
    ASSERT_EQ(KXloadSolutionAt(m, 1, 0), 0);
    // Level 1 keeps level 0 within its tolerance: -x - y stays at -2.8.
    EXPECT_NEAR(-m->sol->x[0] - m->sol->x[1], -2.8, 1e-5);
}

// Winds the solve's start stamp far back once the first solve is over, so
// the time limit is spent when the pass checks it before the next level.
struct ClockSpender {
    bool spent = false;
    int level_checks = 0;
    static int at(KXmodel model, int location, void *data)
    {
        auto *self = static_cast<ClockSpender *>(data);
        if (location == 1 && model->sol->in_final_cb && !self->spent) {
            model->sol->solve_start.sec -= 1000000;
            self->spent = true;
        }
        if (location == 27) ++self->level_checks;
        return 0;
    }
};

TEST_F(EndToEnd, ObjectivePoolTimeLimitBetweenLevelsRestoresTheModel)
{
    const double second[] = {-1, 0}, third[] = {0, -1};
    ASSERT_EQ(KXaddObjPool(m, second, 1, 1, 1e-6), 0);
    ASSERT_EQ(KXaddObjPool(m, third, 1, 2, 1e-6), 0);
    ASSERT_EQ(KXmodifyObjConstant(m, 5.0), 0);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, 1000.0), 0);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_LP_ITRLMT, 1e6), 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    int names = 0;
    KXgetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, &names);
    cut_pool *own_pool = m->cut_pool;
    const int in_use = m->cuts_in_use, flag = m->cut_flag;
    ClockSpender spender;
    ASSERT_EQ(KXsetCallback(m, ClockSpender::at, &spender), 0);

    int status = 0;
    const int rc = KXoptimize(m, 2, &status);
    if (rc == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "road not complete (2029)";
    ASSERT_TRUE(spender.spent);
    EXPECT_EQ(rc, KXERR_TIME_LIMIT);
    EXPECT_EQ(spender.level_checks, 1); // stopped before the first further level

    // level 0 is stored, the levels never reached are reported empty
    int n0 = -1, n1 = -1, n2 = -1;
    ASSERT_EQ(KXgetObjPoolNumSol(m, 0, &n0), 0);
    ASSERT_EQ(KXgetObjPoolNumSol(m, 1, &n1), 0);
    ASSERT_EQ(KXgetObjPoolNumSol(m, 2, &n2), 0);
    EXPECT_EQ(n0, 1);
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 0);
    EXPECT_TRUE(logged("\nObjRank: 1  #Solutions: 0, Objval:             N/A, Status:N/A"));

    // everything the pass changed is back
    EXPECT_EQ(m->obj_coef[0], -1.0);
    EXPECT_EQ(m->obj_coef[1], -1.0);
    EXPECT_EQ(m->obj_const, 5.0);
    EXPECT_EQ(m->obj_sense, 1);
    EXPECT_EQ(m->n_cons, 2);
    EXPECT_EQ(m->cut_pool, own_pool);
    EXPECT_EQ(m->cuts_in_use, in_use);
    EXPECT_EQ(m->cut_flag, flag);
    double limit = 0, iters = 0;
    int print = 0, names_after = -1;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, &limit);
    KXgetModelDouParameter(m, KX_DPARAM_LP_ITRLMT, &iters);
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &print);
    KXgetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, &names_after);
    EXPECT_EQ(limit, 1000.0);
    EXPECT_EQ(iters, 1e6);
    EXPECT_EQ(print, 3);
    EXPECT_EQ(names_after, names);
    // the model keeps the first level's solution
    int ps = 0;
    double obj = 0;
    KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &ps);
    KXgetInfo(m, KX_DINFO_POBJ, &obj);
    EXPECT_EQ(ps, 2);
    EXPECT_NEAR(obj, 2.2, 1e-9);
    EXPECT_NEAR(m->sol->x[0], 1.6, 1e-9);
    EXPECT_NEAR(m->sol->x[1], 1.2, 1e-9);

    // with time to spare the same model completes every level
    KXsetCallback(m, nullptr, nullptr);
    ASSERT_EQ(KXoptimize(m, 2, &status), 0);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        int n = 0;
        ASSERT_EQ(KXgetObjPoolNumSol(m, level, &n), 0);
        EXPECT_EQ(n, 1);
        ASSERT_EQ(KXloadSolutionAt(m, level, 0), 0);
        EXPECT_NEAR(m->sol->x[0], 1.6, 1e-5); // x + y kept at 2.8 leaves only (1.6, 1.2)
        EXPECT_NEAR(m->sol->x[1], 1.2, 1e-5);
    }
    EXPECT_EQ(m->n_cons, 2);
}

TEST_F(EndToEnd, ObjectivePoolSolvedAgainAfterAChangeFollowsTheNewModel)
{
    const double second[] = {-1, 0};
    ASSERT_EQ(KXaddObjPool(m, second, 1, 1, 1e-6), 0);
    int status = 0;
    SOLVE_OR_SKIP(m, 2, &status);
    // x + 2y <= 3 moves the optimum of -x - y to -2.4 at (1.8, 0.6)
    const int row0 = 0;
    const double three = 3;
    ASSERT_EQ(KXmodifyRHS(m, 1, &row0, &three), 0);
    ASSERT_EQ(KXoptimize(m, 2, &status), 0);
    double obj = 0;
    KXgetInfo(m, KX_DINFO_POBJ, &obj);
    EXPECT_NEAR(obj, -2.4, 1e-9);
    EXPECT_NEAR(m->sol->x[0], 1.8, 1e-9);
    EXPECT_NEAR(m->sol->x[1], 0.6, 1e-9);
    for (int level = 0; level <= 1; ++level) {
        SCOPED_TRACE(level);
        int n = 0;
        ASSERT_EQ(KXgetObjPoolNumSol(m, level, &n), 0);
        ASSERT_GE(n, 1);
        ASSERT_EQ(KXloadSolutionAt(m, level, 0), 0);
        EXPECT_NEAR(m->sol->x[0], 1.8, 1e-5);
        EXPECT_NEAR(m->sol->x[1], 0.6, 1e-5);
    }
    EXPECT_EQ(m->n_cons, 2);

    // x + 2y <= -1 has no solution: the pass needs an optimal start (2009),
    // still reports every level and lists none of the earlier solutions
    const double minus_one = -1;
    ASSERT_EQ(KXmodifyRHS(m, 1, &row0, &minus_one), 0);
    lines.clear();
    EXPECT_EQ(KXoptimize(m, 2, &status), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_TRUE(logged("\nObjRank:-1  #Solutions: 0, Objval:             N/A, Status:N/A"));
    EXPECT_TRUE(logged("\nObjRank: 1  #Solutions: 0, Objval:             N/A, Status:N/A"));
    EXPECT_EQ(m->obj_coef[0], -1.0);
    EXPECT_EQ(m->obj_coef[1], -1.0);
    EXPECT_EQ(m->n_cons, 2);
}

} // namespace

namespace {

TEST_F(EndToEnd, ObjectivePoolLevelsKeepEarlierOptimaWhateverTheirSense)
{
    /* level 0 is optimal on the whole edge x + 2y = 4 from (0, 2) to
     * (1.6, 1.2); the pool objective x picks one end of it, up to level
     * 0's tolerance (relative 1e-6) */
    const double b[] = {4, 6}, a[] = {1, 3, 2, 1}, l[] = {0, 0}, u[] = {1e30, 1e30}, x_only[] = {1, 0};
    const int beg[] = {0, 2, 4}, rows[] = {0, 1, 0, 1};
    const struct {
        int sense, pool_sense;
        double c0[2], x, y, level0;
    } cases[] = {
        {1, -1, {-1, -2}, 1.6, 1.2, -4.0}, /* minimise, then maximise x */
        {-1, 1, {1, 2}, 0.0, 2.0, 4.0},    /* maximise ("at least" cut), then minimise x */
        {-1, -1, {1, 2}, 1.6, 1.2, 4.0},   /* both maximise */
    };
    for (const auto &c : cases) {
        KXmodel mm = KXcreateModel(env, &err_);
        ASSERT_EQ(KXloadLPData(mm, 2, 2, c.sense, 0, c.c0, b, "LL", 4, beg, nullptr, a, rows, l, u), 0);
        ASSERT_EQ(KXaddObjPool(mm, x_only, c.pool_sense, 1, 1e-6), 0);
        int status = 0;
        SOLVE_OR_SKIP(mm, 2, &status);
        int n1 = 0;
        ASSERT_EQ(KXgetObjPoolNumSol(mm, 1, &n1), 0) << c.sense << c.pool_sense;
        ASSERT_EQ(n1, 1) << c.sense << c.pool_sense;
        ASSERT_EQ(KXloadSolutionAt(mm, 1, 0), 0);
        const double *x = mm->sol->x;
        EXPECT_NEAR(x[0], c.x, 1e-5) << c.sense << c.pool_sense;
        EXPECT_NEAR(x[1], c.y, 1e-5) << c.sense << c.pool_sense;
        EXPECT_NEAR(c.c0[0] * x[0] + c.c0[1] * x[1], c.level0, 1e-5) << c.sense << c.pool_sense;
        drop(mm);
    }
}

TEST_F(EndToEnd, IterationLimitEndsTheSolveWithUnknownStatuses)
{
    double want = 0;
    std::string path;
    ASSERT_TRUE(manifest_entry("afiro", &want, &path));
    KXmodel a = KXcreateModel(env, &err_);
    ASSERT_EQ(KXreadMPSFile(a, path.c_str(), 1), 0);
    ASSERT_EQ(KXsetModelIntParameter(a, KX_IPARAM_LP_ITRLMT, 1), 0);
    int status = 0;
    EXPECT_EQ(KXoptimize(a, 2, &status), KXERR_ITER_LIMIT);
    EXPECT_EQ(status, 14);
    int ps = 0, ds = 0;
    KXgetInfo(a, KX_IINFO_PRIMAL_STATUS, &ps);
    KXgetInfo(a, KX_IINFO_DUAL_STATUS, &ds);
    EXPECT_EQ(ps, 12);
    EXPECT_EQ(ds, 12);
    drop(a);
}

struct ProgressSeen {
    int calls_dual = 0, mismatches = 0, end_iter = -1;
};
int watch_progress(KXmodel m, int location, void *data)
{
    auto *seen = static_cast<ProgressSeen *>(data);
    if (location == 1) {
        ++seen->calls_dual;
        double a = 0, b = 1, c = 0, d = 1;
        if (KXgetCallbackInfo(m, 1, KX_DINFO_POBJ, &a) || KXgetInfo(m, 21003, &b) || a != b) ++seen->mismatches;
        if (KXgetQuickbackInfo(m, 1, KX_DINFO_SUB_OBJ, &c) || KXgetInfo(m, 21004, &d) || c != d) ++seen->mismatches;
    } else if (location == 11) {
        KXgetQuickbackInfo(m, 11, KX_IINFO_CUR_ITER, &seen->end_iter);
    }
    return 0;
}

TEST_F(EndToEnd, ProgressItemsDuringARealDualSolve)
{
    double want = 0;
    std::string path;
    ASSERT_TRUE(manifest_entry("afiro", &want, &path));
    KXmodel a = KXcreateModel(env, &err_);
    ASSERT_EQ(KXreadMPSFile(a, path.c_str(), 1), 0);
    ProgressSeen seen;
    ASSERT_EQ(KXsetCallback(a, watch_progress, &seen), 0);
    KXsetModelDouParameter(a, KX_DPARAM_CALLBACKFREQ, 0.0);
    int status = 0;
    SOLVE_OR_SKIP(a, 2, &status);
    EXPECT_GT(seen.calls_dual, 0);
    EXPECT_EQ(seen.mismatches, 0);
    int iters = -2;
    ASSERT_EQ(KXgetInfo(a, KX_IINFO_SIM_ITER, &iters), 0);
    EXPECT_EQ(seen.end_iter, iters);
    int method = -1, elapsed = 0, spx = 0, bar = 0, nlp = 0, ps = 0, ds = 0, bs = 0;
    double pobj = 0, dobj = 0, pinf = 0, dinf = 0;
    ASSERT_EQ(KXgetSolutionInfo(a, &method, &elapsed, &spx, &bar, &nlp, &ps, &ds, &bs, &pobj, &dobj, &pinf, &dinf), 0);
    EXPECT_EQ(method, 2);
    drop(a);
}

TEST_F(EndToEnd, WarmStartFromALoadedBasis)
{
    double want = 0;
    std::string path;
    ASSERT_TRUE(manifest_entry("afiro", &want, &path));
    KXmodel a = KXcreateModel(env, &err_), b = KXcreateModel(env, &err_);
    ASSERT_EQ(KXreadMPSFile(a, path.c_str(), 1), 0);
    ASSERT_EQ(KXreadMPSFile(b, path.c_str(), 1), 0);
    int status = 0;
    SOLVE_OR_SKIP(a, 2, &status);
    std::vector<int> cs(a->n_vars), rs(a->n_cons);
    ASSERT_EQ(KXgetBasis(a, cs.data(), rs.data()), 0);
    ASSERT_EQ(KXloadBasis(b, cs.data(), rs.data()), 0);
    SOLVE_OR_SKIP(b, 0, &status);
    int used = 0, iters = -1;
    KXgetInfo(b, KX_IINFO_METHOD, &used);
    KXgetInfo(b, KX_IINFO_SIM_ITER, &iters);
    EXPECT_EQ(used, 2); // method 0 from a loaded basis: the dual
    EXPECT_EQ(iters, 0); // the loaded basis is already optimal
    // A cold restart solves from scratch.
    KXsetModelIntParameter(b, KX_IPARAM_SOLVER_RESTART, 1);
    SOLVE_OR_SKIP(b, 2, &status);
    KXgetInfo(b, KX_IINFO_SIM_ITER, &iters);
    EXPECT_GT(iters, 0);
    drop(a);
    drop(b);
}

TEST_F(EndToEnd, ProfilerTablesOfTheLpRoad)
{
    double want = 0;
    std::string path;
    ASSERT_TRUE(manifest_entry("afiro", &want, &path));
    struct Case {
        int level;
        bool shown;
    };
    const Case cases[] = {{128 | 256 | 2048, true}, {0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        lines.clear();
        KXmodel a = KXcreateModel(env, &err_);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(KXreadMPSFile(a, path.c_str(), 1), 0);
        KXsetModelLogfunc(a, collect, &lines);
        KXsetModelIntParameter(a, KX_IPARAM_LP_PRINTLEVEL, 1);
        KXsetModelIntParameter(a, KX_IPARAM_PROFILER_LEVEL, c.level);
        int status = 0;
        SOLVE_OR_SKIP(a, 2, &status);
        EXPECT_EQ(status, 2);
        int calls = 0;
        double cpu = 0;
        const int rc = KXgetProfilerInfo(a, 12000 + 9, &calls, &cpu); /* "f_KXI_lufactor" */
        if (c.shown) {
            ASSERT_EQ(rc, 0);
            EXPECT_GT(calls, 0);
            char row[128];
            std::snprintf(row, sizeof row, "PRF| %32s (%03d) %10d ", "f_KXI_lufactor", 9, calls);
            EXPECT_TRUE(logged(row));
            std::snprintf(row, sizeof row, "PRF| %32s (%03d) %10d \n", "spx #calls to lpini()", 9, 1);
            EXPECT_TRUE(logged(row));
            EXPECT_TRUE(logged("\n\nProfiler results covering region f_spx_begin-f_error_basis_glp\n"));
            EXPECT_TRUE(logged("\n\nEvent counter results covering region mark simplex counters-spx #calls to lpini()\n"));
            EXPECT_TRUE(logged("\n\nProfiler results covering region f_lu_begin-sz_context_description_138\n"));
        } else {
            EXPECT_EQ(rc, KXERR_INFO_NOT_AVAILABLE);
            EXPECT_FALSE(logged("Profiler results"));
            EXPECT_FALSE(logged("Event counter results"));
        }
        drop(a);
    }
}

} // namespace
