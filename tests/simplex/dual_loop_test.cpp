/* The dual simplex on real models through the simplex instance. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/afiro_fixture.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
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
