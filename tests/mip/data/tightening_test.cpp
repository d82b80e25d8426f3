/* Implied bounds and bound tightening: the rules on small models, a
 * property check on enumerated integer programs, and the cbc points of
 * the ci models that no implied or tightened bound may cut off. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip_fixture.h"

namespace {

using mipfx::Dense;

/* A small model with its records, activity bounds and row classes. */
struct Small {
    mipfx::Model model;
    mipfx::LP lp;
    mipfx::IP ip;
    Dense d;
    std::vector<double> lb, ub, work;
    std::vector<int> ilb, iub;

    explicit Small(Dense dd) : d(std::move(dd))
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-9, 0, 0, 0), 0);
        EXPECT_EQ(ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr), 0);
        lb = d.lb;
        ub = d.ub;
        ilb.assign(ip->ilb, ip->ilb + ip->nint);
        iub.assign(ip->iub, ip->iub + ip->nint);
        work.assign(2 * d.cost.size() + d.a.size(), 0.0);
        EXPECT_EQ(lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(), ip->col2int, ilb.data(),
                                          iub.data()),
                  1);
        std::vector<int> cm(d.cost.size()), gr(d.cost.size());
        int ng, mg, inf = 0;
        EXPECT_EQ(lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ng, &mg, 1e-6, 1e-9, 0, ip->col2int,
                                ilb.data(), iub.data(), ip->nint, cm.data(), &inf, lb.data(), ub.data(), d.rhs.data(),
                                0, work.data(), gr.data()),
                  0);
    }

    struct Implied {
        int haslb, hasub, lbrow, ubrow;
        double nl, nu;
    };
    Implied implied(int j, bool integer, double objlo = -1e30, double objhi = 1e30, int useobj = 0,
                    bool verify = false)
    {
        Implied r{};
        std::vector<int> rows;
        std::vector<double> coefs;
        for (int t = lp->acol->adjlist[j]; t < lp->acol->adjlist[j + 1]; ++t) {
            rows.push_back(lp->acol->subs[t]);
            coefs.push_back(lp->acol->vals[t]);
        }
        const int lbfin = lb[j] > -1e28, ubfin = ub[j] < 1e28;
        if (integer)
            find_imply_bounds_int(j, &lp, lb.data(), ub.data(), d.rhs.data(), nullptr, objlo, objhi, lb[j], ub[j],
                                  1e-6, nullptr, nullptr, useobj, static_cast<int>(rows.size()), rows.data(),
                                  coefs.data(), nullptr, lbfin, ubfin, &r.haslb, &r.hasub, &r.nl, &r.nu, &r.lbrow,
                                  &r.ubrow);
        else
            find_imply_bounds_cont(j, &lp, lb.data(), ub.data(), d.rhs.data(), nullptr, objlo, objhi, lb[j], ub[j],
                                   nullptr, nullptr, useobj, static_cast<int>(rows.size()), rows.data(), coefs.data(),
                                   nullptr, lbfin, ubfin, &r.haslb, &r.hasub, &r.nl, &r.nu, &r.lbrow, &r.ubrow);
        if (verify)
            recal_new_bounds(&lp, lb.data(), ub.data(), d.rhs.data(), nullptr, nullptr, lb[j], ub[j], objlo, objhi,
                             nullptr, nullptr, &r.haslb, &r.hasub, &r.nl, &r.nu, j, r.lbrow, r.ubrow, lbfin, ubfin);
        return r;
    }
};

Dense dense(std::vector<double> cost, std::vector<std::vector<double>> a, std::string types, std::vector<double> rhs,
            std::vector<double> lb, std::vector<double> ub, std::string vt = "")
{
    Dense d;
    d.cost = std::move(cost);
    d.a = std::move(a);
    d.types = std::move(types);
    d.rhs = std::move(rhs);
    d.lb = std::move(lb);
    d.ub = std::move(ub);
    d.vartypes = std::move(vt);
    return d;
}

