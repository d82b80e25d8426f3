/* Row classes: the cases of the rules with their marks, infeasible rows,
 * the single-row forms, and the class properties on the ci models. */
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

/* Columns by letter: x binary, y continuous in [0, 1], w continuous in
 * [0, 1e28], g general integer in [0, 10], z fixed at 1 (continuous). */
struct Built {
    mipfx::Model model;
    mipfx::LP lp;
    mipfx::IP ip;
    Dense d;
    std::vector<int> colmark, gubrow;
    std::vector<double> work;
    int ngub = -5, maxgub = -5, infeas = -5;

    Built(const std::string &cols, const std::vector<std::vector<double>> &rows, const std::string &types,
          const std::vector<double> &rhs)
    {
        const int n = static_cast<int>(cols.size());
        d.cost.assign(n, 0.0);
        d.a = rows;
        d.types = types;
        d.rhs = rhs;
        for (char c : cols) {
            d.lb.push_back(c == 'z' ? 1.0 : 0.0);
            d.ub.push_back(c == 'x' ? 1.0 : c == 'y' ? 1.0 : c == 'w' ? 1e28 : c == 'g' ? 10.0 : 1.0);
            d.vartypes += c == 'x' ? 'B' : c == 'g' ? 'I' : 'C';
        }
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-9, 0, 0, 0), 0);
        EXPECT_EQ(ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr), 0);
        work.assign(2 * n + rows.size(), 0.0);
        EXPECT_EQ(lpdata_setup_rowbounds(&lp, model, work.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
        colmark.assign(n, -7);
        gubrow.assign(n, -7);
    }

    int run(bool with_model = true, int presolve = 0, int rhs_net = 0, const double *rhs = nullptr)
    {
        return lpdata_rowcla(&lp, with_model ? model.get() : nullptr, lp->rclass, lp->rtype_chr, &ngub, &maxgub, 1e-6,
                             1e-9, presolve, ip->col2int, ip->ilb, ip->iub, ip->nint, colmark.data(), &infeas,
                             d.lb.data(), d.ub.data(), rhs ? rhs : d.rhs.data(), rhs_net, work.data(),
                             gubrow.data());
    }
    int code(int i) const { return lp.lp.rclass[i]; }
};

struct OneRow {
    const char *what;
    std::string cols;
    std::vector<double> a;
    char type;
    double rhs;
    int presolve;
    int code;
};

