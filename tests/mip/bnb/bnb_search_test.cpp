/* The driver and the serial search end to end on the working model: small
 * programs against enumeration, the log lines of the driver, the gap test
 * before the search, and miplib3 models against their known optima. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/miplib_manifest.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

/* One search of the model: load, solve, unload, with the model in MIP
 * mode as the MIP entry puts it. */
struct SearchRun {
    int rc = -1, status = 0, mip_status = 0, nodes = 0, lps = 0;
    double obj = 0, bound = 0;
    std::vector<double> x;
};

SearchRun search(KXmodel model, int sub_search = 0, void (*before)(bnb &) = nullptr)
{
    SearchRun r;
    BandBPam *pam = model->BandBPam;
    model->SplexPam->mip_mode = 1;
    bnb b{};
    const lt_time t0 = lt_get_cputime();
    EXPECT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
    b.sub_search = sub_search;
    if (before) before(b);
    r.rc = bnb_solve(&b, 1);
    r.status = b.search_status;
    r.nodes = b.Branch_count;
    r.lps = b.LP_count;
    if (MIPSolution *rec = model->mipsol) {
        r.mip_status = rec->MIPstatus;
        r.obj = rec->mip_obj;
        r.bound = rec->best_bound;
        if (rec->x) r.x.assign(rec->x, rec->x + model->n_vars);
    }
    bnb_unload(&b);
    model->SplexPam->mip_mode = 0;
    return r;
}

/* Best objective of a pure binary program by enumeration; 1e30 when none
 * is feasible. */
double enumerate(const mipfx::Dense &d)
{
    const int n = static_cast<int>(d.cost.size());
    double best = 1e30;
    for (int mask = 0; mask < (1 << n); ++mask) {
        bool ok = true;
        for (size_t i = 0; i < d.a.size() && ok; ++i) {
            double act = 0;
            for (int j = 0; j < n; ++j) act += d.a[i][j] * ((mask >> j) & 1);
            const char t = d.types[i];
            ok = t == 'L' ? act <= d.rhs[i] + 1e-9 : (t == 'G' ? act >= d.rhs[i] - 1e-9 : std::fabs(act - d.rhs[i]) < 1e-9);
        }
        if (!ok) continue;
        double z = 0;
        for (int j = 0; j < n; ++j) z += d.cost[j] * ((mask >> j) & 1);
        best = std::min(best, d.sense * z);
    }
    return best >= 1e30 ? 1e30 : d.sense * best;
}

mipfx::Dense binary_program(int sense, bool infeasible)
{
    mipfx::Dense d;
    d.sense = sense;
    d.cost = {5, 4, 3, 7, 6, 2};
    d.a = {{2, 3, 1, 4, 5, 1}, {1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0}};
    d.types = "LGL";
    d.rhs = {9.5, 2, 1.5};
    if (infeasible) {
        d.a.push_back({2, 2, 0, 0, 0, 0});
        d.types += 'E';
        d.rhs.push_back(1);
    }
    d.lb.assign(6, 0);
    d.ub.assign(6, 1);
    d.vartypes.assign(6, 'B');
    if (sense < 0) for (double &c : d.cost) c = -c + 1;
    return d;
}

TEST(BnbSearch, SmallProgramsAgainstEnumerationAndTheModelBackAsBefore)
{
    struct Case {
        const char *name;
        int sense;
        bool infeasible;
    };
    for (const Case c : {Case{"minimise", 1, false}, Case{"maximise", -1, false}, Case{"2x1 + 2x2 = 1", 1, true}}) {
        SCOPED_TRACE(c.name);
        const mipfx::Dense d = binary_program(c.sense, c.infeasible);
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
        const mipfx::LPData before(model);
        double feastol0 = 0;
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol0);
        const SearchRun r = search(model);
        const double want = enumerate(d);
        EXPECT_EQ(r.rc, 0);
        if (want >= 1e30) {
            EXPECT_EQ(r.mip_status, 3);
            EXPECT_EQ(r.status, 2);
        } else {
            EXPECT_EQ(r.mip_status, 1);
            EXPECT_EQ(r.status, 4);
            EXPECT_NEAR(r.obj, want, 1e-9);
            EXPECT_NEAR(r.bound, want, 1e-6);
        }
        const mipfx::LPData after(model);
        EXPECT_EQ(after.lo, before.lo);
        EXPECT_EQ(after.up, before.up);
        EXPECT_EQ(after.b, before.b);
        EXPECT_EQ(after.rt, before.rt);
        EXPECT_EQ(after.val, before.val);
        double feastol = 0;
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol);
        EXPECT_EQ(feastol, feastol0);
        EXPECT_EQ(model.get()->mipsol->branch_count, r.nodes);
        EXPECT_EQ(model.get()->mipsol->lp_count, r.lps);
    }
}

