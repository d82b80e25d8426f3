/* The MIP entry on real models through the public calls only: a model with
 * an SOS2 set solved through its reformulation, limits and stops, the
 * host's callbacks, start points, the model and parameters given back, and
 * two threads solving at once. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/mip_checks.h"

namespace {

using mip_e2e::Env;
using mip_e2e::ModelData;

std::string file_text(const std::string &rel)
{
    std::ifstream in(korva_test::shared_data_path(rel));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/* The LP text with every line longer than `width` broken before a signed
 * term (a row may span lines) and the SOS section left out. */
std::string wrapped_without_sos(const std::string &text, size_t width)
{
    std::istringstream in(text);
    std::string line, out;
    bool sos = false;
    while (std::getline(in, line)) {
        if (line == "SOS") sos = true;
        else if (line == "End") sos = false;
        if (sos) continue;
        while (line.size() > width) {
            size_t cut = line.find_last_of("+-", width);
            while (cut != std::string::npos && cut > 0 && line[cut - 1] != ' ') cut = line.find_last_of("+-", cut - 1);
            if (cut == std::string::npos || cut == 0) break;
            out += line.substr(0, cut) + "\n";
            line = line.substr(cut);
        }
        out += line + "\n";
    }
    return out;
}

/* findRoot: a piecewise-linear function's root through one SOS2 set over
 * all 101 columns, the weights their positions.  The LP reader refuses the
 * file as it stands (a row of 1471 characters is beyond its line limit,
 * and its SOS section is not read), so the test reads the same rows from a
 * text with the long row broken over lines and loads the set itself. */
TEST(MipEntryE2E, SosTwoModelSolvesThroughItsReformulation)
{
    {
        Env raw;
        EXPECT_EQ(raw.read("lpformat/findRoot.lp"), KXERR_BAD_MODEL_FILE);
    }
    const std::string text = wrapped_without_sos(file_text("lpformat/findRoot.lp"), 1000);
    for (int gray : {0, 1}) {
        SCOPED_TRACE(gray ? "Gray-code encoding" : "default encoding");
        Env e;
        ASSERT_EQ(KXreadLPStream(e.model, text.c_str(), static_cast<int>(text.size())), 0);
        int n = 0;
        ASSERT_EQ(KXgetInfo(e.model, KX_IINFO_NUM_VARS, &n), 0);
        ASSERT_EQ(n, 101);
        std::vector<int> cols(n);
        for (int j = 0; j < n; ++j) cols[j] = j;
        const int card = 0, beg[2] = {0, n};
        const char kind[2] = {2, 0};
        ASSERT_EQ(KXloadSETSData(e.model, 1, kind, &card, beg, cols.data()), 0);
        if (gray) {
            int mode = 0;
            KXgetModelIntParameter(e.model, KX_IPARAM_MIP_GENERAL_MODE, &mode);
            ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_GENERAL_MODE, mode | 128), 0);
        }
        const ModelData before(e.model);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        double obj = 0;
        ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
        EXPECT_NEAR(obj, 1.0, 1e-6);
        mip_e2e::expect_valid_incumbent(e.model);
        /* the set holds: at most two members away from zero, and adjacent */
        std::vector<double> x(n);
        ASSERT_EQ(KXgetMIPPrimalSolution(e.model, x.data()), 0);
        int first = -1, last = -1;
        for (int j = 0; j < n; ++j)
            if (std::fabs(x[j]) > 1e-6) {
                if (first < 0) first = j;
                last = j;
            }
        ASSERT_GE(first, 0);
        EXPECT_LE(last - first, 1);
        EXPECT_TRUE(ModelData(e.model) == before);
    }
}

void collect(KXmodel, const char *line, void *data) { *static_cast<std::string *>(data) += line; }

double info(KXmodel m, int item)
{
    double v = 0;
    EXPECT_EQ(KXgetInfo(m, item, &v), 0);
    return v;
}

