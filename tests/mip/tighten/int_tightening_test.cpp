/* Integer tightening from rows: rounding of implied bounds with the
 * tolerance, crossing bounds, congruences, what a node records with
 * hint_ok, and validity by enumeration at the top and at a node. */
#include <gtest/gtest.h>

#include "env/memory.h"

#include <random>
#include <vector>

#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/tighten.h"

namespace {

/* x0 integer [lo, hi] with the rows given (x1 a binary kept out of them). */
struct Col {
    mipfx::Model model;
    bnbfx::Bnb b;
    Col(std::vector<std::pair<char, double>> rows, int lo = 0, int hi = 10)
    {
        mipfx::Dense d;
        d.cost = {0, 0};
        for (auto &r : rows) {
            d.a.push_back({1, 0});
            d.types.push_back(r.first);
            d.rhs.push_back(r.second);
        }
        d.a.push_back({1, 1});
        d.types.push_back('L');
        d.rhs.push_back(100);
        d.lb = {static_cast<double>(lo), 0};
        d.ub = {static_cast<double>(hi), 1};
        d.vartypes = "IB";
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->strat.pre_level_tree = 2;
    }
    int pass(node *at = nullptr, int hint_ok = 0)
    {
        return bnb_ip_tighing(b.get(), at, hint_ok, nullptr, nullptr, nullptr, b->col_lb, b->col_ub, b->dbl_work,
                              nullptr, nullptr);
    }
    int lb() { return b->ipdata.ilb[b->ipdata.col2int[0]]; }
    int ub() { return b->ipdata.iub[b->ipdata.col2int[0]]; }
};

TEST(IntTightening, RoundingWithTolerance)
{
    struct Case {
        char type;
        double implied;
        int lb, ub;
    };
    const Case cases[] = {
        {'G', 2.99995, 3, 10}, {'G', 2.9, 3, 10}, {'G', 3.0004, 3, 10}, {'G', 3.0006, 4, 10},
        {'L', 7.00005, 0, 7},  {'L', 6.9995, 0, 7}, {'L', 6.9990, 0, 6},
    };
    for (const Case &c : cases) {
        Col col({{c.type, c.implied}});
        EXPECT_GE(col.pass(), 1) << c.implied;
        EXPECT_EQ(col.lb(), c.lb) << c.implied;
        EXPECT_EQ(col.ub(), c.ub) << c.implied;
        EXPECT_EQ(c.type == 'G' ? col.b->col_lb[0] : col.b->col_ub[0], c.type == 'G' ? c.lb : c.ub);
        mipfx::LPData data(col.model); /* the top change reached the model */
        EXPECT_EQ(data.lo[0], c.lb);
        EXPECT_EQ(data.up[0], c.ub);
        EXPECT_TRUE(nodefx::same_activity(col.b.b));
    }
    Col crossing({{'G', 5.5}, {'L', 5.2}});
    EXPECT_EQ(crossing.pass(), -1);
    Col off({{'G', 3.5}});
    off.b->strat.pre_level_tree = 0; /* without bit 2 and without row flags nothing happens */
    EXPECT_EQ(off.pass(nullptr, 1), 0);
    EXPECT_EQ(off.lb(), 0);
}

TEST(IntTightening, CongruenceSnapsBounds)
{
    Col col({{'L', 50}}, 1, 9);
    std::vector<int32_t> block(2 * col.b->lpdata.n, 0);
    col.b->intstep_mul = block.data();
    col.b->intstep_mod = block.data() + col.b->lpdata.n;
    col.b->intstep_mul[0] = 3;
    col.b->intstep_mod[0] = 6; /* 3 x a multiple of 6: x even */
    EXPECT_GE(col.pass(), 1);
    col.b->intstep_mul = col.b->intstep_mod = nullptr;
    EXPECT_EQ(col.lb(), 2);
    EXPECT_EQ(col.ub(), 8);
}

TEST(IntTightening, NodeRecordsOnlyWhatRoundingGainsWithHint)
{
    for (const double implied : {4.5, 5.0}) {
        Col col({{'G', implied}}, 4, 10);
        bnb &b = col.b.b;
        ASSERT_EQ(bnbfx::init_store(b), 0);
        const int root = nodefx::make_node(b, -1, MOD_NONE, 0, 0, 0);
        const int cur = nodefx::make_node(b, root, MOD_UB, 1, 1, 1);
        b.top_node = root;
        b.nnum = cur;
        std::vector<int> ma(b.ipdata.nint), mb(b.ipdata.nint);
        const int r = bnb_ip_tighing(&b, &b.node_pool.nodes[cur], 1, nullptr, nullptr, nullptr, b.col_lb, b.col_ub,
                                     b.dbl_work, ma.data(), mb.data());
        if (implied == 4.5) {
            EXPECT_GE(r, 1);
            EXPECT_EQ(col.lb(), 5);
            const int above = b.node_pool.nodes[cur].parent;
            EXPECT_EQ(b.node_pool.nodes[above].mod_kind, MOD_LB);
            EXPECT_EQ(b.node_pool.nodes[above].mod_new.i, 5);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(col.lb(), 4);
            EXPECT_EQ(b.node_pool.nodes[cur].parent, root);
        }
        EXPECT_EQ(b.col_lb[0], 4); /* never into the top bounds from a node */
    }
}

TEST(IntTightening, ColumnPassIsValidByEnumeration)
{
    std::mt19937 rng(9);
    int changes = 0;
    for (int trial = 0; trial < 60; ++trial) {
        mipfx::Dense d = enumfx::random_ip(rng, 7, 2);
        const int n = static_cast<int>(d.cost.size());
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        bnbfx::Bnb b;
        ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->strat.pre_level_tree = 2;
        for (int i = 0; i < b->lpdata.m; ++i)
            if (b->lpdata.rtype[i] == LPD_ROW_E) {
                b->lpdata.rclass[i] = 25;
                b->ipdata.col2int[n + i] = 0; /* integral activity */
            }
        const bool at_node = trial % 2 == 1;
        int cur = -1;
        if (at_node) {
            ASSERT_EQ(bnbfx::init_store(b.b), 0);
            const int root = nodefx::make_node(b.b, -1, MOD_NONE, 0, 0, 0);
            cur = nodefx::make_node(b.b, root, MOD_NONE, 0, 0, 0);
            b->top_node = root;
            b->nnum = cur;
        }
        /* the node box: some integer bounds moved, incrementally */
        ipdata &ip = b->ipdata;
        for (int k = 0; k < ip.nint; ++k) {
            if (rng() % 4) continue;
            const int j = ip.intcol[k];
            if (rng() % 2) {
                lpdata_update_row_lbound(&b->lpdata, j, ip.ilb[k], ip.iub[k]);
                ip.ilb[k] = ip.iub[k];
            } else {
                lpdata_update_row_ubound(&b->lpdata, j, ip.iub[k], ip.ilb[k]);
                ip.iub[k] = ip.ilb[k];
            }
        }
        std::vector<int> blb(n), bub(n);
        for (int j = 0; j < n; ++j) blb[j] = ip.ilb[ip.col2int[j]], bub[j] = ip.iub[ip.col2int[j]];
        const std::vector<enumfx::Point> pts = enumfx::feasible_points(d, blb, bub);
        std::vector<int> ma(ip.nint), mb(ip.nint);
        int total = 0, r = 0;
        for (int pass = 0; pass < 11; ++pass) {
            node *at = at_node ? &b->node_pool.nodes[cur] : nullptr;
            r = bnb_ip_tighing(b.get(), at, 0, nullptr, nullptr, nullptr, b->col_lb, b->col_ub, b->dbl_work,
                               at_node ? ma.data() : nullptr, at_node ? mb.data() : nullptr);
            if (r < 1) break;
            total += r;
        }
        changes += total;
        if (r < 0) {
            EXPECT_TRUE(pts.empty()) << "trial " << trial; /* infeasible only without points */
            continue;
        }
        for (const auto &p : pts) EXPECT_TRUE(enumfx::in_box(p, ip.ilb, ip.iub, ip.col2int)) << "trial " << trial;
        EXPECT_TRUE(nodefx::same_activity(b.b)) << "trial " << trial;
    }
    EXPECT_GT(changes, 10);
}

}  // namespace

