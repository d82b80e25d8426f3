/* The dual simplex on real models through the simplex instance. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "env/memory.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "model/profiler.h"
#include "netlib_lp.h"
#include "afiro_lp.h"

namespace {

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

std::vector<Entry> netlib_lps(int max_rows, const std::vector<std::string> &only = {});

std::vector<Entry> small_netlib() { return netlib_lps(500); }

std::vector<Entry> netlib_lps(int max_rows, const std::vector<std::string> &only)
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
        if (rows > max_rows) continue;
        if (!only.empty()) {
            bool named = false;
            for (const auto &o : only) named |= o == c[1];
            if (!named) continue;
        }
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
        if (r.xstat == XSTAT_OPT) { EXPECT_TRUE(rel_close(r.dobj, e.opt, 1e-6)) << e.name << " " << r.dobj << " vs " << e.opt; }
        if (r.code != 0 || r.xstat != XSTAT_OPT)
            std::fprintf(stderr, "%-10s code %d xstat %d (reported, not an optimum)\n", e.name.c_str(), r.code, r.xstat);
        else
            std::printf("%-10s iter %.0f nfact %d\n", e.name.c_str(), r.niter, r.nfact);
    }
}

TEST_F(DualRun, SmallNetlibInTheSinglePhaseMethod)
{
    /* the single-phase method on bounds cut at bndinf: optimal, or handed
     * over, never a wrong verdict */
    for (const Entry &e : small_netlib()) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + e.name + ".mps.gz", &d)) << e.name;
        const RunResult r = run_model(env, d, [](glp *g) {
            g->ilim = 50000;
            g->dphase = 3;
        });
        EXPECT_TRUE(r.xstat == XSTAT_OPT || r.xstat == XSTAT_SWITCH || r.xstat == XSTAT_ITERLIM)
            << e.name << " xstat " << r.xstat;
        if (r.xstat == XSTAT_OPT) { EXPECT_TRUE(rel_close(r.dobj, e.opt, 1e-6)) << e.name << " " << r.dobj << " vs " << e.opt; }
        if (r.code != 0 || r.xstat != XSTAT_OPT)
            std::fprintf(stderr, "%-10s phase 3: code %d xstat %d (reported, not an optimum)\n", e.name.c_str(), r.code,
                         r.xstat);
    }
}

TEST_F(DualRun, MediumNetlibReachTheirOptima)
{
    /* larger models that solve in a fraction of a second */
    const auto models = netlib_lps(2200, {"agg2", "agg3", "bnl1", "czprob", "fffff800", "fit1p", "gfrd-pnc", "modszk1",
                                          "scfxm3", "sctap2", "sctap3", "seba", "shell", "ship08l", "ship12s", "ship12l",
                                          "stocfor2"});
    EXPECT_EQ(models.size(), 17u);
    for (const Entry &e : models) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + e.name + ".mps.gz", &d)) << e.name;
        const RunResult r = run_model(env, d);
        EXPECT_EQ(r.code, 0) << e.name;
        EXPECT_EQ(r.xstat, XSTAT_OPT) << e.name;
        EXPECT_TRUE(rel_close(r.dobj, e.opt, 1e-6)) << e.name << " " << r.dobj << " vs " << e.opt;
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
    if (id) { EXPECT_EQ(KXsetModelIntParameter(model, id, value), 0); }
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
    double worst_x = 0.0, worst_d = 0.0, worst_w = 0.0;
    int bad_rows = 0;
    int dirty = 0;
    int phase1 = 0, bad_ndinf = 0;
    int weights = 0, weights_agree = 0, weights_low = 0, weights_off = 0, weights_floored = 0;
    std::vector<char> floored; /* rows whose weight took the floor since the last reset */
    std::vector<double> scale; /* largest term of each row's updates since then */
    int32_t normresets = -1;   /* weights replaced by a basis restore */
    bool stale = false;        /* ... and not reset since */
    std::string first_off;
};

void weight_event(int event, int row, double size, void *data)
{
    StateCheck *s = static_cast<StateCheck *>(data);
    if (event == KXI_WT_RESET) {
        std::fill(s->floored.begin(), s->floored.end(), 0);
        std::fill(s->scale.begin(), s->scale.end(), 0.0);
        s->stale = false;
        return;
    }
    if (row >= static_cast<int>(s->floored.size())) {
        s->floored.resize(static_cast<size_t>(row) + 1, 0);
        s->scale.resize(static_cast<size_t>(row) + 1, 0.0);
    }
    const size_t i = static_cast<size_t>(row);
    if (event == KXI_WT_EXACT) {
        s->floored[i] = 0;
        s->scale[i] = 0.0;
    } else {
        if (event == KXI_WT_FLOOR) s->floored[i] = 1;
        s->scale[i] = std::max(s->scale[i], size);
    }
}