int iinfo(KXmodel m, int item)
{
    int v = 0;
    EXPECT_EQ(KXgetInfo(m, item, &v), 0);
    return v;
}

/* A time limit on a model far beyond it, an iteration limit, and a stop at
 * the first tree poll end with their codes; the end-of-solve poll comes once,
 * last, with the host's parameters back; the next solve is not stopped. */
struct Polls {
    std::vector<int> where;
    int stop_first_tree_poll = 0;
    int feaschk_at_end = -1;
};

int poll(KXmodel m, int location, void *data)
{
    auto *p = static_cast<Polls *>(data);
    p->where.push_back(location);
    if (location == KXLOC_EXIT_SOLVER) KXgetModelIntParameter(m, KX_IPARAM_NLP_FEASCHK, &p->feaschk_at_end);
    const bool first5 = location == KXLOC_MIP && std::count(p->where.begin(), p->where.end(), KXLOC_MIP) == 1;
    return first5 && p->stop_first_tree_poll ? 1 : 0;
}

TEST(MipEntryE2E, LimitsAndStops)
{
    {
        Env e;
        ASSERT_EQ(e.read("miplib3/markshare1.mps.gz"), 0);
        std::string log;
        KXsetModelLogfunc(e.model, collect, &log);
        KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRINTLEVEL, 1);
        ASSERT_EQ(KXsetModelDouParameter(e.model, KX_DPARAM_MIP_TIMLIM, 1), 0);
        int status = 0;
        EXPECT_EQ(KXsolveMIP(e.model, &status), KXERR_TIME_LIMIT);
        EXPECT_EQ(iinfo(e.model, KX_IINFO_ERR_OPTIM), KXERR_TIME_LIMIT);
        EXPECT_TRUE(status == KX_STATUS_FEASIBLE || status == KX_STATUS_UNKNOWN) << status;
        char text[KX_MAX_ERRMSG_LENGTH] = {0};
        KXgetErrorMessage(e.env, KXERR_TIME_LIMIT, text);
        EXPECT_NE(log.find("\nError 2017: " + std::string(text) + "\n"), std::string::npos);
        if (status == KX_STATUS_FEASIBLE) mip_e2e::expect_valid_incumbent(e.model);
    }
    {
        Env e;
        ASSERT_EQ(e.read("miplib3/lseu.mps.gz"), 0);
        ASSERT_EQ(KXsetModelDouParameter(e.model, KX_DPARAM_MIP_ITRLIM, 50), 0);
        int status = 0;
        EXPECT_EQ(KXsolveMIP(e.model, &status), KXERR_ITER_LIMIT);
    }
    {
        Env e;
        ASSERT_EQ(e.read("miplib3/lseu.mps.gz"), 0);
        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_NLP_FEASCHK, 1), 0);
        Polls polls;
        polls.stop_first_tree_poll = 1;
        ASSERT_EQ(KXsetCallback(e.model, poll, &polls), 0);
        int status = 0;
        EXPECT_EQ(KXsolveMIP(e.model, &status), KXERR_USER_INTERRUPT);
        ASSERT_FALSE(polls.where.empty());
        EXPECT_EQ(polls.where.back(), KXLOC_EXIT_SOLVER);
        EXPECT_EQ(std::count(polls.where.begin(), polls.where.end(), KXLOC_EXIT_SOLVER), 1);
        EXPECT_EQ(polls.feaschk_at_end, 1);
        polls = Polls{};
        EXPECT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        EXPECT_NEAR(info(e.model, KX_DINFO_MIP_OBJ), 1120, 1e-6 * 1120);
        EXPECT_EQ(std::count(polls.where.begin(), polls.where.end(), KXLOC_EXIT_SOLVER), 1);
        EXPECT_EQ(polls.where.back(), KXLOC_EXIT_SOLVER);
    }
}

