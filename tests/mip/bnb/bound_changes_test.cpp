/* Bound changes outside the node mechanism, implied integers and the
 * tree's implied bounds: the rule cases and the cbc points of the ci
 * models. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"

namespace {

/* Columns: 0 integer [0, 10], 1 and 2 binary, 3 continuous [0, 5], 4 continuous [0, 8].
 * Rows: 0 'L' x0 + x1 + x3 <= 12, 1 'G' 2 x0 + x2 + x3 + x4 >= 1, 2 'E' x1 + x2 = 1, 3 'N' x0 + x4. */
mipfx::Dense mixed()
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, 1, 0};
    d.a = {{1, 1, 0, 1, 0}, {2, 0, 1, 1, 1}, {0, 1, 1, 0, 0}, {1, 0, 0, 0, 1}};
    d.types = "LGEN";
    d.rhs = {12, 1, 1, 0};
    d.lb = {0, 0, 0, 0, 0};
    d.ub = {10, 1, 1, 5, 8};
    d.vartypes = "IBBCC";
    return d;
}

struct Search {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Search(const mipfx::Dense &d = mixed())
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->tol.fix_tol = 1e-10;
        EXPECT_EQ(bnb_set_rowcla(b.get()), 0);
    }
    /* every row without the stale mark against a recomputation from the current bounds */
    testing::AssertionResult rows_agree(const double *lb, const double *ub)
    {
        const bnb &s = b.b;
        const mipfx::LPData d(model);
        const auto ref =
            mipfx::reference(d, {lb, ub, s.ipdata.col2int, s.ipdata.ilb, s.ipdata.iub}, 1e-10, s.lpdata.zerotol);
        for (int i = 0; i < d.m; ++i) {
            if ((s.lpdata.rflag[i] & LPD_RF_UNSAFE) || d.rt[i] == 'N') continue;
            auto r = mipfx::same_act(s.lpdata, i, ref[i]);
            if (!r) return r;
        }
        return testing::AssertionSuccess();
    }
    double model_bound(int j, bool upper)
    {
        const mipfx::LPData d(model);
        return upper ? d.up[j] : d.lo[j];
    }
};

TEST(DirectBoundChanges, IntegerBoundsAndFixings)
{
    Search s;
    bnb &b = s.b.b;
    const int k0 = b.ipdata.col2int[0];
    std::vector<int> plb(b.ipdata.ilb, b.ipdata.ilb + b.ipdata.nint), pub(b.ipdata.iub, b.ipdata.iub + b.ipdata.nint);
    // tighter: integer bound, rows, real bound, probe array and model
    EXPECT_EQ(change_bound2(&b, 0, 1, plb.data(), pub.data(), 6), 0);
    EXPECT_EQ(b.ipdata.iub[k0], 6);
    EXPECT_EQ(pub[k0], 6);
    EXPECT_EQ(b.col_ub[0], 6.0);
    EXPECT_EQ(s.model_bound(0, true), 6.0);
    EXPECT_TRUE(s.rows_agree(b.col_lb, b.col_ub));
    // looser: the real bound and the model only
    const mipfx::Act row0{b.lpdata.rnterm[0], b.lpdata.rnfin_min[0], b.lpdata.rnfin_max[0], b.lpdata.rres_min[0],
                          b.lpdata.rres_max[0]};
    EXPECT_EQ(change_bound2(&b, 0, 1, plb.data(), pub.data(), 12), 0);
    EXPECT_EQ(b.ipdata.iub[k0], 6);
    EXPECT_EQ(b.col_ub[0], 12.0);
    EXPECT_EQ(s.model_bound(0, true), 12.0);
    EXPECT_EQ(b.lpdata.rres_max[0], row0.res_max);
    EXPECT_EQ(b.n_fixed_ints, 0);
    // a lower bound meeting the probe's upper one fixes the column: both counters
    pub[k0] = 6;
    EXPECT_EQ(change_bound2(&b, 0, 0, plb.data(), pub.data(), 6), 0);
    EXPECT_EQ(b.ipdata.ilb[k0], 6);
    EXPECT_EQ(b.n_fixed_ints, 1);
    EXPECT_EQ(b.n_fixed_node, 1);

    Search t;
    bnb &c = t.b.b;
    std::vector<int> ql(c.ipdata.ilb, c.ipdata.ilb + c.ipdata.nint), qu(c.ipdata.iub, c.ipdata.iub + c.ipdata.nint);
    ql[k0] = 3, qu[k0] = 7;
    EXPECT_EQ(fixe_var(&c, 0, 1, ql.data(), qu.data()), 0);
    EXPECT_EQ(c.ipdata.ilb[k0], 3);
    EXPECT_EQ(c.ipdata.iub[k0], 3);
    EXPECT_EQ(qu[k0], 3);
    EXPECT_EQ(c.col_ub[0], 3.0);
    EXPECT_EQ(t.model_bound(0, true), 3.0);
    EXPECT_EQ(c.n_fixed_ints, 1);
    EXPECT_EQ(c.n_fixed_node, 1);
    std::vector<double> lb(c.col_lb, c.col_lb + 5), ub(c.col_ub, c.col_ub + 5);
    lb[0] = ub[0] = 3;
    EXPECT_TRUE(t.rows_agree(lb.data(), ub.data()));
    const int k1 = c.ipdata.col2int[1];
    ql[k1] = 0, qu[k1] = 1;
    EXPECT_EQ(fixe_var(&c, 1, 0, ql.data(), qu.data()), 0);
    EXPECT_EQ(c.ipdata.ilb[k1], 1);
    EXPECT_EQ(ql[k1], 1);
    EXPECT_EQ(t.model_bound(1, false), 1.0);
    EXPECT_EQ(c.n_fixed_ints, 2);
}

