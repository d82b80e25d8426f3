/* Copies of MIP solution records: scalar fields, then the solution arrays. */
#include "mip/mipsol_copy.h"

#include <cstring>

#include "env/memory.h"

namespace {

template <class T> int copy_array(T **dst, const T *src, int len, int fresh)
{
    if (!src || len <= 0) return 0;
    if (fresh) {
        KXI_Free(dst);
        if (KXI_BytesCalloc(reinterpret_cast<void **>(dst), sizeof(T) * static_cast<uint64_t>(len), __FILE__,
                            __LINE__))
            return KXERR_OUT_OF_MEMORY;
    }
    if (*dst) std::memcpy(*dst, src, sizeof(T) * static_cast<size_t>(len));
    return 0;
}

} // namespace

extern "C" int bnb_util_copy_mipsol(const MIPSolution *src, MIPSolution *dst, int columns, int rows, int flag)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (src == dst) return 0;
    /* The target keeps its own arrays and owned records. */
    MIPSolution keep = *dst;
    *dst = *src;
    dst->mip_col_status = keep.mip_col_status;
    dst->mip_row_status = keep.mip_row_status;
    dst->x = keep.x;
    dst->x_len = keep.x_len;
    dst->mip_y = keep.mip_y;
    dst->mip_dj = keep.mip_dj;
    dst->posd_len = keep.posd_len;
    dst->posd_x = keep.posd_x;
    dst->posd_y = keep.posd_y;
    dst->thread_load = keep.thread_load;
    dst->cutStats = keep.cutStats;
    dst->work = keep.work;
    const int xl = flag ? columns : (columns < dst->x_len ? columns : dst->x_len);
    if (copy_array(&dst->x, src->x, xl, flag)) return KXERR_OUT_OF_MEMORY;
    if (flag && src->x && columns > 0) dst->x_len = columns;
    if (copy_array(&dst->mip_col_status, src->mip_col_status, columns, flag) ||
        copy_array(&dst->mip_dj, src->mip_dj, columns, flag) ||
        copy_array(&dst->mip_row_status, src->mip_row_status, rows, flag) ||
        copy_array(&dst->mip_y, src->mip_y, rows, flag))
        return KXERR_OUT_OF_MEMORY;
    return 0;
}
