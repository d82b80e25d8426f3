/* Random small pure-integer programs: after random column shifts and
 * reflections and the sweep of reductions, the reduced model has the same
 * optimum as the original (or both are infeasible), and each of its optimal
 * points replays to a feasible original point with that objective. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "presolve/presolve_sweep.h"

namespace {

struct Program {
    int n = 0;
    std::vector<int> lo, hi;
    std::vector<double> cost;
    std::vector<std::vector<double>> a; /* dense rows */
    std::vector<double> rhs;
    std::vector<int> sense; /* 1 <=, -1 >=, 0 = */
};

struct Enum {
    bool feasible = false;
    double best = 0.0;
    std::vector<std::vector<int>> optima;
};

bool row_ok(const Program &p, const std::vector<int> &x, int i)
{
    double act = 0.0;
    for (int j = 0; j < p.n; ++j) act += p.a[i][j] * x[j];
    const double r = act - p.rhs[i], tol = 1e-7 * (1.0 + std::fabs(p.rhs[i]));
    return p.sense[i] == 0 ? std::fabs(r) <= tol : p.sense[i] > 0 ? r <= tol : r >= -tol;
}

Enum enumerate(const Program &p, double constant, size_t keep)
{
    Enum out;
    std::vector<int> x(p.lo);
    for (int j = 0; j < p.n; ++j)
        if (p.lo[j] > p.hi[j]) return out;
    for (;;) {
        bool ok = true;
        for (size_t i = 0; i < p.rhs.size() && ok; ++i) ok = row_ok(p, x, static_cast<int>(i));
        if (ok) {
            double v = constant;
            for (int j = 0; j < p.n; ++j) v += p.cost[j] * x[j];
            if (!out.feasible || v < out.best - 1e-9) {
                out.feasible = true;
                out.best = v;
                out.optima.clear();
            }
            if (std::fabs(v - out.best) <= 1e-9 && out.optima.size() < keep) out.optima.push_back(x);
        }
        int j = 0;
        while (j < p.n && x[j] == p.hi[j]) x[j] = p.lo[j], ++j;
        if (j == p.n) break;
        ++x[j];
    }
    return out;
}

Program random_program(std::mt19937 &rng)
{
    auto uni = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Program p;
    p.n = uni(3, 7);
    for (int j = 0; j < p.n; ++j) {
        const int l = uni(-4, 3);
        p.lo.push_back(l);
        p.hi.push_back(std::min(4, l + uni(0, 3)));
        p.cost.push_back(uni(-5, 5));
    }
    const int m = uni(2, 5);
    for (int i = 0; i < m; ++i) {
        std::vector<double> row(p.n, 0.0);
        const int kind = uni(0, 3); /* 0 singleton row, 1 doubleton row, else denser */
        const int len = kind == 0 ? 1 : kind == 1 ? 2 : uni(2, p.n);
        for (int t = 0; t < len; ++t) {
            int c = uni(-5, 5);
            if (c == 0) c = 1;
            row[uni(0, p.n - 1)] = c;
        }
        /* a right-hand side near the activity of a random point keeps many programs feasible */
        double act = 0.0;
        for (int j = 0; j < p.n; ++j) act += row[j] * uni(p.lo[j], p.hi[j]);
        const int s = uni(-1, 1);
        p.a.push_back(row);
        p.rhs.push_back(act + (s == 0 ? 0 : s * uni(0, 3)));
        p.sense.push_back(s);
    }
    return p;
}

/* The reduced program left in the working data, with its column map. */
Program reduced_program(const mippre_fx::Work &w, std::vector<int> *colmap)
{
    Program r;
    colmap->clear();
    std::vector<int> newcol(w.n, -1);
    for (int j = 0; j < w.n; ++j) {
        if (w.colstat[j] < 0) continue;
        newcol[j] = r.n++;
        colmap->push_back(j);
        const int e = w.ip.col2int[j];
        r.lo.push_back(w.ip.ilb[e]);
        r.hi.push_back(w.ip.iub[e]);
        r.cost.push_back(w.cost[j]);
    }
    for (int i = 0; i < w.lp.m; ++i) {
        if ((w.lp.rflag[i] & LPD_RF_REMOVED) || w.lp.rtype[i] == LPD_ROW_N) continue;
        std::vector<double> row(r.n, 0.0);
        for (int p = w.lp.arow->adjlist[i]; p < w.lp.arow->adjlist[i + 1]; ++p) {
            const int j = w.lp.arow->subs[p];
            if (w.lp.arow->vals[p] != 0.0 && newcol[j] >= 0) row[newcol[j]] = w.lp.arow->vals[p];
        }
        r.a.push_back(row);
        r.rhs.push_back(w.pd.rhs[i]);
        r.sense.push_back(w.lp.rtype[i]);
    }
    return r;
}

