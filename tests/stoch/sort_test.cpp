#include "stoch/sort.h"

#include "env/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using VI = std::vector<int>;
using VD = std::vector<double>;

TEST(Sort, RecursiveQuicksortsOrderEntriesAcrossArrays) {
  VD d = {0.25, 0.9, 0.23, 0.14};
  VI a = {2, 1, 2, 1}, b = {5, 9, 3, 4};
  XSP_qsort_DII(d.data(), a.data(), b.data(), 0, 3);
  EXPECT_EQ(a, (VI{1, 1, 2, 2}));
  EXPECT_EQ(b, (VI{4, 9, 3, 5}));
  EXPECT_EQ(d, (VD{0.14, 0.9, 0.23, 0.25}));

  VI c = {7, 8, 9}, k = {3, 1, 2};
  XSP_qsort_II(c.data(), k.data(), 1, 2); /* only positions 1..2 */
  EXPECT_EQ(k, (VI{3, 1, 2}));
  XSP_qsort_II(c.data(), k.data(), 0, 2);
  EXPECT_EQ(k, (VI{1, 2, 3}));
  EXPECT_EQ(c, (VI{8, 9, 7}));
}

TEST(Sort, ExplicitStackSortsAndHeapSorts) {
  VI comp = {10, 20, 30}, key = {3, 1, 2};
  XSP_nqsort_II(comp.data(), key.data(), 3);
  EXPECT_EQ(key, (VI{1, 2, 3}));
  EXPECT_EQ(comp, (VI{20, 30, 10}));

  VI hc = {10, 20, 30, 40, 50}, hk = {4, 2, 5, 1, 3};
  XSP_hsort_II(hc.data(), hk.data(), 5);
  EXPECT_EQ(hk, (VI{1, 2, 3, 4, 5}));
  EXPECT_EQ(hc, (VI{40, 20, 50, 10, 30}));
  VI hc2 = {10, 20, 30, 40, 50}, hk2 = {4, 2, 5, 1, 3};
  XSP_hsort_IIx(hc2.data(), hk2.data(), 5);
  EXPECT_EQ(hk2, hk);
  EXPECT_EQ(hc2, hc);
  VI one = {5};
  XSP_hsort_I(one.data(), 0u);
  XSP_nqsort_I(one.data(), 1);
  EXPECT_EQ(one, VI{5});
}

TEST(Sort, ExplicitStackHandlesSortedEqualAndRandomInputs) {
  const int n = 10000;
  VI asc(n), eq(n, 7), comp(n);
  for (int i = 0; i < n; ++i) asc[i] = i;
  XSP_nqsort_I(asc.data(), n);
  EXPECT_TRUE(XSP_isSorted(asc.data(), n, 1));
  EXPECT_LE(kxi_test_nqsort_depth(), 2);
  XSP_nqsort_II(comp.data(), eq.data(), n);
  EXPECT_TRUE(XSP_isSorted(eq.data(), n, 1));
  EXPECT_LE(kxi_test_nqsort_depth(), 2);

  const int big = 1000000;
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  VD key(big);
  VI idx(big);
  for (int i = 0; i < big; ++i) {
    key[i] = u(gen);
    idx[i] = i;
  }
  VD orig = key;
  XSP_nqsort_ID(idx.data(), key.data(), big);
  EXPECT_LE(kxi_test_nqsort_depth(), 32);
  for (int i = 0; i + 1 < big; ++i) ASSERT_LE(key[i], key[i + 1]);
  for (int i = 0; i < big; i += 997) ASSERT_EQ(orig[idx[i]], key[i]);
}

