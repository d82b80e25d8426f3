/* Column classes: lock counts and codes, defining rows, switch pairs,
 * phases 3 to 5, and the lock rule on the ci models. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip_fixture.h"

namespace {

using mipfx::Dense;

/* Columns by letter: x binary, y continuous [0, 10], f continuous free,
 * p continuous [0, 1e30], g integer [0, 10], z fixed at 1. */
struct Cols {
    mipfx::Model model;
    mipfx::LP lp;
    mipfx::IP ip;
    Dense d;
    std::vector<int> work;
    int n = 0, m = 0;

    Cols(const std::string &cols, const std::vector<std::vector<double>> &rows, const std::string &types,
         const std::vector<double> &rhs, const std::vector<double> &lb_override = {})
    {
        n = static_cast<int>(cols.size());
        m = static_cast<int>(rows.size());
        d.cost.assign(n, 0.0);
        d.a = rows;
        d.types = types;
        d.rhs = rhs;
        for (char c : cols) {
            d.lb.push_back(c == 'f' ? -1e30 : c == 'z' ? 1.0 : 0.0);
            d.ub.push_back(c == 'x' ? 1.0 : c == 'f' || c == 'p' ? 1e30 : c == 'z' ? 1.0 : 10.0);
            d.vartypes += c == 'x' ? 'B' : c == 'g' ? 'I' : 'C';
        }
        for (size_t j = 0; j < lb_override.size(); ++j)
            if (!std::isnan(lb_override[j])) d.lb[j] = lb_override[j];
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-9, 0, 0, 0), 0);
        EXPECT_EQ(ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr), 0);
        std::vector<double> w(2 * n + m);
        EXPECT_EQ(lpdata_setup_rowbounds(&lp, model, w.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
        std::vector<int> colmark(n), gubrow(n);
        int ng = 0, mg = 0, inf = 0;
        EXPECT_EQ(lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ng, &mg, 1e-6, 1e-9, 0, ip->col2int, ip->ilb,
                                ip->iub, ip->nint, colmark.data(), &inf, d.lb.data(), d.ub.data(), d.rhs.data(), 0,
                                w.data(), gubrow.data()),
                  0);
        EXPECT_EQ(inf, 0);
        work.assign(2 * n, -9);
    }
    /* branch-and-bound profile */
    void run(bool rowcls = true)
    {
        lpdata_colcla(model, &lp, lp->colcla, rowcls ? lp->rclass : nullptr, ip->col2int, nullptr, d.lb.data(),
                      d.ub.data(), nullptr, d.rhs.data(), work.data(), 0, 0);
    }
    /* presolve profile */
    void run_presolve(const std::vector<int> &colstat)
    {
        lpdata_colcla(nullptr, &lp, lp->colcla, lp->rclass, ip->col2int, colstat.data(), d.lb.data(), d.ub.data(),
                      d.cost.data(), d.rhs.data(), work.data(), 1, 1);
    }
    int cls(int j) const { return lp.lp.colcla[j]; }
    int flag(int j) const { return lp.lp.cflag[j]; }
    int def(int j) const { return work[n + j]; }
};

TEST(ColClasses, CodesOfSimpleColumns)
{
    {
        // fixed beats the slack and nonlinear marks; free rows give no lock
        Cols c("zzyx", {{1, 1, 1, 1}, {0, 0, 1, 0}}, "LN", {5, 0});
        c.lp->cflag[0] |= LPD_CF_SLACK;
        c.lp->cflag[1] |= LPD_CF_NONLIN;
        c.run();
        EXPECT_EQ(c.cls(0), 1);
        EXPECT_EQ(c.cls(1), 1);
    }
    {
        // only a free row: class 8, no defining row
        Cols c("yx", {{1, 1}, {0, 1}}, "NL", {0, 1});
        c.run();
        EXPECT_EQ(c.cls(0), 8);
        EXPECT_EQ(c.def(0), -1);
    }
    struct Single {
        char col;
        double a;
        int cls;
    };
    for (const Single &s : {Single{'p', 2, 11}, Single{'p', -2, 10}, Single{'f', 2, 11}, Single{'f', -2, 11},
                            Single{'y', 2, 9}}) {
        SCOPED_TRACE(testing::Message() << s.col << " " << s.a);
        Cols c(std::string(1, s.col) + "xx", {{s.a, 1, 1}}, "E", {1});
        c.run();
        EXPECT_EQ(c.cls(0), s.cls);
    }
}

