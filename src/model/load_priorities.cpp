/* Branching and IIS priorities given as arrays. */
#include <algorithm>
#include <cstring>

#include "model/load_common.h"

using kxi_load::alloc_zero;

extern "C" int KXloadVarPriorities(KXmodel pModel, const int *panVarPriority)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (panVarPriority == nullptr) {
        KXI_Free(&m->priority);
        return 0;
    }
    for (int j = 0; j < m->n_vars; ++j)
        if (panVarPriority[j] < 0) return KXERR_INDEX_OUT_OF_RANGE;
    if (m->priority == nullptr &&
        alloc_zero(&m->priority, static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars))) != 0)
        return KXERR_OUT_OF_MEMORY;
    std::copy(panVarPriority, panVarPriority + m->n_vars, m->priority);
    return 0;
}

extern "C" int KXloadIISPriorities(KXmodel pModel, const int *panRowPriority, const int *panColPriority)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (panColPriority == nullptr) {
        KXI_Free(&m->iis_col_priority);
        return 0;
    }
    if (panRowPriority == nullptr) {
        KXI_Free(&m->iis_row_priority);
        return 0;
    }
    int *cols = m->iis_col_priority, *rows = m->iis_row_priority;
    if (!cols && alloc_zero(&cols, static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars))) != 0)
        return KXERR_OUT_OF_MEMORY;
    if (!rows && alloc_zero(&rows, static_cast<uint64_t>(std::max(m->n_cons_cap, m->n_cons))) != 0) {
        if (cols != m->iis_col_priority) KXI_Free(&cols);
        return KXERR_OUT_OF_MEMORY;
    }
    m->iis_col_priority = cols;
    m->iis_row_priority = rows;
    std::copy(panColPriority, panColPriority + m->n_vars, cols);
    std::copy(panRowPriority, panRowPriority + m->n_cons, rows);
    return 0;
}
