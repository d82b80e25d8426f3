/* Heap sorts, stable bucket sorts, sortedness tests and comparisons. */
#include "stoch/sort.h"

#include "env/memory.h"

namespace {

/* Heap sort, hole scheme; key and an optional companion move together. */
void heap_hole(int *comp, int *key, unsigned n) {
  if (n < 2) return;
  unsigned i = n / 2, m = n;
  for (;;) {
    int hk, hc = 0;
    if (i > 0) {
      --i;
      hk = key[i];
      if (comp) hc = comp[i];
    } else {
      --m;
      if (m == 0) return;
      hk = key[m];
      if (comp) hc = comp[m];
      key[m] = key[0];
      if (comp) comp[m] = comp[0];
    }
    unsigned h = i, q = 2 * h + 1;
    while (q < m) {
      if (q + 1 < m && key[q + 1] > key[q]) ++q;
      if (key[q] > hk) {
        key[h] = key[q];
        if (comp) comp[h] = comp[q];
        h = q;
        q = 2 * h + 1;
      } else {
        break;
      }
    }
    key[h] = hk;
    if (comp) comp[h] = hc;
  }
}

}  // namespace

extern "C" {

void XSP_hsort_I(int *a, unsigned n) { heap_hole(nullptr, a, n); }
void XSP_hsort_IIx(int *comp, int *key, unsigned n) { heap_hole(comp, key, n); }

void siftDown_II(int *comp, int *key, int root, int m) {
  int child;
  while ((child = 2 * root + 1) < m) {
    if (child + 1 < m && key[child] < key[child + 1]) ++child;
    if (key[root] >= key[child]) return;
    XSP_swapII(comp, key, root, child);
    root = child;
  }
}

void XSP_hsort_II(int *comp, int *key, int n) {
  if (n < 2) return;
  for (int r = (n - 2) / 2; r >= 0; --r) siftDown_II(comp, key, r, n);
  for (int e = n - 1; e >= 1; --e) {
    XSP_swapII(comp, key, 0, e);
    siftDown_II(comp, key, 0, e);
  }
}

int XSP_bucketindex(int maxval, int n, const int *keys, int *idx) {
  if (n <= 0) return 0;
  int *head = nullptr, *next = nullptr;
  if (IntMalloc(&head, (uint64_t)maxval + 1, __FILE__, __LINE__) != 0) return 2001;
  if (IntMalloc(&next, (uint64_t)n, __FILE__, __LINE__) != 0) {
    KXI_Free(&head);
    return 2001;
  }
  for (int v = 0; v <= maxval; ++v) head[v] = -1;
  for (int p = 0; p < n; ++p) next[p] = -1;
  for (int p = n - 1; p >= 0; --p) {
    int j = idx[p];
    int v = keys[j];
    next[j] = head[v];
    head[v] = j;
  }
  int g = 0;
  for (int v = 0; v <= maxval; ++v)
    for (int j = head[v]; j >= 0; j = next[j]) idx[g++] = j;
  KXI_Free(&head);
  KXI_Free(&next);
  return 0;
}

/* Shared body of the two self-contained bucket sorts: key is sorted stably,
 * comp (may be NULL) moved along. */
static int bucket_sort_arrays(int *comp, int *key, int n, int maxval) {
  if (n <= 0) return 0;
  int *head = nullptr, *work = nullptr;
  const uint64_t per = comp ? 4 : 3;
  if (IntMalloc(&head, (uint64_t)maxval + 1, __FILE__, __LINE__) != 0) return 2001;
  if (IntMalloc(&work, per * (uint64_t)n, __FILE__, __LINE__) != 0) {
    KXI_Free(&head);
    return 2001;
  }
  int *next = work, *order = work + n, *kc = work + 2 * n, *cc = comp ? work + 3 * n : nullptr;
  for (int v = 0; v <= maxval; ++v) head[v] = -1;
  for (int p = 0; p < n; ++p) {
    next[p] = -1;
    order[p] = p;
    kc[p] = key[p];
    if (cc) cc[p] = comp[p];
  }
  for (int p = n - 1; p >= 0; --p) {
    int v = kc[p];
    next[p] = head[v];
    head[v] = p;
  }
  int g = 0;
  for (int v = 0; v <= maxval; ++v)
    for (int j = head[v]; j >= 0; j = next[j]) order[g++] = j;
  for (g = 0; g < n; ++g) {
    key[g] = kc[order[g]];
    if (cc) comp[g] = cc[order[g]];
  }
  KXI_Free(&head);
  KXI_Free(&work);
  return 0;
}

int XSP_bucketsort(int maxval, int n, int *a) { return bucket_sort_arrays(nullptr, a, n, maxval); }

int XSP_bucketsort_II(int *comp, int *key, int n, int maxval) {
  return bucket_sort_arrays(comp, key, n, maxval);
}

int XSP_isSorted(const int *a, int n, int ascending) {
  for (int i = 0; i + 1 < n; ++i) {
    if (ascending ? !(a[i] <= a[i + 1]) : !(a[i] >= a[i + 1])) return 0;
  }
  return 1;
}

int XSP_vector_GE(const double *lhs, const double *rhs, int n) {
  for (int k = 0; k < n; ++k)
    if (rhs[k] > lhs[k]) return 0;
  return 1;
}

int XSP_vector_LE(const double *lhs, const double *rhs, int n) {
  for (int k = 0; k < n; ++k)
    if (lhs[k] > rhs[k]) return 0;
  return 1;
}

int XSP_compareDoubles(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  if (x > y) return 1;
  if (x < y) return -1;
  return 0;
}

}  // extern "C"
