/* A search record loaded for the probing tests: the working data of a
 * small model with its row and column classes, the GUB table, a top point
 * with its slacks, and room in the work areas; plus the enumeration of the
 * model's integer points that the validity checks compare against. */
#ifndef KORVA_TESTS_MIP_PROBE_PROBE_FIXTURE_H
#define KORVA_TESTS_MIP_PROBE_PROBE_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/node_test_support.h"
#include "mip/probe/probe.h"
#include "model/model.h"

namespace probefx {

struct Probe {
    mipfx::Dense d;
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> marks;

    Probe(const mipfx::Dense &dense, const std::vector<double> &x, int prelevel = 686 | 1024) : d(dense)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnb_set_rowcla(b.get()), 0);
        const int n = b->lpdata.n, m = b->lpdata.m;
        b->strat.pre_level_tree = prelevel;
        b->lim.time_limit = -1;
        b->tol.rel_int_tol = 1e-9;
        EXPECT_EQ(KX_CALLOC(IntCalloc, b->gub_row_of_col, m + n + 1), 0);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < m; ++i) {
                const int c = b->lpdata.rclass[i];
                if ((c == 3 || c == 15) && d.a[i][j] != 0) {
                    const double a = c == 15 ? -d.a[i][j] : d.a[i][j];
                    b->gub_row_of_col[j] = a < 0 ? -(i + 1) : i + 1;
                    break;
                }
            }
        }
        KXI_Free(&b->int_work);
        b->int_work_len = 4 * (n + m + b->ipdata.nint) + 64;
        EXPECT_EQ(KX_CALLOC(IntCalloc, b->int_work, b->int_work_len + 1), 0);
        KXI_Free(&b->dbl_work);
        b->dbl_work_len = 2 * (n + m) + 64;
        EXPECT_EQ(KX_CALLOC(DoubleCalloc, b->dbl_work, b->dbl_work_len + 1), 0);
        EXPECT_EQ(solution_initialize(&b->node_sol, n, m, 0), 0);
        set_point(x);
        marks.assign(m, -7);
    }
    ~Probe()
    {
        cgraph_destroy(&b->cgraph);
        bnb_probe_release(b.get());
        KXI_Free(&b->gub_row_of_col);
    }
    void set_point(const std::vector<double> &x)
    {
        const int n = b->lpdata.n, m = b->lpdata.m;
        for (int j = 0; j < n; ++j) b->node_sol.x[j] = x[j];
        for (int i = 0; i < m; ++i) {
            double act = 0;
            for (int j = 0; j < n; ++j) act += d.a[i][j] * x[j];
            b->node_sol.slack[i] = d.rhs[i] - act;
        }
    }
    int probe(int *nfix, int *err, int top = 1, int again = 0)
    {
        return bnb_do_probe(b.get(), top, again, 0, 0, nfix, err, nullptr);
    }
    int slacks(int *err, int again = 0)
    {
        const int nint = b->ipdata.nint;
        std::vector<int> lo(b->ipdata.ilb, b->ipdata.ilb + nint), up(b->ipdata.iub, b->ipdata.iub + nint);
        const int r = do_probe_slacks(b.get(), lo.data(), up.data(), again, marks.data(), err);
        for (int k = 0; k < nint; ++k) {
            EXPECT_EQ(b->ipdata.ilb[k], lo[k]);
            EXPECT_EQ(b->ipdata.iub[k], up[k]);
        }
        return r;
    }
    double lb(int j) { return b->col_lb[j]; }
    double ub(int j) { return b->col_ub[j]; }
    char model_type(int i)
    {
        std::vector<char> t(b->lpdata.m + 1);
        KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, t.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
        return t[i];
    }
    bool edge(int u, int v) { return b->cgraph && cgraph_exsist_egde(b->cgraph, u, v); }
};

/* Every integer point of the box of d satisfying its rows (all columns
 * integer). */
inline std::vector<std::vector<int>> feasible_points(const mipfx::Dense &d)
{
    const int n = static_cast<int>(d.cost.size());
    std::vector<std::vector<int>> out;
    std::vector<int> x(n);
    std::function<void(int)> rec = [&](int j) {
        if (j == n) {
            for (size_t i = 0; i < d.a.size(); ++i) {
                double act = 0;
                for (int q = 0; q < n; ++q) act += d.a[i][q] * x[q];
                const char t = d.types[i];
                if ((t == 'L' && act > d.rhs[i] + 1e-9) || (t == 'G' && act < d.rhs[i] - 1e-9) ||
                    (t == 'E' && std::fabs(act - d.rhs[i]) > 1e-9))
                    return;
            }
            out.push_back(x);
            return;
        }
        for (int v = static_cast<int>(d.lb[j]); v <= static_cast<int>(d.ub[j]); ++v) x[j] = v, rec(j + 1);
    };
    rec(0);
    return out;
}

