// Ranging on small fixtures: the cases of the reduced-cost rules, the
// hand-off of nonlinear models, the record checks, the re-solve without an
// instance, the log lines and memory failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

struct RangingCases : ::testing::Test {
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
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override
    {
        if (m) {
            KXfreeSolverMemory(m);
            KXdeleteModel(&m);
        }
        KXdeleteEnv(&env);
    }
    // min c0 x0 - y + 0 w: y <= 4 (row 0), y + x0 <= 6 (row 1); x0, y >= 0,
    // w free and in no row.  Optimum y = 4 with x0 and w nonbasic.
    void load(double c0, int sense, bool solve = true)
    {
        int err = 0;
        m = KXcreateModel(env, &err);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
        KXsetModelLogfunc(m, collect, &lines);
        const double c[] = {c0, -1.0 * sense, 0}, b[] = {4, 6}, a[] = {1, 1, 1};
        const int beg[] = {0, 1, 3, 3}, rows[] = {1, 0, 1};
        const double lo[] = {0, 0, -1e30}, up[] = {1e30, 1e30, 1e30};
        ASSERT_EQ(KXloadLPData(m, 2, 3, sense, 0.0, c, b, "LL", 3, beg, nullptr, a, rows, lo, up), 0);
        if (!solve) return;
        int status = 0;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, &status), 0);
        ASSERT_EQ(status, 2);
    }
    std::string joined() const
    {
        std::string s;
        for (const auto &l : lines) s += l;
        return s;
    }
};

TEST_F(RangingCases, ReducedCostRules)
{
    struct Case { double c0; int sense; double dec0, inc0; } cases[] = {
        {3.0, 1, 3.0, 1e30}, {-3.0, -1, 1e30, 3.0}, {5e-7, 1, 0.0, 1e30}};
    for (const Case &k : cases) {
        load(k.c0, k.sense);
        double dec[3], inc[3];
        ASSERT_EQ(KXgetObjectiveRanges(m, dec, inc), 0);
        EXPECT_DOUBLE_EQ(dec[0], k.dec0) << k.c0;
        EXPECT_DOUBLE_EQ(inc[0], k.inc0) << k.c0;
        // the free column at zero enters on any change of its cost
        EXPECT_EQ(dec[2], 0.0);
        EXPECT_EQ(inc[2], 0.0);
        KXfreeSolverMemory(m);
        KXdeleteModel(&m);
    }
}

TEST_F(RangingCases, DegenerateBasicGivesZeroOnOneSide)
{
    // y <= 4 and y + x0 <= 6 with x0 forced to 2: both rows tight, so one
    // slack is basic at zero
    load(1.0, 1, false);
    const int j = 0;
    const double two = 2.0;
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &j, &two), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, &status), 0);
    double dec[2], inc[2];
    ASSERT_EQ(KXgetConstraintRanges(m, dec, inc), 0);
    EXPECT_TRUE(dec[0] == 0.0 || inc[0] == 0.0 || dec[1] == 0.0 || inc[1] == 0.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(dec[i], 0.0);
        EXPECT_GE(inc[i], 0.0);
    }
}

TEST_F(RangingCases, RecordChecksHandOffAndLogs)
{
    double dec[3], inc[3];
    using Call = int (*)(KXmodel, double *, double *);
    const Call calls[] = {KXgetConstraintRanges, KXgetObjectiveRanges, KXgetBoundRanges};
    const char *subject[] = {"constraint", "objective", "bound"};
    const char *Subject[] = {"Constraint", "Objective", "Bound"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[k](nullptr, dec, inc), KXERR_ILLEGAL_NULL_POINTER);
    load(1.0, 1, false);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[k](m, dec, inc), KXERR_INFO_NOT_AVAILABLE) << "no solution";
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, &status), 0);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1);
    for (int k = 0; k < 3; ++k) {
        lines.clear();
        EXPECT_EQ(calls[k](m, nullptr, inc), KXERR_ILLEGAL_NULL_POINTER);
        EXPECT_EQ(joined(), std::string(Subject[k]) + " range analysis FAILED (2010)\n");
        lines.clear();
        EXPECT_EQ(calls[k](m, dec, inc), 0);
        EXPECT_EQ(joined(), std::string("\nPerforming ") + subject[k] + " range analysis\n" + Subject[k] +
                                " range analysis SUCCEEDED (0)\n");
    }
    // cones without nonlinear nonzeros; quadratic rows go to the NLP
    // ranging except while it runs
    m->n_cones = 1;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[k](m, dec, inc), KXERR_INFO_NOT_AVAILABLE);
    m->n_cones = 0;
    m->n_qc_rows = 1;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[k](m, dec, inc), KXERR_NOT_SUPPORTED);
    m->SplexPam->nlp_ranging = 1;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[k](m, dec, inc), 0);
    m->SplexPam->nlp_ranging = 0;
    m->n_qc_rows = 0;
}