/* Exact dual steepest-edge weights against the squared norms of the rows
 * of the basis inverse: equal, or above for a row whose update took the
 * floor since the weights were last reset. */
void check_weights(glp *g, StateCheck *s)
{
    if (s->floored.size() < static_cast<size_t>(g->m)) {
        s->floored.resize(static_cast<size_t>(g->m), 0);
        s->scale.resize(static_cast<size_t>(g->m), 0.0);
    }
    sparsv *in = &g->bvec, *out = &g->binvi;
    for (int i = 0; i < g->m; ++i) {
        in->flags = out->flags = 0;
        in->nnz = 1;
        in->ind[0] = i;
        in->val[0] = 1.0;
        KXI_lu_btran(g, in, out);
        double w = 0.0;
        if (out->nnz < 0) {
            for (int k = 0; k < g->m; ++k) w += out->val[k] * out->val[k];
        } else {
            for (int k = 0; k < out->nnz; ++k) w += out->val[k] * out->val[k];
        }
        ++s->weights;
        /* relative to the weight, or to the terms of the row's updates
         * where they cancelled */
        const double e = (g->dpwt[i] - w) / std::max(w, s->scale[static_cast<size_t>(i)]);
        if (std::fabs(e) <= 1e-8) ++s->weights_agree;
        else if (e < 0.0) ++s->weights_low;
        if (s->floored[static_cast<size_t>(i)]) {
            ++s->weights_floored;
        } else if (std::fabs(e) > 1e-8) {
            if (s->weights_off++ == 0)
                s->first_off = "nfact " + std::to_string(g->nfact) + " row " + std::to_string(i) + " kept " +
                               std::to_string(g->dpwt[i]) + " exact " + std::to_string(w);
        }
    }
    in->nnz = 0;
}

/* Phase 1: the kept phase-1 values against B^-1 times the columns of the
 * dual infeasible variables, and the kept count of those variables. */
void check_phase1(glp *g, StateCheck *s)
{
    const int N = g->n + g->m;
    std::vector<int32_t> lo, up;
    for (int j = 0; j < N; ++j) {
        const int st = g->cbas[j];
        const double d = g->dj[j];
        if (st == CBAS_LOWER && g->cub[j] >= 1e30 && d < -g->ceps) lo.push_back(j);
        else if (st == CBAS_FREE && d < -g->ceps) lo.push_back(j);
        else if (st == CBAS_FREE && d > g->ceps) up.push_back(j);
    }
    if (static_cast<int>(lo.size() + up.size()) != g->ndinf) ++s->bad_ndinf;
    std::vector<double> kept(g->rlist.val, g->rlist.val + g->m);
    const sparsv keep_lo = g->dinflo, keep_up = g->dinfup;
    g->dinflo.nnz = static_cast<int32_t>(lo.size());
    g->dinflo.ind = lo.data();
    g->dinfup.nnz = static_cast<int32_t>(up.size());
    g->dinfup.ind = up.data();
    calc_rhs1_phase1(g);
    g->dinflo = keep_lo;
    g->dinfup = keep_up;
    for (int i = 0; i < g->m; ++i) {
        const double e = std::fabs(kept[i] - g->rlist.val[i]) / (1.0 + std::fabs(g->rlist.val[i]));
        if (e > s->worst_w) s->worst_w = e;
    }
    ++s->phase1;
}

/* At a refactorisation: the incremental basic values against a fresh
 * solve, the row copy and the scratch arrays. */
