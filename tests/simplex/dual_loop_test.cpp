/* The dual simplex on real models through the simplex instance. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/afiro_fixture.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "netlib_lp.h"
#include "spx_fixture.h"

namespace {

LpData afiro_lp()
{
    LpData d;
    d.m = afiro::n_cons;
    d.n = afiro::n_vars;
    d.c.assign(afiro::cost, afiro::cost + d.n);
    d.b.assign(afiro::rhs, afiro::rhs + d.m);
    d.types = afiro::types;
    d.lo.assign(d.n, 0.0);
    d.up.assign(d.n, 1e30);
    d.beg.assign(afiro::starts, afiro::starts + d.n + 1);
    d.rows.assign(afiro::rows, afiro::rows + afiro::n_nonz);
    d.val.assign(afiro::coef, afiro::coef + afiro::n_nonz);
    return d;
}

struct DualRun : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void build_afiro()
    {
        load(afiro_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
};

bool rel_close(double a, double b, double tol) { return std::fabs(a - b) <= tol * (1.0 + std::fabs(b)); }

} // namespace

TEST_F(DualRun, AfiroOptimal)
{
    build_afiro();
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->dobj, -464.7531428571, 1e-6)) << g->dobj;
}

namespace {

struct Model {
    const char *name;
    double opt;
};

const Model kModels[] = {
    {"afiro", -4.6475314286E+02},  {"sc50a", -6.4575077059E+01},   {"sc50b", -7.0000000000E+01},
    {"sc105", -5.2202061212E+01},  {"sc205", -5.2202061212E+01},   {"adlittle", 2.2549496316E+05},
    {"blend", -3.0812149846E+01},  {"kb2", -1.7499001299E+03},     {"share2b", -4.1573224074E+02},
    {"recipe", -2.6661600000E+02}, {"stocfor1", -4.1131976219E+04}, {"scagr7", -2.3313898243E+06},
    {"boeing2", -3.1501872802E+02}, {"israel", -8.9664482186E+05}, {"brandy", 1.5185098965E+03},
};

struct RunResult {
    int code, xstat;
    double dobj, niter;
    int nfact;
};

RunResult run_model(KXenv env, const LpData &d, void (*tune)(glp *) = nullptr)
{
    int err = 0;
    KXmodel model = KXcreateModel(env, &err);
    EXPECT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                           static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                           d.lo.data(), d.up.data()),
              0);
    glp *g = SpxFixture::build_from(model, &err);
    EXPECT_NE(g, nullptr) << err;
    if (!g) {
        KXdeleteModel(&model);
        return {-1, -1, 0.0, 0.0, 0};
    }
    if (tune) tune(g);
    RunResult r{};
    r.code = dsimplex(g);
    r.xstat = g->xstat;
    r.dobj = g->dobj;
    r.niter = g->niter;
    r.nfact = g->nfact;
    freeglp(g);
    KXdeleteModel(&model);
    return r;
}

} // namespace

TEST_F(DualRun, NetlibModelsReachTheirOptima)
{
    for (const Model &mdl : kModels) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + mdl.name + ".mps.gz", &d)) << mdl.name;
        const RunResult r = run_model(env, d);
        EXPECT_EQ(r.code, 0) << mdl.name;
        EXPECT_EQ(r.xstat, XSTAT_OPT) << mdl.name;
        EXPECT_TRUE(rel_close(r.dobj, mdl.opt, 1e-6)) << mdl.name << " " << r.dobj << " vs " << mdl.opt;
        std::printf("%-10s xstat %d obj %.10g iter %.0f nfact %d\n", mdl.name, r.xstat, r.dobj, r.niter, r.nfact);
    }
}

namespace {

struct Entry {
    std::string name;
    int rows;
    double opt;
};

std::vector<Entry> small_netlib()
{
    std::vector<Entry> out;
    FILE *f = std::fopen((std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv").c_str(), "r");
    if (!f) return out;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::vector<std::string> c;
        std::string cur;
        for (const char *p = line; *p && *p != '\n'; ++p) {
            if (*p == ',') {
                c.push_back(cur);
                cur.clear();
            } else {
                cur += *p;
            }
        }
        c.push_back(cur);
        if (c.size() < 9 || c[0] != "netlib" || c[3] != "LP" || c[8].empty()) continue;
        const int rows = std::atoi(c[4].c_str());
        if (rows > 500) continue;
        out.push_back({c[1], rows, std::atof(c[8].c_str())});
    }
    std::fclose(f);
    return out;
}

} // namespace

TEST_F(DualRun, SmallNetlibNeverAWrongVerdict)
{
    const auto models = small_netlib();
    EXPECT_GE(models.size(), 40u);
    for (const Entry &e : models) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + e.name + ".mps.gz", &d)) << e.name;
        const RunResult r = run_model(env, d, [](glp *g) { g->ilim = 50000; });
        EXPECT_TRUE(r.xstat != XSTAT_INF && r.xstat != XSTAT_INFORUNB && r.xstat != XSTAT_UNB)
            << e.name << " xstat " << r.xstat;
        if (r.xstat == XSTAT_OPT) EXPECT_TRUE(rel_close(r.dobj, e.opt, 1e-6)) << e.name << " " << r.dobj << " vs " << e.opt;
        if (r.code != 0 || r.xstat != XSTAT_OPT)
            std::fprintf(stderr, "%-10s code %d xstat %d (reported, not an optimum)\n", e.name.c_str(), r.code, r.xstat);
        else
            std::printf("%-10s iter %.0f nfact %d\n", e.name.c_str(), r.niter, r.nfact);
    }
}

namespace {

RunResult run_with(KXenv env, const char *name, int id, int value, std::string *log = nullptr, int *nswap = nullptr)
{
    LpData d;
    EXPECT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz", &d)) << name;
    int err = 0;
    KXmodel model = KXcreateModel(env, &err);
    EXPECT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                           static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                           d.lo.data(), d.up.data()),
              0);
    if (id) EXPECT_EQ(KXsetModelIntParameter(model, id, value), 0);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 1), 0);
    if (log) {
        KXsetModelLogfunc(
            model, [](KXmodel, const char *l, void *p) { *static_cast<std::string *>(p) += l; }, log);
        EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRTFG, 1), 0);
    }
    glp *g = SpxFixture::build_from(model, &err);
    RunResult r{-1, -1, 0.0, 0.0, 0};
    if (g) {
        r.code = dsimplex(g);
        r.xstat = g->xstat;
        r.dobj = g->dobj;
        r.niter = g->niter;
        r.nfact = g->nfact;
        if (nswap) *nswap = g->nswap;
        freeglp(g);
    }
    int cut = -1;
    KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &cut);
    EXPECT_EQ(cut, 0) << name;
    KXdeleteModel(&model);
    return r;
}

} // namespace

TEST_F(DualRun, SettingsVariantsReachTheOptima)
{
    const char *names[] = {"afiro", "sc105", "adlittle", "blend", "share2b", "recipe", "boeing2", "stocfor1"};
    const struct {
        int id, value;
    } settings[] = {{KX_IPARAM_LP_DRATIO, 0},
                    {KX_IPARAM_SPLEX_DUAL_PHASE, 3},
                    {KX_IPARAM_SPLEX_DPRICING, 3},
                    {KX_IPARAM_SPLEX_DPRICING, 4},
                    {KX_IPARAM_SPLEX_DPRICING, 0}};
    for (const char *name : names) {
        double opt = 0.0;
        for (const Model &m : kModels)
            if (std::string(m.name) == name) opt = m.opt;
        for (auto s : settings) {
            const RunResult r = run_with(env, name, s.id, s.value);
            EXPECT_EQ(r.code, 0) << name << " " << s.id << "=" << s.value;
            EXPECT_EQ(r.xstat, XSTAT_OPT) << name << " " << s.id << "=" << s.value;
            EXPECT_TRUE(rel_close(r.dobj, opt, 1e-6)) << name << " " << s.id << "=" << s.value << " " << r.dobj;
        }
    }
}

TEST_F(DualRun, RunsAreReproducible)
{
    for (const char *name : {"sc205", "grow22"}) {
        std::string la, lb;
        int sa = -1, sb = -2;
        const RunResult a = run_with(env, name, 0, 0, &la, &sa);
        const RunResult b = run_with(env, name, 0, 0, &lb, &sb);
        EXPECT_EQ(a.niter, b.niter) << name;
        EXPECT_EQ(a.nfact, b.nfact) << name;
        EXPECT_EQ(a.dobj, b.dobj) << name;
        EXPECT_EQ(sa, sb) << name;
        /* the log differs only in the run counter and the times */
        auto strip = [](std::string t) {
            for (const char *key : {"LP=", "time:", "LP:"}) {
                for (size_t p = t.find(key); p != std::string::npos; p = t.find(key, p + 1)) {
                    size_t e = p + std::strlen(key);
                    while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || t[e] == '-' || t[e] == '.')) ++e;
                    t.erase(p + std::strlen(key), e - p - std::strlen(key));
                }
            }
            return t;
        };
        EXPECT_GT(la.size(), 100u);
        EXPECT_EQ(strip(la), strip(lb)) << name;
    }
}

