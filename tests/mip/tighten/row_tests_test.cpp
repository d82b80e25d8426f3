/* Row infeasibility tests: the quick and scaled tiers, protected classes,
 * redundant rows marked and reported, dropped GUB rows handing their
 * columns over, and a brute check on random node boxes of real models
 * with drifted incremental activities. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mip/nodes/node_test_support.h"
#include "mip/tighten/tighten.h"

namespace {

struct Rows {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> out;
    explicit Rows(const mipfx::Dense &d)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        for (int i = 0; i < b->lpdata.m; ++i) {
            b->lpdata.rclass[i] = 0;
            b->lpdata.rflag[i] &= ~LPD_RF_INTCOEF;
        }
        out.assign(b->lpdata.m, 7);
    }
    lpdata *lp() { return &b->lpdata; }
    int test(int mark = 0, bool with_out = true)
    {
        return bnb_test_infeas_rows(b.get(), lp(), with_out ? out.data() : nullptr, b->col_lb, b->col_ub, mark, 1e-7,
                                    1e-10);
    }
    int test_gub(int keep, int drop = 1)
    {
        return bnb_test_infeas_rows_gub(b.get(), lp(), out.data(), b->col_lb, b->col_ub, keep, 1e-7, 1e-10, drop);
    }
};

/* One row over columns x0 (continuous, [lo, hi]) and x1 (binary). */
mipfx::Dense one_row(double a0, char type, double rhs, double lo, double hi, double a1 = 0)
{
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{a0, a1}};
    d.types = std::string(1, type);
    d.rhs = {rhs};
    d.lb = {lo, 0};
    d.ub = {hi, 1};
    d.vartypes = "CB";
    return d;
}

TEST(RowTests, EqualityRowTiers)
{
    /* minimum activity 1e-6 above the rhs, w = 100: the scaled tolerance
     * 1.1e-6 accepts it; a protected class takes no second chance */
    struct Case {
        int cls;
        int want;
    };
    for (const Case &c : {Case{0, 0}, Case{3, -1}, Case{26, -1}}) {
        Rows r(one_row(1, 'E', 100 - 1e-6, 100, 100));
        r.lp()->rclass[0] = static_cast<uint8_t>(c.cls);
        EXPECT_EQ(r.test(1), c.want) << c.cls;
        if (c.want == 0) {
            EXPECT_EQ(r.lp()->rclass[0], 10); /* fixed width: marked */
        }
    }
    /* beyond the scaled tolerance: infeasible, as the complement of its index */
    Rows far(one_row(1, 'E', 100 - 1e-5, 100, 100));
    EXPECT_EQ(far.test(), -1);
    /* an equality with an unbounded entry is not tested */
    Rows open(one_row(1, 'E', -5, 0, 1e30));
    EXPECT_EQ(open.test(), 0);
}