void collect(KXmodel, const char *line, void *data) { *static_cast<std::string *>(data) += line; }

TEST(BnbSearch, StartAndEndLinesOnlyAboveMipPrintLevelSix)
{
    struct Case {
        int level, sub;
        bool shown;
        const char *who;
    };
    /* min -c.x over three knapsack rows with 40 general integers in
     * [0, 10]: too large for the exact small-problem methods, the root
     * leaves it open and the search decides it */
    mipfx::Dense open;
    const int nc = 40;
    open.a.assign(3, std::vector<double>(nc));
    for (int j = 0; j < nc; ++j) {
        open.cost.push_back(-(5 + (7 * j) % 11));
        for (int i = 0; i < 3; ++i) open.a[i][j] = 3 + (5 * j + 7 * i) % 13;
    }
    open.types = "LLL";
    open.rhs = {101, 97, 89};
    open.lb.assign(nc, 0);
    open.ub.assign(nc, 10);
    open.vartypes.assign(nc, 'I');
    for (const Case c : {Case{7, 0, true, "master"}, Case{7, 1, true, "sub"}, Case{6, 0, false, "master"}}) {
        SCOPED_TRACE(c.level * 10 + c.sub);
        mipfx::Model model;
        ASSERT_EQ(model.load(open), 0);
        std::string log;
        ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, c.level), 0);
        EXPECT_EQ(search(model, c.sub).rc, 0);
        const std::string who = c.who;
        EXPECT_EQ(log.find("\nStarted " + who + " B&B search") != std::string::npos, c.shown) << log;
        EXPECT_EQ(log.find("\nTerminated " + who + " B&B search") != std::string::npos, c.shown);
    }
}

TEST(BnbSearch, AnIncumbentProvenBeforeTheSearchEndsItAtOnce)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(binary_program(1, false)), 0);
    /* the incumbent is the optimum (5), which the root relaxation reaches */
    const SearchRun r = search(model, 0, [](bnb &b) {
        b.tol.rel_opt_tol = 1e-6;
        b.search_status = 3;
        b.best_obj = 5;
        b.prune_obj = 5;
        b.model->mipsol->mip_obj = 5;
        b.model->mipsol->MIPstatus = 5;
    });
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.nodes, 0);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.mip_status, 1);
}

TEST(BnbSearch, Stein27WithTheObjectiveBelowItsOptimumIsInfeasible)
{
    mipfx::Model model;
    ASSERT_EQ(model.read("miplib3/stein27.mps.gz"), 0);
    mipfx::LPData d(model);
    /* the row "objective <= 16" (the optimum is 18) */
    std::vector<int> beg{0, d.n}, idx;
    std::vector<double> val;
    for (int j = 0; j < d.n; ++j)
        if (d.c[j] != 0) idx.push_back(j), val.push_back(d.c[j]);
    beg[1] = static_cast<int>(idx.size());
    const double rhs = 16;
    const char type = 'L';
    ASSERT_EQ(KXaddConstraints(model, 1, &type, nullptr, beg.data(), val.data(), idx.data(), &rhs), 0);
    const SearchRun r = search(model);
    std::printf("[ stein27, objective <= 16 ] nodes %d\n", r.nodes);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.mip_status, 3);
    EXPECT_EQ(r.status, 2);
}

/* Every incumbent the callback sees is feasible for the user's rows,
 * bounds and integrality, and better than the one before. */
struct Watch {
    KXmodel model = nullptr;
    mipfx::LPData *d = nullptr;
    int count = 0, bad = 0;
    double last = 1e300;
};

