/* Deep copies of a model's semidefinite blocks and all-different
 * constraints into another model.  A copy that fails part-way leaves what
 * it made attached to the target, where the target's release frees it. */
#include <cstdint>

#include "model/load_common.h"
#include "model/model_copy.h"
#include "model/model_release.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;

extern "C" {

int KXcopyPOSDData(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (dst->nPOSD > 0 || dst->POSDBlock) KXdeletePOSDData(dst);
    if (src->nPOSD <= 0 || !src->POSDBlock) return 0;
    if (int rc = alloc_zero(&dst->POSDBlock, (uint64_t)src->nPOSD)) return rc;
    dst->nPOSD = src->nPOSD;
    for (int b = 0; b < src->nPOSD; ++b) {
        const POSDBlock &from = src->POSDBlock[b];
        POSDBlock &to = dst->POSDBlock[b];
        to.posd_tag = from.posd_tag;
        to.dim = from.dim;
        to.tri_size = from.tri_size;
        to.n_entries = from.n_entries;
        /* the optimisers' work arrays start empty */
        if (!from.var_ndx) continue;
        if (int rc = alloc_copy(&to.var_ndx, from.var_ndx, (uint64_t)from.tri_size)) return rc;
    }
    return 0;
}

int KXcopyALLDIFFData(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (dst->n_alldiff > 0 || dst->AlldiffCon) KXdeleteALLDIFFData(dst);
    if (src->n_alldiff <= 0 || !src->AlldiffCon) return 0;
    if (int rc = alloc_zero(&dst->AlldiffCon, (uint64_t)src->n_alldiff)) return rc;
    dst->n_alldiff = src->n_alldiff;
    for (int k = 0; k < src->n_alldiff; ++k) {
        const AlldiffCon &from = src->AlldiffCon[k];
        AlldiffCon &to = dst->AlldiffCon[k];
        to.ad_tag = from.ad_tag;
        to.ad_count = from.ad_count;
        to.ad_lower = from.ad_lower;
        to.ad_upper = from.ad_upper;
        if (!from.ad_vars) continue;
        if (int rc = alloc_copy(&to.ad_vars, from.ad_vars, (uint64_t)from.ad_count)) return rc;
    }
    return 0;
}

} // extern "C"