/* What the MIP callback saw. */
struct Incumbents {
    std::vector<double> objs;
    std::vector<double> last_x;
    std::thread::id caller;
    bool other_thread = false, overlap = false, info_differs = false;
    int inside = 0;
    int cutoff_use = -1;
    int param_write = 0;
};

int on_incumbent(KXmodel m, void *data, double obj, const double *x)
{
    auto *s = static_cast<Incumbents *>(data);
    if (++s->inside > 1) s->overlap = true;
    if (std::this_thread::get_id() != s->caller) s->other_thread = true;
    s->objs.push_back(obj);
    int n = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    s->last_x.assign(x, x + n);
    /* the model's record already holds what the callback is passed */
    double seen = 0;
    int status = 0;
    std::vector<double> held(static_cast<size_t>(n));
    if (KXgetMIPCallbackInfo(m, KX_DINFO_MIP_OBJ, &seen) != 0 || std::fabs(seen - obj) > 1e-9 * std::max(1.0, std::fabs(obj)))
        s->info_differs = true;
    if (KXgetMIPCallbackInfo(m, KX_IINFO_MIP_STATUS, &status) != 0 || status != KX_STATUS_FEASIBLE)
        s->info_differs = true;
    if (KXgetMIPPrimalSolution(m, held.data()) != 0 || held != s->last_x) s->info_differs = true;
    KXgetModelIntParameter(m, KX_IPARAM_MIP_USECUTOFFOBJ, &s->cutoff_use);
    if (s->param_write) KXsetModelIntParameter(m, KX_IPARAM_MIP_NODESELRULE, 1);
    --s->inside;
    return 0;
}

/* The sizes of the "Ori. size" and "New  size" lines of a MIP log. */
std::string sizes_after(const std::string &log, const char *head)
{
    const size_t at = log.find(head);
    if (at == std::string::npos) return {};
    const size_t from = log.find(':', at);
    return log.substr(from, log.find('\n', from) - from);
}

/* Every new incumbent reaches the MIP callback from the calling thread, one
 * call at a time, with strictly improving objectives; the last is the
 * result; a parameter the host writes inside reads its old value after.
 * Inside, the callback information and the model's MIP record agree with
 * what was passed, whether the search runs on the host's model (presolve
 * off) or on a presolved one. */
TEST(MipEntryE2E, MipCallbackSeesEveryImprovement)
{
    const std::pair<const char *, bool> runs[] = {{"miplib3/lseu.mps.gz", false}, {"miplib3/lseu.mps.gz", true},
                                                   {"miplib3/p0033.mps.gz", false}, {"miplib3/p0033.mps.gz", true}};
    for (const auto &[file, presolve] : runs) {
        SCOPED_TRACE(std::string(file) + (presolve ? " presolved" : " unreduced"));
        Env e;
        ASSERT_EQ(e.read(file), 0);
        std::string log;
        KXsetModelLogfunc(e.model, collect, &log);
        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0);
        if (!presolve) {
            ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRELEVEL, 0), 0);
        }
        int rule = 0;
        KXgetModelIntParameter(e.model, KX_IPARAM_MIP_NODESELRULE, &rule);
        Incumbents s;
        s.caller = std::this_thread::get_id();
        s.param_write = 1;
        ASSERT_EQ(KXsetMIPCallback(e.model, on_incumbent, &s), 0);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        ASSERT_FALSE(s.objs.empty());
        for (size_t k = 1; k < s.objs.size(); ++k) EXPECT_LT(s.objs[k], s.objs[k - 1]) << k;
        EXPECT_NEAR(s.objs.back(), info(e.model, KX_DINFO_MIP_OBJ), 1e-9 * std::fabs(s.objs.back()));
        std::vector<double> x(s.last_x.size());
        ASSERT_EQ(KXgetMIPPrimalSolution(e.model, x.data()), 0);
        EXPECT_EQ(x, s.last_x);
        EXPECT_FALSE(s.other_thread);
        EXPECT_FALSE(s.overlap);
        EXPECT_FALSE(s.info_differs);
        int after = -1;
        KXgetModelIntParameter(e.model, KX_IPARAM_MIP_NODESELRULE, &after);
        EXPECT_EQ(after, rule);
        /* with presolve on, the search ran on a smaller model */
        if (presolve) {
            EXPECT_NE(sizes_after(log, "\nOri. size"), sizes_after(log, "\nNew  size")) << log;
        }
    }
}