void check_state(glp *g, void *data)
{
    StateCheck *s = static_cast<StateCheck *>(data);
    ++s->calls;
    const int w = g->wfact;
    if (g->dphase == 1 && g->niter > 0 && w != WFACT_NUMERR && w != WFACT_BUPERR) check_phase1(g, s);
    if (s->normresets >= 0 && g->nnormreset != s->normresets) s->stale = true;
    s->normresets = g->nnormreset;
    if (g->stpedg == 1 && g->dnormok && !g->slackbas && !s->stale && g->niter > 0 && w != WFACT_NUMERR &&
        w != WFACT_BUPERR)
        check_weights(g, s);
    if (g->dphase != 1 && g->niter > 0 && g->dnormok && w != WFACT_PHASECHG && w != WFACT_NUMERR &&
        w != WFACT_BUPERR) {
        std::vector<double> kept(g->xbas, g->xbas + g->m);
        compute_rhs(g);
        /* the single-phase method moves values through its cut bounds
         * (1e15): their rounding is not the updates' */
        for (int i = 0; i < g->m && g->dphase != 3; ++i) {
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
    /* a basis restored by the refactorisation gets its row copy from the
     * recomputation that follows */
    if (w != WFACT_NUMERR && w != WFACT_BUPERR) s->bad_rows += check_row(g);
    for (int j = 0; j < g->n + g->m; ++j)
        if (g->dscratch[j] != 0.0 || g->iscratch[j] != 0) ++s->dirty;
    for (int i = 0; i < g->m; ++i)
        if (g->dwork[i] != 0.0) ++s->dirty;
}

} // namespace

TEST_F(DualRun, IncrementalStateStaysExact)
{
    StateCheck s;
    kxi_dual_set_refact_hook(check_state, &s);
    kxi_dual_set_weight_observer(weight_event, &s);
    for (const Model &mdl : kModels) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + mdl.name + ".mps.gz", &d));
        s.normresets = -1;
        s.worst_d = s.worst_x = 0.0;
        const int off = s.weights_off;
        const RunResult r = run_model(env, d, [](glp *g) { g->refacfrq = 20; });
        EXPECT_EQ(r.xstat, XSTAT_OPT) << mdl.name;
        EXPECT_LT(s.worst_x, 1e-9) << mdl.name;
        /* a step the ratio test clipped to zero drops the entering
         * variable's slightly wrong-signed reduced cost without moving the
         * others, so until the next refactorisation they may differ from a
         * fresh computation by about ceps * |a_j / a_q| per such step */
        EXPECT_LT(s.worst_d, 1e-7) << mdl.name;
        EXPECT_EQ(s.weights_off, off) << mdl.name << ": " << s.first_off;
    }
    kxi_dual_set_weight_observer(nullptr, nullptr);
    kxi_dual_set_refact_hook(nullptr, nullptr);
    EXPECT_GT(s.calls, 8);
    EXPECT_GT(s.phase1, 0);
    /* every row agrees unless its update took the floor since the last
     * reset; a floored one lies above */
    EXPECT_GT(s.weights, 0);
    EXPECT_GT(s.weights_floored, 0);
    EXPECT_EQ(s.weights_off, 0);
    EXPECT_EQ(s.weights_low, 0);
    EXPECT_LT(s.worst_w, 1e-9);
    EXPECT_EQ(s.bad_ndinf, 0);
    EXPECT_EQ(s.bad_rows, 0);
    EXPECT_EQ(s.dirty, 0);
}