TEST(RowClasses, SingleRowTable)
{
    const OneRow cases[] = {
        {"empty L row", "x", {0}, 'L', 0.5, 0, 10},
        {"x1+x2=1", "xx", {1, 1}, 'E', 1, 0, 3},
        {"x1-x2=0", "xx", {1, -1}, 'E', 0, 0, 3},
        {"x1+x2+x3=2", "xxx", {1, 1, 1}, 'E', 2, 0, 15},
        {"x1+x2+x3<=1", "xxx", {1, 1, 1}, 'L', 1, 0, 3},
        {"x1+x2+x3<=2", "xxx", {1, 1, 1}, 'L', 2, 0, 22},
        {"x1+x2+x3>=1", "xxx", {1, 1, 1}, 'G', 1, 0, 4},
        {"x1+x2>=1", "xx", {1, 1}, 'G', 1, 0, 15},
        {"implication, presolve", "xxxx", {1, 1, -1, -1}, 'L', 0, 1, 14},
        {"implication, tree", "xxxx", {1, 1, -1, -1}, 'L', 0, 0, 1},
        {"implication as G", "xxxx", {1, 1, -1, -1}, 'G', 0, 1, 14},
        {"x1-x2<=0", "xx", {1, -1}, 'L', 0, 1, 3},
        {"conflict 3,2,2<=4", "xxx", {3, 2, 2}, 'L', 4, 0, 2},
        {"2,2,2<=4", "xxx", {2, 2, 2}, 'L', 4, 0, 2},
        {"x1+x2<=1.5", "xx", {1, 1}, 'L', 1.5, 0, 2},
        {"19", "yyyx", {1, 1, 1, -3}, 'L', 0, 0, 19},
        {"7", "yyyx", {1, 1, 1, -4}, 'L', 0, 0, 7},
        {"27", "yyyx", {1, 1, 1, -2}, 'L', 0, 0, 27},
        {"20", "yywx", {1, 1, 1, -3}, 'L', 0, 0, 20},
        {"8", "yywx", {1, 1, 1, -3}, 'L', 1, 0, 8},
        {"mixed knapsack", "xxy", {2, 3, -1}, 'L', 4, 0, 9},
        {"switch row", "xy", {1, -1}, 'G', 0, 0, 12},
        {"singleton", "xz", {1, 1}, 'L', 1.5, 0, 11},
        {"continuous", "yy", {1, 2}, 'L', 2, 0, 16},
        {"continuous equal bounded", "yy", {1, 1}, 'L', 1.5, 0, 24},
        {"plant location", "xxxx", {1, 1, 1, -3}, 'L', 0, 0, 6},
        {"knapsack one non-unit", "xxxx", {1, 1, 1, -5}, 'L', 0, 0, 23},
        {"GINVAR", "gg", {1, -1}, 'E', 0, 0, 28},
        {"GKNAP 36", "xxxg", {1, 1, 1, -3}, 'L', 0, 0, 36},
        {"GKNAP 25", "gg", {2, 3}, 'L', 7, 0, 25},
        {"17", "gy", {2, 3}, 'L', 7, 0, 17},
        {"33", "gyy", {2, 3, 1}, 'L', 7, 0, 33},
    };
    for (const OneRow &rc : cases) {
        SCOPED_TRACE(rc.what);
        Built b(rc.cols, {rc.a}, std::string(1, rc.type), {rc.rhs});
        ASSERT_EQ(b.run(true, rc.presolve), 0);
        EXPECT_EQ(b.infeas, 0);
        EXPECT_EQ(b.code(0), rc.code);
        if (rc.code == 2) {
            const bool mark = std::string(rc.what) != "2,2,2<=4";
            EXPECT_EQ((b.lp->rnl[0] & LPD_RNL_CONFLICT) != 0, mark);
        }
        if (rc.code == 3 || rc.code == 15 || rc.code == 14) {
            EXPECT_EQ(b.ngub, 1);
        }
        if (rc.code == 3 || rc.code == 15) {
            for (size_t j = 0; j < rc.cols.size(); ++j) EXPECT_EQ(b.gubrow[j], 1);
        }
    }
}

