/* Reduced-cost row check: the clique rules, the fixing of flag-8
 * continuous members, and the property that no point better than the
 * incumbent is lost. */
#include <gtest/gtest.h>

#include <random>

#include "analysis_fixture.h"
#include "enum_check.h"
#include "mip/analysis/analysis_int.h"
#include "mip/tighten/enum_support.h"

namespace {

using anafx::Loaded;

/* Runs the check on row 0 with the model's costs as reduced costs. */
int run_row(Loaded &L, int sg, double gap)
{
    bnb &b = L.b;
    const lpdata &lp = b.lpdata;
    std::vector<int> cols;
    std::vector<double> vals;
    for (int q = lp.arow->adjlist[0]; q < lp.arow->adjlist[1]; ++q) {
        cols.push_back(lp.arow->subs[q] < 0 ? ~lp.arow->subs[q] : lp.arow->subs[q]);
        vals.push_back(lp.arow->vals[q]);
    }
    std::vector<rc_row_item> items(cols.size() + 1);
    const double *rc = b.model->obj_coef;
    return check_row_for_rcost(&b, 0, static_cast<int>(cols.size()), cols.data(), vals.data(), rc, sg, b.row_rhs[0],
                               gap, 1.0, items.data(), nullptr);
}

mipfx::Dense one_row(std::vector<double> a, char t, double rhs, std::vector<double> cost)
{
    mipfx::Dense d;
    const int n = static_cast<int>(a.size());
    d.cost = std::move(cost);
    d.a = {std::move(a)};
    d.types = std::string(1, t);
    d.rhs = {rhs};
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(n, 'B');
    return d;
}

TEST(RcRow, CliqueRules)
{
    struct Case {
        const char *name;
        std::vector<double> cost;
        double gap;
        int want;
    };
    const Case cases[] = {
        {"two largest below the gap", {10, 1, 1}, 12, 0},
        {"clique of one", {10, 2, 0}, 12, 0},
        {"a member that cannot move", {10, -10, 0.5}, 12, 1},
    };
    for (const Case &c : cases) {
        Loaded L(one_row({3, 3, 3}, 'L', 5, c.cost));
        EXPECT_EQ(run_row(L, 1, c.gap), c.want) << c.name;
        EXPECT_TRUE(L.scratch_clear()) << c.name;
        if (c.want == 1) {
            EXPECT_EQ(L.b.col_ub[0], 0.0);
        }
    }
}

TEST(RcRow, ContinuousMemberWithIntegralValuesIsFixedEverywhere)
{
    mipfx::Dense d = one_row({3, 3, 3}, 'L', 5, {10, -10, 0.5});
    d.vartypes = "CBB";
    Loaded L(d);
    L.b.lpdata.cflag[0] |= ANA_CF_TRANSPORT;
    EXPECT_EQ(run_row(L, 1, 12), 1);
    EXPECT_EQ(L.b.col_ub[0], 0.0);
    const mipfx::LPData m(L.model);
    EXPECT_EQ(m.up[0], 0.0);
    EXPECT_TRUE(anafx::copies_agree(L.b));
}

/* Property: with the costs as reduced costs of the box relaxation, the
 * fixings keep every point better than the incumbent. */
TEST(RcRow, FixingsKeepEveryBetterPoint)
{
    std::mt19937 rng(2080);
    int fixed = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 4 + static_cast<int>(rng() % 4);
        std::vector<double> a(n), c(n);
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            a[j] = static_cast<double>(static_cast<int>(rng() % 13) - 3);
            sum += std::fabs(a[j]);
            c[j] = static_cast<double>(static_cast<int>(rng() % 21) - 10);
            if (c[j] == 0) c[j] = 1;
        }
        const char types[] = {'L', 'G', 'E'};
        const char t = types[rng() % 3];
        const double rhs = std::floor(static_cast<double>(rng() % 100) / 100.0 * sum) - 2;
        const mipfx::Dense d = one_row(a, t, rhs, c);
        const auto pts = enumfx::feasible_points(d, std::vector<int>(n, 0), std::vector<int>(n, 1));
        if (pts.size() < 2) continue;
        double z = 0;
        for (double v : c) z += std::min(0.0, v);
        std::vector<double> objs;
        for (const auto &p : pts) objs.push_back(p.obj);
        std::sort(objs.begin(), objs.end());
        const double inc = objs[objs.size() / 2];
        Loaded L(d);
        L.row_class(0, 2);
        for (int j = 0; j < n; ++j) L.b.rc_pos[j] = L.b.rc_neg[j] = 0;
        fixed += run_row(L, t == 'G' ? -1 : 1, inc - z);
        if (t == 'E') fixed += run_row(L, -1, inc - z);
        for (const auto &p : pts) {
            if (!(p.obj < inc)) continue;
            for (int j = 0; j < n; ++j)
                EXPECT_TRUE(p.x[j] >= L.b.col_lb[j] && p.x[j] <= L.b.col_ub[j]) << "trial " << trial << " col " << j;
        }
        EXPECT_TRUE(L.scratch_clear());
    }
    EXPECT_GT(fixed, 0);
}

}  // namespace