/* The insertion hook offers one point once. */
struct Offer {
    std::vector<double> point;
    int offered = 0;
};

int offer_once(KXmodel, void *data, double *x, double)
{
    auto *o = static_cast<Offer *>(data);
    if (o->offered++) return 0;
    std::copy(o->point.begin(), o->point.end(), x);
    return 1;
}

TEST(MipEntryE2E, InsertedPointsAreAcceptedOnlyWhenFeasible)
{
    std::vector<double> opt;
    {
        Env e;
        ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        opt.resize(33);
        ASSERT_EQ(KXgetMIPPrimalSolution(e.model, opt.data()), 0);
    }
    for (bool feasible : {true, false}) {
        SCOPED_TRACE(feasible ? "the optimum offered" : "an infeasible point offered");
        Env e;
        ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
        Offer o;
        o.point = feasible ? opt : std::vector<double>(33, 0.0); /* all zero breaks p0033's covering rows */
        ASSERT_EQ(KXsetMIPCallbackInsMIPSol(e.model, offer_once, &o), 0);
        Incumbents s;
        s.caller = std::this_thread::get_id();
        ASSERT_EQ(KXsetMIPCallback(e.model, on_incumbent, &s), 0);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
        EXPECT_GE(o.offered, 1);
        EXPECT_NEAR(info(e.model, KX_DINFO_MIP_OBJ), 3089, 1e-6 * 3089);
        mip_e2e::expect_valid_incumbent(e.model);
        /* once the optimum is in, nothing later improves on it */
        for (double f : s.objs) EXPECT_GE(f, 3089 - 1e-6 * 3089);
    }
}

/* Start points on p0033: the optimum is accepted and logged and ends the
 * search at it, the cutoff it sets is the run's only; a second solve
 * starts from the held solution; after a bound change it does not. */
