/* Row lists of the disaggregation cuts. */
#include "mip/cuts/cut_row_lists.h"

#include <cmath>
#include <cstdint>

#include "env/memory.h"
#include "mip/data/lpdata.h"
#include "model/model.h"

namespace {

/* List (1, 2 or 3) of a row, 0 for none. */
int list_of(int cls, double rhs)
{
    switch (cls) {
    case 6: return 1;
    case 7:
    case 19:
    case 27: return 2;
    case 8:
    case 21: return 3;
    case 20: return std::fabs(rhs) < 1e-10 ? 2 : 3;
    default: return 0;
    }
}

void clear(cut_row_lists *l)
{
    l->count1 = l->count2 = l->count3 = 0;
    l->rows1 = l->rows2 = l->rows3 = nullptr;
}

} // namespace

extern "C" {

int cp_setup_info(cut_row_lists *lists, const lpdata *lp)
{
    clear(lists);
    if (!lp || lp->m <= 0 || !lp->rclass) return 0;
    const double *rhs = lp->model ? lp->model->rhs : nullptr;
    int c[4] = {0, 0, 0, 0};
    for (int i = 0; i < lp->m; ++i) ++c[list_of(lp->rclass[i], rhs ? rhs[i] : 0.0)];
    if (c[1] + c[2] + c[3] == 0) return 0;
    int *block = nullptr;
    const uint64_t total = 2ULL * c[1] + 2ULL * c[2] + static_cast<uint64_t>(c[3]);
    if (IntCalloc(&block, total, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    lists->count1 = c[1];
    lists->count2 = c[2];
    lists->count3 = c[3];
    lists->rows1 = block;
    lists->rows2 = block + 2 * c[1];
    lists->rows3 = lists->rows2 + 2 * c[2];
    int k1 = 0, k2 = 0, k3 = 0;
    for (int i = 0; i < lp->m; ++i) {
        switch (list_of(lp->rclass[i], rhs ? rhs[i] : 0.0)) {
        case 1: lists->rows1[2 * k1++] = i; break;
        case 2: lists->rows2[2 * k2++] = i; break;
        case 3: lists->rows3[k3++] = i; break;
        default: break;
        }
    }
    return 0;
}

void cp_destroy_info(cut_row_lists *lists)
{
    if (!lists) return;
    KXI_Free(&lists->rows1);
    clear(lists);
}

} // extern "C"