TEST(ColClasses, DefiningRowsAndSingleLocks)
{
    {
        // x: up-lock in x + y1 + y2 <= 2 (class 8), down-lock in x + y3 + y4 >= 1 (class 8): the up-lock row
        Cols c("xyyyy", {{1, 1, 1, 0, 0}, {1, 0, 0, 1, 1}}, "LG", {2, 1});
        ASSERT_EQ(c.lp->rclass[0], 8);
        ASSERT_EQ(c.lp->rclass[1], 8);
        c.run();
        EXPECT_EQ(c.cls(0), 6);
        EXPECT_TRUE(c.flag(0) & LPD_CF_ONELOCK);
        EXPECT_EQ(c.def(0), 0);
    }
    {
        // the down-lock row of class 15 (x + x3 >= 1) is chosen
        Cols c("xyyx", {{1, 1, 1, 0}, {1, 0, 0, 1}}, "LG", {2, 1});
        ASSERT_EQ(c.lp->rclass[1], 15);
        c.run();
        EXPECT_EQ(c.def(0), 1);
    }
    for (double a : {-1.0, 1.0}) {
        // up-locked everywhere but one equality: the equality defines it
        Cols c("yxxx", {{1, 1, 0, 0}, {2, 0, 1, 0}, {a, 0, 0, 1}}, "LLE", {5, 7, 0});
        c.run();
        EXPECT_EQ(c.def(0), 2);
        EXPECT_TRUE(c.flag(0) & LPD_CF_DEFEQ);
        // the singleton x3 of the equality marks it 0x4 itself
        if (a < 0) {
            EXPECT_TRUE(c.lp->rnl[2] & LPD_RNL_DEFNEG);
        } else {
            EXPECT_EQ(c.lp->rnl[2] & (LPD_RNL_DEFNEG | LPD_RNL_DEFPOS), LPD_RNL_DEFPOS);
        }
    }
}

TEST(ColClasses, SwitchPairs)
{
    {
        // o - 10x <= 0 and o - x >= 0: x switches o
        Cols c("yx", {{1, -10}, {1, -1}}, "LG", {0, 0});
        ASSERT_EQ(c.lp->rclass[0], 12);
        ASSERT_EQ(c.lp->rclass[1], 12);
        c.run();
        EXPECT_TRUE(c.flag(1) & LPD_CF_SWITCH);
        EXPECT_TRUE(c.flag(0) & LPD_CF_CONTROLLED);
    }
    {
        // with lb[o] = 3 and right-hand sides 3b the presolve profile marks o 0x20
        Cols c("yx", {{1, -10}, {1, -1}}, "LG", {3, 3}, {3, NAN});
        c.run_presolve({1, 1});
        EXPECT_FALSE(c.flag(1) & LPD_CF_SWITCH);
        EXPECT_FALSE(c.flag(0) & LPD_CF_CONTROLLED);
        EXPECT_TRUE(c.flag(0) & LPD_CF_SHORTROW);
    }
}

TEST(ColClasses, ProductBinariesAndPhase3)
{
    // z <= x1, z <= x2, z >= x1 + x2 - 1 over binaries (z is column 0)
    {
        Cols c("xxx", {{1, -1, 0}, {1, 0, -1}, {1, -1, -1}}, "LLG", {0, 0, -1});
        c.run();
        EXPECT_TRUE(c.flag(0) & LPD_CF_PRODBIN);
        EXPECT_EQ(c.work[0], 3);
        EXPECT_EQ(c.work[1], 0);
        EXPECT_EQ(c.work[2], 0);
        // without phases 3 and 5
        c.run(false);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(c.work[j], 0);
    }
    {
        Cols c("xxx", {{1, -1, 0}, {1, -1, -1}}, "LG", {0, -1});
        c.run();
        EXPECT_FALSE(c.flag(0) & LPD_CF_PRODBIN);
        EXPECT_EQ(c.work[0], 0);
    }
    // x: up-lock in x + x2 <= 1, only down-lock in the class-7 row y1 + y2 - 40x <= 0;
    // 12 when y1 and y2 are of class 3, not when y2 >= 1 gives y2 a down-lock too.
    // 63 rows y1 <= 10 leave no room for two-bit row counts in work (m > 16 n),
    // so the row is scanned instead: same class.
    struct Phase3 {
        bool y2_lower;
        int pad;
        int cls;
    };
    for (const Phase3 &t : {Phase3{false, 0, 12}, Phase3{true, 0, 6}, Phase3{false, 63, 12}, Phase3{true, 63, 6}}) {
        SCOPED_TRACE(testing::Message() << t.y2_lower << " " << t.pad);
        std::vector<std::vector<double>> rows{{1, 1, 0, 0}, {-40, 0, 1, 1}};
        std::string types = "LL";
        std::vector<double> rhs{1, 0};
        if (t.y2_lower) rows.push_back({0, 0, 0, 1}), types += 'G', rhs.push_back(1);
        for (int k = 0; k < t.pad; ++k) rows.push_back({0, 0, 1, 0}), types += 'L', rhs.push_back(10);
        Cols c("xxyy", rows, types, rhs);
        ASSERT_EQ(c.lp->rclass[1], 7);
        c.run();
        EXPECT_EQ(c.cls(2), 3);
        EXPECT_EQ(c.cls(3), t.y2_lower ? 6 : 3);
        EXPECT_EQ(c.cls(0), t.cls);
        c.run(false);
        EXPECT_EQ(c.cls(0), 6);
    }
}