TEST_F(RangingCases, ResolveWithoutInstance)
{
    load(1.0, 1);
    int status = 0;
    double d0[3], i0[3], dec[3], inc[3];
    ASSERT_EQ(KXgetObjectiveRanges(m, d0, i0), 0);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 254);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 3);
    KXfreeSolverMemory(m);
    lines.clear();
    ASSERT_EQ(KXgetObjectiveRanges(m, dec, inc), 0);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(dec[j], d0[j]);
        EXPECT_EQ(inc[j], i0[j]);
    }
    int pre = 0, print = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &pre);
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &print);
    EXPECT_EQ(pre, 254);
    EXPECT_EQ(print, 3);
    EXPECT_EQ(joined().find("Initializing a new GLP instance"), std::string::npos); // the re-solve logs nothing
    // a failing re-solve (afiro needs more than one iteration)
    KXfreeSolverMemory(m);
    KXdeleteModel(&m);
    int err = 0;
    m = KXcreateModel(env, &err);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
    ASSERT_EQ(KXreadMPSFile(m, (std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz").c_str(), 1), 0);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 254);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, &status), 0);
    KXfreeSolverMemory(m);
    // the re-solve would start from the recorded basis: make that the
    // slack basis, which is one iteration short of the optimum
    for (int j = 0; j < m->n_vars; ++j) m->sol->col_status[j] = -1;
    for (int i = 0; i < m->n_cons; ++i) m->sol->row_status[i] = i;
    KXsetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, 1);
    std::vector<double> bd(64), bi(64);
    EXPECT_EQ(KXgetBoundRanges(m, bd.data(), bi.data()), KXERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(m->err_optim, KXERR_NUMERIC_INSTABILITY);
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &pre);
    EXPECT_EQ(pre, 254);
}

// Basic variables that cannot move stop a bound range at once: the slack of
// an equality row, and (when a nonlinear model is solved as its LP) a
// column or row holding nonlinear terms.
TEST_F(RangingCases, ImmovableBasicVariablesGiveZeroRanges)
{
    // min x + 2y + z: x + y = 1, x + y + z = 1.  Basis {x, slack of row 1}
    // is optimal; raising z moves only that slack.
    auto make = [&](const char *types) {
        int err = 0;
        m = KXcreateModel(env, &err);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
        const double c[] = {1, 2, 1}, b[] = {1, 1}, a[] = {1, 1, 1, 1, 1};
        const int beg[] = {0, 2, 4, 5}, rows[] = {0, 1, 0, 1, 1};
        const double lo[] = {0, 0, 0}, up[] = {1e30, 1e30, 1e30};
        ASSERT_EQ(KXloadLPData(m, 2, 3, 1, 0.0, c, b, types, 5, beg, nullptr, a, rows, lo, up), 0);
    };
    auto solve_from_basis = [&] {
        const int cols[] = {0, -1, -1}, rws[] = {-1, 1};
        ASSERT_EQ(KXloadBasis(m, cols, rws), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, &status), 0);
        ASSERT_EQ(status, 2);
        ASSERT_GE(m->sol->row_status[1], 0) << "the slack of row 1 must stay basic";
    };
    double dec[3], inc[3];
    make("EE");
    solve_from_basis();
    ASSERT_EQ(KXgetBoundRanges(m, dec, inc), 0);
    EXPECT_EQ(dec[2], 0.0);
    EXPECT_EQ(inc[2], 0.0);
    // y's FTRAN column reaches only the basic x: raising y's lower bound
    // by 1 drives x to zero
    EXPECT_EQ(inc[1], 1.0);
    KXfreeSolverMemory(m);
    KXdeleteModel(&m);

    // x holds a nonlinear term of row 0: with the model solved as its LP,
    // y's range is 0 and 0
    make("EE");
    KXsetModelIntParameter(m, KX_IPARAM_NLP_SOLVE_AS_LP, 1);
    const int nbeg[] = {0, 1, 1}, nlen[] = {1, 0, 0}, nrow[] = {0};
    const double nval[] = {1.0}; // the linear coefficient it replaces
    ASSERT_EQ(KXloadNLPData(m, nbeg, nlen, nval, nrow, 0, nullptr, nullptr), 0);
    solve_from_basis();
    ASSERT_EQ(KXgetBoundRanges(m, dec, inc), 0);
    EXPECT_EQ(dec[1], 0.0);
    EXPECT_EQ(inc[1], 0.0);
}

#if defined(KORVA_TEST_HOOKS)
TEST_F(RangingCases, AllocationFailure)
{
    load(1.0, 1);
    double dec[3], inc[3];
    using Call = int (*)(KXmodel, double *, double *);
    for (Call call : {KXgetConstraintRanges, KXgetObjectiveRanges, KXgetBoundRanges}) {
        for (uint64_t k = 1; k <= 3; ++k) {
            kxi_test_fail_alloc_from(k);
            const int rc = call(m, dec, inc);
            kxi_test_fail_alloc_from(0);
            EXPECT_TRUE(rc == KXERR_OUT_OF_MEMORY || rc == 0) << rc;
        }
        EXPECT_EQ(call(m, dec, inc), 0);
    }
}
#endif

} // namespace