namespace {

struct StateCheck {
    int calls = 0;
    double worst_x = 0.0, worst_d = 0.0;
    int bad_rows = 0;
    int dirty = 0;
};

/* At a refactorisation: the incremental basic values against a fresh
 * solve, the row copy and the scratch arrays. */
void check_state(glp *g, void *data)
{
    StateCheck *s = static_cast<StateCheck *>(data);
    ++s->calls;
    const int w = g->wfact;
    if (g->niter > 0 && g->dnormok && w != WFACT_PHASECHG && w != WFACT_NUMERR && w != WFACT_BUPERR) {
        std::vector<double> kept(g->xbas, g->xbas + g->m);
        compute_rhs(g);
        for (int i = 0; i < g->m; ++i) {
            const double e = std::fabs(kept[i] - g->xbas[i]) / (1.0 + std::fabs(g->xbas[i]));
            if (e > s->worst_x) s->worst_x = e;
        }
        /* reduced costs of the updates against a fresh computation with the
         * same shifts */
        const int N = g->n + g->m;
        std::vector<double> dj(g->dj, g->dj + N);
        g->wfact = WFACT_NO;
        compute_redcost(g);
        g->wfact = w;
        for (int j = 0; j < N; ++j) {
            if (g->cbas[j] >= 0 || g->cbas[j] == CBAS_FIXED) continue;
            const double e = std::fabs(dj[j] - g->dj[j]) / (1.0 + std::fabs(g->cost[j]));
            if (e > s->worst_d) s->worst_d = e;
        }
    }
    s->bad_rows += check_row(g);
    for (int j = 0; j < g->n + g->m; ++j)
        if (g->dscratch[j] != 0.0 || g->iscratch[j] != 0) ++s->dirty;
}

} // namespace

