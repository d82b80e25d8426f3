/* Incremental activity updates: the rules on small rows, and long random
 * sequences of bound changes and undos on the miplib3 ci models checked
 * against a recomputation after every step. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "env/memory.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip_fixture.h"

namespace {

using mipfx::Dense;

/* Row 0: 2x0 + x1 <= 100 ('L'); row 1: x0 - x1 = 0 ('E'); x0, x1 integer
 * (entities 0, 1) in [0, 5]; costs 3 and 1. */
struct Two {
    mipfx::Model model;
    mipfx::LP lp;
    std::vector<int> col2int{0, 1}, ilb{0, 0}, iub{5, 5};
    std::vector<double> lb{0, 0}, ub{5, 5}, rhs{100, 0};

    explicit Two(const char *types = "LE")
    {
        Dense d;
        d.cost = {3, 1};
        d.a = {{2, 1}, {1, -1}};
        d.types = types;
        d.rhs = rhs;
        d.lb = lb;
        d.ub = ub;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
        recompute();
    }
    void recompute()
    {
        for (int i = 0; i < 2; ++i)
            lpdata_setup_rowbounds_irow(&lp, rhs.data(), lb.data(), ub.data(), col2int.data(), ilb.data(),
                                        iub.data(), i, nullptr);
        lpdata_setup_rowbounds_obj(&lp, lb.data(), ub.data(), col2int.data(), ilb.data(), iub.data(), nullptr);
    }
};

TEST(RowUpdates, IntegerSteps)
{
    {
        Two t;
        const double rmax = t.lp->rres_max[0];
        const int fmax = t.lp->rnfin_max[0];
        lpdata_update_row_ubound(&t.lp, 0, 5, 3);
        EXPECT_EQ(t.lp->rres_max[0], rmax + 4);
        EXPECT_EQ(t.lp->rnfin_max[0], fmax);
        EXPECT_EQ(t.lp->rnupd[0], 1);
        // the E row: a = 1 on the max side, too
        EXPECT_EQ(t.lp->rnupd[1], 1);
        // objective: cost 3 on the max side
        EXPECT_EQ(t.lp->obj_res_max, -15.0 - 5.0 + 6.0);
        lpdata_update_row_ubound(&t.lp, 0, 3, 2147483645);
        EXPECT_EQ(t.lp->rres_max[0], rmax + 4 + 6);
        EXPECT_EQ(t.lp->rnfin_max[0], fmax - 1);
    }
    {
        // 5 -> 2147483645 from the start: +10, one finite term less
        Two t;
        const double rmax = t.lp->rres_max[0];
        lpdata_update_row_ubound(&t.lp, 0, 5, 2147483645);
        EXPECT_EQ(t.lp->rres_max[0], rmax + 10);
        EXPECT_EQ(t.lp->rnfin_max[0], 1);  // x1 only; the slack is infinite on the max side
    }
    {
        // both infinite: nothing at all in the integer operations
        Two t;
        t.iub[0] = 2147483645;
        t.recompute();
        const lpdata before = t.lp.lp;
        std::vector<int> pool(t.lp->ipool, t.lp->ipool + t.lp->ipool_len);
        lpdata_update_row_ubound(&t.lp, 0, 2147483645, INT_MAX);
        lpdata_update_row_lbound(&t.lp, 0, -2147483646, INT_MIN);
        EXPECT_EQ(pool, std::vector<int>(t.lp->ipool, t.lp->ipool + t.lp->ipool_len));
        EXPECT_EQ(before.obj_nupd, t.lp->obj_nupd);
        // the real operations still count an update on every row
        lpdata_update_row_lp_ubound(&t.lp, 0, 1e30, 1e29);
        EXPECT_EQ(t.lp->rnupd[0], 1);
        EXPECT_EQ(t.lp->rnupd[1], 1);
    }
    {
        // flagged rows (0x02 stale, 0x04 removed) are not touched
        Two t;
        t.lp->rflag[0] |= LPD_RF_UNSAFE;
        t.lp->rflag[1] |= LPD_RF_REMOVED;
        const double r0 = t.lp->rres_max[0], r1 = t.lp->rres_min[1];
        lpdata_update_row_ubound(&t.lp, 0, 5, 3);
        lpdata_update_row_lp_ubound(&t.lp, 1, 5, 3);
        EXPECT_EQ(t.lp->rres_max[0], r0);
        EXPECT_EQ(t.lp->rres_min[1], r1);
        EXPECT_EQ(t.lp->rnupd[0], 0);
        EXPECT_EQ(t.lp->rnupd[1], 0);
    }
}

