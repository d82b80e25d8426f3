/* Shared helpers of the cut pool's source files. */
#ifndef KORVA_MIP_CUTS_CUT_POOL_INT_H
#define KORVA_MIP_CUTS_CUT_POOL_INT_H

#include <cstdint>
#include <cstring>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "mip/cuts/cut_pool.h"
#include "model/model.h"

namespace cutpool {

constexpr double kInf = 1e30;

inline cut_pool *pool_of(KXmodel m) { return m ? m->cut_pool : nullptr; }
inline bool valid(const cut_pool *cp, int pos) { return cp && pos >= 0 && pos < cp->ncuts; }
inline int nnz_of(const cut_pool *cp, int i) { return cp->cuts ? cp->cuts->adjlist[i + 1] - cp->cuts->adjlist[i] : 0; }
inline int beg_of(const cut_pool *cp, int i) { return cp->cuts ? cp->cuts->adjlist[i] : 0; }
/* Entries used by the cuts. */
inline int used_entries(const cut_pool *cp) { return cp->cuts ? cp->cuts->adjlist[cp->ncuts] : 0; }
inline int free_entries(const cut_pool *cp) { return cp->cuts ? cp->cuts->maxnnz - used_entries(cp) : 0; }
/* The model's own row count, with the cuts detached. */
inline int own_rows(KXmodel m)
{
    const cut_pool *cp = m->cut_pool;
    return m->n_cons - (m->cuts_in_use && cp ? cp->ncuts : 0);
}
/* While the cuts are attached the pool takes only pushed changes. */
inline bool attached(KXmodel m) { return m && m->cut_pool && m->cuts_in_use; }

/* Re-sizes *p to n elements keeping the first min(old, n) and zeroing the
 * rest; on failure the old block stays.  0 or 2001. */
template <class T> int resize_keep(T **p, int64_t old, int64_t n)
{
    if (n <= 0 || n > INT32_MAX) return n <= 0 ? 0 : KXERR_OUT_OF_MEMORY;
    void *fresh = nullptr;
    if (KXI_BytesCalloc(&fresh, sizeof(T) * static_cast<uint64_t>(n), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    const int64_t keep = old < n ? old : n;
    if (*p && keep > 0) std::memcpy(fresh, *p, sizeof(T) * static_cast<size_t>(keep));
    KXI_Free(p);
    *p = static_cast<T *>(fresh);
    return 0;
}

/* Insertion mode: 1 when only active cuts become LP rows. */
int active_rows_only(KXmodel m);
/* Grows an existing or empty pool by s slots and e entries, counts raised
 * only when every array succeeded.  0 or 2001. */
int pool_grow(cut_pool *cp, int64_t s, int64_t e);
/* col_count for n columns: re-allocated when missing or sized for another
 * count, else cleared.  0 or 2001. */
int prepare_col_count(cut_pool *cp, int n);
/* Work list of the pushes, ready while the rows are inserted; false when it
 * cannot be had. */
bool prepare_work(KXmodel m, cut_pool *cp);
/* Letters of the work list (after its ncuts row indices). */
inline char *work_letters(cut_pool *cp) { return reinterpret_cast<char *>(cp->work + cp->ncuts); }
/* Pushes a collected list; a failed push clears the inserted rows and frees
 * the solver memory. */
void push_or_rebuild(KXmodel m, cut_pool *cp, int cnt);
/* Largest |a| over the entries of cut i. */
double coef_max_of(const cut_pool *cp, int i);

} // namespace cutpool

#endif
