/* KXsolveMIP end to end on MIPLIB models nobody on the project wrote: exact
 * where the search finishes, never wrong where it stops at a limit, every
 * answer checked from the model's own data. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/mip_checks.h"

namespace {

using mip_e2e::Env;
using mip_e2e::ModelData;

struct Known {
    std::string file;
    double opt;
};

/* The "ci" miplib3 models of the manifest, and two of other collections. */
std::vector<Known> ci_models()
{
    std::vector<Known> v;
    for (const auto &m : korva_test::miplib_models()) v.push_back({m.file, m.optimum});
    v.push_back({"miplib2017/gr4x6.mps.gz", 202.35});
    v.push_back({"lpformat/MANN_a9.clq.lp", 16});
    return v;
}

bool near(double f, double star) { return std::fabs(f - star) <= 1e-6 * std::max(1.0, std::fabs(star)); }

/* Each model: its LP relaxation through KXoptimize bounds the MIP optimum;
 * the search under a node limit ends optimal at the known optimum or at the
 * limit with a valid incumbent or none, never infeasible. */
TEST(MiplibE2E, ModelsEndAtTheirOptimaOrAtALimit)
{
    for (const Known &k : ci_models()) {
        SCOPED_TRACE(k.file);
        Env e;
        ASSERT_EQ(e.read(k.file), 0);
        int sense = 1;
        KXgetLPData(e.model, &sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
        const double s = sense == 1 ? 1.0 : -1.0;

        int lpStatus = 0;
        double lp = 0.0;
        ASSERT_EQ(KXoptimize(e.model, KX_METHOD_FREE, &lpStatus), 0);
        ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_POBJ, &lp), 0);
        EXPECT_LE(s * lp, s * k.opt + 1e-6 * std::max(1.0, std::fabs(k.opt)));

        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_BRANCH_LIMIT, 2000), 0);
        int status = -1;
        const int rc = KXsolveMIP(e.model, &status);
        if (rc == 0) {
            EXPECT_EQ(status, KX_STATUS_OPTIMAL);
            double obj = 0.0;
            ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
            EXPECT_TRUE(near(obj, k.opt)) << obj << " against " << k.opt;
        } else {
            EXPECT_EQ(rc, KXERR_BNB_BRANCH_LIMIT);
            EXPECT_TRUE(status == KX_STATUS_FEASIBLE || status == KX_STATUS_UNKNOWN) << status;
        }
        EXPECT_NE(status, KX_STATUS_INFEASIBLE);
        const bool incumbent = status == KX_STATUS_OPTIMAL || status == KX_STATUS_FEASIBLE;
        if (incumbent) mip_e2e::expect_valid_incumbent(e.model);
        mip_e2e::expect_valid_bound(e.model, k.opt, incumbent);
    }
}

/* The tree reordering from infeasible and cut-off nodes of the user's
 * search (its proofs by rows, stored reduced costs, tightening and LP
 * re-solves) keeps the models at their optima, exactly. */
TEST(MiplibE2E, TreeReorderingKeepsTheOptima)
{
    for (const Known &k : std::vector<Known>{{"miplib3/p0033.mps.gz", 3089},
                                             {"miplib3/flugpl.mps.gz", 1201500},
                                             {"miplib3/lseu.mps.gz", 1120},
                                             {"miplib3/enigma.mps.gz", 0}}) {
        SCOPED_TRACE(k.file);
        Env e;
        ASSERT_EQ(e.read(k.file), 0);
        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRELEVEL, 0), 0);
        ASSERT_EQ(KXsetModelDouParameter(e.model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_TREEREORDERMODE, 4), 0);
        int status = -1;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        double obj = 0.0;
        ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
        EXPECT_TRUE(near(obj, k.opt)) << obj << " against " << k.opt;
        mip_e2e::expect_valid_incumbent(e.model);
        mip_e2e::expect_valid_bound(e.model, k.opt, true);
    }
}

/* Integer columns fixed at an optimal point leave an LP: KXsolveMIP and
 * KXoptimize give the same optimum. */
TEST(MiplibE2E, FixedIntegersGiveTheLpOptimum)
{
    Env e;
    ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
    int status = 0;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    const ModelData d(e.model);
    std::vector<double> x(d.n);
    ASSERT_EQ(KXgetMIPPrimalSolution(e.model, x.data()), 0);
    std::vector<int> cols;
    std::vector<double> at;
    for (int j = 0; j < d.n; ++j)
        if (d.vt[j] != 'C') {
            cols.push_back(j);
            at.push_back(std::round(x[j]));
        }
    const int nfix = static_cast<int>(cols.size());
    ASSERT_EQ(KXmodifyLowerBounds(e.model, nfix, cols.data(), at.data()), 0);
    ASSERT_EQ(KXmodifyUpperBounds(e.model, nfix, cols.data(), at.data()), 0);
    double mip = 0.0, lp = 0.0;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &mip), 0);
    ASSERT_EQ(KXoptimize(e.model, KX_METHOD_FREE, &status), 0);
    ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_POBJ, &lp), 0);
    EXPECT_NEAR(mip, 3089, 1e-6 * 3089);
    EXPECT_NEAR(lp, mip, 1e-6 * 3089);
}