TEST_F(DualRun, IncrementalStateStaysExactInTheVariants)
{
    /* the Harris pair, the single-phase method and the other weight modes
     * keep values, reduced costs, row copy and scratch arrays exact too */
    const struct {
        int id, value;
    } settings[] = {{KX_IPARAM_LP_DRATIO, 0},
                    {KX_IPARAM_SPLEX_DUAL_PHASE, 3},
                    {KX_IPARAM_SPLEX_DPRICING, 3},
                    {KX_IPARAM_SPLEX_DPRICING, 4},
                    {KX_IPARAM_SPLEX_DPRICING, 0}};
    for (const char *name : {"afiro", "sc105", "adlittle", "blend", "share2b", "recipe", "boeing2", "stocfor1"}) {
        for (auto v : settings) {
            StateCheck s;
            kxi_dual_set_refact_hook(check_state, &s);
            kxi_dual_set_weight_observer(weight_event, &s);
            const RunResult r = run_with(env, name, v.id, v.value);
            kxi_dual_set_weight_observer(nullptr, nullptr);
            kxi_dual_set_refact_hook(nullptr, nullptr);
            const std::string what = std::string(name) + " " + std::to_string(v.id) + "=" + std::to_string(v.value);
            EXPECT_EQ(r.xstat, XSTAT_OPT) << what;
            EXPECT_GT(s.calls, 0) << what;
            EXPECT_LT(s.worst_x, 1e-7) << what;
            EXPECT_LT(s.worst_d, 1e-6) << what; /* clipped steps, as above */
            EXPECT_LT(s.worst_w, 1e-8) << what;
            EXPECT_EQ(s.weights_off, 0) << what << ": " << s.first_off;
            EXPECT_EQ(s.bad_ndinf, 0) << what;
            EXPECT_EQ(s.bad_rows, 0) << what;
            EXPECT_EQ(s.dirty, 0) << what;
        }
    }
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

TEST_F(DualRun, WarmReentryOnlyOnAValidFactor)
{
    build_afiro();
    /* no factor yet: a warm request refactorises */
    EXPECT_NE(KXI_lu_stat(g), 0);
    g->spxflags |= KXI_SPXF_WARM;
    g->wfact = WFACT_NO;
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_GT(g->nfact, 0);
    EXPECT_EQ(g->spxflags & KXI_SPXF_WARM, 0);
    /* on the optimal factor the warm run refreshes and stops at once, on the
     * same basis */
    const double nfact = g->nfact, niter = g->niter;
    std::vector<int> rbas(g->rbas, g->rbas + g->m);
    g->spxflags |= KXI_SPXF_WARM;
    g->wfact = WFACT_NO;
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_EQ(g->nfact, nfact);
    EXPECT_EQ(g->niter, niter);
    EXPECT_EQ(std::vector<int>(g->rbas, g->rbas + g->m), rbas);
    EXPECT_TRUE(rel_close(g->dobj, -464.7531428571, 1e-6)) << g->dobj;
    /* without the request a second run keeps the basis and refactorises */
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_EQ(g->niter, niter);
    EXPECT_GT(g->nfact, nfact);
}

TEST_F(DualRun, ExitStepsOnAllocationFailureAndOptimum)
{
    /* code 2 from a failed allocation of the fixed-column list and code 0:
     * the exit discipline holds on each */
    build_afiro();
    ASSERT_EQ(dsimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    /* fix a basic structural column at its value: it joins the fixed list */
    int fixcol = -1;
    for (int i = 0; i < g->m && fixcol < 0; ++i)
        if (g->rbas[i] < g->n) fixcol = g->rbas[i];
    ASSERT_GE(fixcol, 0);
    const double v = g->xbas[g->cbas[fixcol]];
    g->clb[fixcol] = g->cub[fixcol] = v;
    const double ceps = g->ceps, opttol = g->opttol;
    auto check_exit = [&](const char *what) {
        EXPECT_EQ(g->ceps, ceps) << what;
        EXPECT_EQ(g->opttol, opttol) << what;
        EXPECT_EQ(g->pvteps, g->pvteps0) << what;
        EXPECT_EQ(g->nrejcol, 0) << what;
        EXPECT_EQ(g->nexcol, 0) << what;
        EXPECT_EQ(g->rejrow.nnz, 0) << what;
        EXPECT_EQ(g->perturb, 0) << what;
        EXPECT_EQ(g->clb[fixcol], v) << what;
        EXPECT_EQ(g->cub[fixcol], v) << what;
        int use = -1;
        KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &use);
        EXPECT_EQ(use, 0) << what;
    };
    /* allocations of the set-up alone, then the next one fails */
    kxi_test_fail_alloc_from(0);
    ASSERT_EQ(dlpini(g, g->cbas), 0);
    const uint64_t setup = kxi_test_alloc_count();
    KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 1);
    kxi_test_fail_alloc_from(setup + 1);
    EXPECT_EQ(dsimplex(g), 2);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(g->nfixbas, 1); /* the run got past the set-up to the list */
    check_exit("code 2");
    /* the same run with memory: optimal, the fixed column stays basic or
     * leaves at its value */
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->dobj, -464.7531428571, 1e-6)) << g->dobj;
    check_exit("code 0");
}