TEST(ImpliedBounds, Table)
{
    {
        Small s(dense({0, 0}, {{2, 1}}, "L", {10}, {0, 0}, {100, 4}));
        const auto r = s.implied(0, false);
        EXPECT_EQ(r.hasub, 1);
        EXPECT_EQ(r.nu, 5.0);
        EXPECT_EQ(r.ubrow, 0);
        EXPECT_EQ(r.haslb, 0);
    }
    {
        Small s(dense({0, 0}, {{2, 1}}, "E", {10}, {0, 0}, {100, 4}));
        const auto r = s.implied(0, false);
        EXPECT_EQ(r.nu, 5.0);
        EXPECT_EQ(r.nl, 3.0);
    }
    {
        // |rhs| 1e9 against an implied bound of 5
        Small s(dense({0, 0}, {{1, 1}}, "L", {1e9}, {0, 1e9 - 5}, {100, 1e9}));
        EXPECT_EQ(s.implied(0, false).hasub, 0);
    }
    {
        // coefficient 1e-6 in a row with largest coefficient 1e6
        Small s(dense({0, 0}, {{1e-6, 1e6}}, "L", {10}, {0, 0}, {1e9, 1e-6}));
        EXPECT_EQ(s.implied(0, false).hasub, 0);
        const auto r = s.implied(0, true);
        EXPECT_EQ(r.hasub, 1);
        EXPECT_NEAR(r.nu, (10 - 0) / 1e-6, 1e-3);
    }
    {
        // a first implied upper bound of 2e8 is rejected
        Small s(dense({0, 0}, {{1, 1}}, "L", {2e8}, {0, 0}, {1e30, 1}));
        EXPECT_EQ(s.implied(0, false).hasub, 0);
    }
    {
        // minimisation with cutoff 100: x0 <= 100 from the objective
        Small s(dense({1, 1}, {{1, 1}}, "L", {1e6}, {0, 0}, {1000, 10}));
        lpdata_setup_rowbounds_obj(&s.lp, s.lb.data(), s.ub.data(), nullptr, nullptr, nullptr, nullptr);
        const auto r = s.implied(0, false, -1e30, 100, 1);
        EXPECT_EQ(r.hasub, 1);
        EXPECT_EQ(r.nu, 100.0);
        EXPECT_EQ(r.ubrow, -1);
        // maximising, the cutoff objhi bounds the objective from below
        Dense dm = dense({1, 1}, {{1, 1}}, "L", {1e6}, {0, 0}, {1000, 10});
        dm.sense = -1;
        Small m(dm);
        lpdata_setup_rowbounds_obj(&m.lp, m.lb.data(), m.ub.data(), nullptr, nullptr, nullptr, nullptr);
        const auto rm = m.implied(0, false, 1e30, 900, 1);
        EXPECT_EQ(rm.haslb, 1);
        EXPECT_EQ(rm.nl, 890.0);
    }
}

TEST(ImpliedBounds, Verification)
{
    {
        // a drifted residual: the exact value replaces the candidate, the row goes stale
        Small s(dense({0, 0}, {{2, 1}}, "L", {10}, {0, 0}, {100, 4}));
        s.lp->rres_min[0] += 2e-6;
        s.lp->rflag[0] |= LPD_RF_BIGCHG;
        const auto r = s.implied(0, false, -1e30, 1e30, 0, true);
        EXPECT_EQ(r.hasub, 1);
        EXPECT_EQ(r.nu, 5.0);
        EXPECT_TRUE(s.lp->rflag[0] & LPD_RF_UNSAFE);
    }
    {
        // objective candidates are not re-verified while obj_step is set
        Small s(dense({1, 1}, {{1, 1}}, "L", {1e6}, {0, 0}, {1000, 10}));
        lpdata_setup_rowbounds_obj(&s.lp, s.lb.data(), s.ub.data(), nullptr, nullptr, nullptr, nullptr);
        s.lp->obj_res_min += 1e-3;
        s.lp->obj_flags |= LPD_RF_BIGCHG;
        s.lp->obj_step = 1.0;
        auto r = s.implied(0, false, -1e30, 100, 1, true);
        EXPECT_NEAR(r.nu, 100.001, 1e-9);
        s.lp->obj_step = 0.0;
        r = s.implied(0, false, -1e30, 100, 1, true);
        EXPECT_EQ(r.nu, 100.0);
    }
}