namespace {

/* One equality row sum a_j x_j = rhs over integer columns in [lo_j, hi_j]
 * (class 25, integral activity), continuous where type 'C'. */
struct Eq {
    mipfx::Model model;
    bnbfx::Bnb b;
    Eq(std::vector<double> a, double rhs, std::vector<double> lo, std::vector<double> hi, std::string types = "")
    {
        mipfx::Dense d;
        const size_t n = a.size();
        d.cost.assign(n, 0.0);
        d.a = {a};
        d.types = "E";
        d.rhs = {rhs};
        d.lb = lo;
        d.ub = hi;
        d.vartypes = types.empty() ? std::string(n, 'I') : types;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->lpdata.rclass[0] = 25;
        b->ipdata.col2int[b->lpdata.n] = 0; /* integral row activity */
        b->strat.pre_level_tree = 0;        /* the equality-row phase alone */
    }
    int pass(node *at = nullptr)
    {
        /* a node records general-integer changes through its markers */
        std::vector<int> ma(b->ipdata.nint), mb(b->ipdata.nint);
        return bnb_ip_tighing(b.get(), at, 0, nullptr, nullptr, nullptr, b->col_lb, b->col_ub, b->dbl_work,
                              at ? ma.data() : nullptr, at ? mb.data() : nullptr);
    }
    int lb(int j) { return b->ipdata.ilb[b->ipdata.col2int[j]]; }
    int ub(int j) { return b->ipdata.iub[b->ipdata.col2int[j]]; }
};

TEST(EqualityRows, KnapsackShift)
{
    const std::vector<double> a = {3, 5, -4, -7};
    {
        Eq e(a, -2, {0, 0, 0, 0}, {10, 10, 10, 10});
        EXPECT_EQ(e.pass(), 0);
        EXPECT_EQ(e.lb(0), 0);
    }
    {
        Eq e(a, -2, {0, 0, 0, 0}, {10, 0, 10, 10}); /* x2 fixed at 0 */
        EXPECT_GE(e.pass(), 1);
        EXPECT_EQ(e.lb(0), 1);
        EXPECT_TRUE(nodefx::same_activity(e.b.b));
    }
    /* at most 10 columns on a bounded side: 10 applies, 11 and 11 do not */
    for (const int extra : {9, 10}) {
        std::vector<double> c = {1}, lo = {0}, hi = {10};
        for (int i = 0; i < extra; ++i) c.push_back(0.001), lo.push_back(0), hi.push_back(1);
        for (int i = 0; i < 11; ++i) c.push_back(-2), lo.push_back(0), hi.push_back(1);
        Eq e(c, -1, lo, hi);
        e.b->ipdata.col2int[e.b->lpdata.n] = -1;
        e.pass();
        EXPECT_EQ(e.lb(0), extra == 9 ? 1 : 0) << extra;
    }
}

TEST(EqualityRows, CongruencesAndTheirLimits)
{
    {
        Eq e({4, 6, 3}, 12, {0, 0, 1}, {10, 10, 5});
        EXPECT_GE(e.pass(), 1);
        EXPECT_EQ(e.lb(2), 2);
        EXPECT_EQ(e.ub(2), 4);
        /* the row's other columns follow in the same pass: 4 x0 + 6 x1 <= 6 */
        EXPECT_EQ(e.ub(0), 1);
        EXPECT_EQ(e.ub(1), 1);
        EXPECT_TRUE(nodefx::same_activity(e.b.b));
        ASSERT_NE(e.b->intstep_mul, nullptr); /* found at the top: kept */
        EXPECT_EQ(e.b->intstep_mul[2], 3);
        EXPECT_EQ(e.b->intstep_mod[2], 2);
        EXPECT_EQ(e.b->has_intstep, 1);
    }
    {
        Eq e({4, 6, 3}, 13, {0, 0, 1}, {10, 10, 5});
        EXPECT_EQ(e.pass(), 0);
        EXPECT_EQ(e.lb(2), 1);
        EXPECT_EQ(e.b->intstep_mul, nullptr);
    }
    {
        /* an unfixed continuous entry or a fractional coefficient: no congruence */
        Eq c({4, 6, 3, 1}, 12, {0, 0, 1, 0}, {10, 10, 5, 1}, "IIIC");
        EXPECT_EQ(c.pass(), 0);
        EXPECT_EQ(c.lb(2), 1);
        Eq f({4, 6, 2.5}, 12, {0, 0, 1}, {10, 10, 5});
        EXPECT_EQ(f.pass(), 0);
        EXPECT_EQ(f.lb(2), 1);
    }
    {
        /* at a node the congruence moves the bounds but is not kept */
        Eq e({4, 6, 3}, 12, {0, 0, 1}, {10, 10, 5});
        ASSERT_EQ(bnbfx::init_store(e.b.b), 0);
        const int root = nodefx::make_node(e.b.b, -1, MOD_NONE, 0, 0, 0);
        const int cur = nodefx::make_node(e.b.b, root, MOD_NONE, 0, 0, 0);
        e.b->top_node = root;
        e.b->nnum = cur;
        EXPECT_GE(e.pass(&e.b->node_pool.nodes[cur]), 1);
        EXPECT_EQ(e.lb(2), 2);
        EXPECT_EQ(e.ub(2), 4);
        EXPECT_EQ(e.b->intstep_mul, nullptr);
        EXPECT_EQ(e.b->col_lb[2], 1);
    }
#if defined(KORVA_TEST_HOOKS)
    {
        /* the congruence block cannot be had: marked, the bounds still move */
        Eq e({4, 6, 3}, 12, {0, 0, 1}, {10, 10, 5});
        kxi_test_fail_alloc_from(1);
        const int r = e.pass();
        kxi_test_fail_alloc_from(0);
        EXPECT_GE(r, 1);
        EXPECT_EQ(e.b->has_intstep, 1);
        EXPECT_EQ(e.b->intstep_mul, nullptr);
        EXPECT_EQ(e.lb(2), 2);
    }
#endif
}

}  // namespace