TEST(RandomPrograms, ReductionsKeepTheOptimumAndReplayFeasibly)
{
    std::mt19937 rng(20261217);
    int infeasible = 0, reduced_cols = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const Program p = random_program(rng);
        mipfx::Dense d;
        d.cost = p.cost;
        d.a = p.a;
        for (int s : p.sense) d.types += s == 0 ? 'E' : s > 0 ? 'L' : 'G';
        d.rhs = p.rhs;
        d.lb.assign(p.lo.begin(), p.lo.end());
        d.ub.assign(p.hi.begin(), p.hi.end());
        d.vartypes.assign(p.n, 'I');
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        mippre_fx::Work w;
        ASSERT_EQ(w.setup(model), 0);
        const Enum orig = enumerate(p, 0.0, 1);

        /* random reflections and shifts first */
        for (int t = std::uniform_int_distribution<int>(0, 3)(rng); t > 0; --t) {
            const int j = std::uniform_int_distribution<int>(0, p.n - 1)(rng);
            const double s = std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0 : -1.0;
            const double dd = std::uniform_int_distribution<int>(-3, 3)(rng);
            ASSERT_EQ(move_mul_j(&w.pd, j, &w.lp, &w.ip, w.pd.rhs, w.pd.cost, dd, s, w.pd.lb, w.pd.ub, 0, &w.pam,
                                 &w.stack, 0, 0),
                      0);
        }
        const mippre_fx::SweepResult res = mippre_fx::sweep(w);
        if (res.rc == MIPPRE_INFEASIBLE) {
            EXPECT_FALSE(orig.feasible) << "infeasible reported by " << res.where;
            ++infeasible;
            continue;
        }
        ASSERT_EQ(res.rc, 0) << res.where;
        EXPECT_TRUE(w.consistent());

        std::vector<int> colmap;
        const Program r = reduced_program(w, &colmap);
        reduced_cols += p.n - r.n;
        const Enum red = enumerate(r, w.lp.objconst, 50);
        ASSERT_EQ(red.feasible, orig.feasible);
        if (!orig.feasible) continue;
        EXPECT_NEAR(red.best, orig.best, 1e-7);

        int *ip = get_post_stack_ispace(&w.stack, r.n + 2);
        ASSERT_NE(ip, nullptr);
        for (int t = 0; t < r.n; ++t) ip[t] = colmap[t];
        ip[r.n] = r.n;
        ip[r.n + 1] = POST_RENUMBER;
        w.stack.nred = r.n;
        for (const std::vector<int> &opt : red.optima) {
            std::vector<double> xr(opt.begin(), opt.end()), x(p.n, 0.0);
            if (xr.empty()) xr.assign(1, 0.0);
            int err = -1;
            mip_undo_pre_stack(&w.stack, nullptr, x.data(), xr.data(), &err);
            ASSERT_EQ(err, 0);
            std::vector<int> xi(p.n);
            double obj = 0.0;
            for (int j = 0; j < p.n; ++j) {
                ASSERT_NEAR(x[j], std::round(x[j]), 1e-7) << "column " << j;
                xi[j] = static_cast<int>(std::lround(x[j]));
                ASSERT_GE(xi[j], p.lo[j]);
                ASSERT_LE(xi[j], p.hi[j]);
                obj += p.cost[j] * x[j];
            }
            for (size_t i = 0; i < p.rhs.size(); ++i) EXPECT_TRUE(row_ok(p, xi, static_cast<int>(i))) << "row " << i;
            EXPECT_NEAR(obj, orig.best, 1e-7);
        }
    }
    std::printf("random programs: %d infeasible found by presolve, %d columns removed in all\n", infeasible,
                reduced_cols);
}

}  // namespace