TEST(Tightening, ContinuousPass)
{
    const double tol = 1e-6;
    int nch = -1;
    {
        // [1.000005, 10] with an implied upper bound of 1: fixed at 1.000005
        Small s(dense({0, 0}, {{1, 1}}, "L", {1}, {1.000005, 0}, {10, 0}));
        EXPECT_EQ(lpdata_lp_tighing(&s.lp, s.lb.data(), s.ub.data(), s.d.rhs.data(), 0, nullptr, -1e30, 1e30, tol, 0,
                                    nullptr, nullptr, 0, nullptr, nullptr, -1, &nch),
                  1);
        EXPECT_EQ(s.lb[0], 1.000005);
        EXPECT_EQ(s.ub[0], 1.000005);
        Small t(dense({0, 0}, {{1, 1}}, "L", {0.5}, {1.000005, 0}, {10, 0}));
        EXPECT_EQ(lpdata_lp_tighing(&t.lp, t.lb.data(), t.ub.data(), t.d.rhs.data(), 0, nullptr, -1e30, 1e30, tol, 0,
                                    nullptr, nullptr, 0, nullptr, nullptr, -1, &nch),
                  -1);
    }
    {
        // narrow columns fixed at the midpoint, or at 0
        Small s(dense({0, 0, 0}, {{0.005, 0.005, 1}}, "L", {100}, {1, 0, 0}, {1.00001, 1e-5, 1}));
        EXPECT_EQ(lpdata_lp_tighing(&s.lp, s.lb.data(), s.ub.data(), s.d.rhs.data(), 0, nullptr, -1e30, 1e30, tol, 1e-4,
                                    nullptr, nullptr, 0, nullptr, nullptr, -1, &nch),
                  1);
        EXPECT_NEAR(s.lb[0], 1.000005, 1e-12);
        EXPECT_EQ(s.lb[0], s.ub[0]);
        EXPECT_EQ(s.lb[1], 0.0);
        EXPECT_EQ(s.ub[1], 0.0);
        EXPECT_EQ(nch, 2);
    }
    {
        // candidates crossing by less than the minimum width: only the lower bound moves
        Small s(dense({0, 0}, {{1, 1}, {1, 1}}, "GL", {3.000006, 3}, {0, 0}, {10, 0}));
        EXPECT_EQ(lpdata_lp_tighing(&s.lp, s.lb.data(), s.ub.data(), s.d.rhs.data(), 0, nullptr, -1e30, 1e30, tol, 0,
                                    nullptr, nullptr, 0, nullptr, nullptr, -1, &nch),
                  1);
        EXPECT_EQ(s.lb[0], 3.000006);
        EXPECT_EQ(s.ub[0], 10.0);
        EXPECT_EQ(nch, 0);  // a lower bound alone is not counted
    }
    {
        // relax: a redundant 1e20 becomes infinite, 1e10 stays
        Small s(dense({0, 0, 0}, {{1, 0, 1}, {0, 1, 1}}, "LL", {5, 5}, {0, 0, 0}, {1e20, 1e10, 1}));
        lpdata_lp_tighing(&s.lp, s.lb.data(), s.ub.data(), s.d.rhs.data(), 0, nullptr, -1e30, 1e30, tol, 0, nullptr,
                          nullptr, 1, nullptr, nullptr, -1, &nch);
        EXPECT_EQ(s.ub[0], 1e30);
        EXPECT_EQ(s.ub[1], 1e10);
    }
}