TEST_F(DualRun, IncrementalStateStaysExact)
{
    StateCheck s;
    kxi_dual_set_refact_hook(check_state, &s);
    for (const char *name : {"afiro", "sc105", "adlittle", "share2b"}) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz", &d));
        const RunResult r = run_model(env, d, [](glp *g) { g->refacfrq = 20; });
        EXPECT_EQ(r.xstat, XSTAT_OPT) << name;
    }
    kxi_dual_set_refact_hook(nullptr, nullptr);
    EXPECT_GT(s.calls, 8);
    EXPECT_LT(s.worst_x, 1e-9);
    EXPECT_LT(s.worst_d, 1e-9);
    EXPECT_EQ(s.bad_rows, 0);
    EXPECT_EQ(s.dirty, 0);
}

TEST_F(DualRun, IterationLimitAndExitRestores)
{
    build_afiro();
    g->ilim = 0;
    g->niter0 = 1; /* iterations of earlier solves count against the limit */
    const double ceps = g->ceps, pvteps0 = g->pvteps0;
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_ITERLIM);
    EXPECT_EQ(g->niter, 0.0);
    EXPECT_EQ(g->ceps, ceps);
    EXPECT_EQ(g->pvteps, pvteps0);
    EXPECT_EQ(g->nrejcol, 0);
    for (int j = 0; j < g->n + g->m; ++j) {
        EXPECT_EQ(g->clb[j], g->clb0[j]);
        EXPECT_EQ(g->cub[j], g->cub0[j]);
    }
    g->ilim = -1; /* no limit: the warm run goes on to the optimum */
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->dobj, -464.7531428571, 1e-6)) << g->dobj;
}

