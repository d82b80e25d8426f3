/* Exchange routines, recursive quicksorts and quicksorts with an explicit
 * stack.  The first entry of each range is the pivot; equal keys are not
 * kept in input order. */
#include "stoch/sort.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
thread_local int g_nqsort_depth = 0;
#endif

/* Recursive quicksort over first..last; less(i, j) compares the keys of
 * entries i and j, swap(i, j) exchanges them in every array. */
template <class Less, class Swap>
void quick_range(int first, int last, const Less &less, const Swap &swap) {
  while (first < last) {
    swap(first, first + (last - first) / 2);
    int last_small = first;
    for (int i = first + 1; i <= last; ++i) {
      if (less(i, first)) {
        ++last_small;
        swap(last_small, i);
      }
    }
    swap(first, last_small);
    quick_range(first, last_small - 1, less, swap);
    first = last_small + 1;
  }
}

/* Quicksort with an explicit stack of half-open ranges.  The Entry type
 * holds one entry across all arrays: load(i) reads it, store(i, e) writes
 * it, ge(i, e) / le(i, e) compare entry i's key with the held key. */
template <class Load, class Store, class Ge, class Le>
void quick_stack(int n, const Load &load, const Store &store, const Ge &ge, const Le &le) {
  int begin[300];
  int end[300];
  int t = 0;
  begin[0] = 0;
  end[0] = n;
#if defined(KORVA_TEST_HOOKS)
  int deepest = 0;
#endif
  while (t >= 0) {
    int L = begin[t];
    int R = end[t] - 1;
    if (L >= R) {
      --t;
      continue;
    }
    auto held = load(L);
    while (L < R) {
      while (L < R && ge(R, held)) --R;
      if (L < R) {
        store(L, load(R));
        ++L;
      }
      while (L < R && le(L, held)) ++L;
      if (L < R) {
        store(R, load(L));
        --R;
      }
    }
    store(L, held);
    begin[t + 1] = L + 1;
    end[t + 1] = end[t];
    end[t] = L;
    ++t;
    if (end[t] - begin[t] > end[t - 1] - begin[t - 1]) {
      int b = begin[t], e = end[t];
      begin[t] = begin[t - 1];
      end[t] = end[t - 1];
      begin[t - 1] = b;
      end[t - 1] = e;
    }
#if defined(KORVA_TEST_HOOKS)
    if (t + 1 > deepest) deepest = t + 1;
#endif
  }
#if defined(KORVA_TEST_HOOKS)
  g_nqsort_depth = deepest;
#endif
}

template <class T> void swap1(T *a, int i, int j) {
  T x = a[i];
  a[i] = a[j];
  a[j] = x;
}

/* Explicit-stack sort of key with one companion array moved along. */
template <class C, class K> void nqsort_pair(C *comp, K *key, int n) {
  struct E {
    C c;
    K k;
  };
  quick_stack(
      n, [&](int i) { return E{comp[i], key[i]}; },
      [&](int i, const E &e) {
        comp[i] = e.c;
        key[i] = e.k;
      },
      [&](int i, const E &e) { return key[i] >= e.k; },
      [&](int i, const E &e) { return key[i] <= e.k; });
}

}  // namespace

#if defined(KORVA_TEST_HOOKS)
extern "C" int kxi_test_nqsort_depth(void) { return g_nqsort_depth; }
#endif