TEST(MipEntryE2E, StartPointsAndHeldSolutions)
{
    Env e;
    ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
    int status = 0;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    std::vector<double> opt(33);
    ASSERT_EQ(KXgetMIPPrimalSolution(e.model, opt.data()), 0);

    Env s;
    ASSERT_EQ(s.read("miplib3/p0033.mps.gz"), 0);
    std::string log;
    KXsetModelLogfunc(s.model, collect, &log);
    KXsetModelIntParameter(s.model, KX_IPARAM_MIP_PRINTLEVEL, 1);
    ASSERT_EQ(KXloadMIPVarStartPoint(s.model, opt.data()), 0);
    Incumbents seen;
    seen.caller = std::this_thread::get_id();
    ASSERT_EQ(KXsetMIPCallback(s.model, on_incumbent, &seen), 0);
    ASSERT_EQ(KXsolveMIP(s.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    EXPECT_NEAR(info(s.model, KX_DINFO_MIP_OBJ), 3089, 1e-6 * 3089);
    EXPECT_NE(log.find("\nStartpoint info (*):"), std::string::npos);
    EXPECT_NE(log.find("(startpoint)"), std::string::npos);
    EXPECT_EQ(seen.cutoff_use, 2);
    int use = -1;
    KXgetModelIntParameter(s.model, KX_IPARAM_MIP_USECUTOFFOBJ, &use);
    EXPECT_EQ(use, 0);

    ASSERT_EQ(KXloadMIPVarStartPoint(s.model, nullptr), 0);
    log.clear();
    ASSERT_EQ(KXsolveMIP(s.model, &status), 0);
    EXPECT_NE(log.find("(current solution)"), std::string::npos);
    EXPECT_NEAR(info(s.model, KX_DINFO_MIP_OBJ), 3089, 1e-6 * 3089);

    /* close one column the optimum uses: the held point is not offered */
    int j = 0;
    while (j < 33 && opt[j] < 0.5) ++j;
    ASSERT_LT(j, 33);
    const double zero = 0;
    ASSERT_EQ(KXmodifyUpperBounds(s.model, 1, &j, &zero), 0);
    log.clear();
    ASSERT_EQ(KXsolveMIP(s.model, &status), 0);
    EXPECT_EQ(log.find("(current solution)"), std::string::npos);
    if (status == KX_STATUS_OPTIMAL) {
        EXPECT_GE(info(s.model, KX_DINFO_MIP_OBJ), 3089 - 1e-6 * 3089);
    }
}

/* A small model with an SOS1 set, a semicontinuous column and an
 * all-different constraint. */
void load_structures(KXmodel m)
{
    /* max x0 + x1 + x2 + 2 x3 + y0 + y1 + y2; x0 + x1 + x2 <= 2; x3 <= 5;
     * SOS1 {x0, x1, x2}; x3 semicontinuous in {0} u [2, 5]; y all different
     * on [1, 3] with y0 + y1 <= 4 */
    const double c[7] = {1, 1, 1, 2, 1, 1, 1};
    const double b[2] = {2, 4};
    const int beg[8] = {0, 1, 2, 3, 3, 4, 5, 5};
    const int row[5] = {0, 0, 0, 1, 1};
    const double a[5] = {1, 1, 1, 1, 1};
    const double lo[7] = {0, 0, 0, 0, 1, 1, 1}, up[7] = {1, 1, 1, 5, 3, 3, 3};
    ASSERT_EQ(KXloadLPData(m, 2, 7, -1, 0, c, b, "LL", 5, beg, nullptr, a, row, lo, up), 0);
    ASSERT_EQ(KXloadVarType(m, "CCCCIII"), 0);
    const int card = 0, sbeg[2] = {0, 3}, scols[3] = {0, 1, 2};
    const char kind[2] = {1, 0};
    ASSERT_EQ(KXloadSETSData(m, 1, kind, &card, sbeg, scols), 0);
    const int sc = 3;
    const double sl = 2, su = 5;
    ASSERT_EQ(KXloadSemiContData(m, 1, &sc, &sl, &su), 0);
    const int dim = 3, abeg[2] = {0, 3}, acols[3] = {4, 5, 6}, alo = 1, aup = 3;
    ASSERT_EQ(KXloadALLDIFFData(m, 1, &dim, &alo, &aup, abeg, acols), 0);
}

/* Parameters the run writes for itself, as the host set them. */
struct Params {
    std::vector<int> i;
    std::vector<double> d;
    explicit Params(KXmodel m)
    {
        for (int id : {KX_IPARAM_MIP_USECUTOFFOBJ, KX_IPARAM_SOLVER_IUSOL, KX_IPARAM_NLP_FEASCHK,
                       KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_NLP_PRINTLEVEL, KX_IPARAM_MIP_NUM_THREADS}) {
            int v = 0;
            KXgetModelIntParameter(m, id, &v);
            i.push_back(v);
        }
        for (int id : {KX_DPARAM_SOLVER_TIMLMT, KX_DPARAM_MIP_LBIGM}) {
            double v = 0;
            KXgetModelDouParameter(m, id, &v);
            d.push_back(v);
        }
    }
    bool operator==(const Params &o) const { return i == o.i && d == o.d; }
};

int interrupt(KXmodel, int location, void *) { return location == KXLOC_MIP ? 1 : 0; }

/* Whatever way a solve ends, the host gets its model back: data and types,
 * sizes (no cut or reformulation row left), the parameters the run writes,
 * and the continuous solution held before. */
TEST(MipEntryE2E, TheModelComesBackAfterEveryEnd)
{
    struct End {
        const char *what;
        int want;
    } ends[] = {{"solved", 0}, {"iteration limit", KXERR_ITER_LIMIT}, {"interrupt", KXERR_USER_INTERRUPT}};
    for (bool structures : {false, true}) {
        for (const End &end : ends) {
            SCOPED_TRACE(std::string(structures ? "sets, semicontinuous, all-different: " : "p0033: ") + end.what);
            Env e;
            if (structures) {
                load_structures(e.model);
            } else {
                ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
            }
            KXsetModelDouParameter(e.model, KX_DPARAM_SOLVER_TIMLMT, 100);
            KXsetModelIntParameter(e.model, KX_IPARAM_NLP_FEASCHK, 1);
            KXsetModelIntParameter(e.model, KX_IPARAM_LP_PRINTLEVEL, 3);
            int status = 0;
            ASSERT_EQ(KXoptimize(e.model, KX_METHOD_FREE, &status), 0);
            int n = 0;
            KXgetInfo(e.model, KX_IINFO_NUM_VARS, &n);
            std::vector<double> x0(n), x1(n);
            ASSERT_EQ(KXgetPrimalSolution(e.model, x0.data()), 0);
            if (end.want == KXERR_ITER_LIMIT) KXsetModelDouParameter(e.model, KX_DPARAM_MIP_ITRLIM, 1);
            if (end.want == KXERR_USER_INTERRUPT) KXsetCallback(e.model, interrupt, nullptr);
            const ModelData data(e.model);
            const Params params(e.model);
            EXPECT_EQ(KXsolveMIP(e.model, &status), end.want);
            EXPECT_TRUE(ModelData(e.model) == data);
            EXPECT_TRUE(Params(e.model) == params);
            ASSERT_EQ(KXgetPrimalSolution(e.model, x1.data()), 0);
            EXPECT_EQ(x1, x0);
            if (end.want == 0 && structures) {
                /* brute force over the structures: x3 = 5, one x at 1, y a
                 * permutation of {1, 2, 3} with y0 + y1 <= 4: 10 + 1 + 6 */
                EXPECT_NEAR(info(e.model, KX_DINFO_MIP_OBJ), 17, 1e-6);
            }
        }
    }
}

int threads_seen(KXmodel m, void *data, double, const double *)
{
    KXgetModelIntParameter(m, KX_IPARAM_MIP_NUM_THREADS, static_cast<int *>(data));
    return 0;
}

/* Free thread mode with one MIP thread and four general ones: the solve
 * runs with four MIP threads (a callback inside reads 4) and the host's 1
 * is back afterwards; the optimum is the single-thread one. */
TEST(MipEntryE2E, FreeThreadModeLendsTheGeneralThreadCount)
{
    Env e;
    ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_NUM_THREADS, 1), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_NUM_THREADS, 4), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MULTITHREAD_MODE, KX_MTMODE_FREE), 0);
    int during = 0;
    ASSERT_EQ(KXsetMIPCallback(e.model, threads_seen, &during), 0);
    int status = 0;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    EXPECT_NEAR(info(e.model, KX_DINFO_MIP_OBJ), 3089, 1e-6 * 3089);
    EXPECT_EQ(during, 4);
    int after = 0;
    ASSERT_EQ(KXgetModelIntParameter(e.model, KX_IPARAM_MIP_NUM_THREADS, &after), 0);
    EXPECT_EQ(after, 1);
}

