/* A search record loaded by bnb_load on a small model, with the top
 * relaxation's result written into its node solution (an LP double where
 * a test scripts it, or the solved relaxation). */
#ifndef KORVA_TESTS_MIP_ROOT_ROOT_FIXTURE_H
#define KORVA_TESTS_MIP_ROOT_ROOT_FIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/solution.h"
#include "mip/root/root.h"
#include "model/model.h"

namespace rootfx {

struct Loaded {
    mipfx::Model model;
    bnb b{};
    explicit Loaded(const mipfx::Dense &d, bool classes = true, int is_sub_mip = 0)
    {
        EXPECT_EQ(model.load(d), 0);
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        EXPECT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, is_sub_mip, t0, nullptr, nullptr, 0), 0);
        if (classes) {
            EXPECT_EQ(bnb_set_rowcla(&b), 0);
        }
    }
    /* A model file of the shared data, its relaxation solved and loaded
     * as the top solve. */
    explicit Loaded(const char *rel)
    {
        EXPECT_EQ(model.read(rel), 0);
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        EXPECT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
        int status = 0;
        EXPECT_EQ(KXoptimize(model, 0, &status), 0);
        EXPECT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 0);
        b.top_lp_status = 1;
    }
    ~Loaded() { bnb_unload(&b); }
    Loaded(const Loaded &) = delete;
    Loaded &operator=(const Loaded &) = delete;
    bnb *operator->() { return &b; }

    /* The top solve as an LP double: objective (model sense), point,
     * reduced costs and row duals, with its status. */
    void top(double obj, const std::vector<double> &x, const std::vector<double> &dj,
             const std::vector<double> &dual, int status = 1)
    {
        b.node_sol.obj = obj;
        for (size_t j = 0; j < x.size(); ++j) b.node_sol.x[j] = x[j];
        for (size_t j = 0; j < dj.size(); ++j) b.node_sol.dj[j] = dj[j];
        for (size_t i = 0; i < dual.size(); ++i) b.node_sol.dual[i] = dual[i];
        b.top_lp_status = status;
    }
};

}  // namespace rootfx

#endif