TEST(Tightening, IntegerPass)
{
    const double tol = 1e-6;
    for (const auto &[imp, want] : {std::pair{2.00005, 2}, std::pair{2.0002, 3}}) {
        Small s(dense({0, 0}, {{1, 1}}, "G", {imp}, {0, 0}, {10, 0}, "IC"));
        int nfixed = -1;
        EXPECT_EQ(lpdata_ip_tighing(&s.lp, s.model, s.ip->nint, 0, s.ip->intcol, tol, -1e30, 1e30, s.ip->col2int,
                                    s.ilb.data(), s.iub.data(), s.d.rhs.data(), s.lb.data(), s.ub.data(),
                                    s.work.data(), nullptr, nullptr, &nfixed, 1, 1),
                  1);
        EXPECT_EQ(s.ilb[0], want);
        // the row activity bounds, the model, the real array, the integer array
        EXPECT_EQ(s.lb[0], want);
        double mlb = -1;
        KXgetLowerBoundj(s.model, 0, &mlb);
        EXPECT_EQ(mlb, want);
        EXPECT_EQ(s.lp->rres_max[0], imp - 10.0);
        EXPECT_EQ(s.lp->rres_min[0], imp - want);
        EXPECT_EQ(nfixed, 0);
    }
    {
        // without modelwrite and writeback only the integer bounds and the rows move
        Small s(dense({0, 0}, {{1, 1}}, "G", {4}, {0, 0}, {10, 0}, "IC"));
        EXPECT_EQ(lpdata_ip_tighing(&s.lp, s.model, s.ip->nint, 0, s.ip->intcol, tol, -1e30, 1e30, s.ip->col2int,
                                    s.ilb.data(), s.iub.data(), s.d.rhs.data(), s.lb.data(), s.ub.data(),
                                    s.work.data(), nullptr, nullptr, nullptr, 0, 0),
                  1);
        EXPECT_EQ(s.ilb[0], 4);
        EXPECT_EQ(s.lb[0], 0.0);
        double mlb = -1;
        KXgetLowerBoundj(s.model, 0, &mlb);
        EXPECT_EQ(mlb, 0.0);
    }
    {
        // an implied lower bound of 3e9: not applied without an upper bound, -1 above a finite one
        Small s(dense({0, 0}, {{1, 1}}, "G", {3e9}, {0, 0}, {1e30, 0}, "IC"));
        int nfixed = -7;
        EXPECT_EQ(lpdata_ip_tighing(&s.lp, s.model, s.ip->nint, 0, s.ip->intcol, tol, -1e30, 1e30, s.ip->col2int,
                                    s.ilb.data(), s.iub.data(), s.d.rhs.data(), s.lb.data(), s.ub.data(),
                                    s.work.data(), nullptr, nullptr, &nfixed, 1, 1),
                  0);
        EXPECT_EQ(s.ilb[0], 0);
        Small t(dense({0, 0, 0}, {{1, 0, 0}, {1, 1, 0}}, "GG", {3, 3e9}, {0, 0, 0}, {10, 10, 0}, "IIC"));
        nfixed = -7;
        EXPECT_EQ(lpdata_ip_tighing(&t.lp, t.model, t.ip->nint, 0, t.ip->intcol, tol, -1e30, 1e30, t.ip->col2int,
                                    t.ilb.data(), t.iub.data(), t.d.rhs.data(), t.lb.data(), t.ub.data(),
                                    t.work.data(), nullptr, nullptr, &nfixed, 1, 1),
                  -1);
        EXPECT_EQ(nfixed, -7);  // not written on -1
    }
}