class ColClassModels : public testing::TestWithParam<korva_test::MiplibModel> {};

/* Phase 3 recomputed from the model's own entries: an integer column of class
 * 6, 14 or 15 becomes 12 exactly when it has a lock and each of its down-locks
 * lies in a row of class 7, 12, 19, 20 or 27 whose other columns are all of
 * class 3 or 4. */
void expect_phase3(const mipfx::LPData &d, const lpdata &lp, const int *col2int)
{
    std::vector<std::vector<int>> rowcols(d.m);
    for (int j = 0; j < d.n; ++j)
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t)
            if (std::fabs(d.val[t]) > 1e-10) rowcols[d.row[t]].push_back(j);
    for (int j = 0; j < d.n; ++j) {
        const int cls = lp.colcla[j];
        if (col2int[j] < 0 || d.lo[j] == d.up[j] || (cls != 6 && cls != 12 && cls != 14 && cls != 15)) continue;
        int good = 0, bad = 0;
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) {
            const int i = d.row[t];
            const double a = d.val[t];
            const int rc = lp.rclass[i];
            if (std::fabs(a) <= 1e-10 || d.rt[i] == 'N' || rc == 10) continue;
            const double v = a * (d.rt[i] == 'L' ? 1 : d.rt[i] == 'G' ? -1 : 0);
            if (v > 0) {
                ++good;
            } else if (v < 0) {
                bool others = rc == 7 || rc == 12 || rc == 19 || rc == 20 || rc == 27;
                for (int c : rowcols[i])
                    if (c != j && lp.colcla[c] != 3 && lp.colcla[c] != 4) others = false;
                ++(others ? good : bad);
            }
        }
        ASSERT_EQ(cls == 12, good > 0 && bad == 0) << "column " << j << " class " << cls;
    }
}

TEST_P(ColClassModels, LocksAndRepeatability)
{
    // without and with the objective classes (the record's spare row array)
    for (int objclasses : {0, 1}) {
        SCOPED_TRACE(objclasses);
        mipfx::Model model;
        ASSERT_EQ(model.read(GetParam().file), 0);
        const mipfx::LPData d(model);
        mipfx::LP lp;
        ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, objclasses), 0);
        mipfx::IP ip;
        ASSERT_EQ(ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
        std::vector<double> w(2 * d.n + d.m);
        ASSERT_EQ(lpdata_setup_rowbounds(&lp, model, w.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
        std::vector<int> colmark(d.n), gubrow(d.n), work(2 * d.n);
        int ng = 0, mg = 0, inf = 0;
        ASSERT_EQ(lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, ip->col2int,
                                ip->ilb, ip->iub, ip->nint, colmark.data(), &inf, d.lo.data(), d.up.data(), d.b.data(),
                                0, w.data(), gubrow.data()),
                  0);
        kxi_test_fail_alloc_from(0);
        lpdata_colcla(model, &lp, lp->colcla, lp->rclass, ip->col2int, nullptr, d.lo.data(), d.up.data(), nullptr,
                      d.b.data(), work.data(), 0, 0);
        EXPECT_EQ(kxi_test_alloc_count(), 0u);
        const std::vector<int16_t> cls(lp->colcla, lp->colcla + d.n);
        const std::vector<int> cf(lp->cflag, lp->cflag + d.n), rf(lp->rflag, lp->rflag + d.m), wk = work;
        lpdata_colcla(model, &lp, lp->colcla, lp->rclass, ip->col2int, nullptr, d.lo.data(), d.up.data(), nullptr,
                      d.b.data(), work.data(), 0, 0);
        EXPECT_EQ(cls, std::vector<int16_t>(lp->colcla, lp->colcla + d.n));
        EXPECT_EQ(cf, std::vector<int>(lp->cflag, lp->cflag + d.n));
        EXPECT_EQ(rf, std::vector<int>(lp->rflag, lp->rflag + d.m));
        EXPECT_EQ(wk, work);
        // class 3 (4): only up-locks (down-locks) among the counted entries
        for (int j = 0; j < d.n; ++j) {
            if (cls[j] != 3 && cls[j] != 4) continue;
            for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) {
                const int i = d.row[t];
                const double a = d.val[t];
                if (std::fabs(a) <= 1e-10 || d.rt[i] == 'N' || lp->rclass[i] == 10) continue;
                const int s = d.rt[i] == 'L' ? 1 : d.rt[i] == 'G' ? -1 : 0;
                if (cls[j] == 3) {
                    ASSERT_GT(a * s, 0) << "column " << j << " row " << i;
                } else {
                    ASSERT_LT(a * s, 0) << "column " << j << " row " << i;
                }
            }
        }
        expect_phase3(d, lp.lp, ip->col2int);
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, ColClassModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