/* A point the probing must keep: within the new bounds, rows made tight
 * hold as equations, no conflict edge violated. */
inline testing::AssertionResult kept(Probe &p, const std::vector<int> &x)
{
    bnb &b = p.b.b;
    const int n = b.lpdata.n;
    for (int j = 0; j < n; ++j)
        if (x[j] < b.col_lb[j] - 1e-9 || x[j] > b.col_ub[j] + 1e-9)
            return testing::AssertionFailure() << "column " << j << " = " << x[j] << " cut off by [" << b.col_lb[j]
                                               << ", " << b.col_ub[j] << "]";
    for (int i = 0; i < b.lpdata.m; ++i) {
        if (!(b.lpdata.rflag[i] & PROBE_RF_TIGHT) || b.lpdata.rtype[i] == LPD_ROW_N) continue;
        double act = 0;
        for (int q = 0; q < n; ++q) act += p.d.a[i][q] * x[q];
        if (std::fabs(act - p.d.rhs[i]) > 1e-9) return testing::AssertionFailure() << "row " << i << " made tight";
    }
    if (b.cgraph) {
        std::vector<int> adj(2 * n + 1);
        for (int u = 0; u < 2 * n; ++u) {
            int cnt = 0;
            cgraph_get_adj_edges(b.cgraph, u, &cnt, adj.data());
            const bool tu = u < n ? x[u] == 1 : x[u - n] == 0;
            for (int t = 0; t < cnt && tu; ++t) {
                const int v = adj[t];
                const bool tv = v < n ? x[v] == 1 : x[v - n] == 0;
                if (tv) return testing::AssertionFailure() << "edge " << u << "-" << v;
            }
        }
    }
    return testing::AssertionSuccess();
}

/* Live integer bounds equal the top bounds and the activities of the rows
 * still in the model agree with a recomputation. */
inline testing::AssertionResult undone(Probe &p)
{
    bnb &b = p.b.b;
    for (int k = 0; k < b.ipdata.nint; ++k) {
        const int j = b.ipdata.intcol[k];
        if (b.ipdata.ilb[k] != b.col_lb[j] || b.ipdata.iub[k] != b.col_ub[j])
            return testing::AssertionFailure() << "integer bounds of column " << j << " not back";
    }
    const nodefx::Activity now = nodefx::stored(b.lpdata), want = nodefx::recomputed(b);
    for (int i = 0; i < b.lpdata.m; ++i) {
        if (b.lpdata.rtype[i] == LPD_ROW_N) continue;
        if (now.fmin[i] != want.fmin[i] || now.fmax[i] != want.fmax[i] ||
            std::fabs(now.rmin[i] - want.rmin[i]) > 1e-9 * (1 + std::fabs(want.rmin[i])) ||
            std::fabs(now.rmax[i] - want.rmax[i]) > 1e-9 * (1 + std::fabs(want.rmax[i])))
            return testing::AssertionFailure() << "activity of row " << i;
    }
    return testing::AssertionSuccess();
}

/* The rows left (dropped rows gone, tight rows as equations) within the
 * new bounds admit no integer point the original model refuses. */
inline testing::AssertionResult nothing_lost(Probe &p)
{
    bnb &b = p.b.b;
    mipfx::Dense now = p.d;
    for (int j = 0; j < b.lpdata.n; ++j) now.lb[j] = b.col_lb[j], now.ub[j] = b.col_ub[j];
    for (int i = 0; i < b.lpdata.m; ++i) {
        if (b.lpdata.rtype[i] == LPD_ROW_N) now.types[i] = 'N';
        else if (b.lpdata.rflag[i] & PROBE_RF_TIGHT) now.types[i] = 'E';
    }
    const auto orig = feasible_points(p.d);
    for (const auto &x : feasible_points(now))
        if (std::find(orig.begin(), orig.end(), x) == orig.end())
            return testing::AssertionFailure() << "a point outside the model became feasible";
    return testing::AssertionSuccess();
}

}  // namespace probefx

#endif
