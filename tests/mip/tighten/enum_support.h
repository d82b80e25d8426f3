/* Small random integer programs whose integer points the tests list, for
 * the validity checks of fixings and tightenings: a reduction is valid
 * when every listed point that satisfies the rows and the box and is not
 * worse than the cutoff still lies in the box after it. */
#ifndef KORVA_TESTS_MIP_TIGHTEN_ENUM_SUPPORT_H
#define KORVA_TESTS_MIP_TIGHTEN_ENUM_SUPPORT_H

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mip/data/mip_fixture.h"

namespace enumfx {

/* Binaries and a few general integers in [lo, hi]; rows of the kinds the
 * tree meets (knapsack, cover, GUB, equality). */
inline mipfx::Dense random_ip(std::mt19937 &rng, int nbin, int ngen)
{
    const int n = nbin + ngen;
    mipfx::Dense d;
    std::uniform_int_distribution<int> coef(1, 9), cost(-6, 9);
    for (int j = 0; j < n; ++j) d.cost.push_back(cost(rng));
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(nbin, 'B');
    for (int g = 0; g < ngen; ++g) {
        d.lb[nbin + g] = -static_cast<int>(rng() % 3);
        d.ub[nbin + g] = 1 + static_cast<int>(rng() % 4);
        d.vartypes.push_back('I');
    }
    auto row = [&](std::vector<double> a, char t, double rhs) {
        d.a.push_back(std::move(a));
        d.types.push_back(t);
        d.rhs.push_back(rhs);
    };
    /* knapsack */
    std::vector<double> a(n, 0.0);
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += (a[j] = coef(rng));
    row(a, 'L', std::floor(sum / 2));
    /* cover over a random subset */
    std::vector<double> c(n, 0.0);
    for (int j = 0; j < nbin; ++j)
        if (rng() % 3 == 0) c[j] = 1;
    c[rng() % nbin] = 1;
    row(c, 'G', 1);
    /* GUB */
    std::vector<double> g(n, 0.0);
    for (int j = 0; j < nbin; ++j)
        if (rng() % 4 == 0) g[j] = 1;
    row(g, 'L', 1);
    /* an equality mixing binaries and a general integer */
    if (ngen > 0) {
        std::vector<double> e(n, 0.0);
        e[0] = 1;
        e[1] = 2;
        e[nbin] = -1;
        row(e, 'E', 0);
    }
    return d;
}

struct Point {
    std::vector<int> x;
    double obj;
};

/* Every integer point in the box [lb, ub] satisfying the rows. */
inline std::vector<Point> feasible_points(const mipfx::Dense &d, const std::vector<int> &lb, const std::vector<int> &ub)
{
    const int n = static_cast<int>(d.cost.size());
    std::vector<Point> out;
    std::vector<int> x(lb);
    for (;;) {
        bool ok = true;
        for (size_t i = 0; i < d.a.size() && ok; ++i) {
            double act = 0;
            for (int j = 0; j < n; ++j) act += d.a[i][j] * x[j];
            const char t = d.types[i];
            ok = t == 'L' ? act <= d.rhs[i] + 1e-9 : t == 'G' ? act >= d.rhs[i] - 1e-9 : std::fabs(act - d.rhs[i]) < 1e-9;
        }
        if (ok) {
            double obj = d.objconst;
            for (int j = 0; j < n; ++j) obj += d.cost[j] * x[j];
            out.push_back({x, obj});
        }
        int j = 0;
        while (j < n && x[j] == ub[j]) x[j] = lb[j], ++j;
        if (j == n) break;
        ++x[j];
    }
    return out;
}

inline bool in_box(const Point &p, const int *lb, const int *ub, const int *col2int)
{
    for (size_t j = 0; j < p.x.size(); ++j) {
        const int k = col2int[j];
        if (k < 0) continue;
        if (p.x[j] < lb[k] || p.x[j] > ub[k]) return false;
    }
    return true;
}

/* The integer bounds of d as loaded, the box the points are listed over. */
inline void box_of(const mipfx::Dense &d, std::vector<int> *lb, std::vector<int> *ub)
{
    for (size_t j = 0; j < d.lb.size(); ++j) {
        lb->push_back(static_cast<int>(d.lb[j]));
        ub->push_back(static_cast<int>(d.ub[j]));
    }
}

/* The points of d over its own box and the best objective among them
 * (1e30 when there is none). */
struct Enumerated {
    std::vector<Point> pts;
    double opt = 1e30;
};

inline Enumerated enumerate(const mipfx::Dense &d)
{
    std::vector<int> lb, ub;
    box_of(d, &lb, &ub);
    Enumerated e;
    e.pts = feasible_points(d, lb, ub);
    for (const auto &p : e.pts) e.opt = std::min(e.opt, p.obj);
    return e;
}

/* An optimal LP of a loaded model: objective, point, reduced costs and the
 * constant of the bound they give, c0 = z - rc'x.  false when the LP does
 * not end optimal. */
struct Relaxation {
    double z = 0, c0 = 0;
    std::vector<double> x, rc;
};

inline bool solve_relaxation(KXmodel model, int n, Relaxation *r)
{
    int status = 0;
    if (KXoptimize(model, 0, &status) != 0) return false;
    if (status != KX_STATUS_OPTIMAL && status != KX_STATUS_BASIC_OPTIMAL) return false;
    r->x.assign(n, 0.0);
    r->rc.assign(n, 0.0);
    if (KXgetObjective(model, &r->z) || KXgetPrimalSolution(model, r->x.data()) ||
        KXgetReducedCosts(model, r->rc.data()))
        return false;
    r->c0 = r->z;
    for (int j = 0; j < n; ++j) r->c0 -= r->rc[j] * r->x[j];
    return true;
}

}  // namespace enumfx

#endif
