/* Postsolve of the LP presolve: the reduced LP solved by the simplex and
 * mapped back satisfies the LP before the presolve, with one basic variable
 * per row, on random small LPs and on real models. */
#include <gtest/gtest.h>

#include <random>

#include "presolve_fixture.h"

using namespace presolve_test;

namespace {

struct Env {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    Env()
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
    }
    ~Env()
    {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
};

struct Outcome {
    bool solved = false;   /* the reduced LP was solved to optimality */
    double obj = 0.0;      /* objective of the postsolved point (model sense) */
    double viol = 0.0;     /* largest violation of the LP before the presolve */
    double red_viol = 0.0; /* the same of the reduced LP at its solution */
};

/* Presolves d, solves the reduced LP with the dual simplex and postsolves;
 * checks records and basis on the way. */
Outcome presolve_solve_postsolve(KXmodel model, const LpData &d, const std::string &what)
{
    Outcome out;
    Prep p(d);
    EXPECT_EQ(p.run(), 0) << what;
    if (p.rc != 0 || p.red->n == 0) return out;
    /* every removed column has exactly one record, every kept none */
    for (int j = 0; j < d.n; ++j)
        EXPECT_EQ(p.records_for(j), p.info->colmap[j] < 0 ? 1 : 0) << what << " column " << j;
    int err = 0;
    glp *g = reduced_instance(model, *p.red, &err);
    EXPECT_NE(g, nullptr) << what;
    if (!g) return out;
    EXPECT_EQ(dsimplex(g), 0) << what;
    out.solved = g->xstat == XSTAT_OPT;
    EXPECT_TRUE(out.solved) << what << " xstat " << g->xstat;

    std::vector<int> basis(d.n + d.m, -9);
    std::vector<double> x(d.n + d.m, NAN);
    postsol(g, d.m, d.n, p.info, basis.data(), x.data());
    /* the reduced point, before the postsolve, on the reduced LP */
    LpData r;
    r.m = p.red->m;
    r.n = p.red->n;
    r.b.assign(p.red->rhs, p.red->rhs + r.m);
    r.lo.assign(p.red->lower, p.red->lower + r.n);
    r.up.assign(p.red->upper, p.red->upper + r.n);
    for (int i = 0; i < r.m; ++i) r.types.push_back(p.red->rtype[i] == 1 ? 'L' : 'E');
    r.beg.assign(p.red->colbeg, p.red->colbeg + r.n + 1);
    r.rows.assign(p.red->rowidx, p.red->rowidx + r.beg[r.n]);
    r.val.assign(p.red->val, p.red->val + r.beg[r.n]);
    std::vector<double> xr(r.n);
    for (int j = 0; j < d.n; ++j)
        if (p.info->colmap[j] >= 0) xr[p.info->colmap[j]] = x[j];
    out.red_viol = max_violation(r, xr);
    std::vector<double> xc(x.begin(), x.begin() + d.n);
    out.viol = max_violation(d, xc);
    out.obj = objective(d, xc);

    /* one basic variable per row */
    std::vector<int> owner(d.m, 0);
    int basic = 0;
    for (int k = 0; k < d.n + d.m; ++k) {
        if (basis[k] < 0) continue;
        ++basic;
        EXPECT_LT(basis[k], d.m) << what;
        if (basis[k] < d.m) ++owner[basis[k]];
    }
    EXPECT_EQ(basic, d.m) << what;
    for (int i = 0; i < d.m; ++i) EXPECT_EQ(owner[i], 1) << what << " row " << i;
    freeglp(g);
    return out;
}

/* A random feasible, bounded LP around a point x0. */
LpData random_lp(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> dim(2, 12), pick(0, 9);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    Builder b;
    const int n = dim(rng), m = dim(rng);
    std::vector<double> x0(n);
    for (int j = 0; j < n; ++j) {
        const int kind = pick(rng);
        const double v = std::round(u(rng));
        x0[j] = v;
        if (kind < 4) b.col(std::round(u(rng)), v - 1.0 - pick(rng) % 3, v + 1.0 + pick(rng) % 2);
        else if (kind < 6) b.col(std::fabs(std::round(u(rng))), v - pick(rng) % 2, kInf);
        else if (kind < 7) b.col(-std::fabs(std::round(u(rng))), -kInf, v + pick(rng) % 2);
        else if (kind < 8) b.col(0.0, -kInf, kInf);
        else b.col(std::round(u(rng)), v, v); /* fixed */
    }
    for (int i = 0; i < m; ++i) {
        std::vector<std::pair<int, double>> e;
        double act = 0.0;
        for (int j = 0; j < n; ++j) {
            if (pick(rng) > 3) continue;
            double a = std::round(u(rng));
            if (a == 0.0) a = 1.0;
            e.push_back({j, a});
            act += a * x0[j];
        }
        const int t = pick(rng);
        const char type = t < 4 ? 'E' : (t < 7 ? 'L' : 'G');
        const double rhs = type == 'E' ? act : (type == 'L' ? act + pick(rng) % 3 : act - pick(rng) % 3);
        b.row(type, rhs, e);
    }
    return b.done();
}

glp *plain_instance(KXmodel model, const LpData &d, int *err)
{
    return lpini(model, 1, d.m, d.n, d.objconst, d.c.data(), d.beg.data(), nullptr, d.rows.data(), d.val.data(),
                 d.b.data(), d.lo.data(), d.up.data(), d.types.data(), err);
}

} // namespace

TEST(LpPostsolve, RandomLpsRebuildFeasibleOptimalPoints)
{
    Env e;
    std::mt19937 rng(12345);
    int checked = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const LpData d = random_lp(rng);
        const std::string what = "trial " + std::to_string(trial);
        int err = 0;
        glp *g = plain_instance(e.model, d, &err);
        ASSERT_NE(g, nullptr);
        dsimplex(g);
        const bool plain_opt = g->xstat == XSTAT_OPT;
        const double plain = g->dobj;
        freeglp(g);
        if (!plain_opt) continue;
        Prep probe(d);
        if (probe.run() != 0 || probe.red->n == 0) continue; /* nothing left to postsolve */
        const Outcome o = presolve_solve_postsolve(e.model, d, what);
        if (!o.solved) continue;
        ++checked;
        EXPECT_LE(o.viol, o.red_viol + 1e-9) << what;
        EXPECT_TRUE(rel_close(o.obj, plain, 1e-9)) << what << " " << o.obj << " vs " << plain;
    }
    EXPECT_GE(checked, 50);
}

TEST(LpPostsolve, RealModelsReachTheirOptima)
{
    Env e;
    const char *const models[] = {"afiro",    "sc50a",   "sc50b",   "kb2",  "adlittle", "blend", "share2b",
                                  "stocfor1", "boeing2", "e226",    "sc105", "recipe",  "scagr7", "bandm",
                                  "agg",      "beaconfd", "gfrd-pnc", "modszk1", "ship04s", "czprob"};
    for (const char *name : models) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(netlib_path(name), &d)) << name;
        const Outcome o = presolve_solve_postsolve(e.model, d, name);
        EXPECT_TRUE(o.solved) << name;
        EXPECT_LE(o.viol, o.red_viol + 1e-9) << name;
        const double opt = manifest_optimum(name);
        EXPECT_TRUE(rel_close(o.obj, opt, 1e-7)) << name << " " << o.obj << " vs " << opt;
    }
}
