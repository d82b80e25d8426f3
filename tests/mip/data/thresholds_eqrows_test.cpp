/* Semicontinuous thresholds of integer columns and implied equality rows:
 * the rule cases, an enumeration of tight integer rows, and tiny MIPs
 * solved by enumeration with and without the marked rows as equalities. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "root_fixture.h"

namespace {

using mipfx::Dense;
using rootph::Fx;

Dense int_row(std::vector<double> a, double rhs, std::vector<double> lb, std::vector<double> ub, std::string vt)
{
    Dense d;
    d.cost.assign(a.size(), 0.0);
    d.a = {std::move(a)};
    d.types = "E";
    d.rhs = {rhs};
    d.lb = std::move(lb);
    d.ub = std::move(ub);
    d.vartypes = std::move(vt);
    return d;
}

struct ThrRun {
    std::vector<int> thr, thrub, rowmark;
    int result = 0;
    int run(Fx &f, const SClist *sc = nullptr, bool with_ub = true)
    {
        const int nint = f.I()->nint;
        thr.assign(nint + 1, -99);
        thrub.assign(nint + 1, -99);
        rowmark.assign(f.m + 1, -99);
        return result = lpdata_int_SC_lj(f.L(), f.I(), f.d.rhs.data(), sc, thr.data(), with_ub ? thrub.data() : nullptr,
                                         1e-5, rowmark.data(), nullptr);
    }
    /* threshold of column j */
    int at(Fx &f, int j) const { return thr[f.k(j)]; }
    int ubat(Fx &f, int j) const { return thrub[f.k(j)]; }
};

TEST(Thresholds, RuleCases)
{
    {
        // 3x1 + 2x2 - 4y = 0 on [0, 10]: x1 and x2 can always move together, y needs at least 1
        Fx f(int_row({3, 2, -4}, 0, {0, 0, 0}, {10, 10, 10}, "III"));
        f.L()->rclass[0] = 25;
        ThrRun t;
        EXPECT_EQ(t.run(f), 1);
        EXPECT_EQ(t.at(f, 0), 0);
        EXPECT_EQ(t.at(f, 1), 0);
        EXPECT_EQ(t.at(f, 2), 1);
        EXPECT_EQ(t.rowmark[0], 4);
        // the switch list raises a controlled integer column once the rows changed something
        SClist sc{};
        SClist_entry e{5, 0, 1, 2, 3.7};
        sc.entries = &e;
        sc.len = sc.cap = 1;
        EXPECT_EQ(t.run(f, &sc), 1);
        EXPECT_EQ(t.at(f, 0), 3);
    }
    {
        // x2 fixed at 0: x1 alone on the positive side needs 2, y needs 1, both sides marked
        Fx f(int_row({3, 2, -4}, 0, {0, 0, 0}, {10, 0, 10}, "III"));
        f.L()->rclass[0] = 25;
        ThrRun t;
        EXPECT_EQ(t.run(f), 1);
        EXPECT_EQ(t.at(f, 0), 2);
        EXPECT_EQ(t.at(f, 1), 0);
        EXPECT_EQ(t.at(f, 2), 1);
        EXPECT_EQ(t.rowmark[0], 6);
        EXPECT_EQ(t.ubat(f, 0), 2);
        EXPECT_EQ(t.ubat(f, 1), 0);
        EXPECT_EQ(t.ubat(f, 2), 1);
        // without the companion array the thresholds are the same
        EXPECT_EQ(t.run(f, nullptr, false), 1);
        EXPECT_EQ(t.at(f, 0), 2);
        EXPECT_EQ(t.thrub[0], -99);
    }
    {
        // a binary-only side is not worked; binaries never get a threshold
        Fx f(int_row({2, 2, -3}, 0, {0, 0, 0}, {1, 1, 10}, "BBI"));
        f.L()->rclass[0] = 25;
        ThrRun t;
        EXPECT_EQ(t.run(f), 1);
        EXPECT_EQ(t.at(f, 0), 0);
        EXPECT_EQ(t.at(f, 1), 0);
        EXPECT_EQ(t.at(f, 2), 1);
        EXPECT_EQ(t.rowmark[0], 4);
    }
    const auto untouched = [](Fx &f, int cls, const char *what) {
        SCOPED_TRACE(what);
        f.L()->rclass[0] = static_cast<uint8_t>(cls);
        SClist sc{};
        SClist_entry e{1, 0, 1, 2, 3.7};
        sc.entries = &e;
        sc.len = sc.cap = 1;
        ThrRun t;
        EXPECT_EQ(t.run(f, &sc), 0);
        for (int k = 0; k < f.I()->nint; ++k) {
            EXPECT_EQ(t.thr[k], f.I()->ilb[k]);
            EXPECT_EQ(t.thrub[k], f.I()->iub[k]);
        }
        EXPECT_EQ(t.rowmark[0], 0);
    };
    {
        Fx f(int_row({3, -4, 1}, 0, {0, 0, 0}, {10, 0, 10}, "IIC"));
        untouched(f, 25, "a continuous column leaves the row alone");
    }
    {
        Fx f(int_row({3, -4}, 1, {0, 0}, {10, 10}, "II"));
        untouched(f, 25, "not tight at the lower bounds");
    }
    {
        Fx f(int_row({3, -4}, 0, {0, 0}, {10, 10}, "II"));
        untouched(f, 28, "another row class");
    }
    {
        // no integer column: nothing written
        Fx f(int_row({3, -4}, 0, {0, 0}, {10, 10}, "CC"));
        ASSERT_EQ(f.I()->nint, 0);
        std::vector<int> thr(3, -99), rowmark(2, -99);
        EXPECT_EQ(lpdata_int_SC_lj(f.L(), f.I(), f.d.rhs.data(), nullptr, thr.data(), thr.data(), 1e-5, rowmark.data(),
                                   nullptr),
                  0);
        EXPECT_EQ(thr, std::vector<int>(3, -99));
        EXPECT_EQ(rowmark, std::vector<int>(2, -99));
    }
    {
        // a coefficient ratio beyond 2^31: the threshold saturates within the int range
        Fx f(int_row({1, -1099511627776.0}, 0, {0, 0}, {2147483000, 10}, "II"));
        f.L()->rclass[0] = 25;
        ThrRun t;
        EXPECT_EQ(t.run(f), 1);
        EXPECT_EQ(t.at(f, 0), INT_MAX);
        EXPECT_EQ(t.ubat(f, 0), 2147483000);
        EXPECT_EQ(t.at(f, 1), 0);
    }
}