TEST(DirectBoundChanges, ContinuousBoundsBackAfterAProbe)
{
    Search s;
    bnb &b = s.b.b;
    std::vector<double> lb(b.col_lb, b.col_lb + 5), ub(b.col_ub, b.col_ub + 5);
    // a probe tightened column 3 and integer column 0 in its own arrays and in the rows
    lpdata_update_row_lp_lbound(&b.lpdata, 3, 0.0, 2.0);
    lpdata_update_row_lp_ubound(&b.lpdata, 3, 5.0, 4.0);
    lb[3] = 2.0, ub[3] = 4.0, lb[0] = 1.0;
    restore_cont_bounds(&b, lb.data(), ub.data());
    EXPECT_EQ(lb[3], 0.0);
    EXPECT_EQ(ub[3], 5.0);
    EXPECT_EQ(lb[0], 1.0);
    EXPECT_TRUE(s.rows_agree(b.col_lb, b.col_ub));
}

TEST(ImpliedIntegers, Rounding)
{
    Search s;
    bnb &b = s.b.b;
    b.tol.feas_tol = 1e-6;
    b.lpdata.cflag[3] |= LPD_CF_PRODBIN;
    struct Case {
        double l, u, wl, wu;
    };
    for (const Case &c : {Case{0.3, 4.5, 1, 4}, Case{0.3, 4.999995, 1, 4.999995}, Case{1.000001, 4.0, 1.000001, 4},
                          Case{-2.5, -0.5, -2, -1}, Case{-1e30, 1e30, -1e30, 1e30}}) {
        double l = c.l, u = c.u;
        check_imp_int_j(&b, 3, &l, &u);
        EXPECT_EQ(l, c.wl) << c.l;
        EXPECT_EQ(u, c.wu) << c.u;
    }
    double l = 0.3, u = 4.5;
    check_imp_int_j(&b, 4, &l, &u); /* no product mark */
    EXPECT_EQ(l, 0.3);
    check_imp_int_j(&b, 0, &l, &u); /* an integer column */
    EXPECT_EQ(l, 0.3);

    // all columns, into the rows and the model
    std::vector<double> lb(b.col_lb, b.col_lb + 5), ub(b.col_ub, b.col_ub + 5), lb2(5, -7), ub2(5, -7);
    lpdata_update_row_lp_lbound(&b.lpdata, 3, 0.0, 0.3);
    lpdata_update_row_lp_ubound(&b.lpdata, 3, 5.0, 4.5);
    lb[3] = 0.3, ub[3] = 4.5;
    EXPECT_EQ(check_imp_ints(&b, lb.data(), ub.data(), lb2.data(), ub2.data(), 1), 1);
    EXPECT_EQ(lb[3], 1.0);
    EXPECT_EQ(ub[3], 4.0);
    EXPECT_EQ(lb2[3], 1.0);
    EXPECT_EQ(ub2[3], 4.0);
    EXPECT_EQ(lb2[4], -7.0);
    EXPECT_EQ(s.model_bound(3, false), 1.0);
    EXPECT_EQ(s.model_bound(3, true), 4.0);
    EXPECT_TRUE(s.rows_agree(lb.data(), ub.data()));
    EXPECT_EQ(check_imp_ints(&b, lb.data(), ub.data(), lb2.data(), ub2.data(), 1), 0);
}

struct Implied {
    int haslb = -1, hasub = -1, lbrow = -9, ubrow = -9, special = -1;
    double newlb = 0, newub = 0;
    void run(bnb &b, int first, const std::vector<int> &rows, const std::vector<double> &coefs, double a,
             double objhi, double curlb, double curub)
    {
        bnb_find_imply_bounds_int(first, &b, b.col_lb, b.col_ub, b.row_rhs, static_cast<int>(rows.size()),
                                  rows.data(), coefs.data(), a, objhi, curlb, curub, curlb > -1e28, curub < 1e28,
                                  &haslb, &hasub, &lbrow, &ubrow, &newlb, &newub, &special);
    }
};