TEST(Sort, BucketSortsAreStableAndFailCleanly) {
  VI keys = {3, 1, 2, 1, 3}, idx = {0, 1, 2, 3, 4};
  EXPECT_EQ(XSP_bucketindex(3, 5, keys.data(), idx.data()), 0);
  EXPECT_EQ(idx, (VI{1, 3, 2, 0, 4}));

  VI key = {1, 0, 1, 0}, comp = {0, 1, 2, 3};
  EXPECT_EQ(XSP_bucketsort_II(comp.data(), key.data(), 4, 1), 0);
  EXPECT_EQ(key, (VI{0, 0, 1, 1}));
  EXPECT_EQ(comp, (VI{1, 3, 0, 2}));

  for (int k : {1, 2}) {
    VI a = {2, 0, 1}, c = {5, 6, 7};
    kxi_test_fail_alloc_from(k);
    EXPECT_EQ(XSP_bucketsort_II(c.data(), a.data(), 3, 2), 2001);
    EXPECT_EQ(XSP_bucketsort(2, 3, a.data()), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(a, (VI{2, 0, 1}));
    EXPECT_EQ(c, (VI{5, 6, 7}));
  }
}

TEST(Sort, TestsAndComparisons) {
  VI a = {1, 1, 2}, b = {3, 3, 1}, c = {1, 2, 1};
  EXPECT_EQ(XSP_isSorted(a.data(), 3, 1), 1);
  EXPECT_EQ(XSP_isSorted(b.data(), 3, 0), 1);
  EXPECT_EQ(XSP_isSorted(c.data(), 3, 1), 0);
  EXPECT_EQ(XSP_isSorted(c.data(), 3, 0), 0);
  double l[2] = {1, 2}, r[2] = {2, 1};
  EXPECT_EQ(XSP_vector_GE(l, r, 2), 0);
  EXPECT_EQ(XSP_vector_LE(l, r, 2), 0);
  EXPECT_EQ(XSP_vector_GE(l, r, 0), 1);
  double nan = std::nan(""), z = 0.0, mz = -0.0, one = 1.0;
  EXPECT_EQ(XSP_compareDoubles(&nan, &one), 0);
  EXPECT_EQ(XSP_compareDoubles(&z, &mz), 0);
  EXPECT_EQ(XSP_compareDoubles(&one, &z), 1);
}

TEST(Sort, IndexSortsRanksAndPercentiles) {
  VD x = {2.5, -1, 2.5, 0};
  VI idx(4);
  XSP_nqindex(idx.data(), 4, KXI_CompAscend_D, x.data());
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 3);

  VI q = {9, 9, 5, 1, 7};
  XSP_qindex(q.data(), 1, 3, [](const void *a, const void *b, void *) {
    return *(const int *)a - *(const int *)b; }, nullptr);
  EXPECT_EQ(q, (VI{9, 1, 5, 9, 7}));

  std::vector<int> vals(1000), perm(1000);
  for (int i = 0; i < 1000; ++i) vals[i] = (i * 7919) % 1000;
  auto three_way = [](const void *a, const void *b, void *u) {
    const int *v = (const int *)u;
    int x1 = v[*(const int *)a - 1], x2 = v[*(const int *)b - 1];
    return (x1 > x2) - (x1 < x2);
  };
  EXPECT_EQ(XSP_nqindex2(perm.data(), 1000, three_way, vals.data()), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(vals[perm[i]], i);

  const VD xd = {3, 1, 2, 1, 3};
  const VI xi = {3, 1, 2, 1, 3};
  VI order(5), rank(5);
  EXPECT_EQ(XSP_getRank_DI(xd.data(), 5, order.data(), rank.data()), 0);
  EXPECT_EQ(order, (VI{3, 1, 2, 0, 4}));
  EXPECT_EQ(rank, (VI{3, 1, 2, 0, 4}));
  for (int maxval : {-2147483647 - 1, 3}) {
    EXPECT_EQ(XSP_getRank_II(xi.data(), 5, order.data(), rank.data(), maxval), 0);
    EXPECT_EQ(order, (VI{1, 3, 2, 0, 4}));
    EXPECT_EQ(rank, (VI{3, 0, 2, 1, 4}));
  }
  VD rd(5);
  EXPECT_EQ(XSP_getRank_DD(xd.data(), 5, rd.data()), 0);
  EXPECT_EQ(rd, (VD{3.5, 0.5, 2, 0.5, 3.5}));
  EXPECT_EQ(XSP_getRank_DI(xd.data(), 5, nullptr, nullptr), 0);

  const VI four = {40, 10, 30, 20};
  VI pct(4);
  EXPECT_EQ(XSP_getPercentile_II(four.data(), 4, pct.data(), 40), 0);
  EXPECT_EQ(pct, (VI{87, 12, 62, 37}));
  const VI three = {1, 2, 3};
  VI p3(3);
  EXPECT_EQ(XSP_getPercentile_II(three.data(), 3, p3.data(), 3), 0);
  EXPECT_EQ(p3, (VI{16, 50, 83}));

  EXPECT_EQ(XSP_getRank_DI(nullptr, 5, nullptr, nullptr), 2010);
  EXPECT_EQ(XSP_getRank_II(nullptr, 5, order.data(), nullptr, 3), 2010);
  EXPECT_EQ(XSP_getRank_DD(nullptr, 5, rd.data()), 2010);
  EXPECT_EQ(XSP_getPercentile_II(nullptr, 5, pct.data(), 3), 2010);
  EXPECT_EQ(XSP_getRank_DD(xd.data(), 0, nullptr), 0);
}

}  // namespace