struct Stop {
    const char *what;
    int want_rc;
    void (*set)(KXmodel);
};

int interrupt_at_once(KXmodel, int, void *) { return 1; }

/* A node limit, an iteration limit, a time limit and an interrupt from the
 * callback each end the search with their code, a valid incumbent or none,
 * and the model exactly as the host loaded it, parameters included. */
TEST(MiplibE2E, LimitsEndTheSearchAndLeaveTheModelAsLoaded)
{
    const Stop stops[] = {
        {"node limit", KXERR_BNB_BRANCH_LIMIT,
         [](KXmodel m) { KXsetModelIntParameter(m, KX_IPARAM_MIP_BRANCH_LIMIT, 200); }},
        {"iteration limit", KXERR_ITER_LIMIT, [](KXmodel m) { KXsetModelDouParameter(m, KX_DPARAM_MIP_ITRLIM, 3000); }},
        {"time limit", KXERR_TIME_LIMIT, [](KXmodel m) { KXsetModelDouParameter(m, KX_DPARAM_MIP_TIMLIM, 0.3); }},
        {"interrupt", KXERR_USER_INTERRUPT, [](KXmodel m) { KXsetCallback(m, interrupt_at_once, nullptr); }},
    };
    for (const Stop &st : stops) {
        SCOPED_TRACE(st.what);
        Env e;
        ASSERT_EQ(e.read("miplib3/p0548.mps.gz"), 0); /* needs far more than these limits */
        st.set(e.model);
        const ModelData before(e.model);
        int intPar[3] = {0, 0, 0};
        double douPar[3] = {0, 0, 0};
        const int ip[3] = {KX_IPARAM_MIP_BRANCH_LIMIT, KX_IPARAM_MIP_NODESELRULE, KX_IPARAM_MIP_TIMLIM};
        const int dp[3] = {KX_DPARAM_MIP_ITRLIM, KX_DPARAM_MIP_TIMLIM, KX_DPARAM_MIP_INTTOL};
        for (int i = 0; i < 3; ++i) {
            KXgetModelIntParameter(e.model, ip[i], &intPar[i]);
            KXgetModelDouParameter(e.model, dp[i], &douPar[i]);
        }
        int status = -1;
        EXPECT_EQ(KXsolveMIP(e.model, &status), st.want_rc);
        EXPECT_TRUE(status == KX_STATUS_FEASIBLE || status == KX_STATUS_UNKNOWN) << status;
        if (status == KX_STATUS_FEASIBLE) mip_e2e::expect_valid_incumbent(e.model);
        mip_e2e::expect_valid_bound(e.model, 8691, status == KX_STATUS_FEASIBLE);
        EXPECT_TRUE(ModelData(e.model) == before);
        for (int i = 0; i < 3; ++i) {
            int iv = 0;
            double dv = 0;
            KXgetModelIntParameter(e.model, ip[i], &iv);
            KXgetModelDouParameter(e.model, dp[i], &dv);
            EXPECT_EQ(iv, intPar[i]);
            EXPECT_EQ(dv, douPar[i]);
        }
    }
}

/* p0033 with one row's right-hand side moved past what the row can reach,
 * and a two-column model whose relaxation is feasible, end infeasible; a
 * MIP with an unbounded relaxation is reported unbounded. */