/* Every feasible point of a random tight integer equality row puts each
 * column at its lower bound or at its threshold or above. */
TEST(Thresholds, EnumeratedRowsNeverCutOff)
{
    std::mt19937 rng(2024);
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int raised = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const bool shape36 = trial % 2 == 1;
        const int n = uni(2, 5);
        std::vector<double> a(n), lb(n), ub(n);
        std::string vt(n, 'I');
        for (int j = 0; j < n; ++j) {
            const bool bin = shape36 ? j + 1 < n : uni(0, 3) == 0;
            if (bin) {
                vt[j] = 'B', lb[j] = 0, ub[j] = 1;
                a[j] = shape36 ? (uni(0, 1) ? 1 : -1) : uni(1, 5) * (uni(0, 1) ? 1 : -1);
            } else {
                lb[j] = uni(0, 2), ub[j] = uni(static_cast<int>(lb[j]), 6);
                a[j] = uni(shape36 ? 2 : 1, 5) * (uni(0, 1) ? 1 : -1);
            }
        }
        double rhs = 0.0;
        for (int j = 0; j < n; ++j) rhs += a[j] * lb[j];
        Fx f(int_row(a, rhs, lb, ub, vt));
        f.L()->rclass[0] = shape36 ? 36 : 25;
        ThrRun t;
        t.run(f);
        for (int j = 0; j < n; ++j) raised += t.at(f, j) > lb[j];
        std::vector<int> x(n);
        for (int j = 0; j < n; ++j) x[j] = static_cast<int>(lb[j]);
        while (true) {
            double act = 0.0;
            for (int j = 0; j < n; ++j) act += a[j] * x[j];
            if (act == rhs) {
                for (int j = 0; j < n; ++j)
                    ASSERT_TRUE(x[j] == lb[j] || x[j] >= t.at(f, j))
                        << "trial " << trial << " column " << j << " value " << x[j] << " threshold " << t.at(f, j);
            }
            int j = 0;
            while (j < n && x[j] == ub[j]) x[j] = static_cast<int>(lb[j]), ++j;
            if (j == n) break;
            ++x[j];
        }
    }
    EXPECT_GT(raised, 50);
}

/* ---- implied equality rows ---- */