int on_incumbent(KXmodel, void *data, double obj, const double *x)
{
    auto *w = static_cast<Watch *>(data);
    const mipfx::LPData &d = *w->d;
    ++w->count;
    if (!(obj < w->last)) ++w->bad;
    w->last = obj;
    std::vector<double> act(d.m, 0.0);
    for (int j = 0; j < d.n; ++j) {
        if (x[j] < d.lo[j] - 1e-6 || x[j] > d.up[j] + 1e-6) ++w->bad;
        if ((d.vt[j] == 'I' || d.vt[j] == 'B') && std::fabs(x[j] - std::round(x[j])) > 1e-6) ++w->bad;
        for (int q = d.beg[j]; q < d.beg[j] + d.len[j]; ++q) act[d.row[q]] += d.val[q] * x[j];
    }
    for (int i = 0; i < d.m; ++i) {
        const double t = 1e-6 * (1 + std::fabs(d.b[i]));
        if ((d.rt[i] == 'L' && act[i] > d.b[i] + t) || (d.rt[i] == 'G' && act[i] < d.b[i] - t) ||
            (d.rt[i] == 'E' && std::fabs(act[i] - d.b[i]) > t))
            ++w->bad;
    }
    return 0;
}

TEST(BnbSearch, BranchAndTimeLimitsStopWithAFeasibleIncumbentAndAValidBound)
{
    korva_test::MiplibModel mm;
    for (const auto &m : korva_test::miplib_models())
        if (m.name == "p0033") mm = m;
    ASSERT_FALSE(mm.file.empty());
    struct Case {
        const char *name;
        int branch_limit;
        double time_limit;
        int want_rc;
    };
    for (const Case c : {Case{"branch limit 0", 0, -1, KXERR_BNB_BRANCH_LIMIT},
                         Case{"branch limit 20", 20, -1, KXERR_BNB_BRANCH_LIMIT},
                         Case{"time limit 0", -1, 0.0, KXERR_TIME_LIMIT}}) {
        SCOPED_TRACE(c.name);
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0);
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_BRANCH_LIMIT, c.branch_limit), 0);
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, c.time_limit), 0);
        const mipfx::LPData before(model);
        mipfx::LPData d(model);
        Watch w;
        w.d = &d;
        ASSERT_EQ(KXsetMIPCallback(model, on_incumbent, &w), 0);
        const SearchRun r = search(model);
        EXPECT_EQ(r.rc, c.want_rc);
        if (c.branch_limit == 0) {
            EXPECT_EQ(r.nodes, 0);
        } else if (c.branch_limit > 0) {
            EXPECT_GE(r.nodes, c.branch_limit);
        }
        EXPECT_EQ(r.mip_status, w.count > 0 ? 5 : 12);
        EXPECT_EQ(w.bad, 0);
        EXPECT_LE(r.bound, mm.optimum + 1e-6 * mm.optimum);
        const mipfx::LPData after(model);
        EXPECT_EQ(after.lo, before.lo);
        EXPECT_EQ(after.up, before.up);
    }
}

class BnbMiplib : public testing::TestWithParam<std::string> {};

TEST_P(BnbMiplib, ReachesTheKnownOptimumWithFeasibleIncumbents)
{
    korva_test::MiplibModel mm;
    for (const auto &m : korva_test::miplib_models())
        if (m.name == GetParam()) mm = m;
    ASSERT_FALSE(mm.file.empty());
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
    mipfx::LPData d(model);
    Watch w;
    w.d = &d;
    ASSERT_EQ(KXsetMIPCallback(model, on_incumbent, &w), 0);
    const SearchRun r = search(model);
    const double f = mm.optimum, tol = 1e-6 * std::max(1.0, std::fabs(f));
    RecordProperty("nodes", r.nodes);
    std::printf("[ %s ] nodes %d, LPs %d\n", mm.name.c_str(), r.nodes, r.lps);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.mip_status, 1);
    EXPECT_NEAR(r.obj, f, tol);
    EXPECT_LE(r.bound, f + tol);
    EXPECT_GE(w.count, 1);
    EXPECT_EQ(w.bad, 0);
    if (!r.x.empty()) {
        Watch last;
        last.d = &d;
        on_incumbent(model, &last, r.obj, r.x.data());
        EXPECT_EQ(last.bad, 0);
    }
}

std::vector<std::string> search_models()
{
    /* the longer set runs on demand (KORVA_E2E_ALL=1) */
    std::vector<std::string> names{"p0033", "flugpl"};
    const char *all = std::getenv("KORVA_E2E_ALL");
    if (all && *all && std::string(all) != "0")
        for (const char *m : {"lseu", "enigma", "stein27", "p0282", "misc03", "dsbmip", "gen", "qnet1", "mod010",
                              "misc06", "gt2", "bell3a", "dcmulti", "p0548", "stein45", "pk1", "vpm1"})
            names.push_back(m);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Ci, BnbMiplib, testing::ValuesIn(search_models()));

}  // namespace
