/* Index sorts with a caller comparison (insertion-finishing variant),
 * ranks and percentiles. */
#include "stoch/sort.h"

#include "env/memory.h"

extern "C" {

int KXI_CompAscend_D(const void *a, const void *b, void *x) {
  const double *v = (const double *)x;
  return v[*(const int *)a] > v[*(const int *)b] ? 1 : -1;
}

int KXI_CompAscend_I1(const void *a, const void *b, void *x) {
  const int *v = (const int *)x;
  return v[*(const int *)a - 1] > v[*(const int *)b - 1] ? 1 : -1;
}

int XSP_nqindex2(int *idx, int n, XSP_IndexCompare cmp, void *user) {
  if (n <= 0) return 0;
  for (int k = 0; k < n; ++k) idx[k] = k + 1;
  int *e = idx - 1; /* e[p] is the entry at 1-based position p */
  auto sw = [&](int p, int q) {
    int x = e[p];
    e[p] = e[q];
    e[q] = x;
  };
  int sl[32], sr[32];
  int top = 0;
  int l = 1, r = n + 1;
  for (;;) {
    if (r - l >= 8) {
      sw(l + (r - l) / 2, l);
      if (cmp(&e[l + 1], &e[r - 1], user) > 0) sw(l + 1, r - 1);
      if (cmp(&e[l], &e[r - 1], user) > 0) sw(l, r - 1);
      if (cmp(&e[l + 1], &e[l], user) > 0) sw(l + 1, l);
      int i = l + 1, j = r - 1;
      for (;;) {
        ++i;
        while (cmp(&e[i], &e[l], user) < 0) ++i;
        --j;
        while (cmp(&e[j], &e[l], user) > 0) --j;
        if (i > j) break;
        sw(i, j);
      }
      sw(l, j);
      /* left [l, j), right [i, r) */
      if (top >= 32) return 1;
      if (j - l > r - i) {
        sl[top] = l;
        sr[top] = j;
        ++top;
        l = i;
      } else {
        sl[top] = i;
        sr[top] = r;
        ++top;
        r = j;
      }
    } else {
      for (int p0 = l + 1; p0 < r; ++p0)
        for (int p = p0; p > l && cmp(&e[p - 1], &e[p], user) > 0; --p) sw(p - 1, p);
      if (top == 0) break;
      --top;
      l = sl[top];
      r = sr[top];
    }
  }
  for (int k = 0; k < n; ++k) idx[k] -= 1;
  return 0;
}

int XSP_getRank_DI(const double *x, int n, int *idx, int *rank) {
  if (!x) return 2010;
  if (n <= 0) return 0;
  int *work = nullptr;
  double *copy = nullptr;
  if (!idx) {
    if (IntMalloc(&work, (uint64_t)n, __FILE__, __LINE__) != 0) return 2001;
    idx = work;
  }
  if (DoubleMalloc(&copy, (uint64_t)n, __FILE__, __LINE__) != 0) {
    KXI_Free(&work);
    return 2001;
  }
  for (int k = 0; k < n; ++k) {
    idx[k] = k;
    copy[k] = x[k];
  }
  XSP_nqsort_ID(idx, copy, n);
  if (rank)
    for (int k = 0; k < n; ++k) rank[idx[k]] = k;
  KXI_Free(&copy);
  KXI_Free(&work);
  return 0;
}

int XSP_getRank_II(const int *x, int n, int *idx, int *rank, int maxval) {
  if (!x) return 2010;
  if (n <= 0) return 0;
  int *copy = nullptr;
  if (IntMalloc(&copy, (uint64_t)n, __FILE__, __LINE__) != 0) return 2001;
  for (int k = 0; k < n; ++k) {
    copy[k] = x[k];
    idx[k] = k;
  }
  if (maxval == -2147483647 - 1) {
    maxval = copy[0];
    for (int k = 1; k < n; ++k)
      if (copy[k] > maxval) maxval = copy[k];
  }
  int rc = XSP_bucketindex(maxval, n, copy, idx);
  if (rc != 0) {
    KXI_Free(&copy);
    return rc;
  }
  if (rank)
    for (int k = 0; k < n; ++k) rank[idx[k]] = k;
  KXI_Free(&copy);
  return 0;
}

static int cmp_int_asc(const void *a, const void *b, void *x) {
  const int *v = (const int *)x;
  return v[*(const int *)a] > v[*(const int *)b] ? 1 : -1;
}

int XSP_getRank_IIa(const int *x, int n, int *idx, int *rank) {
  if (!x) return 2010;
  XSP_nqindex(idx, n, cmp_int_asc, (void *)x);
  if (rank && n > 0)
    for (int k = 0; k < n; ++k) rank[idx[k]] = k;
  return 0;
}

int XSP_getRank_DD(const double *x, int n, double *rank) {
  if (!x) return 2010;
  if (n <= 0) return 0;
  int *idx = nullptr;
  double *copy = nullptr;
  if (IntMalloc(&idx, (uint64_t)n, __FILE__, __LINE__) != 0) return 2001;
  if (DoubleMalloc(&copy, (uint64_t)n, __FILE__, __LINE__) != 0) {
    KXI_Free(&idx);
    return 2001;
  }
  for (int k = 0; k < n; ++k) {
    idx[k] = k;
    copy[k] = x[k];
  }
  XSP_nqsort_ID(idx, copy, n);
  for (int k = 0; k < n; ++k) rank[idx[k]] = k;
  for (int i = 0; i < n;) {
    int h = i + 1;
    while (h < n && x[idx[h]] == x[idx[i]]) ++h;
    if (h - i > 1)
      for (int k = i; k < h; ++k) rank[idx[k]] = i + (h - i - 1) * 0.5;
    i = h;
  }
  KXI_Free(&copy);
  KXI_Free(&idx);
  return 0;
}

}  // extern "C"

/* Order of x by XSP_getRank_II, then the percentile of each sorted
 * position in single precision. */
template <class Out>
static int percentiles(const int *x, int n, int maxval, const Out &out) {
  if (!x) return 2010;
  if (n <= 0) return 0;
  int *order = nullptr;
  if (IntMalloc(&order, (uint64_t)n, __FILE__, __LINE__) != 0) return 2001;
  int rc = XSP_getRank_II(x, n, order, nullptr, maxval);
  if (rc != 0) {
    KXI_Free(&order);
    return rc;
  }
  for (int s = 0; s < n; ++s) {
    float q = ((float)s + 0.5f) / (float)n;
    out(order[s], (double)q);
  }
  KXI_Free(&order);
  return 0;
}

extern "C" {

int XSP_getPercentile_ID(const int *x, int n, double *pct, int maxval) {
  return percentiles(x, n, maxval, [&](int i, double q) { pct[i] = q; });
}

int XSP_getPercentile_II(const int *x, int n, int *pct, int maxval) {
  return percentiles(x, n, maxval, [&](int i, double q) { pct[i] = (int)(q * 100.0); });
}

}  // extern "C"
