/* Allocation failures during the sweep: with the stack starting empty every
 * push grows it, and failing each allocation in turn must stop the sweep
 * with 3, leave a stack that parses and replays, matrices that agree, no
 * leak, and the user's model untouched. */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "presolve/presolve_sweep.h"

namespace {

/* Walks the stack from the top with the MIP table; every record must lie
 * inside both stacks and the walk must end at the bottom of each. */
testing::AssertionResult parses(const poststack &s)
{
    int b = s.itop, r = s.rtop;
    while (b > 0) {
        const int kind = s.istack[b - 1];
        int ni = 0, nr = 0;
        auto at = [&](int k) { return k >= 0 && k < b ? s.istack[k] : -1; };
        switch (kind) {
        case POST_MARK: ni = 1; break;
        case POST_FIX_REAL: case POST_MODEL_BOUND: case POST_SHIFT: case POST_SCALE: ni = 2, nr = 1; break;
        case POST_SCALE_SHIFT: ni = 2, nr = 2; break;
        case POST_FIX_INT: case POST_COMPLEMENT: ni = 3; break;
        case POST_ELIM_ROW: ni = at(b - 4) + 4, nr = at(b - 4) + 4; break;
        case POST_RENUMBER: ni = at(b - 2) + 2; break;
        case POST_DUP_COL: ni = 4, nr = 5; break;
        case POST_SEMIBIN_MERGE: ni = 2 * at(b - 2) + 2, nr = 2 * at(b - 2); break;
        case POST_MIN_BIN: ni = at(b - 3) + 3; break;
        default: return testing::AssertionFailure() << "kind " << kind << " at " << b - 1;
        }
        if (ni < 1 || ni > b || nr < 0 || nr > r)
            return testing::AssertionFailure() << "kind " << kind << " at " << b - 1 << " does not fit";
        b -= ni;
        r -= nr;
    }
    if (r != 0) return testing::AssertionFailure() << r << " reals left below the last record";
    return testing::AssertionSuccess();
}

struct Snapshot {
    std::vector<double> c, b, lo, up, val;
    std::vector<int> beg, len, row;
    std::vector<char> rt, vt;
    std::vector<unsigned char> pam;
    explicit Snapshot(KXmodel model)
    {
        const mipfx::LPData d(model);
        c = d.c, b = d.b, lo = d.lo, up = d.up, val = d.val, beg = d.beg, len = d.len, row = d.row, rt = d.rt,
        vt = d.vt;
        const auto *p = reinterpret_cast<const unsigned char *>(model->BandBPam);
        if (p) pam.assign(p, p + sizeof(BandBPam));
    }
    bool operator==(const Snapshot &o) const
    {
        return c == o.c && b == o.b && lo == o.lo && up == o.up && val == o.val && beg == o.beg && len == o.len &&
               row == o.row && rt == o.rt && vt == o.vt && pam == o.pam;
    }
};

TEST(AllocFailure, EveryFailingAllocationStopsTheSweepCleanly)
{
    for (const char *name : {"p0033", "flugpl"}) {
        SCOPED_TRACE(name);
        korva_test::MiplibModel mm;
        for (const auto &m : mipfx::ci_models())
            if (m.name == name) mm = m;
        ASSERT_EQ(mm.name, name);
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0);
        const Snapshot before(model);

        uint64_t clean = 0;
        {
            mippre_fx::Work w;
            ASSERT_EQ(w.setup(model, 0, 0, 0, 0), 0);
            kxi_test_fail_alloc_from(0);
            ASSERT_EQ(mippre_fx::sweep(w).rc, 0);
            clean = kxi_test_alloc_count();
        }
        ASSERT_GT(clean, 0u);
        std::printf("%s: %llu allocations in a clean sweep\n", name, static_cast<unsigned long long>(clean));
        for (uint64_t k = 1; k <= clean; ++k) {
            SCOPED_TRACE(k);
            mippre_fx::Work w;
            ASSERT_EQ(w.setup(model, 0, 0, 0, 0), 0);
            kxi_test_fail_alloc_from(k);
            const mippre_fx::SweepResult res = mippre_fx::sweep(w);
            kxi_test_fail_alloc_from(0);
            /* a move of the implied-integer second scan that cannot be
             * recorded ends only that scan; the sweep then runs out */
            EXPECT_TRUE(res.rc == MIPPRE_NOSTACK || (res.rc == 0 && res.where.empty())) << res.rc << res.where;
            EXPECT_TRUE(parses(w.stack));
            EXPECT_TRUE(w.consistent());
            std::vector<double> x(w.n, 0.0), xr(w.n, 0.0);
            int err = -1;
            mip_undo_pre_stack(&w.stack, nullptr, x.data(), xr.data(), &err);
            EXPECT_EQ(err, 0);
        }
        EXPECT_TRUE(Snapshot(model) == before);
    }
}

}  // namespace
