/* IIS, IUS and block-structure records, and the host-binding handle. */
#include <cstring>

#include "env/memory.h"
#include "model/model_query.h"
#include "model/model_results.h"

namespace {

constexpr int kNoMemory = 2001;
constexpr int kNameBytes = 255;

bool zeroed_ints(int **arr, int n)
{
    if (n <= 0) return true;
    return IntCalloc(arr, static_cast<uint64_t>(n), __FILE__, __LINE__) == 0;
}

}  // namespace

int KXallocateIISInfo(KXmodel model)
{
    if (!model) return 2010;
    KXdeleteIISInfo(&model->iis_info);
    IISInfo *r = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&r), sizeof(IISInfo), __FILE__, __LINE__))
        return kNoMemory;
    model->iis_info = r;
    int n_sets = 0;
    KXgetSETSData(model, &n_sets, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!zeroed_ints(&r->iis_cols, model->n_vars) || !zeroed_ints(&r->iis_ints, model->n_vars) ||
        !zeroed_ints(&r->iis_bnds, model->n_vars) || !zeroed_ints(&r->iis_rows, model->n_cons) ||
        !zeroed_ints(&r->iis_sets, n_sets)) {
        KXdeleteIISInfo(&model->iis_info);
        return kNoMemory;
    }
    return 0;
}

int KXdeleteIISInfo(IISInfo **info)
{
    if (!info || !*info) return 0;
    IISInfo *r = *info;
    r->iis_work = nullptr; /* borrowed from the running search */
    KXI_Free(&r->thread_load);
    KXI_Free(&r->iis_rows);
    KXI_Free(&r->iis_cols);
    KXI_Free(&r->iis_ints);
    KXI_Free(&r->iis_bnds);
    KXI_Free(&r->iis_sets);
    KXI_Free(info);
    return 0;
}

int KXallocateIUSInfo(KXmodel model)
{
    if (!model) return 2010;
    KXdeleteIUSInfo(&model->ius_info);
    IUSInfo *r = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&r), sizeof(IUSInfo), __FILE__, __LINE__))
        return kNoMemory;
    model->ius_info = r;
    if (!zeroed_ints(&r->ius_cols, model->n_vars)) {
        KXdeleteIUSInfo(&model->ius_info);
        return kNoMemory;
    }
    r->ius_state = 2;
    return 0;
}

int KXdeleteIUSInfo(IUSInfo **info)
{
    if (!info || !*info) return 0;
    (*info)->ius_work = nullptr; /* borrowed from the running search */
    KXI_Free(&(*info)->ius_cols);
    KXI_Free(info);
    return 0;
}

int KXallocateBlockInfo(BlockInfo **info, int n_rows, int n_cols)
{
    if (!info) return 2010;
    KXdeleteBlockInfo(info);
    BlockInfo *r = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&r), sizeof(BlockInfo), __FILE__, __LINE__))
        return kNoMemory;
    *info = r;
    r->link_type = 1;
    const bool ok = zeroed_ints(&r->col_block, n_cols) && zeroed_ints(&r->row_block, n_rows) &&
                    zeroed_ints(&r->perm, n_rows + n_cols) &&
                    CharCalloc(&r->row_name, kNameBytes, __FILE__, __LINE__) == 0 &&
                    CharCalloc(&r->col_name, kNameBytes, __FILE__, __LINE__) == 0 &&
                    CharCalloc(&r->title, kNameBytes, __FILE__, __LINE__) == 0 &&
                    zeroed_ints(&r->col_order, n_cols) && zeroed_ints(&r->row_order, n_rows);
    if (!ok) {
        KXdeleteBlockInfo(info);
        return kNoMemory;
    }
    std::strcpy(r->title, "NO_TITLE");
    return 0;
}

int KXdeleteBlockInfo(BlockInfo **info)
{
    if (!info || !*info) return 0;
    BlockInfo *r = *info;
    KXI_Free(&r->row_name);
    KXI_Free(&r->col_name);
    KXI_Free(&r->title);
    KXI_Free(&r->col_block);
    KXI_Free(&r->row_block);
    KXI_Free(&r->col_order);
    KXI_Free(&r->row_order);
    KXI_Free(&r->blk_a);
    KXI_Free(&r->blk_b);
    KXI_Free(&r->blk_c);
    KXI_Free(&r->blk_d);
    KXI_Free(&r->blk_e);
    KXI_Free(&r->blk_f);
    KXI_Free(&r->blk_g);
    KXI_Free(&r->perm);
    if (r->n_blocks != 0) {
        for (int b = 0; r->blk_cols && b < r->n_blocks; ++b) KXI_Free(&r->blk_cols[b]);
        for (int b = 0; r->blk_rows && b < r->n_blocks; ++b) KXI_Free(&r->blk_rows[b]);
    }
    KXI_Free(&r->blk_cols);
    KXI_Free(&r->blk_rows);
    KXI_Free(info);
    return 0;
}

int KXallocateJavaHandle(KXmodel model)
{
    if (!model) return 2010;
    KXdeleteJavaHandle(&model->java_handle);
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&model->java_handle), sizeof(JavaHandle), __FILE__,
                        __LINE__))
        return kNoMemory;
    return 0;
}

int KXdeleteJavaHandle(JavaHandle **handle)
{
    if (handle) KXI_Free(handle);
    return 0;
}