TEST(RowClasses, MarksOfTheFullPass)
{
    {
        // implication rows mark the columns whose coefficient has the row's opposite sign
        Built b("xxxx", {{1, 1, -1, -1}}, "L", {0});
        ASSERT_EQ(b.run(true, 1), 0);
        EXPECT_EQ(b.colmark, (std::vector<int>{0, 0, 1, 1}));
        Built g("xxxx", {{1, 1, -1, -1}}, "G", {0});
        ASSERT_EQ(g.run(true, 1), 0);
        EXPECT_EQ(g.colmark, (std::vector<int>{1, 1, 0, 0}));
    }
    {
        // an all-fixed row is an empty row with the reduced right-hand side; a
        // fixed column without a model gives 9
        Built b("xxz", {{1, 1, 2}}, "L", {3});
        ASSERT_EQ(b.run(true), 0);
        EXPECT_EQ(b.code(0), 3);
        ASSERT_EQ(b.run(false), 0);
        EXPECT_EQ(b.code(0), 9);
    }
    {
        // N row, nonlinear row (also when removed), removed row
        Built b("xx", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, "NLLL", {0, 1, 1, 1});
        b.lp->rflag[1] |= LPD_RF_NONLIN;
        b.lp->rflag[2] |= LPD_RF_NONLIN | LPD_RF_REMOVED;
        b.lp->rflag[3] |= LPD_RF_REMOVED;
        ASSERT_EQ(b.run(), 0);
        EXPECT_EQ(b.code(0), 10);
        EXPECT_EQ(b.code(1), 18);
        EXPECT_EQ(b.code(2), 18);
        EXPECT_EQ(b.code(3), 10);
    }
    {
        // mixed knapsack: recorded once over two passes
        Built b("xxy", {{2, 3, -1}}, "L", {4});
        ASSERT_EQ(b.run(), 0);
        ASSERT_NE(b.lp->rowcla_col, nullptr);
        EXPECT_EQ(b.lp->rowcla_col[0], 2);
        EXPECT_EQ(b.lp->rowcla_ncol, 1);
        EXPECT_EQ(b.lp->rtype_chr[0], 1);
        ASSERT_EQ(b.run(), 0);
        EXPECT_EQ(b.lp->rowcla_ncol, 1);
        // without memory the record is skipped, the codes the same
        Built c("xxy", {{2, 3, -1}}, "L", {4});
        kxi_test_fail_alloc_from(1);
        const int rc = c.run();
        kxi_test_fail_alloc_from(0);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(c.code(0), 9);
        EXPECT_EQ(c.lp->rowcla_col, nullptr);
        EXPECT_EQ(c.lp->rowcla_ncol, 0);
    }
    {
        // integral rows: flag 0x01 and the slack mark; not with a fractional coefficient
        Built b("xg", {{1, 2}, {1, 2.5}}, "LL", {3, 3});
        ASSERT_EQ(b.run(), 0);
        EXPECT_TRUE(b.lp->rflag[0] & LPD_RF_INTCOEF);
        EXPECT_FALSE(b.lp->rflag[1] & LPD_RF_INTCOEF);
        EXPECT_EQ(b.ip->col2int[2 + 0], 0);
        EXPECT_EQ(b.ip->col2int[2 + 1], -1);
    }
    {
        // an all-binary row flagged unsafe is recomputed, and gets 2 only
        // with a net right-hand side and no model
        Built b("xxx", {{1, 1, 1}}, "L", {1});
        b.lp->rflag[0] |= LPD_RF_UNSAFE;
        ASSERT_EQ(b.run(), 0);
        EXPECT_EQ(b.code(0), 3);
        EXPECT_FALSE(b.lp->rflag[0] & LPD_RF_UNSAFE);
        b.lp->rflag[0] |= LPD_RF_UNSAFE;
        ASSERT_EQ(b.run(false, 0, 1), 0);
        EXPECT_EQ(b.code(0), 2);
    }
    {
        // switch link: the same binary twice gives colmark -1
        Built b("xy", {{1, -1}, {2, -2}}, "GG", {0, 0});
        ASSERT_EQ(b.run(), 0);
        EXPECT_EQ(b.code(0), 12);
        EXPECT_EQ(b.gubrow[1], 2 + 1 + 0);
        EXPECT_EQ(b.colmark[0], -1);
    }
}

TEST(RowClasses, InfeasibleRowStopsThePass)
{
    // rows: x1 + x2 <= 1, 2x1 + x2 >= 4 (max 3), x1 + x2 = 1
    Built b("xx", {{1, 1}, {2, 1}, {1, 1}}, "LGE", {1, 4, 1});
    b.lp->rclass[2] = 77;
    b.ngub = b.maxgub = 42;
    ASSERT_EQ(b.run(), 0);
    EXPECT_EQ(b.infeas, ~1);
    EXPECT_EQ(b.code(0), 3);
    EXPECT_EQ(b.code(1), 0);
    EXPECT_EQ(b.code(2), 77);
    EXPECT_EQ(b.ngub, 42);
    EXPECT_EQ(b.maxgub, 42);
    // empty rows with right-hand side 0.5: E and G infeasible
    for (const char *t : {"E", "G"}) {
        Built e("x", {{0}}, t, {0.5});
        ASSERT_EQ(e.run(), 0);
        EXPECT_EQ(e.infeas, ~0) << t;
    }
}

TEST(RowClasses, UnreadableBounds)
{
    Built b("xx", {{1, 1}}, "L", {1});
    mipfx::Model empty;
    int infeas = 5;
    b.lp->rclass[0] = 99;
    EXPECT_EQ(lpdata_rowcla(&b.lp, empty, b.lp->rclass, nullptr, &b.ngub, &b.maxgub, 1e-6, 1e-9, 0, b.ip->col2int,
                            b.ip->ilb, b.ip->iub, 0, nullptr, &infeas, nullptr, nullptr, b.d.rhs.data(), 0,
                            b.work.data(), b.gubrow.data()),
              KXERR_INTERNAL_ERROR);
    EXPECT_EQ(infeas, 5);
    EXPECT_EQ(b.lp->rclass[0], 99);
    EXPECT_EQ(b.gubrow[0], -7);
}