struct EqRun {
    std::vector<int> work;
    int neq = -1;
    void run(Fx &f)
    {
        work.assign(f.n, -99);
        lpdata_rowcla_eq(f.L(), f.L()->rclass, f.L()->colcla, f.I()->nint, f.I()->ilb, f.I()->iub, 1e-7, 1e-10,
                         f.I()->col2int, f.I()->intcol, &neq, nullptr, f.d.cost.data(), f.d.lb.data(), f.d.ub.data(),
                         f.d.rhs.data(), work.data());
    }
};

bool marked(Fx &f, int i) { return (f.L()->rflag[i] & LPD_RF_ASEQ) != 0; }

Dense gub(std::vector<double> cost, int sense = 1)
{
    Dense d;
    d.sense = sense;
    d.cost = std::move(cost);
    d.a = {{1, 1}};
    d.types = "L";
    d.rhs = {1};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "BB";
    return d;
}

TEST(ImpliedEqualities, VoteRows)
{
    struct Case {
        const char *name;
        Dense d;
        bool want;
    };
    Dense second = gub({0, 0});
    second.cost.push_back(0);
    second.a = {{1, 1, 0}, {0, 1, 1}};
    second.types = "LL";
    second.rhs = {1, 1};
    second.lb.push_back(0), second.ub.push_back(1);
    second.vartypes = "BBB";
    Dense equality = second;
    equality.a = {{1, 1, 0}, {1, 0, 1}};
    equality.types = "LE";
    const std::vector<Case> cases = {
        {"GUB of two free binaries", gub({0, 0}), true},
        {"a cost that opposes raising", gub({1, 0}), false},
        {"a cost that opposes keeping low", gub({-1, 0}), false},
        {"maximising turns a cost of +1 into -1", gub({1, 0}, -1), false},
        {"a column with a second up-lock", second, false},
        {"a column with an entry in an equality row", equality, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fx f(c.d);
        ASSERT_EQ(f.L()->rclass[0], 3);
        EqRun r;
        r.run(f);
        EXPECT_EQ(marked(f, 0), c.want);
        EXPECT_EQ(r.neq, c.want ? 1 : 0);
    }
    {
        // an excluded column keeps the row unmarked even at a zero coefficient, and a stale mark goes
        Dense d = gub({0, 0});
        d.a = {{1, 1}, {0, 1}};
        d.types = "LE";
        d.rhs = {1, 0};
        d.ub = {1, 1};
        Fx f(d);
        f.L()->rflag[1] |= LPD_RF_ASEQ;
        EqRun r;
        r.run(f);
        EXPECT_FALSE(marked(f, 0));
        EXPECT_FALSE(marked(f, 1));
        EXPECT_EQ(r.work[1], -2);
        const lmat *ar = f.L()->arow;
        for (int q = ar->adjlist[0]; q < ar->adjlist[1]; ++q)
            if (ar->subs[q] == 1) ar->vals[q] = 0.0;
        r.run(f);
        EXPECT_FALSE(marked(f, 0));
        for (int cls : {2, 5, 7, 16}) {
            Fx g(gub({0, 0}));
            g.L()->colcla[1] = static_cast<int16_t>(cls);
            r.run(g);
            EXPECT_FALSE(marked(g, 0)) << "class " << cls;
            EXPECT_EQ(r.work[1], -2);
        }
    }
}

TEST(ImpliedEqualities, SingletonAndIntegerColumnRows)
{
    {
        // 3 b1 + 2 b2 + s <= 5 with a continuous singleton s in [0, 10]
        Dense d;
        d.cost = {0, 0, 0};
        d.a = {{3, 2, 1}};
        d.types = "L";
        d.rhs = {5};
        d.lb = {0, 0, 0};
        d.ub = {1, 1, 10};
        d.vartypes = "BBC";
        for (const auto &[ub, rhs, want] : {std::tuple{10.0, 5.0, true}, {4.0, 5.0, false}, {10.0, 5.5, false}}) {
            Dense e = d;
            e.ub[2] = ub;
            e.rhs[0] = rhs;
            Fx f(e);
            ASSERT_EQ(f.L()->rclass[0], 9);
            EqRun r;
            r.run(f);
            EXPECT_EQ(marked(f, 0), want) << "ub " << ub << " rhs " << rhs;
        }
        // a fixed column is a second candidate: no singleton, whatever it is fixed at
        Dense g;
        g.cost = {0, 0, 0};
        g.a = {{1, 1, -5}};
        g.types = "L";
        g.rhs = {0};
        g.lb = {0, 0, 1};
        g.ub = {1, 10, 1};
        g.vartypes = "BCC";
        Fx f(g);
        f.L()->rclass[0] = 9;
        EqRun r;
        r.run(f);
        EXPECT_FALSE(marked(f, 0));
    }
    {
        // x (cost 5) has one down entry, in the class-3 row -x + z <= 0, and up entries elsewhere;
        // z pays 1 to rise, so the vote fails and only the integer-column pass marks the row
        Dense d;
        d.cost = {5, 1, 0, 0};
        d.a = {{-1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}};
        d.types = "LLL";
        d.rhs = {0, 1, 1};
        d.lb.assign(4, 0);
        d.ub.assign(4, 1);
        d.vartypes = "BBBB";
        struct Case {
            int sense;
            double cx, cz;
            bool want;
            int neq;
        };
        for (const Case &c : {Case{1, 5, 1, true, 1}, Case{1, 0, 1, false, 0}, Case{-1, -5, -1, true, 1},
                              Case{1, 5, 0, true, 1}}) {
            Dense e = d;
            e.sense = c.sense;
            e.cost[0] = c.cx, e.cost[1] = c.cz;
            Fx f(e);
            ASSERT_EQ(f.L()->rclass[0], 3);
            EqRun r;
            r.run(f);
            EXPECT_EQ(marked(f, 0), c.want) << c.sense << " " << c.cx << " " << c.cz;
            EXPECT_EQ(r.neq, c.neq);
            EXPECT_EQ(r.work[0], 1);
        }
    }
}

/* The optimum of a tiny MIP by enumerating its binaries, the continuous
 * part solved by KXoptimize; +-inf sense-adjusted when infeasible. */
double enumerate(KXmodel model, int nb, int n, int sense)
{
    double best = sense * 1e30;
    std::vector<int> cols(nb);
    for (int j = 0; j < nb; ++j) cols[j] = j;
    for (int mask = 0; mask < (1 << nb); ++mask) {
        std::vector<double> v(nb);
        for (int j = 0; j < nb; ++j) v[j] = (mask >> j) & 1;
        KXmodifyLowerBounds(model, nb, cols.data(), v.data());
        KXmodifyUpperBounds(model, nb, cols.data(), v.data());
        int status = 0;
        if (KXoptimize(model, KX_METHOD_DSIMPLEX, &status) != 0) continue;
        if (status != KX_STATUS_OPTIMAL && status != KX_STATUS_BASIC_OPTIMAL) continue;
        double z = 0.0;
        KXgetInfo(model, KX_DINFO_POBJ, &z);
        if (sense * z < sense * best) best = z;
    }
    (void)n;
    return best;
}

TEST(ImpliedEqualities, TinyMipsKeepTheirOptimum)
{
    std::mt19937 rng(77);
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int checked = 0;
    for (int trial = 0; trial < 4000 && checked < 60; ++trial) {
        const int nb = uni(2, 6), nc = uni(0, 2), n = nb + nc, m = uni(1, 5);
        Dense d;
        d.sense = uni(0, 1) ? 1 : -1;
        for (int j = 0; j < n; ++j) d.cost.push_back(uni(0, 1) ? 0 : uni(-3, 3));
        d.vartypes = std::string(nb, 'B') + std::string(nc, 'C');
        d.lb.assign(n, 0.0);
        for (int j = 0; j < n; ++j) d.ub.push_back(j < nb ? 1.0 : uni(1, 5));
        for (int i = 0; i < m; ++i) {
            std::vector<double> row(n, 0.0);
            const bool unit = uni(0, 1);
            for (int j = 0; j < n; ++j)
                if (uni(0, 2) == 0) row[j] = unit && j < nb ? (uni(0, 3) ? 1 : -1) : uni(-3, 3);
            d.a.push_back(row);
            d.types += "LLLGGE"[uni(0, 5)];
            d.rhs.push_back(unit ? uni(0, 1) * (d.types.back() == 'G' ? -1 : 1) + uni(0, 1) : uni(-2, 6));
        }
        Fx f(d, true, false);
        if (f.infeas) continue;
        EqRun r;
        r.run(f);
        if (r.neq == 0) continue;
        ++checked;
        const double orig = enumerate(f.model, nb, n, d.sense);
        Dense e = d;
        for (int i = 0; i < m; ++i)
            if (marked(f, i)) e.types[i] = 'E';
        mipfx::Model eq;
        ASSERT_EQ(eq.load(e), 0);
        const double with_eq = enumerate(eq, nb, n, d.sense);
        ASSERT_NEAR(with_eq, orig, 1e-6 * (1 + std::fabs(orig))) << "trial " << trial << ": rows " << e.types;
    }
    EXPECT_GE(checked, 30);
}

}  // namespace
