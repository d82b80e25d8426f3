/* A search record loaded with bnb_load on a small model, for the tests of
 * the top tightening: bound moves that keep the row activity bounds in
 * step, and a check of the stored activity bounds against a recomputation. */
#ifndef KORVA_TESTS_MIP_TIGHTEN_TOP_FIXTURE_H
#define KORVA_TESTS_MIP_TIGHTEN_TOP_FIXTURE_H

#include <gtest/gtest.h>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/node_test_support.h"
#include "model/model.h"

namespace topfx {

struct Loaded {
    mipfx::Model model;
    bnb b{};
    explicit Loaded(const mipfx::Dense &d)
    {
        EXPECT_EQ(model.load(d), 0);
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        EXPECT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(bnb_set_rowcla(&b), 0);
    }
    ~Loaded() { bnb_unload(&b); }
    Loaded(const Loaded &) = delete;
    Loaded &operator=(const Loaded &) = delete;

    int k(int j) const { return b.ipdata.col2int[j]; }
    int &ilb(int j) { return b.ipdata.ilb[k(j)]; }
    int &iub(int j) { return b.ipdata.iub[k(j)]; }
    /* integer bound moves announced to the working data */
    void set_ilb(int j, int v)
    {
        lpdata_update_row_lbound(&b.lpdata, j, ilb(j), v);
        ilb(j) = v;
    }
    void set_iub(int j, int v)
    {
        lpdata_update_row_ubound(&b.lpdata, j, iub(j), v);
        iub(j) = v;
    }
    std::vector<int> saved_lo() const { return {b.ipdata.ilb, b.ipdata.ilb + b.ipdata.nint}; }
    std::vector<int> saved_up() const { return {b.ipdata.iub, b.ipdata.iub + b.ipdata.nint}; }
};

}  // namespace topfx

#endif