extern "C" {

void XSP_swapI(int *a, int i, int j) { swap1(a, i, j); }
void XSP_swapII(int *a, int *b, int i, int j) {
  swap1(a, i, j);
  swap1(b, i, j);
}
void XSP_swapID(int *a, double *b, int i, int j) {
  swap1(a, i, j);
  swap1(b, i, j);
}
void XSP_swapDD(double *a, double *b, int i, int j) {
  swap1(a, i, j);
  swap1(b, i, j);
}
void XSP_swapIID(int *a, int *b, double *c, int i, int j) {
  swap1(a, i, j);
  swap1(b, i, j);
  swap1(c, i, j);
}

void XSP_qsort_DIII(double *d, int *k1, int *k2, int *k3, int first, int last) {
  quick_range(
      first, last,
      [&](int i, int j) {
        if (k1[i] != k1[j]) return k1[i] < k1[j];
        if (k2[i] != k2[j]) return k2[i] < k2[j];
        return k3[i] < k3[j];
      },
      [&](int i, int j) {
        swap1(d, i, j);
        swap1(k1, i, j);
        swap1(k2, i, j);
        swap1(k3, i, j);
      });
}

void XSP_qsort_DII(double *d, int *k1, int *k2, int first, int last) {
  quick_range(
      first, last,
      [&](int i, int j) {
        if (k1[i] != k1[j]) return k1[i] < k1[j];
        return k2[i] < k2[j];
      },
      [&](int i, int j) { XSP_swapIID(k1, k2, d, i, j); });
}

void XSP_qsort_ID(int *comp, double *key, int first, int last) {
  quick_range(
      first, last, [&](int i, int j) { return key[i] < key[j]; },
      [&](int i, int j) { XSP_swapID(comp, key, i, j); });
}

void XSP_qsort_DI(double *comp, int *key, int first, int last) {
  quick_range(
      first, last, [&](int i, int j) { return key[i] < key[j]; },
      [&](int i, int j) { XSP_swapID(key, comp, i, j); });
}

void XSP_qsort_II(int *comp, int *key, int first, int last) {
  quick_range(
      first, last, [&](int i, int j) { return key[i] < key[j]; },
      [&](int i, int j) { XSP_swapII(comp, key, i, j); });
}

void XSP_qsort_DD(double *comp, double *key, int first, int last) {
  quick_range(
      first, last, [&](int i, int j) { return key[i] < key[j]; },
      [&](int i, int j) { XSP_swapDD(comp, key, i, j); });
}

void XSP_nqsort_I(int *a, int n) {
  quick_stack(
      n, [&](int i) { return a[i]; }, [&](int i, int e) { a[i] = e; },
      [&](int i, int e) { return a[i] >= e; }, [&](int i, int e) { return a[i] <= e; });
}

void XSP_nqsort_II(int *comp, int *key, int n) { nqsort_pair(comp, key, n); }
void XSP_nqsort_DD(double *comp, double *key, int n) { nqsort_pair(comp, key, n); }
void XSP_nqsort_ID(int *comp, double *key, int n) { nqsort_pair(comp, key, n); }
void XSP_nqsort_DI(double *comp, int *key, int n) { nqsort_pair(comp, key, n); }

void XSP_nqsort_DII(double *comp, int *key, int *comp2, int n) {
  struct E {
    double d;
    int k;
    int c;
  };
  quick_stack(
      n, [&](int i) { return E{comp[i], key[i], comp2[i]}; },
      [&](int i, const E &e) {
        comp[i] = e.d;
        key[i] = e.k;
        comp2[i] = e.c;
      },
      [&](int i, const E &e) { return key[i] >= e.k; },
      [&](int i, const E &e) { return key[i] <= e.k; });
}

void XSP_nqsort_Matrix(double **vecs, int n, int dim) {
  quick_stack(
      n, [&](int i) { return vecs[i]; }, [&](int i, double *e) { vecs[i] = e; },
      [&](int i, double *e) { return XSP_vector_GE(vecs[i], e, dim) != 0; },
      [&](int i, double *e) { return XSP_vector_LE(vecs[i], e, dim) != 0; });
}

void XSP_qindex(int *idx, int first, int last, XSP_IndexCompare cmp, void *user) {
  quick_range(
      first, last, [&](int i, int j) { return cmp(&idx[i], &idx[j], user) < 0; },
      [&](int i, int j) { swap1(idx, i, j); });
}

void XSP_nqindex(int *idx, int n, XSP_IndexCompare cmp, void *user) {
  for (int k = 0; k < n; ++k) idx[k] = k;
  /* The comparison is called before the L < R test in each scan. */
  int begin[300];
  int end[300];
  int t = 0;
  begin[0] = 0;
  end[0] = n;
  while (t >= 0) {
    int L = begin[t];
    int R = end[t] - 1;
    if (L >= R) {
      --t;
      continue;
    }
    int pivot = idx[L];
    while (L < R) {
      while (cmp(&idx[R], &pivot, user) >= 0 && L < R) --R;
      if (L < R) idx[L++] = idx[R];
      while (cmp(&idx[L], &pivot, user) <= 0 && L < R) ++L;
      if (L < R) idx[R--] = idx[L];
    }
    idx[L] = pivot;
    begin[t + 1] = L + 1;
    end[t + 1] = end[t];
    end[t] = L;
    ++t;
    if (end[t] - begin[t] > end[t - 1] - begin[t - 1]) {
      int b = begin[t], e = end[t];
      begin[t] = begin[t - 1];
      end[t] = end[t - 1];
      begin[t - 1] = b;
      end[t - 1] = e;
    }
  }
}

}  // extern "C"