TEST(TreeImpliedBounds, Sources)
{
    Search s;
    bnb &b = s.b.b;
    ASSERT_EQ(b.lpdata.rclass[2], 3);
    Implied r;
    // the objective row with a cutoff of 4: x0 <= 4 from source -2
    r.run(b, -1, {}, {}, 1.0, 4.0, 0, 10);
    EXPECT_EQ(r.hasub, 1);
    EXPECT_EQ(r.newub, 4.0);
    EXPECT_EQ(r.ubrow, -2);
    EXPECT_EQ(r.special, 0);
    // an objective row named among the rows, and a best bound of 2.5 that applies: x0 >= 2.5 - 10 from -2
    b.best_bound = 2.5, b.best_bound_on = 1.0;
    r.run(b, 0, {-1}, {0.0}, 1.0, 4.0, 0, 10);
    EXPECT_EQ(r.haslb, 1);
    EXPECT_EQ(r.lbrow, -2);
    EXPECT_DOUBLE_EQ(r.newlb, 2.5 - (2 * 1 + 3 * 1 + 1 * 5));
    b.best_bound_on = 0.0;
    // a GUB row: x1 <= 1 from row 2, special
    r.run(b, 0, {2}, {1.0}, 2.0, 1e30, 0, 1);
    EXPECT_EQ(r.hasub, 1);
    EXPECT_EQ(r.ubrow, 2);
    EXPECT_EQ(r.special, 1);
    // free rows and rows flagged removed or nonlinear are no sources
    r.run(b, 0, {3}, {1.0}, 1.0, 1e30, 0, 10);
    EXPECT_EQ(r.haslb + r.hasub, 0);
    for (int flag : {LPD_RF_REMOVED, LPD_RF_NONLIN}) {
        b.lpdata.rflag[2] |= flag;
        r.run(b, 0, {2}, {1.0}, 2.0, 1e30, 0, 1);
        EXPECT_EQ(r.haslb + r.hasub, 0) << flag;
        b.lpdata.rflag[2] &= ~flag;
    }
    // a stale row is recomputed before use
    b.lpdata.rflag[0] |= LPD_RF_UNSAFE;
    b.lpdata.rres_min[0] = b.lpdata.rres_max[0] = -1e9;
    r.run(b, 0, {0}, {1.0}, 1.0, 1e30, 0, 10);
    EXPECT_FALSE(b.lpdata.rflag[0] & LPD_RF_UNSAFE);
    EXPECT_TRUE(s.rows_agree(b.col_lb, b.col_ub));
    EXPECT_EQ(r.hasub, 1);
    EXPECT_EQ(r.newub, 12.0); /* the first candidate below 1e8 is taken even when looser */
    EXPECT_EQ(r.ubrow, 0);
}

class TreeImpliedModels : public testing::TestWithParam<korva_test::MiplibModel> {};

TEST_P(TreeImpliedModels, CbcPointIsNeverCutOff)
{
    const auto &mm = GetParam();
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    const std::vector<double> x = mipfx::cbc_point(mm, model);
    ASSERT_FALSE(x.empty());
    bnbfx::Bnb bb;
    ASSERT_EQ(bnbfx::fill_bnb(bb.b, model), 0);
    bnb &b = bb.b;
    const mipfx::LPData d(model);
    const double slack = 1e-6 * (1 + std::fabs(mm.optimum));
    const double objhi = d.sense == -1 ? mm.optimum - slack : mm.optimum + slack;
    const ipdata &ip = b.ipdata;
    for (int p = 0; p < ip.nint; ++p) {
        const int j = ip.intcol[p];
        const double cl = ip.ilb[p] >= -2147483646 ? ip.ilb[p] : -1e30;
        const double cu = ip.iub[p] < 2147483645 ? ip.iub[p] : 1e30;
        const int s0 = b.lpdata.acol->adjlist[j], len = b.lpdata.acol->adjlist[j + 1] - s0;
        Implied r;
        bnb_find_imply_bounds_int(-1, &b, b.col_lb, b.col_ub, b.row_rhs, len, b.lpdata.acol->subs + s0,
                                  b.lpdata.acol->vals + s0, d.c[j], objhi, cl, cu, cl > -1e28, cu < 1e28, &r.haslb,
                                  &r.hasub, &r.lbrow, &r.ubrow, &r.newlb, &r.newub, &r.special);
        const double rt = 1e-4;
        if (r.haslb) {
            const double nl = r.newlb - rt > std::floor(r.newlb) ? std::floor(r.newlb) + 1 : std::floor(r.newlb);
            ASSERT_GE(x[j], nl - 1e-6) << "column " << j << " implied lower " << r.newlb << " from " << r.lbrow;
        }
        if (r.hasub) {
            const double nu = r.newub + rt > std::floor(r.newub) + 1 ? std::floor(r.newub) + 1 : std::floor(r.newub);
            ASSERT_LE(x[j], nu + 1e-6) << "column " << j << " implied upper " << r.newub << " from " << r.ubrow;
        }
    }
    // implied-integer rounding keeps the point
    b.tol.fix_tol = 1e-10;
    ASSERT_EQ(bnb_set_rowcla(&b), 0);
    std::vector<double> lb(b.col_lb, b.col_lb + d.n), ub(b.col_ub, b.col_ub + d.n);
    check_imp_ints(&b, lb.data(), ub.data(), nullptr, nullptr, 0);
    for (int j = 0; j < d.n; ++j) {
        ASSERT_GE(x[j], lb[j] - 1e-6) << "column " << j;
        ASSERT_LE(x[j], ub[j] + 1e-6) << "column " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, TreeImpliedModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