TEST(Tightening, RowWiseOnKnapsackEqualities)
{
    const double tol = 1e-6;
    int nfixed = -1;
    {
        Small s(dense({0, 0}, {{3, -5}}, "E", {-4}, {0, 0}, {3, 3}, "II"));
        ASSERT_EQ(s.lp->rclass[0], 25);
        EXPECT_EQ(lpdata_ip_row_tighing(&s.lp, s.model, s.ip->col2int, s.ilb.data(), s.iub.data(), tol,
                                        s.d.rhs.data(), s.lb.data(), s.ub.data(), s.work.data(), nullptr, nullptr,
                                        &nfixed, 1, 0),
                  1);
        EXPECT_EQ(s.ilb[0], 1);
        EXPECT_EQ(s.lb[0], 1.0);
    }
    {
        Small s(dense({0, 0, 0}, {{2, 3, -5}}, "E", {-4}, {0, 0, 0}, {3, 3, 3}, "III"));
        ASSERT_EQ(s.lp->rclass[0], 25);
        EXPECT_EQ(lpdata_ip_row_tighing(&s.lp, s.model, s.ip->col2int, s.ilb.data(), s.iub.data(), tol,
                                        s.d.rhs.data(), s.lb.data(), s.ub.data(), s.work.data(), nullptr, nullptr,
                                        &nfixed, 1, 0),
                  0);
    }
    {
        // a continuous column, or an integer one without lower bound, leaves the row alone
        Small s(dense({0, 0, 0}, {{3, -5, 1}}, "E", {-4}, {0, 0, 0}, {3, 3, 0.5}, "IIC"));
        s.lp->rclass[0] = 25;
        EXPECT_EQ(lpdata_ip_row_tighing(&s.lp, s.model, s.ip->col2int, s.ilb.data(), s.iub.data(), tol,
                                        s.d.rhs.data(), s.lb.data(), s.ub.data(), s.work.data(), nullptr, nullptr,
                                        &nfixed, 1, 0),
                  0);
        Small t(dense({0, 0, 0}, {{3, -5, 1}}, "E", {-4}, {0, 0, -1e30}, {3, 3, 5}, "III"));
        t.lp->rclass[0] = 25;
        EXPECT_EQ(lpdata_ip_row_tighing(&t.lp, t.model, t.ip->col2int, t.ilb.data(), t.iub.data(), tol,
                                        t.d.rhs.data(), t.lb.data(), t.ub.data(), t.work.data(), nullptr, nullptr,
                                        &nfixed, 1, 0),
                  0);
    }
}

/* Random pure-integer programs: tightening never excludes a feasible point. */
TEST(Tightening, NeverExcludesAnEnumeratedPoint)
{
    std::mt19937 rng(7);
    const auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    int infeasible_seen = 0, tightened_seen = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = pick(2, 6), m = pick(2, 4);
        Dense d;
        d.cost.assign(n, 0.0);
        for (int j = 0; j < n; ++j) {
            const int lo = pick(0, 2);
            d.lb.push_back(lo);
            d.ub.push_back(lo + pick(1, 5));
            d.vartypes += 'I';
        }
        std::string types;
        for (int i = 0; i < m; ++i) {
            std::vector<double> row(n, 0.0);
            for (int j = 0; j < n; ++j)
                if (pick(0, 2)) row[j] = pick(-6, 6);
            d.a.push_back(row);
            const char t = i < 2 ? 'E' : "LGE"[pick(0, 2)];
            types += t;
            double mid = 0;
            for (int j = 0; j < n; ++j) mid += row[j] * pick(static_cast<int>(d.lb[j]), static_cast<int>(d.ub[j]));
            d.rhs.push_back(mid + (t == 'E' ? pick(-1, 1) : pick(-3, 3)));
        }
        d.types = types;
        // enumerate the feasible points
        std::vector<std::vector<int>> feas;
        std::vector<int> x(n);
        std::function<void(int)> rec = [&](int j) {
            if (j == n) {
                for (int i = 0; i < m; ++i) {
                    double act = 0;
                    for (int k = 0; k < n; ++k) act += d.a[i][k] * x[k];
                    if ((types[i] == 'E' && act != d.rhs[i]) || (types[i] == 'L' && act > d.rhs[i]) ||
                        (types[i] == 'G' && act < d.rhs[i]))
                        return;
                }
                feas.push_back(x);
                return;
            }
            for (int v = static_cast<int>(d.lb[j]); v <= d.ub[j]; ++v) {
                x[j] = v;
                rec(j + 1);
            }
        };
        rec(0);
        Small s(d);
        int rc = 0;
        for (int sweep = 0; sweep < 20; ++sweep) {
            int nf = 0;
            const int a = lpdata_ip_tighing(&s.lp, s.model, s.ip->nint, 0, s.ip->intcol, 1e-6, -1e30, 1e30,
                                            s.ip->col2int, s.ilb.data(), s.iub.data(), s.d.rhs.data(), s.lb.data(),
                                            s.ub.data(), s.work.data(), nullptr, nullptr, &nf, 1, 0);
            const int b = a < 0 ? a
                                : lpdata_ip_row_tighing(&s.lp, s.model, s.ip->col2int, s.ilb.data(), s.iub.data(),
                                                        1e-6, s.d.rhs.data(), s.lb.data(), s.ub.data(), s.work.data(),
                                                        nullptr, nullptr, &nf, 1, 0);
            if (a < 0 || b < 0) {
                rc = -1;
                break;
            }
            if (a == 0 && b == 0) break;
            ++tightened_seen;
        }
        if (rc < 0) {
            ++infeasible_seen;
            ASSERT_TRUE(feas.empty()) << "trial " << trial;
            continue;
        }
        for (const auto &p : feas)
            for (int j = 0; j < n; ++j) {
                const int e = s.ip->col2int[j];
                ASSERT_GE(p[j], s.ilb[e]) << "trial " << trial << " column " << j;
                ASSERT_LE(p[j], s.iub[e]) << "trial " << trial << " column " << j;
            }
    }
    EXPECT_GT(tightened_seen, 0);
    EXPECT_GT(infeasible_seen, 0);
}