TEST_F(DualRun, InfeasibilityVerdictAndItsDistrust)
{
    /* x1 + x2 <= 1 and x1 + x2 >= 3: infeasible; a basis known to be
     * primal feasible makes the verdict untrusted, handed over instead */
    LpData d;
    d.m = 2;
    d.n = 2;
    d.c = {1.0, 1.0};
    d.b = {1.0, 3.0};
    d.types = "LG";
    d.lo = {0.0, 0.0};
    d.up = {1e30, 1e30};
    d.beg = {0, 2, 4};
    d.rows = {0, 1, 0, 1};
    d.val = {1.0, 1.0, 1.0, 1.0};
    for (const bool proven : {false, true}) {
        int err = 0;
        KXmodel mdl = KXcreateModel(env, &err);
        ASSERT_EQ(KXloadLPData(mdl, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(), 4,
                               d.beg.data(), nullptr, d.val.data(), d.rows.data(), d.lo.data(), d.up.data()),
                  0);
        std::vector<std::string> log;
        KXsetModelLogfunc(mdl, SpxFixture::collect, &log);
        KXsetModelIntParameter(mdl, KX_IPARAM_LP_PRTFG, 1);
        glp *h = SpxFixture::build_from(mdl, &err);
        ASSERT_NE(h, nullptr);
        if (proven) h->spxflags |= SPXF_PFEAS;
        const int sw = h->dpswitch;
        EXPECT_EQ(dsimplex(h), 0);
        bool warned = false;
        for (const auto &l : log) warned |= l.find("overridden infeasibility signal") != std::string::npos;
        if (proven) {
            EXPECT_EQ(h->xstat, XSTAT_SWITCH);
            EXPECT_EQ(h->dpswitch, sw + 2); /* the distrust and the hand-over */
            EXPECT_TRUE(warned);
        } else {
            EXPECT_EQ(h->xstat, XSTAT_INF);
            EXPECT_FALSE(warned);
        }
        freeglp(h);
        KXdeleteModel(&mdl);
    }
}

TEST_F(DualRun, StartLineAtPrintLevelThree)
{
    load(afiro_lp());
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 3);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    bool start = false;
    for (const auto &l : lines)
        if (l.find("Entering dual simplex.  (LP=0, m=27, n=32") != std::string::npos)
            start = l.find("time:-99, tlim:-99,") != std::string::npos;
    EXPECT_TRUE(start);
}

TEST_F(DualRun, SinglePhaseMethodLeavesNoVariableOnACutBound)
{
    /* min -x1 with x1 - x2 = 0, x >= 0: unbounded; on cut bounds the run
     * ends with x1 at 1e15, which is moved off and handed over */
    LpData d;
    d.m = 1;
    d.n = 2;
    d.c = {-1.0, 0.0};
    d.b = {0.0};
    d.types = "E";
    d.lo = {0.0, 0.0};
    d.up = {1e30, 1e30};
    d.beg = {0, 1, 2};
    d.rows = {0, 0};
    d.val = {1.0, -1.0};
    load(d);
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    set_int(KX_IPARAM_SPLEX_DUAL_PHASE, 3);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_SWITCH);
    EXPECT_TRUE(logged("Warning: some nonbasics are at artificial bounds. (stat = 7)"));
    for (int j = 0; j < g->n + g->m; ++j) {
        EXPECT_EQ(g->clb[j], g->clb0[j]);
        EXPECT_EQ(g->cub[j], g->cub0[j]);
        if (g->cbas[j] == CBAS_UPPER) { EXPECT_LT(g->cub[j], 1e15) << j; }
    }
}

