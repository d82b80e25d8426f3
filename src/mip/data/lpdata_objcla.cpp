/* Objective classes: columns grouped by the magnitude of their objective
 * coefficient, with integral weights sharing one representative. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "mip/data/lpdata.h"

int compare_w_sort(const void *a, const void *b)
{
    const float wa = static_cast<const lpd_wpair *>(a)->w;
    const float wb = static_cast<const lpd_wpair *>(b)->w;
    if (wa < wb) return -1;
    if (wa > wb) return 1;
    return 0;
}

int lpd_build_objclasses(lpdata *lp, double tol)
{
    const int n = lp->n;
    const int big = std::max(n, 1000);
    lpd_wpair *pairs = nullptr;
    int *cnt = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&pairs), sizeof(lpd_wpair) * (static_cast<uint64_t>(n) + 1),
                        __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (IntCalloc(&cnt, 2 * static_cast<uint64_t>(big), __FILE__, __LINE__)) {
        KXI_Free(&pairs);
        return KXERR_OUT_OF_MEMORY;
    }
    int *objcla = lp->objcla;

    /* 1. zero weights at the front, weighted columns from the back down */
    int front = 0, back = n;
    for (int j = 0, k = 0; j < n; ++j) {
        if (k < lp->obj_nnz && lp->obj_ind[k] == j) {
            pairs[--back] = {j, static_cast<float>(std::fabs(lp->obj_val[k]))};
            objcla[j] = -1;
            ++k;
        } else {
            pairs[front++] = {j, 0.0f};
            objcla[j] = 0;
        }
    }

    /* 2. integral weights below the limit keep one representative each;
     *    cnt[k] holds representative + 1, linked columns store ~rep */
    int keep = back;
    for (int p = back; p < n; ++p) {
        const double w = pairs[p].w;
        const int j = pairs[p].col;
        if (w < 1e8) {
            const double kd = std::trunc(w + 1e-6);
            if (std::fabs(kd - w) <= tol && kd < big) {
                const int k = static_cast<int>(kd);
                if (cnt[k] == 0) {
                    cnt[k] = j + 1;
                    pairs[keep++] = {j, static_cast<float>(k)};
                } else {
                    objcla[j] = -2 - (cnt[k] - 1);
                }
                continue;
            }
        }
        pairs[keep++] = pairs[p];
    }

    /* 3. sort the remaining weights */
    std::qsort(pairs + back, static_cast<size_t>(keep - back), sizeof(lpd_wpair), compare_w_sort);

    /* 4. number the classes */
    int cls = 0;
    double run = n > 0 ? pairs[0].w : 0.0;
    for (int p = back; p < keep; ++p) {
        if (std::fabs(pairs[p].w - run) > tol) {
            ++cls;
            run = pairs[p].w;
        }
        objcla[pairs[p].col] = cls;
    }
    lp->nobjcla = cls + 1;

    /* 5. linked columns copy their representative; counting sort by class */
    for (int j = 0; j < n; ++j)
        if (objcla[j] <= -2) objcla[j] = objcla[-2 - objcla[j]];
    int *start = cnt; /* the representative map is no longer needed */
    std::fill(start, start + lp->nobjcla + 1, 0);
    for (int j = 0; j < n; ++j) ++start[objcla[j] + 1];
    for (int c = 1; c <= lp->nobjcla; ++c) start[c] += start[c - 1];
    for (int j = 0; j < n; ++j) lp->objcla_col[start[objcla[j]]++] = j;

    KXI_Free(&pairs);
    KXI_Free(&cnt);
    return 0;
}