/* The single-row forms against the full pass. */
TEST(RowClasses, SingleRowForms)
{
    struct Case {
        const char *what;
        std::string cols;
        std::vector<double> a;
        char type;
        double rhs;
        int irow, norb;
        bool infeasible;
    };
    const Case cases[] = {
        {"empty", "x", {0}, 'E', 0.5, 10, 10, false},
        {"fixed only", "zz", {1, 1}, 'E', 7, 10, 10, false},
        {"2x1+x2>=4", "xx", {2, 1}, 'G', 4, 23, 23, true},
        {"x1+x2<=5", "xx", {1, 1}, 'L', 5, 10, 1, false},
        {"x1+x2<=1.5", "xx", {1, 1}, 'L', 1.5, 2, 2, false},
        {"y1+y2-2x+0z<=0", "yyxz", {1, 1, -2, 1}, 'L', 1, 20, 8, false},
    };
    for (const Case &cc : cases) {
        SCOPED_TRACE(cc.what);
        Built b(cc.cols, {cc.a}, std::string(1, cc.type), {cc.rhs});
        if (cc.cols == "yyxz") {
            // a stored zero on the fixed column (the constructor drops zeros)
            const int p = b.lp->arow->adjlist[0] + 3;
            ASSERT_EQ(b.lp->arow->subs[p], 3);
            b.lp->arow->vals[p] = 0.0;
            b.d.rhs[0] = 0.0;
            Built full(cc.cols, {cc.a}, std::string(1, cc.type), {cc.rhs});
            ASSERT_EQ(full.run(), 0);
            EXPECT_EQ(full.code(0), 19);
        }
        const lpdata before = b.lp.lp;
        int inf = 5, introw = -1;
        const int c1 = lpdata_rowcla_irow(&b.lp, 0, 0, b.ip->col2int, b.ip->ilb, b.ip->iub, 1e-6, 1e-9, 0, &inf,
                                          b.d.lb.data(), b.d.ub.data(), b.d.rhs.data(), nullptr, &introw);
        EXPECT_EQ(c1, cc.irow);
        EXPECT_EQ(inf < 0, cc.infeasible);
        int inf2 = 5;
        const int c2 = lpdata_rowcla_irow_no_rowbounds(&b.lp, 0, b.ip->col2int, 0, &inf2, b.d.lb.data(), 1e-6, 1e-9,
                                                       b.d.ub.data(), b.d.rhs.data(), nullptr, &introw);
        EXPECT_EQ(c2, cc.norb);
        EXPECT_EQ(inf2, 0);
        EXPECT_EQ(b.lp->rclass[0], before.rclass[0]);
        EXPECT_EQ(b.lp->rflag[0], before.rflag[0]);
        EXPECT_EQ(b.lp->rnl[0], before.rnl[0]);
    }
}

class RowClassModels : public testing::TestWithParam<korva_test::MiplibModel> {};