TEST(RowUpdates, LargeChangesAndClasses)
{
    {
        // a large non-integral step: 0x40 on a general row, never on class 1
        mipfx::Model model;
        Dense d;
        d.cost = {0};
        d.a = {{1.5}, {1.5}};
        d.types = "LG";
        d.rhs = {1e5, -1e5};
        d.lb = {0};
        d.ub = {5000};
        ASSERT_EQ(model.load(d), 0);
        mipfx::LP lp;
        ASSERT_EQ(lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
        const int c2i[] = {0}, ilb[] = {0}, iub[] = {5000};
        for (int i = 0; i < 2; ++i)
            lpdata_setup_rowbounds_irow(&lp, d.rhs.data(), d.lb.data(), d.ub.data(), c2i, ilb, iub, i, nullptr);
        lp->rclass[0] = 1;
        lp->rclass[1] = 9;
        lpdata_update_row_ubound(&lp, 0, 5000, 1);
        EXPECT_EQ(lp->rflag[0] & LPD_RF_BIGCHG, 0);
        EXPECT_EQ(lp->rflag[1] & LPD_RF_BIGCHG, LPD_RF_BIGCHG);
        EXPECT_EQ(lp->rnupd[0], 1);
        EXPECT_EQ(lp->rres_max[0], 1e5 - 1.5);
        EXPECT_EQ(lp->rres_max[1], -1e5 - 1.5);
    }
    {
        // real bound 1 -> 1e14: a dangerous jump flags every row and updates none
        Two t;
        t.col2int = {-1, -1};
        t.lb = {1, 0};
        t.recompute();
        const double r0 = t.lp->rres_max[0];
        lpdata_update_row_lp_ubound(&t.lp, 0, 5, 5);  // no change: baseline
        lpdata_update_row_lp_lbound(&t.lp, 0, 1, 1e14);
        EXPECT_TRUE(t.lp->rflag[0] & LPD_RF_UNSAFE);
        EXPECT_TRUE(t.lp->rflag[1] & LPD_RF_UNSAFE);
        EXPECT_EQ(t.lp->rres_max[0], r0);
        EXPECT_TRUE(t.lp->obj_flags & LPD_RF_UNSAFE);
    }
    {
        // real upper 5000 -> 2e8 with coefficient 1: unsafe but applied
        Two t;
        t.col2int = {-1, -1};
        t.ub = {5, 5000};
        t.recompute();
        const double r0 = t.lp->rres_max[0];
        const int unsafe = t.lp->nunsafe;
        lpdata_update_row_lp_ubound(&t.lp, 1, 5000, 2e8);
        EXPECT_TRUE(t.lp->rflag[0] & LPD_RF_UNSAFE);
        EXPECT_EQ(t.lp->rres_max[0], r0 + (5000 - 2e8));
        EXPECT_GT(t.lp->nunsafe, unsafe);
    }
}

/* Objective limits: 50 objective nonzeros. */
TEST(RowUpdates, ObjectiveUpdateLimit)
{
    for (int nobj : {50, 10}) {
        SCOPED_TRACE(nobj);
        mipfx::Model model;
        Dense d;
        d.cost.assign(nobj, 1.0);
        d.a = {std::vector<double>(nobj, 1.0)};
        d.types = "L";
        d.rhs = {1e9};
        d.lb.assign(nobj, 0.0);
        d.ub.assign(nobj, 10.0);
        ASSERT_EQ(model.load(d), 0);
        mipfx::LP lp;
        ASSERT_EQ(lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
        std::vector<int> c2i(nobj), ilb(nobj, 0), iub(nobj, 10);
        for (int j = 0; j < nobj; ++j) c2i[j] = j;
        std::vector<double> rhs{1e9};
        lpdata_setup_rowbounds_obj(&lp, d.lb.data(), d.ub.data(), c2i.data(), ilb.data(), iub.data(), nullptr);
        for (int k = 0; k < 10000; ++k) lpdata_update_row_ubound(&lp, 0, 10 - (k & 1), 9 + (k & 1));
        EXPECT_EQ(lp->obj_flags & LPD_RF_UNSAFE, 0u);
        const double rmax = lp->obj_res_max;
        lpdata_update_row_ubound(&lp, 0, 10, 9);  // the 10001st
        if (nobj > 10) {
            EXPECT_TRUE(lp->obj_flags & LPD_RF_UNSAFE);
            EXPECT_EQ(lp->obj_res_max, rmax);
        } else {
            EXPECT_EQ(lp->obj_flags & LPD_RF_UNSAFE, 0u);
            EXPECT_EQ(lp->obj_res_max, rmax + 1);
            lpdata_update_row_lbound(&lp, 0, 0, 1);  // the lower-bound update counts
            EXPECT_TRUE(lp->obj_flags & LPD_RF_UNSAFE);
        }
    }
}

/* ---- long random sequences on the real models ---- */

struct Change {
    int j;
    int kind; /* 0 ilb, 1 iub, 2 lb, 3 ub */
    double oldv, newv;
};

class UpdateModels : public testing::TestWithParam<korva_test::MiplibModel> {};

TEST_P(UpdateModels, RandomChangesAndUndosMatchRecomputation)
{
    const auto &mm = GetParam();
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    const mipfx::LPData d(model);
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    std::vector<double> work(2 * d.n + d.m);
    ASSERT_EQ(lpdata_setup_rowbounds(&lp, model, work.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
    std::vector<double> lb = d.lo, ub = d.up;
    std::vector<int> ilb(ip->ilb, ip->ilb + ip->nint), iub(ip->iub, ip->iub + ip->nint);
    const std::vector<int> ilb0 = ilb, iub0 = iub;
    // row lists for the test's own recomputation (entries above 1e-10)
    std::vector<std::vector<std::pair<int, double>>> rows(d.m);
    for (int j = 0; j < d.n; ++j)
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t)
            if (std::fabs(d.val[t]) > 1e-10) rows[d.row[t]].push_back({j, d.val[t]});
    const mipfx::Bounds bd{lb.data(), ub.data(), ip->col2int, ilb.data(), iub.data()};
    const auto ref_row = [&](int i) {
        mipfx::Act r;
        r.res_min = r.res_max = d.b[i];
        if (d.rt[i] == 'N') return r;
        if (d.rt[i] == 'L') ++r.nterm, ++r.nfin_min;
        if (d.rt[i] == 'G') ++r.nterm, ++r.nfin_max;
        for (const auto &[j, a] : rows[i]) mipfx::add_term(r, a, j, bd, true);
        return r;
    };
    const auto ref_obj = [&]() {
        mipfx::Act r;
        for (int j = 0; j < d.n; ++j)
            if (std::fabs(d.c[j]) > 1e-10) mipfx::add_term(r, d.c[j], j, bd, false);
        return r;
    };
    const bool all_binary = mm.name == "enigma" || mm.name == "lseu" || mm.name == "mod010" || mm.name == "p0033" ||
                            mm.name == "p0548";

    std::mt19937 rng(20261217u);
    const auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    const auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    std::vector<Change> stack;
    const auto apply = [&](const Change &c, bool undo) {
        const double from = undo ? c.newv : c.oldv, to = undo ? c.oldv : c.newv;
        const int e = ip->col2int[c.j];
        switch (c.kind) {
        case 0: lpdata_update_row_lbound(&lp, c.j, static_cast<int>(from), static_cast<int>(to)); ilb[e] = static_cast<int>(to); break;
        case 1: lpdata_update_row_ubound(&lp, c.j, static_cast<int>(from), static_cast<int>(to)); iub[e] = static_cast<int>(to); break;
        case 2: lpdata_update_row_lp_lbound(&lp, c.j, from, to); lb[c.j] = to; break;
        default: lpdata_update_row_lp_ubound(&lp, c.j, from, to); ub[c.j] = to; break;
        }
    };
    const auto check = [&](int j) {
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) {
            const int i = d.row[t];
            if (d.rt[i] == 'N') continue;
            if (all_binary) {
                ASSERT_EQ(lp->rflag[i] & (LPD_RF_UNSAFE | LPD_RF_BIGCHG), 0) << "row " << i;
            }
            if (lp->rflag[i] & LPD_RF_UNSAFE) {
                if (!(rng() & 1)) continue;
                lpdata_setup_rowbounds_irow(&lp, d.b.data(), lb.data(), ub.data(), ip->col2int, ilb.data(), iub.data(),
                                            i, nullptr);
            }
            ASSERT_TRUE(mipfx::same_act(lp.lp, i, ref_row(i)));
        }
        if (lp->obj_flags & LPD_RF_UNSAFE) {
            if (rng() & 1) return;
            lpdata_setup_rowbounds_obj(&lp, lb.data(), ub.data(), ip->col2int, ilb.data(), iub.data(), nullptr);
        }
        ASSERT_TRUE(mipfx::same_act(lp.lp, d.m, ref_obj()));
    };

    kxi_test_fail_alloc_from(0);
    for (int step = 0; step < 20000; ++step) {
        if (!stack.empty() && (rng() & 1)) {
            const Change c = stack.back();
            stack.pop_back();
            apply(c, true);
            ASSERT_NO_FATAL_FAILURE(check(c.j)) << "undo at step " << step;
            continue;
        }
        const int j = pick(0, d.n - 1);
        const int e = ip->col2int[j];
        Change c{j, 0, 0, 0};
        if (e >= 0) {
            const bool general = !(ilb0[e] == 0 && iub0[e] == 1);
            const bool lower = rng() & 1;
            c.kind = lower ? 0 : 1;
            c.oldv = lower ? ilb[e] : iub[e];
            const bool lfin = ilb[e] > -2147483646, ufin = iub[e] < 2147483645;
            if (general && pick(0, 19) == 0) {
                // to or from the infinite value
                if (lower) c.newv = lfin ? INT_MIN : (ufin ? iub[e] - pick(0, 10) : pick(-10, 10));
                else c.newv = ufin ? INT_MAX : (lfin ? ilb[e] + pick(0, 10) : pick(-10, 10));
                if (lower && c.newv != INT_MIN && ufin && c.newv > iub[e]) c.newv = iub[e];
                if (!lower && c.newv != INT_MAX && lfin && c.newv < ilb[e]) c.newv = ilb[e];
            } else {
                if (ilb[e] >= iub[e] || !lfin || !ufin) continue;
                const int span = static_cast<int>(std::min<long>(static_cast<long>(iub[e]) - ilb[e], 1000));
                c.newv = lower ? ilb[e] + pick(1, span) : iub[e] - pick(1, span);
            }
        } else {
            const bool lower = rng() & 1;
            c.kind = lower ? 2 : 3;
            c.oldv = lower ? lb[j] : ub[j];
            const bool lfin = lb[j] > -1e28, ufin = ub[j] < 1e28;
            if (pick(0, 19) == 0) {
                if (lower) c.newv = lfin ? -1e30 : (ufin ? ub[j] - uni(0, 10) : uni(-10, 10));
                else c.newv = ufin ? 1e30 : (lfin ? lb[j] + uni(0, 10) : uni(-10, 10));
            } else {
                if (!lfin || !ufin || ub[j] <= lb[j]) continue;
                c.newv = lower ? uni(lb[j], ub[j]) : uni(lb[j], ub[j]);
            }
        }
        if (c.newv == c.oldv) continue;
        stack.push_back(c);
        apply(c, false);
        ASSERT_NO_FATAL_FAILURE(check(j)) << "change at step " << step;
    }
    EXPECT_EQ(kxi_test_alloc_count(), 0u);
    while (!stack.empty()) {
        apply(stack.back(), true);
        stack.pop_back();
    }
    EXPECT_EQ(ilb, ilb0);
    EXPECT_EQ(iub, iub0);
    for (int i = 0; i < d.m; ++i) {
        if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
            ASSERT_TRUE(mipfx::same_act(lp.lp, i, ref_row(i)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, UpdateModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace

namespace {

/* Without acol the updates and the column classes read the model's own
 * column data and give the same results. */
TEST(RowUpdates, ModelColumnsWhenAcolIsDropped)
{
    for (const char *file : {"miplib3/p0033.mps.gz", "miplib3/gen.mps.gz"}) {
        SCOPED_TRACE(file);
        mipfx::Model model;
        ASSERT_EQ(model.read(file), 0);
        const mipfx::LPData d(model);
        mipfx::LP a, b;
        ASSERT_EQ(lpdata_allocate(model, 1, 1, &a, 0, 0, 0.0, 0, 0, 0), 0);
        ASSERT_EQ(lpdata_allocate(model, 1, 1, &b, 0, 0, 0.0, 0, 0, 0), 0);
        mipfx::IP ip;
        ASSERT_EQ(ipdata_allocate(model, &a, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
        lpdata_delete_a(&b);
        ASSERT_EQ(lpdata_create_arow(&b), 1);
        std::vector<double> work(2 * d.n + d.m);
        for (lpdata *lp : {&a.lp, &b.lp})
            ASSERT_EQ(lpdata_setup_rowbounds(lp, model, work.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
        std::mt19937 rng(3);
        for (int k = 0; k < 200; ++k) {
            const int j = static_cast<int>(rng() % static_cast<unsigned>(d.n));
            const int e = ip->col2int[j];
            for (lpdata *lp : {&a.lp, &b.lp}) {
                if (e >= 0) lpdata_update_row_ubound(lp, j, ip->iub[e], ip->ilb[e]);
                else lpdata_update_row_lp_ubound(lp, j, d.up[j], d.lo[j] + 0.5);
            }
        }
        EXPECT_EQ(std::vector<int>(a->ipool, a->ipool + a->ipool_len), std::vector<int>(b->ipool, b->ipool + b->ipool_len));
        EXPECT_EQ(std::vector<double>(a->res_pool, a->res_pool + 2 * a->mmax),
                  std::vector<double>(b->res_pool, b->res_pool + 2 * b->mmax));
        std::vector<int> wa(2 * d.n), wb(2 * d.n);
        lpdata_colcla(model, &a, a->colcla, nullptr, ip->col2int, nullptr, d.lo.data(),
                      d.up.data(), nullptr, d.b.data(), wa.data(), 0, 0);
        lpdata_colcla(model, &b, b->colcla, nullptr, ip->col2int, nullptr, d.lo.data(), d.up.data(), nullptr,
                      d.b.data(), wb.data(), 0, 0);
        EXPECT_EQ(std::vector<int16_t>(a->colcla, a->colcla + d.n), std::vector<int16_t>(b->colcla, b->colcla + d.n));
        EXPECT_EQ(wa, wb);
    }
}

}  // namespace
