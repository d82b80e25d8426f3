/* Block structures loaded by the host: a block per row and column, or
 * consecutive stages.  A refused load keeps the earlier structure. */
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/load_common.h"
#include "model/model_results.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;

namespace {

void relay(KXmodel m, const char *text)
{
    if (m->log_relay) m->log_relay(m, text, m->log_data);
}

int fail(KXmodel m, int rc)
{
    char line[96];
    std::snprintf(line, sizeof line, "\nFailed to load block stage structure (error: %d)...", rc);
    relay(m, line);
    return rc;
}

/* Builds a complete record in *out; 0 or a code with *out NULL. */
int build(KXmodel m, int B, const int *rb, const int *cb, int link, BlockInfo **out)
{
    const int nr = m->n_cons, nc = m->n_vars;
    for (int j = 0; j < nc; ++j)
        if (cb[j] < 0 || cb[j] >= B) return KXERR_INDEX_OUT_OF_RANGE;
    for (int i = 0; i < nr; ++i)
        if (rb[i] < 0 || rb[i] >= B) return KXERR_INDEX_OUT_OF_RANGE;
    BlockInfo *r = nullptr;
    if (KXallocateBlockInfo(&r, nr, nc) != 0) return KXERR_OUT_OF_MEMORY;
    r->n_blocks = B;
    r->link_type = link;
    const uint64_t ub = static_cast<uint64_t>(B);
    int rc = 0;
    if (alloc_zero(&r->blk_c, ub) || alloc_zero(&r->blk_d, ub) || alloc_zero(&r->blk_e, ub) ||
        alloc_zero(&r->blk_f, ub) || alloc_zero(&r->blk_g, ub) || alloc_zero(&r->blk_cols, ub) ||
        alloc_zero(&r->blk_rows, ub))
        rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) {
        for (int j = 0; j < nc; ++j) {
            r->col_block[j] = r->col_order[j] = cb[j];
            ++r->blk_d[cb[j]];
            r->blk_g[cb[j]] += m->col_len ? m->col_len[j] : m->col_beg[j + 1] - m->col_beg[j];
        }
        for (int i = 0; i < nr; ++i) {
            r->row_block[i] = r->row_order[i] = rb[i];
            ++r->blk_c[rb[i]];
        }
        for (int b = 0; rc == 0 && b < B; ++b)
            if (alloc_zero(&r->blk_cols[b], static_cast<uint64_t>(r->blk_d[b])) ||
                alloc_zero(&r->blk_rows[b], static_cast<uint64_t>(r->blk_c[b])))
                rc = KXERR_OUT_OF_MEMORY;
    }
    if (rc == 0) {
        for (int i = 0; i < nr; ++i) r->blk_rows[rb[i]][r->blk_f[rb[i]]++] = i;
        for (int j = 0; j < nc; ++j) r->blk_cols[cb[j]][r->blk_e[cb[j]]++] = j;
    }
    if (rc != 0) {
        KXdeleteBlockInfo(&r);
        return rc;
    }
    *out = r;
    return 0;
}

}  // namespace

extern "C" int KXloadBlockStructure(KXmodel pModel, int nBlocks, const int *paiRowBlock, const int *paiColBlock,
                                    int nLinkType)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if ((m->n_cons > 0 && !paiRowBlock) || (m->n_vars > 0 && !paiColBlock)) return fail(m, KXERR_ILLEGAL_NULL_POINTER);
    if (nBlocks < 1 || nLinkType < 0 || nLinkType > 6) return fail(m, KXERR_ERROR_IN_INPUT);
    BlockInfo *fresh = nullptr;
    const int rc = build(m, nBlocks, paiRowBlock, paiColBlock, nLinkType, &fresh);
    if (rc != 0) return fail(m, rc);
    KXdeleteBlockInfo(&m->block_info);
    m->block_info = fresh;
    relay(m, "\nLoaded block stage structure...");
    return 0;
}

extern "C" int KXloadTemporalBlockStructure(KXmodel pModel, int nStages, const int *paiRowStageBeg,
                                            const int *paiColStageBeg, int nLinkType)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (!paiRowStageBeg || !paiColStageBeg) return KXERR_ILLEGAL_NULL_POINTER;
    if (nStages < 0) return KXERR_ERROR_IN_INPUT;
    /* stages must cover every row and column: 0 = beg[0] <= ... <= beg[S] = m */
    const int *begs[2] = {paiRowStageBeg, paiColStageBeg};
    const int ends[2] = {m->n_cons, m->n_vars};
    for (int w = 0; w < 2; ++w) {
        if (begs[w][0] != 0 || begs[w][nStages] != ends[w]) return KXERR_ERROR_IN_INPUT;
        for (int k = 0; k < nStages; ++k)
            if (begs[w][k + 1] < begs[w][k]) return KXERR_ERROR_IN_INPUT;
    }
    std::vector<int> rows(static_cast<size_t>(m->n_cons)), cols(static_cast<size_t>(m->n_vars));
    for (int k = 0; k < nStages; ++k) {
        for (int i = paiRowStageBeg[k]; i < paiRowStageBeg[k + 1]; ++i) rows[static_cast<size_t>(i)] = k;
        for (int j = paiColStageBeg[k]; j < paiColStageBeg[k + 1]; ++j) cols[static_cast<size_t>(j)] = k;
    }
    int *a = nullptr, *b = nullptr;
    const uint64_t len = static_cast<uint64_t>(nStages) + 1;
    if (alloc_copy(&a, paiRowStageBeg, len) || alloc_copy(&b, paiColStageBeg, len)) {
        KXI_Free(&a);
        KXI_Free(&b);
        return KXERR_OUT_OF_MEMORY;
    }
    const int rc = KXloadBlockStructure(m, nStages, rows.data(), cols.data(), nLinkType);
    if (rc != 0) {
        KXI_Free(&a);
        KXI_Free(&b);
        return rc;
    }
    m->block_info->blk_a = a;
    m->block_info->blk_b = b;
    return 0;
}