/* What the first MIP callback got. */
struct First {
    bool called = false;
    double obj = 0;
    std::vector<double> x;
};

int first_point(KXmodel m, void *data, double obj, const double *x)
{
    auto *f = static_cast<First *>(data);
    if (f->called) return 0;
    f->called = true;
    f->obj = obj;
    int n = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    f->x.assign(x, x + n);
    return 0;
}

/* The search without objective on p0033: the point it finds is priced with
 * the true objective and becomes the incumbent (its objective the cutoff);
 * the tree search still ends at the optimum; costs come back exactly. */
TEST(MipEntryE2E, SearchWithoutObjectiveGivesTheFirstIncumbent)
{
    Env e;
    ASSERT_EQ(e.read("miplib3/p0033.mps.gz"), 0);
    std::string log;
    KXsetModelLogfunc(e.model, collect, &log);
    KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRINTLEVEL, 1);
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_HEU_DROP_OBJ, 1), 0);
    First f;
    ASSERT_EQ(KXsetMIPCallback(e.model, first_point, &f), 0);
    const ModelData before(e.model);
    int status = 0;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    EXPECT_NEAR(info(e.model, KX_DINFO_MIP_OBJ), 3089, 1e-6 * 3089);
    EXPECT_TRUE(ModelData(e.model) == before);
    const size_t start = log.find("\nStarting heu with objective replaced off 0.0 \n");
    const size_t end = log.find("\nEnd of heu \n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const size_t found = log.find("(current solution)", start);
    ASSERT_LT(found, end) << "no point found without objective";
    ASSERT_TRUE(f.called);
    double priced = before.constant;
    for (int j = 0; j < before.n; ++j) priced += before.c[j] * f.x[j];
    EXPECT_NEAR(f.obj, priced, 1e-6 * std::max(1.0, std::fabs(priced)));
    EXPECT_GE(f.obj, 3089 - 1e-6 * 3089);
}

