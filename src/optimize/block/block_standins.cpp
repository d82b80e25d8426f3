// Least forms of the block-structure finder, the sub-model extractors and
// the global optimiser that the block-decomposed solve reaches
// (docs/stand-ins.md).
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "model/model_results.h"
#include "optimize/block/block.h"

namespace {

// Union-find over columns, joined through shared rows.
int find(std::vector<int> &parent, int x)
{
    while (parent[static_cast<size_t>(x)] != x) {
        parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
        x = parent[static_cast<size_t>(x)];
    }
    return x;
}

bool linear_only(KXmodel m)
{
    return m->qc_nnz == 0 && m->nlp_nnz == 0 && m->n_nlp_obj == 0 && !m->inst_loaded;
}

}  // namespace

extern "C" {

// Independent blocks only (link type 2): the components of the row-column
// graph, numbered by their lowest column; empty rows and columns go to
// block 0.  One component leaves everything in block 0.
int KXfindBlockStructure(KXmodel m, int, int linkType)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (linkType != 2) return KXERR_NOT_SUPPORTED;
    const int n = m->n_vars, nr = m->n_cons;
    std::vector<int> parent, row_first, comp_of_root, cb, rb;
    try {
        parent.resize(static_cast<size_t>(n));
        row_first.assign(static_cast<size_t>(nr), -1);
        comp_of_root.assign(static_cast<size_t>(n), 0);
        cb.assign(static_cast<size_t>(n), 0);
        rb.assign(static_cast<size_t>(nr), 0);
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }
    for (int j = 0; j < n; ++j) parent[static_cast<size_t>(j)] = j;
    for (int j = 0; j < n; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) {
            const int r = m->row_ndx[p];
            int &first = row_first[static_cast<size_t>(r)];
            if (first < 0) {
                first = j;
                continue;
            }
            const int a = find(parent, first), b = find(parent, j);
            if (a != b) parent[static_cast<size_t>(a > b ? a : b)] = a < b ? a : b;
        }
    // Components in order of their lowest column.
    int count = 0;
    for (int j = 0; j < n; ++j) {
        if (m->col_len[j] == 0) continue;
        const int root = find(parent, j);
        int &c = comp_of_root[static_cast<size_t>(root)];
        if (c == 0) c = ++count;
        cb[static_cast<size_t>(j)] = c;
    }
    for (int i = 0; i < nr; ++i)
        if (row_first[static_cast<size_t>(i)] >= 0) rb[static_cast<size_t>(i)] = cb[static_cast<size_t>(row_first[static_cast<size_t>(i)])];
    int blocks = count + 1;
    if (count <= 1) {
        blocks = 1;
        std::fill(cb.begin(), cb.end(), 0);
        std::fill(rb.begin(), rb.end(), 0);
    }
    return KXloadBlockStructure(m, blocks, rb.data(), cb.data(), 2);
}