TEST(RowTests, RedundantDroppedAndNonlinearRows)
{
    mipfx::Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    d.types = "LGLG";
    d.rhs = {20, 0, -5, 50};
    d.lb = {0, 0, 0};
    d.ub = {10, 1, 1};
    d.vartypes = "IBB";
    Rows r(d);
    r.lp()->rtype[1] = LPD_ROW_N;        /* dropped by sense */
    r.lp()->rflag[2] |= LPD_RF_REMOVED;  /* dropped by flag (row 2 itself infeasible) */
    r.lp()->rflag[3] |= LPD_RF_NONLIN;   /* never tested (infeasible too) */
    EXPECT_EQ(r.test(1), 0);
    EXPECT_EQ(r.out, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(r.lp()->rclass[0], 10); /* redundant and marked */
    EXPECT_EQ(r.lp()->rclass[1], 10);
    EXPECT_EQ(r.lp()->rclass[2], 10);
    EXPECT_NE(r.lp()->rclass[3], 10);
    /* later calls skip the marked row and report it */
    r.lp()->rflag[0] |= LPD_RF_UNSAFE;
    std::fill(r.out.begin(), r.out.end(), 5);
    EXPECT_EQ(r.test(0), 0);
    EXPECT_EQ(r.out[0], 1);
    /* without mark nothing is marked */
    Rows plain(d);
    EXPECT_EQ(plain.test(0), -1 - 2); /* row 2 infeasible: x1 + x2 <= -5 */
    EXPECT_EQ(plain.out[0], 1);
    EXPECT_EQ(plain.out[3], 7); /* after the stopping row: untouched */
    EXPECT_NE(plain.lp()->rclass[0], 10);
}

TEST(RowTests, GubRowsDroppedToTheKeptRow)
{
    mipfx::Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 1, 0}, {1, 1, 1}};
    d.types = "LL";
    d.rhs = {1.5, 1.5};
    d.lb = {0, 0, 0};
    d.ub = {1, 0, 0}; /* both rows: activity at most 1, slack 0.5 */
    d.vartypes = "BBB";
    Rows r(d);
    r.lp()->rclass[0] = r.lp()->rclass[1] = 3;
    std::vector<int> gub(r.lp()->n + r.lp()->m, 0);
    gub[0] = 1;  /* x0 in row 0 as itself */
    gub[1] = ~0; /* x1 in row 0 complemented */
    gub[2] = 2;  /* x2 in row 1 */
    r.b->gub_row_of_col = gub.data();
    EXPECT_EQ(r.test_gub(1), 1);
    EXPECT_EQ(r.lp()->rtype[0], LPD_ROW_N);
    EXPECT_EQ(r.lp()->rclass[0], 10);
    EXPECT_TRUE(r.lp()->rflag[0] & LPD_RF_REMOVED);
    EXPECT_EQ(r.lp()->rtype[1], LPD_ROW_L); /* the kept row stays */
    EXPECT_EQ(gub[0], 2);
    EXPECT_EQ(gub[1], ~1);
    EXPECT_EQ(gub[2], 2);
    mipfx::LPData data(r.model);
    EXPECT_EQ(data.rt[0], 'N');
    EXPECT_EQ(r.out[0], 1);
    r.b->gub_row_of_col = nullptr;
    /* without drop nothing is dropped */
    Rows keep(d);
    keep.lp()->rclass[0] = keep.lp()->rclass[1] = 3;
    EXPECT_EQ(keep.test_gub(1, 0), 0);
    EXPECT_EQ(keep.lp()->rtype[0], LPD_ROW_L);
}

TEST(RowTests, SmallGreaterRowsHaveNoSecondChanceInGubVariants)
{
    /* 50 x0 >= 50 + 5e-7 with x0 fixed at 1: fails the quick test, passes
     * the scaled one (w = 50) */
    Rows r(one_row(50, 'G', 50 + 5e-7, 1, 1));
    EXPECT_EQ(r.test(), 0);
    EXPECT_EQ(r.test_gub(-1, 0), -1);
    EXPECT_EQ(bnb_test_infeas_j_gub(r.b.get(), 0, r.lp(), r.out.data(), r.b->col_lb, r.b->col_ub, 1e-7, 1e-10, -1, 0),
              -1);
}

/* Activity range of row i from scratch under the integer bounds. */
void scratch_range(const bnb &b, const mipfx::LPData &d, std::vector<double> &lo, std::vector<double> &hi)
{
    lo.assign(d.m, 0.0);
    hi.assign(d.m, 0.0);
    for (int j = 0; j < d.n; ++j) {
        const int k = b.ipdata.col2int[j];
        const double l = k >= 0 ? b.ipdata.ilb[k] : b.col_lb[j];
        const double u = k >= 0 ? b.ipdata.iub[k] : b.col_ub[j];
        for (int p = d.beg[j]; p < d.beg[j] + d.len[j]; ++p) {
            const double a = d.val[p];
            const int i = d.row[p];
            lo[i] += a > 0 ? (l <= -1e28 ? -1e30 : a * l) : (u >= 1e28 ? -1e30 : a * u);
            hi[i] += a > 0 ? (u >= 1e28 ? 1e30 : a * u) : (l <= -1e28 ? 1e30 : a * l);
        }
    }
}