/* Two threads, each solving its own model of one environment, get what a
 * single thread gets. */
TEST(MipEntryE2E, TwoThreadsSolveTheirOwnModels)
{
    int rc = 0;
    KXenv env = KXcreateEnv(&rc, nullptr);
    ASSERT_NE(env, nullptr);
    const char *files[2] = {"miplib3/p0033.mps.gz", "miplib3/lseu.mps.gz"};
    const double opt[2] = {3089, 1120};
    KXmodel models[2] = {nullptr, nullptr};
    struct Result {
        int rc = -1, status = 0, nodes = 0, iters = 0;
        double obj = 0;
    } alone[2], together[2];
    auto run = [&](int k, Result &r) {
        r.rc = KXsolveMIPSerial(models[k], &r.status);
        KXgetInfo(models[k], KX_DINFO_MIP_OBJ, &r.obj);
        KXgetInfo(models[k], KX_IINFO_MIP_BRANCHCOUNT, &r.nodes);
        KXgetInfo(models[k], KX_IINFO_MIP_SIM_ITER, &r.iters);
    };
    auto fresh = [&]() {
        for (int k = 0; k < 2; ++k) {
            if (models[k]) KXdeleteModel(&models[k]);
            models[k] = KXcreateModel(env, &rc);
            ASSERT_EQ(KXreadMPSFile(models[k], korva_test::shared_data_path(files[k]).c_str(), 1), 0);
        }
    };
    fresh();
    for (int k = 0; k < 2; ++k) run(k, alone[k]);
    fresh();
    std::thread t0([&] { run(0, together[0]); });
    std::thread t1([&] { run(1, together[1]); });
    t0.join();
    t1.join();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(files[k]);
        EXPECT_EQ(alone[k].rc, 0);
        EXPECT_NEAR(alone[k].obj, opt[k], 1e-6 * opt[k]);
        EXPECT_EQ(together[k].rc, alone[k].rc);
        EXPECT_EQ(together[k].status, alone[k].status);
        EXPECT_EQ(together[k].obj, alone[k].obj);
        EXPECT_EQ(together[k].nodes, alone[k].nodes);
        EXPECT_EQ(together[k].iters, alone[k].iters);
    }
    for (KXmodel &m : models) KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

} // namespace
