/* Shared pieces of the dual simplex tests: a sparse vector over owned
 * storage, and a fixture holding afiro solved by the dual. */
#ifndef KORVA_TESTS_SIMPLEX_DUAL_FIXTURE_H
#define KORVA_TESTS_SIMPLEX_DUAL_FIXTURE_H

#include <utility>
#include <vector>

#include "simplex/dual.h"
#include "afiro_lp.h"
#include "spx_fixture.h"

struct Sv {
    std::vector<int32_t> ind;
    std::vector<double> val;
    sparsv v{};
    Sv(std::vector<int32_t> i, std::vector<double> x) : ind(std::move(i)), val(std::move(x))
    {
        v.nnz = static_cast<int32_t>(ind.size());
        v.ind = ind.data();
        v.val = val.data();
    }
};

struct DualAfiro : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        kxi_dual_set_refact_hook(nullptr, nullptr);
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* afiro solved to its optimum by the dual */
    void solve_afiro()
    {
        load(afiro_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
    }
};

#endif