TEST_F(DualRun, CutoffStopsADualFeasibleRun)
{
    /* a cutoff below the optimum of a minimisation stops the run once the
     * objective of a dual feasible basis passes it; one above it does not */
    for (const char *name : {"sc105", "adlittle"}) {
        double opt = 0.0;
        for (const Model &m : kModels)
            if (std::string(m.name) == name) opt = m.opt;
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz", &d));
        for (const double gap : {-0.05, 0.05}) {
            int err = 0;
            KXmodel model = KXcreateModel(env, &err);
            ASSERT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                                   static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(),
                                   d.rows.data(), d.lo.data(), d.up.data()),
                      0);
            const double cut = opt - gap * std::fabs(opt);
            EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 1), 0);
            EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, cut), 0);
            glp *g = SpxFixture::build_from(model, &err);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(dsimplex(g), 0);
            if (gap < 0.0) {
                EXPECT_EQ(g->xstat, XSTAT_OPT) << name;
                EXPECT_TRUE(rel_close(g->dobj, opt, 1e-6)) << name << " " << g->dobj;
            } else {
                EXPECT_EQ(g->xstat, XSTAT_CUTOFF) << name;
                EXPECT_GT(g->dobj, cut) << name;
                EXPECT_LE(g->dobj, opt + 1e-6 * std::fabs(opt)) << name; /* a valid lower bound */
                EXPECT_GT(g->ncutoff2, 0);
            }
            int use = -1;
            KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &use);
            EXPECT_EQ(use, 0);
            freeglp(g);
            KXdeleteModel(&model);
        }
    }
}

TEST_F(DualRun, RejectedRowsAreNeverAVerdict)
{
    build_afiro();
    g->ilim = 3;
    EXPECT_EQ(dsimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_ITERLIM);
    /* reject every infeasible row: no row is left to choose */
    int marked = 0;
    for (int i = 0; i < g->m; ++i) {
        const int j = g->rbas[i];
        if (g->xbas[i] < g->clb[j] - g->reps || g->xbas[i] > g->cub[j] + g->reps) {
            g->rhsf[i] = '3';
            g->rejrow.ind[g->rejrow.nnz++] = i;
            ++marked;
        }
    }
    ASSERT_GT(marked, 0);
    g->xstat = XSTAT_CONT;
    g->wfact = WFACT_NO;
    g->fiter = 2; /* updates on the factor: check again after a refactorisation */
    EXPECT_EQ(getrow(g, nullptr), 0);
    EXPECT_EQ(g->wfact, WFACT_CHKFSB);
    EXPECT_EQ(g->rejrow.nnz, 0);
    for (int i = 0; i < g->m; ++i) EXPECT_NE(g->rhsf[i], '3');
    g->wfact = WFACT_NO;
    g->rhsf[0] = '3'; /* fresh factor: a numerical breakdown, handed over */
    g->rejrow.ind[g->rejrow.nnz++] = 0;
    for (int i = 1; i < g->m; ++i)
        if (g->xbas[i] < g->clb[g->rbas[i]] - g->reps || g->xbas[i] > g->cub[g->rbas[i]] + g->reps) {
            g->rhsf[i] = '3';
            g->rejrow.ind[g->rejrow.nnz++] = i;
        }
    g->fiter = 0;
    EXPECT_EQ(getrow(g, nullptr), 1);
    EXPECT_EQ(g->xstat, XSTAT_CONT);
    EXPECT_EQ(g->rejrow.nnz, 0);
}