class TighteningModels : public testing::TestWithParam<korva_test::MiplibModel> {};

TEST_P(TighteningModels, CbcPointIsNeverCutOff)
{
    const auto &mm = GetParam();
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    const std::vector<double> x = mipfx::cbc_point(mm, model);
    ASSERT_FALSE(x.empty());
    const mipfx::LPData d(model);
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    std::vector<double> lb = d.lo, ub = d.up, work(2 * d.n + d.m);
    std::vector<int> ilb(ip->ilb, ip->ilb + ip->nint), iub(ip->iub, ip->iub + ip->nint);
    ASSERT_EQ(lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(), ip->col2int, ilb.data(),
                                      iub.data()),
              1);
    std::vector<int> cm(d.n), gr(d.n);
    int ng, mg, inf = 0;
    ASSERT_EQ(lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, ip->col2int, ilb.data(),
                            iub.data(), ip->nint, cm.data(), &inf, lb.data(), ub.data(), d.b.data(), 0, work.data(),
                            gr.data()),
              0);
    const double slack = 1e-6 * (1 + std::fabs(mm.optimum));
    const double objhi = d.sense == -1 ? mm.optimum - slack : mm.optimum + slack;
    const double objlo = d.sense == -1 ? 1e30 : -1e30;
    const auto near = [](double bound, double v, bool upper) {
        const double t = 1e-5 * (1 + std::fabs(v));
        return upper ? v <= bound + t : v >= bound - t;
    };

    // implied bounds of every column at the root bounds
    for (int j = 0; j < d.n; ++j) {
        const int e = ip->col2int[j];
        const double cl = e >= 0 ? (ilb[e] >= -2147483646 ? ilb[e] : -1e30) : lb[j];
        const double cu = e >= 0 ? (iub[e] < 2147483646 ? iub[e] : 1e30) : ub[j];
        const int lbfin = cl > -1e28, ubfin = cu < 1e28;
        const int s0 = lp->acol->adjlist[j], len = lp->acol->adjlist[j + 1] - s0;
        int hl = 0, hu = 0, lr = -2, ur = -2;
        double nl = cl, nu = cu;
        if (e >= 0)
            find_imply_bounds_int(j, &lp, lb.data(), ub.data(), d.b.data(), ip->col2int, objlo, objhi, cl, cu, 1e-6,
                                  ilb.data(), iub.data(), 1, len, lp->acol->subs + s0, lp->acol->vals + s0, nullptr,
                                  lbfin, ubfin, &hl, &hu, &nl, &nu, &lr, &ur);
        else
            find_imply_bounds_cont(j, &lp, lb.data(), ub.data(), d.b.data(), ip->col2int, objlo, objhi, cl, cu,
                                   ilb.data(), iub.data(), 1, len, lp->acol->subs + s0, lp->acol->vals + s0, nullptr,
                                   lbfin, ubfin, &hl, &hu, &nl, &nu, &lr, &ur);
        recal_new_bounds(&lp, lb.data(), ub.data(), d.b.data(), ip->col2int, ilb.data(), cl, cu, objlo, objhi,
                         iub.data(), nullptr, &hl, &hu, &nl, &nu, j, lr, ur, lbfin, ubfin);
        if (e >= 0) {
            const double rt = 1e-4;
            if (hl) nl = nl - rt > std::floor(nl) ? std::floor(nl) + 1 : std::floor(nl);
            if (hu) nu = nu + rt > std::floor(nu) + 1 ? std::floor(nu) + 1 : std::floor(nu);
        }
        if (hl) {
            ASSERT_TRUE(near(nl, x[j], false)) << "column " << j << " implied lower " << nl << " x " << x[j];
        }
        if (hu) {
            ASSERT_TRUE(near(nu, x[j], true)) << "column " << j << " implied upper " << nu << " x " << x[j];
        }
    }

    // sweeps of the three passes until nothing changes
    int sweeps = 0;
    for (; sweeps < 100; ++sweeps) {
        int nch = 0, nf = 0;
        const int a = lpdata_lp_tighing(&lp, lb.data(), ub.data(), d.b.data(), 1, ip->col2int, objlo, objhi, 1e-6, 0,
                                        ilb.data(), iub.data(), 0, nullptr, nullptr, -1, &nch);
        ASSERT_NE(a, -1) << "continuous sweep " << sweeps;
        const int b = lpdata_ip_tighing(&lp, model, ip->nint, 1, ip->intcol, 1e-6, objlo, objhi, ip->col2int,
                                        ilb.data(), iub.data(), d.b.data(), lb.data(), ub.data(), work.data(), nullptr,
                                        nullptr, &nf, 1, 0);
        ASSERT_NE(b, -1) << "integer sweep " << sweeps;
        const int c = lpdata_ip_row_tighing(&lp, model, ip->col2int, ilb.data(), iub.data(), 1e-6, d.b.data(),
                                            lb.data(), ub.data(), work.data(), nullptr, nullptr, &nf, 1, 0);
        ASSERT_NE(c, -1) << "row sweep " << sweeps;
        if (a == 0 && b == 0 && c == 0) break;
    }
    for (int j = 0; j < d.n; ++j) {
        const int e = ip->col2int[j];
        if (e >= 0) {
            ASSERT_GE(x[j], ilb[e] - 1e-6) << "column " << j;
            ASSERT_LE(x[j], iub[e] + 1e-6) << "column " << j;
        } else {
            ASSERT_TRUE(near(lb[j], x[j], false)) << "column " << j << " lb " << lb[j] << " x " << x[j];
            ASSERT_TRUE(near(ub[j], x[j], true)) << "column " << j << " ub " << ub[j] << " x " << x[j];
        }
    }
    const auto ref = mipfx::reference(d, {lb.data(), ub.data(), ip->col2int, ilb.data(), iub.data()}, 1e-10, 1e-10);
    for (int i = 0; i < d.m; ++i) {
        if (!(lp->rflag[i] & LPD_RF_UNSAFE) && d.rt[i] != 'N') {
            ASSERT_TRUE(mipfx::same_act(lp.lp, i, ref[i]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, TighteningModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
