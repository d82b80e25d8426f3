/* A search record loaded on a small model, for the root-phase tests. */
#ifndef KORVA_TESTS_MIP_ROOT_ROOT_PHASE_FIXTURE_H
#define KORVA_TESTS_MIP_ROOT_ROOT_PHASE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/mip_fixture.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace rootph {

struct Search {
    mipfx::Model model;
    bnb b{};
    std::string log;
    ~Search() { bnb_unload(&b); }
    int load(const mipfx::Dense &d)
    {
        if (int rc = model.load(d)) return rc;
        return load_record();
    }
    int load_record()
    {
        model.get()->SplexPam->mip_mode = 1;
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        return bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0);
    }
    void capture_log()
    {
        KXsetModelLogfunc(
            model, [](KXmodel, const char *line, void *u) { *static_cast<std::string *>(u) += line; }, &log);
    }
    /* A solve of the top relaxation; its status. */
    int solve_top()
    {
        int st = -1, suspect = 0;
        bnb_optimizeLP(&b, &st, BNB_LPKIND_TOP, b.dbl_work, 0, &suspect, -1, -1, -1e30, 0, 0, 2);
        return st;
    }
};

/* The simplex reports a basic optimum (2) where it has one. */
inline bool optimal(int st) { return st == 1 || st == 2; }

/* min -2x - y + z, x + y + z <= 10, x in [0, 5], y in [0, 8], z in [0, 3]
 * (y, z integer): the relaxation's optimum (5, 5, 0) is integral, -15. */
inline mipfx::Dense integral_lp()
{
    mipfx::Dense d;
    d.cost = {-2, -1, 1};
    d.a = {{1, 1, 1}};
    d.types = "L";
    d.rhs = {10};
    d.lb = {0, 0, 0};
    d.ub = {5, 8, 3};
    d.vartypes = "CII";
    return d;
}

/* The same with x + y + z <= 9.5: y = 4.5 is fractional at the optimum. */
inline mipfx::Dense fractional_lp()
{
    mipfx::Dense d = integral_lp();
    d.rhs = {9.5};
    return d;
}

}  // namespace rootph

#endif
