/* A pivot row over N nonbasic variables for the dual ratio tests. */
#ifndef KORVA_TESTS_SIMPLEX_RATIO_BED_H
#define KORVA_TESTS_SIMPLEX_RATIO_BED_H

#include <cstddef>
#include <utility>
#include <vector>

#include "simplex/dual.h"

struct RatioBed {
    int N;
    glp g{};
    std::vector<double> dj, lo, up, val;
    std::vector<int32_t> cbas, ind, scratch;
    std::vector<unsigned char> q;
    RatioBed(std::vector<int32_t> status, std::vector<double> d, std::vector<double> a)
        : N(static_cast<int>(status.size())), dj(std::move(d)), lo(N, 0.0), up(N, 1e30), val(std::move(a)),
          cbas(std::move(status)), ind(N), scratch(N + 1, 0),
          q(static_cast<size_t>(N) * (sizeof(kxi_brk) + sizeof(int32_t)))
    {
        for (int j = 0; j < N; ++j) {
            ind[j] = j;
            if (cbas[j] == CBAS_UPPER) up[j] = 1.0;
        }
        g.n = N;
        g.m = 0;
        g.cbas = cbas.data();
        g.dj = dj.data();
        g.clb = lo.data();
        g.cub = up.data();
        g.alpharow.nnz = N;
        g.alpharow.ind = ind.data();
        g.alpharow.val = val.data();
        g.pvteps = 1e-9;
        g.ceps = 1e-7;
        g.infinity = 1e30;
        g.bndinf = 1e15;
        g.flipq = q.data();
        g.flipqlen = N;
        g.iscratch = scratch.data();
    }
    /* The dual step of the chosen pivot keeps every reduced cost on its
     * feasible side within ceps. */
    bool step_keeps_feasibility(double delta) const
    {
        const double sgn = delta > 0.0 ? 1.0 : -1.0;
        for (int j = 0; j < N; ++j) {
            const double d = dj[j] - g.mrat * sgn * val[j];
            if (cbas[j] == CBAS_LOWER && d < -g.ceps) return false;
            if (cbas[j] == CBAS_UPPER && d > g.ceps) return false;
        }
        return true;
    }
};

#endif /* KORVA_TESTS_SIMPLEX_RATIO_BED_H */