TEST(MiplibE2E, InfeasibleAndUnboundedModels)
{
    {
        Env e;
        ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
        const ModelData d(e.model);
        int r = -1;
        for (int i = 0; i < d.m && r < 0; ++i)
            if (d.rt[i] == 'L') r = i;
        ASSERT_GE(r, 0);
        double least = 0.0; /* the row's smallest activity over the bounds */
        for (int j = 0; j < d.n; ++j)
            for (int k = d.beg[j]; k < d.beg[j + 1]; ++k)
                if (d.row[k] == r) least += std::min(d.a[k] * d.lo[j], d.a[k] * d.up[j]);
        const double b = least - 1.0;
        ASSERT_EQ(KXmodifyRHS(e.model, 1, &r, &b), 0);
        int status = -1;
        EXPECT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
    }
    {
        /* x + y = 1.5 with x, y binary */
        Env e;
        const double c[2] = {1, 1}, b[1] = {1.5}, a[2] = {1, 1}, lo[2] = {0, 0}, up[2] = {1, 1};
        const int beg[3] = {0, 1, 2}, row[2] = {0, 0};
        ASSERT_EQ(KXloadLPData(e.model, 1, 2, 1, 0.0, c, b, "E", 2, beg, nullptr, a, row, lo, up), 0);
        ASSERT_EQ(KXloadVarType(e.model, "BB"), 0);
        int status = -1;
        EXPECT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
    }
    {
        /* min -x - y with x - y <= 0.5, x integer, y free: unbounded */
        Env e;
        const double c[2] = {-1, -1}, b[1] = {0.5}, a[2] = {1, -1}, lo[2] = {0, -1e30}, up[2] = {1e30, 1e30};
        const int beg[3] = {0, 1, 2}, row[2] = {0, 0};
        ASSERT_EQ(KXloadLPData(e.model, 1, 2, 1, 0.0, c, b, "L", 2, beg, nullptr, a, row, lo, up), 0);
        ASSERT_EQ(KXloadVarType(e.model, "IC"), 0);
        int status = -1;
        const int rc = KXsolveMIP(e.model, &status);
        EXPECT_TRUE(status == KX_STATUS_UNBOUNDED || status == KX_STATUS_INFORUNB) << status << " rc " << rc;
    }
    /* min -x0 (and max x0) over x0 - x1 <= 1, x1 - x2 <= 2, integers >= 0:
     * every column integer, the relaxation's ray integral; the dual
     * simplex alone calls its relaxation "infeasible or unbounded" */
    for (const int sense : {1, -1})
        for (const int prelevel : {0, -1}) {
            SCOPED_TRACE(testing::Message() << "sense " << sense << " prelevel " << prelevel);
            Env e;
            const double c[3] = {-1.0 * sense, 0, 0}, b[2] = {1, 2}, a[4] = {1, -1, 1, -1};
            const double lo[3] = {0, 0, 0}, up[3] = {1e30, 1e30, 1e30};
            const int beg[4] = {0, 1, 3, 4}, row[4] = {0, 0, 1, 1};
            ASSERT_EQ(KXloadLPData(e.model, 2, 3, sense, 0.0, c, b, "LL", 4, beg, nullptr, a, row, lo, up), 0);
            ASSERT_EQ(KXloadVarType(e.model, "III"), 0);
            if (prelevel >= 0) {
                ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRELEVEL, prelevel), 0);
            }
            int status = -1;
            EXPECT_EQ(KXsolveMIP(e.model, &status), 0);
            EXPECT_EQ(status, KX_STATUS_UNBOUNDED);
        }
}

struct Trace {
    std::string log;
    std::vector<double> incumbents;
    int nodes = 0, iterations = 0;
};

void log_line(KXmodel, const char *line, void *u) { static_cast<Trace *>(u)->log += line; }

/* The log without its clock readings: the value of every "Time" line
 * becomes "#", and so does every plain decimal word of the other lines (the
 * node log's TIME and OPTIME columns; its bounds and gaps are written with
 * exponents). */
std::string without_times(const std::string &log)
{
    const auto is_decimal = [](const std::string &w) {
        const size_t dot = w.find('.');
        return dot != std::string::npos && dot > 0 && dot + 1 < w.size() &&
               w.find_first_not_of("0123456789.") == std::string::npos;
    };
    std::string out;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        if (line.find("Time") != std::string::npos && line.rfind(':') != std::string::npos) {
            line = line.substr(0, line.rfind(':') + 1) + " #";
        } else {
            std::string masked, word;
            for (const char ch : line + " ") {
                if (ch == ' ') {
                    masked += (is_decimal(word) ? "#" : word) + " ";
                    word.clear();
                } else {
                    word += ch;
                }
            }
            line = masked;
        }
        out += line + "\n";
        at = end + 1;
    }
    return out;
}

int on_incumbent(KXmodel, void *u, double obj, const double *)
{
    static_cast<Trace *>(u)->incumbents.push_back(obj);
    return 0;
}

/* Two runs with the same data and parameters in one thread give the same
 * node count, LP iterations, incumbent sequence and log text. */
TEST(MiplibE2E, TwoRunsAreTheSame)
{
    Trace t[2];
    for (Trace &r : t) {
        Env e;
        ASSERT_EQ(e.read("miplib3/lseu.mps.gz"), 0);
        KXsetModelLogfunc(e.model, log_line, &r);
        KXsetMIPCallback(e.model, on_incumbent, &r);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        KXgetInfo(e.model, KX_IINFO_MIP_BRANCHCOUNT, &r.nodes);
        KXgetInfo(e.model, KX_IINFO_MIP_SIM_ITER, &r.iterations);
    }
    EXPECT_GT(t[0].nodes, 0);
    EXPECT_FALSE(t[0].incumbents.empty());
    EXPECT_EQ(t[0].nodes, t[1].nodes);
    EXPECT_EQ(t[0].iterations, t[1].iterations);
    EXPECT_EQ(t[0].incumbents, t[1].incumbents);
    EXPECT_EQ(without_times(t[0].log), without_times(t[1].log));
}

} // namespace