TEST_P(RowClassModels, ClassesHoldTheirColumns)
{
    mipfx::Model model;
    ASSERT_EQ(model.read(GetParam().file), 0);
    const mipfx::LPData d(model);
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    std::vector<double> work(2 * d.n + d.m);
    ASSERT_EQ(lpdata_setup_rowbounds(&lp, model, work.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
    std::vector<int> colmark(d.n), gubrow(d.n);
    int ngub = 0, maxgub = 0, infeas = 0;
    const auto pass = [&]() {
        return lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ngub, &maxgub, 1e-7, 1e-10, 0, ip->col2int,
                             ip->ilb, ip->iub, ip->nint, colmark.data(), &infeas, d.lo.data(), d.up.data(),
                             d.b.data(), 0, work.data(), gubrow.data());
    };
    ASSERT_EQ(pass(), 0);
    ASSERT_EQ(infeas, 0);
    const std::vector<uint8_t> codes(lp->rclass, lp->rclass + d.m);
    const std::vector<int> flags(lp->rflag, lp->rflag + d.m);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(codes, std::vector<uint8_t>(lp->rclass, lp->rclass + d.m));
    EXPECT_EQ(flags, std::vector<int>(lp->rflag, lp->rflag + d.m));
    // the model's right-hand sides and bounds give the same codes
    ASSERT_EQ(lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ngub, &maxgub, 1e-7, 1e-10, 0, ip->col2int,
                            ip->ilb, ip->iub, ip->nint, colmark.data(), &infeas, nullptr, nullptr, nullptr, 0,
                            work.data(), gubrow.data()),
              0);
    EXPECT_EQ(codes, std::vector<uint8_t>(lp->rclass, lp->rclass + d.m));

    const auto in = [](int c, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), c) != l.end(); };
    for (int i = 0; i < d.m; ++i) {
        int nbin = 0, ngen = 0, ncont = 0, nfrac = 0, nnonfixed = 0;
        for (int t = lp->arow->adjlist[i]; t < lp->arow->adjlist[i + 1]; ++t) {
            const int j = lp->arow->subs[t];
            const double a = lp->arow->vals[t];
            if (d.lo[j] == d.up[j] || a == 0.0) continue;
            ++nnonfixed;
            const int e = ip->col2int[j];
            if (e >= 0 && d.lo[j] == 0.0 && d.up[j] == 1.0) ++nbin;
            else if (e >= 0) ++ngen;
            else ++ncont;
            if (std::fabs(std::round(a) - a) > 1e-10) ++nfrac;
        }
        const int c = codes[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " class " << c);
        if (in(c, {1, 2, 3, 4, 6, 14, 15, 22, 23, 26})) {
            EXPECT_EQ(nbin, nnonfixed);
        }
        if (in(c, {25, 28, 36})) {
            EXPECT_EQ(ncont, 0);
            EXPECT_GT(ngen, 0);
        }
        if (in(c, {16, 24})) {
            EXPECT_EQ(ncont, nnonfixed);
        }
        if (c == 12) {
            EXPECT_EQ(nbin, 1);
            EXPECT_EQ(nnonfixed, 2);
        }
        const bool intflag = flags[i] & LPD_RF_INTCOEF;
        if (intflag) {
            EXPECT_EQ(nfrac, 0);
        }
        if (nfrac == 0 && !in(c, {10, 18})) {
            EXPECT_TRUE(intflag);
        }
        if (ip->col2int[d.n + i] == i) {
            double fs = 0;
            for (int t = lp->arow->adjlist[i]; t < lp->arow->adjlist[i + 1]; ++t)
                if (d.lo[lp->arow->subs[t]] == d.up[lp->arow->subs[t]])
                    fs += lp->arow->vals[t] * d.lo[lp->arow->subs[t]];
            EXPECT_EQ(ncont, 0);
            EXPECT_LT(std::fabs(d.b[i] - fs - std::round(d.b[i] - fs)), 1e-10);
        }
        // the single-row forms agree but where their rules differ
        int inf = 0, introw = 0;
        const int c1 = lpdata_rowcla_irow(&lp, i, 0, ip->col2int, ip->ilb, ip->iub, 1e-7, 1e-10, 0, &inf, d.lo.data(),
                                          d.up.data(), d.b.data(), nullptr, &introw);
        EXPECT_EQ(c1, c) << "lpdata_rowcla_irow";
        const int c2 = lpdata_rowcla_irow_no_rowbounds(&lp, i, ip->col2int, 0, &inf, d.lo.data(), 1e-7, 1e-10,
                                                       d.up.data(), d.b.data(), nullptr, &introw);
        const bool redundancy = c == 10 && nnonfixed > 0;       // no activity-bound test
        const bool bounded_family = in(c, {8, 20}) && in(c2, {8, 25, 28});  // E or failing one-binary rows
        if (!redundancy && !bounded_family) {
            EXPECT_EQ(c2, c) << "lpdata_rowcla_irow_no_rowbounds";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, RowClassModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