// The linear cut of one block, walking the block's own column list; rows
// are numbered in order of first appearance.  Linking parts (linkPart 1)
// are not taken here.
int KXIgetSubmodel(KXmodel m, KXmodel sub, int k, int linkPart)
{
    if (!m || !sub) return KXERR_ILLEGAL_NULL_POINTER;
    BlockInfo *bi = m->block_info;
    if (!bi || !bi->col_block || !bi->row_block || !bi->blk_cols || !bi->perm) return KXERR_INFO_NOT_AVAILABLE;
    if (k < 1 || k >= bi->n_blocks || (linkPart != 0 && linkPart != 1)) return KXERR_ERROR_IN_INPUT;
    if (linkPart == 1) return KXERR_NOT_SUPPORTED;
    if (!linear_only(m) || m->n_cones > 0) return KXERR_INFO_NOT_AVAILABLE;
    const int ncols = bi->blk_d[k], nrows = bi->blk_c[k];
    int nnz = 0;
    for (int c = 0; c < ncols; ++c) nnz += m->col_len[bi->blk_cols[k][c]];
    // perm's first part: new row number + 1 of each source row met, 0 otherwise.
    int *seen = bi->perm;
    std::vector<double> cost, lo, up, val, rhs;
    std::vector<int> beg, ndx, rowmap, colmap;
    std::vector<char> rtype, vtype;
    try {
        cost.resize(static_cast<size_t>(ncols) + 1);
        lo.resize(static_cast<size_t>(ncols) + 1);
        up.resize(static_cast<size_t>(ncols) + 1);
        colmap.resize(static_cast<size_t>(ncols) + 1);
        beg.resize(static_cast<size_t>(ncols) + 1);
        val.resize(static_cast<size_t>(nnz) + 1);
        ndx.resize(static_cast<size_t>(nnz) + 1);
        rhs.resize(static_cast<size_t>(nrows) + 1);
        rowmap.resize(static_cast<size_t>(nrows) + 1);
        rtype.resize(static_cast<size_t>(nrows) + 1);
        if (m->var_type) vtype.resize(static_cast<size_t>(ncols) + 1);
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }
    int rows_met = 0, at = 0;
    for (int c = 0; c < ncols; ++c) {
        const int j = bi->blk_cols[k][c];
        cost[static_cast<size_t>(c)] = m->obj_coef[j];
        lo[static_cast<size_t>(c)] = m->lower[j];
        up[static_cast<size_t>(c)] = m->upper[j];
        colmap[static_cast<size_t>(c)] = j;
        if (m->var_type) vtype[static_cast<size_t>(c)] = m->var_type[j];
        beg[static_cast<size_t>(c)] = at;
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) {
            const int r = m->row_ndx[p];
            if (bi->row_block[r] != k) continue;
            if (seen[r] == 0 && rows_met < nrows) {
                seen[r] = ++rows_met;
                rhs[static_cast<size_t>(rows_met - 1)] = m->rhs[r];
                rtype[static_cast<size_t>(rows_met - 1)] = m->con_type[r];
                rowmap[static_cast<size_t>(rows_met - 1)] = r;
            }
            if (seen[r] == 0) continue;
            ndx[static_cast<size_t>(at)] = seen[r] - 1;
            val[static_cast<size_t>(at)] = m->coef[p];
            ++at;
        }
    }
    beg[static_cast<size_t>(ncols)] = at;
    for (int t = 0; t < rows_met; ++t) seen[rowmap[static_cast<size_t>(t)]] = 0;
    if (rows_met != nrows || at != nnz) {
        KXlogmod(sub, 1, "\nAssertion failed: m(%d=%d), n(%d=%d), nz(%d=%d)\n", nrows, rows_met, ncols, ncols, nnz, at);
        return KXERR_INTERNAL_ERROR;
    }
    int rc = KXloadLPData(sub, nrows, ncols, m->obj_sense, m->obj_const, cost.data(), rhs.data(), rtype.data(), at,
                          beg.data(), nullptr, val.data(), ndx.data(), lo.data(), up.data());
    if (rc == 0 && m->var_type && ncols > 0) {
        vtype[static_cast<size_t>(ncols)] = '\0';
        rc = KXloadVarType(sub, vtype.data());
    }
    if (rc != 0) return rc;
    sub->blockIndex = k;
    if (!sub->block_info && (rc = KXallocateBlockInfo(&sub->block_info, nrows, ncols)) != 0) {
        KXdeleteBlockInfo(&sub->block_info);
        return rc;
    }
    std::memcpy(sub->block_info->row_block, rowmap.data(), sizeof(int) * static_cast<size_t>(nrows));
    std::memcpy(sub->block_info->col_block, colmap.data(), sizeof(int) * static_cast<size_t>(ncols));
    sub->block_info->n_blocks = 0;
    sub->block_info->link_type = 1;
    return 0;
}

// No instruction-list model can be loaded yet.
int KXIgetSubNLPmodel2(KXmodel, KXmodel, int, int) { return KXERR_NOT_SUPPORTED; }

// The global optimiser comes with a later module.
int KXsolveGOP(KXmodel, int *) { return KXERR_NOT_SUPPORTED; }

}  // extern "C"