TEST_F(DualRun, NoOptimumAtARaisedDualTolerance)
{
    build_afiro();
    ASSERT_EQ(dsimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    drecover(g, g->dj); /* back to the working sign of the slacks */
    /* the same optimal basis with ceps raised and one reduced cost wrong
     * beyond the run's own tolerance: no verdict, a check at that one */
    int j = -1;
    for (int k = 0; k < g->n && j < 0; ++k)
        if (g->cbas[k] == CBAS_LOWER && g->clb[k] != g->cub[k]) j = k;
    ASSERT_GE(j, 0);
    g->xstat = XSTAT_CONT;
    g->wfact = WFACT_NO;
    g->fiter = 0;
    g->perturb = 0;
    g->ndinf = 0;
    g->dphase = 2;
    g->ceps = 10.0 * g->opttol;
    g->dj[j] = -2.0 * g->opttol;
    EXPECT_EQ(getrow(g, nullptr), 0);
    EXPECT_EQ(g->xstat, XSTAT_CONT);
    EXPECT_EQ(g->wfact, WFACT_CHKOPT);
    EXPECT_EQ(g->ceps, g->opttol);
    g->wfact = WFACT_NO;
    g->dj[j] = 0.0; /* feasible at the run's tolerance: optimal */
    g->ceps = 10.0 * g->opttol;
    g->dphase = 2;
    EXPECT_EQ(getrow(g, nullptr), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
}

TEST_F(DualRun, PhaseOneRunsToPhaseTwo)
{
    /* the slack basis of afiro is dual infeasible: phase 1 drives the
     * dual infeasibilities away, then phase 2 finds the optimum */
    std::string log;
    const RunResult r = run_with(env, "afiro", 0, 0, &log);
    EXPECT_EQ(r.xstat, XSTAT_OPT);
    const size_t p1 = log.find("\nPhase 1 started:"), p2 = log.find("\nPhase 2 started:");
    EXPECT_NE(p1, std::string::npos) << log;
    EXPECT_NE(p2, std::string::npos);
    EXPECT_LT(p1, p2);
    EXPECT_EQ(log.find("\nPhase 2 started:", p2 + 1), std::string::npos);
}

TEST_F(DualRun, ResumedRowThatTurnedFeasible)
{
    build_afiro();
    ASSERT_EQ(dsimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    /* every row is feasible now: after pivots the resume asks for a check,
     * before the first one the row is dropped and the normal choice runs */
    g->dphase = 2;
    g->xstat = XSTAT_CONT;
    g->wfact = WFACT_NO;
    g->pivi_xray = 0;
    g->fiter = 3;
    EXPECT_EQ(getrow(g, nullptr), 2);
    EXPECT_EQ(g->wfact, WFACT_CHKFSB);
    EXPECT_EQ(g->pivi_xray, -1);
    g->wfact = WFACT_NO;
    g->pivi_xray = 0;
    g->fiter = 0;
    EXPECT_NE(getrow(g, nullptr), 2);
    EXPECT_EQ(g->pivi_xray, -1);
    EXPECT_NE(g->wfact, WFACT_CHKFSB);
}

TEST_F(DualRun, FixedLeavingStructuralAtTheEndOfTheFixedList)
{
    build_afiro();
    ASSERT_EQ(dsimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    /* a basic structural becomes fixed one below its value and leaves */
    int r = -1;
    for (int i = 0; i < g->m && r < 0; ++i)
        if (g->rbas[i] < g->n) r = i;
    ASSERT_GE(r, 0);
    const int p = g->rbas[r];
    g->clb[p] = g->cub[p] = g->clb0[p] = g->cub0[p] = g->xbas[r] - 1.0;
    int fixedlist[2] = {g->n + 7, p}; /* p last; the first entry is a marker */
    g->nfixbas = 2;
    g->dphase = 2;
    g->xstat = XSTAT_CONT;
    g->wfact = WFACT_NO;
    g->pivi_xray = r;
    g->fiter = 0;
    const int ndeg = g->ndegit;
    ASSERT_EQ(getrow(g, fixedlist), 0);
    ASSERT_EQ(g->vleave, p);
    EXPECT_EQ(g->cbas[p], CBAS_FIXED);
    EXPECT_EQ(g->nfixbas, 1);
    EXPECT_EQ(fixedlist[0], g->n + 7);
    EXPECT_EQ(g->ndegit, ndeg);
}

TEST_F(DualRun, ProfilerRowsOfTheDualLoop)
{
    LpData d;
    ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/sc105.mps.gz", &d));
    for (const int phase : {-1, 3}) {
        int err = 0;
        KXmodel model = KXcreateModel(env, &err);
        ASSERT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                               static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                               d.lo.data(), d.up.data()),
                  0);
        ASSERT_EQ(KXIprofNew(model), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_PROFILER_LEVEL, 0x80), 0);
        if (phase == 3) {
            ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SPLEX_DUAL_PHASE, 3), 0);
        }
        glp *q = SpxFixture::build_from(model, &err);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(dsimplex(q), 0);
        EXPECT_EQ(q->xstat, XSTAT_OPT);
        const profiler_entry *rows = static_cast<const profiler_entry *>(model->prof);
        for (const int id : {11, 12, 13, 14, 15, 16, 17, 32, 34, 35, 36, 37})
            EXPECT_GT(rows[id].calls, 0) << "row " << id << " phase " << phase;
        EXPECT_GE(rows[15].calls, static_cast<int>(q->niter));
        if (phase == 3) {
            EXPECT_GT(rows[33].calls, 0);
        }
        freeglp(q);
        KXdeleteModel(&model);
    }
}

TEST_F(DualRun, PhaseOneKeepsThePrimalCounts)
{
    build_afiro();
    g->dphase = 1;
    g->npinf = 5;
    g->pinfsum = 2.5;
    g->wfact = WFACT_REFACT;
    const int before = g->wfactcnt[WFACT_NO];
    compute_pinfeas(g);
    EXPECT_EQ(g->wfact, WFACT_NO);
    EXPECT_EQ(g->wfactcnt[WFACT_NO], before + 1);
    EXPECT_EQ(g->npinf, 5);
    EXPECT_EQ(g->pinfsum, 2.5);
}