namespace {

/* x0, x1 binary in row 0 (class 3) and in the loose row 1; x2 binary in
 * row 1 only. */
struct Dual {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> flags, work;
    Dual(std::vector<double> cost, char type)
    {
        mipfx::Dense d;
        d.cost = cost;
        d.a = {{1, 1, 0}, {1, 1, 1}};
        d.types = std::string(1, type) + "L";
        d.rhs = {1, 10};
        d.lb = {0, 0, 0};
        d.ub = {1, 1, 1};
        d.vartypes = "BBB";
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->lpdata.rclass[0] = 3;
        b->lpdata.rclass[1] = 0;
        b->strat.pre_level_tree = 32;
    }
    int pass()
    {
        flags.assign(b->lpdata.m, 0);
        work.assign(b->lpdata.n + b->lpdata.m, 0);
        EXPECT_EQ(bnb_test_infeas_rows(b.get(), &b->lpdata, flags.data(), b->col_lb, b->col_ub, 0, 1e-7, 1e-10), 0);
        return bnb_ip_tighing(b.get(), nullptr, 1, nullptr, flags.data(), work.data(), b->col_lb, b->col_ub,
                              b->dbl_work, nullptr, nullptr);
    }
    int ub(int j) { return b->ipdata.iub[b->ipdata.col2int[j]]; }
};

TEST(DualReductions, SingleRowAndGubRules)
{
    {
        Dual t({2, -1, 0}, 'L'); /* positive cost, positive coefficient, only active row 'L' */
        EXPECT_GE(t.pass(), 1);
        EXPECT_EQ(t.flags[1], 1);
        EXPECT_EQ(t.ub(0), 0);
        EXPECT_EQ(t.ub(1), 1);
    }
    {
        Dual t({2, -1, 0}, 'E'); /* in an equality: not by the dual rule */
        t.b->lpdata.rclass[0] = 0; /* (as a GUB row the cheaper member would win) */
        t.pass();
        EXPECT_EQ(t.ub(0), 1);
    }
    struct Case {
        double c0, c1;
        int fixed; /* the column fixed to 0 */
    };
    for (const Case &c : {Case{-5, -3, 1}, Case{-3, -5, 0}, Case{-3, -3, 1}}) {
        Dual t({c.c0, c.c1, 0}, 'L');
        EXPECT_GE(t.pass(), 1);
        EXPECT_EQ(t.ub(c.fixed), 0) << c.c0 << " " << c.c1;
        EXPECT_EQ(t.ub(1 - c.fixed), 1) << c.c0 << " " << c.c1;
    }
    {
        /* without row flags, or without bit 32, nothing */
        Dual t({2, -1, 0}, 'L');
        t.b->strat.pre_level_tree = 0;
        t.pass();
        EXPECT_EQ(t.ub(0), 1);
    }
}

TEST(DualReductions, KeepAnOptimalPointByEnumeration)
{
    std::mt19937 rng(33);
    int changes = 0;
    for (int trial = 0; trial < 150; ++trial) {
        mipfx::Dense d = enumfx::random_ip(rng, 8, 0);
        const int n = static_cast<int>(d.cost.size());
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        bnbfx::Bnb b;
        ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->strat.pre_level_tree = 32;
        /* the GUB row (third row) as class 3 */
        b->lpdata.rclass[2] = 3;
        std::vector<int> blb(n, 0), bub(n, 1);
        const auto pts = enumfx::feasible_points(d, blb, bub);
        std::vector<int> flags(b->lpdata.m), work(n + b->lpdata.m);
        if (bnb_test_infeas_rows(b.get(), &b->lpdata, flags.data(), b->col_lb, b->col_ub, 0, 1e-7, 1e-10) < 0) continue;
        const int r = bnb_ip_tighing(b.get(), nullptr, 1, nullptr, flags.data(), work.data(), b->col_lb, b->col_ub,
                                     b->dbl_work, nullptr, nullptr);
        if (pts.empty()) continue;
        ASSERT_GE(r, 0) << trial;
        double best = 1e30, kept = 1e30;
        for (const auto &p : pts) {
            best = std::min(best, p.obj);
            if (enumfx::in_box(p, b->ipdata.ilb, b->ipdata.iub, b->ipdata.col2int)) kept = std::min(kept, p.obj);
        }
        EXPECT_EQ(kept, best) << "trial " << trial;
        for (int k = 0; k < b->ipdata.nint; ++k) changes += b->ipdata.ilb[k] == b->ipdata.iub[k];
    }
    EXPECT_GT(changes, 5);
}

/* One structured row over a few binaries (GUB at most one, GUB read the
 * other way, cover, cover of complements, plant location), some of its
 * members complemented, beside a loose knapsack over the rest, so that
 * several members have it as their only active row; the row's class is
 * set by hand and is sometimes wrong on purpose (a stale class must give
 * nothing wrong).  Minimisation and maximisation.  The pass must keep one
 * optimal point of the box. */
TEST(DualReductions, PairRulesKeepAnOptimalPointByEnumeration)
{
    std::mt19937 rng(136);
    int fixed = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const int n = 5 + static_cast<int>(rng() % 5);
        mipfx::Dense d;
        d.sense = rng() % 4 == 0 ? -1 : 1;
        std::uniform_int_distribution<int> cost(-6, 6);
        for (int j = 0; j < n; ++j) d.cost.push_back(cost(rng));
        d.lb.assign(n, 0);
        d.ub.assign(n, 1);
        d.vartypes.assign(n, 'B');
        const int kind = static_cast<int>(rng() % 5);
        const int len = 3 + static_cast<int>(rng() % (n - 2));
        std::vector<double> a(n, 0.0);
        int neg = 0;
        for (int t = 0; t < len; ++t) {
            const bool comp = rng() % 4 == 0;
            a[t] = comp ? -1 : 1;
            neg += comp;
        }
        uint8_t cls = 0;
        char type = 'L';
        double rhs = 0;
        switch (kind) {
        case 0: type = 'L', rhs = 1 - neg, cls = 3; break;                     /* at most one */
        case 1: type = 'G', rhs = len - neg - 1, cls = 15; break;               /* all but one */
        case 2: type = 'G', rhs = 1 - neg, cls = 4; break;                     /* at least one */
        case 3: type = 'L', rhs = len - 1 - neg, cls = 22; break;              /* not all */
        default: {                                                             /* plant location */
            const int y = len - 1;
            for (int t = 0; t < y; ++t) a[t] = 1;
            a[y] = -(len - 1 - static_cast<int>(rng() % 2));
            type = 'L', rhs = 0, cls = 6;
            break;
        }
        }
        d.a.push_back(a);
        d.types.push_back(type);
        d.rhs.push_back(rhs);
        /* a knapsack over the other columns and one or two members */
        std::vector<double> kn(n, 0.0);
        double sum = 0;
        for (int j = len - static_cast<int>(rng() % 2); j < n; ++j) sum += (kn[j] = 1 + rng() % 6);
        if (len - 1 < n && kn[len - 1] == 0 && rng() % 2) sum += (kn[len - 1] = 2);
        d.a.push_back(kn);
        d.types.push_back('L');
        d.rhs.push_back(std::floor(sum / 2));
        /* a loose row over all (the row test finds it redundant) */
        d.a.push_back(std::vector<double>(n, 1.0));
        d.types.push_back('L');
        d.rhs.push_back(n);
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        bnbfx::Bnb b;
        ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->strat.pre_level_tree = 32;
        std::vector<int> blb(n, 0), bub(n, 1);
        const auto pts = enumfx::feasible_points(d, blb, bub);
        if (pts.empty()) continue;
        b->lpdata.rclass[0] = rng() % 6 == 0 ? static_cast<uint8_t>(std::vector<int>{3, 15, 4, 22, 6}[rng() % 5]) : cls;
        b->lpdata.rclass[1] = b->lpdata.rclass[2] = 0;
        std::vector<int> flags(b->lpdata.m), work(n + b->lpdata.m);
        if (bnb_test_infeas_rows(b.get(), &b->lpdata, flags.data(), b->col_lb, b->col_ub, 0, 1e-7, 1e-10) < 0) continue;
        const int r = bnb_ip_tighing(b.get(), nullptr, 1, nullptr, flags.data(), work.data(), b->col_lb, b->col_ub,
                                     b->dbl_work, nullptr, nullptr);
        ASSERT_GE(r, 0) << trial;
        double best = 1e30, kept = 1e30;
        for (const auto &p : pts) {
            const double o = d.sense * p.obj;
            best = std::min(best, o);
            if (enumfx::in_box(p, b->ipdata.ilb, b->ipdata.iub, b->ipdata.col2int)) kept = std::min(kept, o);
        }
        EXPECT_EQ(kept, best) << "trial " << trial << " kind " << kind;
        for (int k = 0; k < b->ipdata.nint; ++k) fixed += b->ipdata.ilb[k] == b->ipdata.iub[k];
    }
    EXPECT_GT(fixed, 100);
}

}  // namespace