TEST(RowTests, VerdictsAgreeWithScratchOnRandomNodeBoxes)
{
    int infeasible_seen = 0, redundant_seen = 0;
    for (const char *file : {"miplib3/p0033.mps.gz", "miplib3/vpm1.mps.gz", "miplib3/flugpl.mps.gz"}) {
        mipfx::Model model;
        ASSERT_EQ(model.read(file), 0);
        const mipfx::LPData d(model);
        std::mt19937 rng(11);
        for (int trial = 0; trial < 100; ++trial) {
            bnbfx::Bnb b;
            ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
            lpdata &lp = b->lpdata;
            for (int i = 0; i < lp.m; ++i) {
                lp.rclass[i] = 0;
                lp.rflag[i] &= ~LPD_RF_INTCOEF;
            }
            /* a random node box, applied incrementally */
            const double share = 0.05 + 0.1 * (trial % 5);
            for (int k = 0; k < b->ipdata.nint; ++k) {
                if (std::uniform_real_distribution<double>(0, 1)(rng) > share) continue;
                const int j = b->ipdata.intcol[k];
                int &l = b->ipdata.ilb[k], &u = b->ipdata.iub[k];
                const int lo = std::max(l, -5), hi = std::min(u, lo + 10);
                if (hi < lo) continue;
                const int v = std::uniform_int_distribution<int>(lo, hi)(rng);
                if (rng() % 2) {
                    lpdata_update_row_lbound(&lp, j, l, v);
                    l = v;
                    if (u < l) {
                        lpdata_update_row_ubound(&lp, j, u, v);
                        u = v;
                    }
                } else {
                    lpdata_update_row_ubound(&lp, j, u, v);
                    u = v;
                    if (l > u) {
                        lpdata_update_row_lbound(&lp, j, l, v);
                        l = v;
                    }
                }
            }
            /* incremental drift */
            for (int i = 0; i < lp.m; ++i) {
                lp.rres_min[i] += (rng() % 2 ? 1e-9 : -1e-9);
                lp.rres_max[i] += (rng() % 2 ? 1e-9 : -1e-9);
            }
            std::vector<int> out(lp.m, 0);
            const int r = bnb_test_infeas_rows(b.get(), &lp, out.data(), b->col_lb, b->col_ub, 0, 1e-7, 1e-10);
            std::vector<double> lo, hi;
            scratch_range(b.b, d, lo, hi);
            const int stop = r < 0 ? -1 - r : lp.m;
            if (r < 0) {
                ASSERT_GE(r, -lp.m) << file;
                const int i = -1 - r;
                const char t = d.rt[i];
                const double qt = (std::fabs(d.b[i]) + 1) * 1e-7;
                const bool infeas = ((t == 'L' || t == 'E') && lo[i] > d.b[i] + qt) ||
                                    ((t == 'G' || t == 'E') && hi[i] < d.b[i] - qt);
                EXPECT_TRUE(infeas) << file << " row " << i << " [" << lo[i] << ", " << hi[i] << "] " << t << " "
                                    << d.b[i];
                ++infeasible_seen;
            }
            for (int i = 0; i < stop; ++i) {
                if (!out[i]) continue;
                ++redundant_seen;
                const char t = d.rt[i];
                if (t == 'L') {
                    EXPECT_LE(hi[i], d.b[i] + 1e-7 * (1 + std::fabs(d.b[i]))) << file << " row " << i;
                }
                if (t == 'G') {
                    EXPECT_GE(lo[i], d.b[i] - 1e-7 * (1 + std::fabs(d.b[i]))) << file << " row " << i;
                }
            }
        }
    }
    EXPECT_GT(infeasible_seen, 10);
    EXPECT_GT(redundant_seen, 10);
}

}  // namespace
