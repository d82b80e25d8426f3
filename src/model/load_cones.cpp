/* Cones and positive-semidefinite blocks, and the source text of the
 * blocks.  A refused load leaves the earlier cones or blocks in place. */
#include <algorithm>
#include <climits>
#include <cstdio>

#include "model/input_values.h"
#include "model/load_common.h"
#include "model/load_cones.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "model/model_stats.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;
using kxi_load::Undo;

namespace {

int check_cones(KXmodel m, int nCone, const char *types, const double *alpha, const int *beg, const int *cols,
                char *count)
{
    if (beg[0] < 0) return KXERR_ERROR_IN_INPUT;
    for (int k = 0; k < nCone; ++k) {
        const int len = beg[k + 1] - beg[k];
        bool ok = false;
        switch (types[k]) {
        case 'Q': ok = len >= 1; break;
        case 'R': ok = len >= 2; break;
        case 'E': ok = len == 3; break;
        case 'P':
            if (!alpha) return KXERR_INVALID_CONSTRAINT_TYPE;
            ok = len == 3;
            break;
        default: return KXERR_INVALID_CONSTRAINT_TYPE;
        }
        if (!ok) return KXERR_INVALID_COLUMN_LENGTHS;
        for (int p = beg[k]; p < beg[k + 1]; ++p) {
            const int j = cols[p];
            if (j < 0 || j >= m->n_vars || count[j] != 0) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
            count[j] = 1;
        }
    }
    return 0;
}

void free_blocks(POSDBlock **blocks, int n)
{
    for (int b = 0; *blocks && b < n; ++b) {
        KXI_Free(&(*blocks)[b].var_ndx);
        for (void *&w : (*blocks)[b].posd_work) KXI_Free(&w);
    }
    KXI_Free(blocks);
}

int check_posd(KXmodel m, int nPOSD, const int *dim, const int *beg, const int *r, const int *c, const int *v)
{
    if (beg[0] < 0) return KXERR_ERROR_IN_INPUT;
    for (int i = 0; i < nPOSD; ++i) {
        const int64_t d = dim[i];
        if (d < 0 || d * (d + 1) / 2 > INT_MAX || beg[i + 1] < beg[i]) return KXERR_ERROR_IN_INPUT;
    }
    int *used = nullptr;
    if (alloc_zero(&used, static_cast<uint64_t>(std::max(m->n_vars, 1)))) return KXERR_OUT_OF_MEMORY;
    int rc = 0;
    for (int i = 0; rc == 0 && i < nPOSD; ++i)
        for (int p = beg[i]; rc == 0 && p < beg[i + 1]; ++p) {
            if (r[p] < 0 || c[p] < 0 || r[p] >= dim[i] || c[p] > r[p] || v[p] < 0 || v[p] >= m->n_vars)
                rc = KXERR_INDEX_OUT_OF_RANGE;
            else if (used[v[p]])
                rc = KXERR_INDEX_DUPLICATE;
            else
                used[v[p]] = 1;
        }
    KXI_Free(&used);
    return rc;
}

}  // namespace

extern "C" int KXloadConeData(KXmodel pModel, int nCone, const char *pszConeTypes, const double *padConeAlpha,
                              const int *paiConebegcone, const int *paiConecols)
{
    if (nCone == 0) return 0;
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (m->nlp_nnz + m->n_nlp_obj != 0) return KXERR_ALREADY_LOADED;
    if (!pszConeTypes || !paiConebegcone || !paiConecols) return KXERR_ILLEGAL_NULL_POINTER;
    if (nCone < 0) return KXERR_ERROR_IN_INPUT;
    if (kxi_any_nan(padConeAlpha, nCone)) return KXERR_VALUES_OUT_OF_RANGE;
    const uint64_t nc = static_cast<uint64_t>(nCone);
    char *count = nullptr;
    if (alloc_zero(&count, static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars))))
        return KXERR_OUT_OF_MEMORY;
    int rc = check_cones(m, nCone, pszConeTypes, padConeAlpha, paiConebegcone, paiConecols, count);
    if (rc != 0) {
        KXI_Free(&count);
        return rc;
    }
    const int nnz = paiConebegcone[nCone] - paiConebegcone[0];
    char *type = nullptr;
    double *alpha = nullptr;
    int *beg = nullptr, *len = nullptr, *cols = nullptr;
    if (alloc_copy(&type, pszConeTypes, nc) || alloc_zero(&alpha, nc) || alloc_zero(&beg, nc + 1) ||
        alloc_zero(&len, nc) || alloc_zero(&cols, static_cast<uint64_t>(nnz))) {
        KXI_Free(&count);
        KXI_Free(&type);
        KXI_Free(&alpha);
        KXI_Free(&beg);
        KXI_Free(&len);
        KXI_Free(&cols);
        return KXERR_OUT_OF_MEMORY;
    }
    int w = 0;
    for (int k = 0; k < nCone; ++k) {
        if (padConeAlpha) alpha[k] = padConeAlpha[k];
        beg[k] = w;
        len[k] = paiConebegcone[k + 1] - paiConebegcone[k];
        for (int p = paiConebegcone[k]; p < paiConebegcone[k + 1]; ++p) cols[w++] = paiConecols[p];
    }
    beg[nCone] = w;
    Undo undo;
    undo.swap_in(&m->cone_type, type);
    undo.swap_in(&m->cone_alpha, alpha);
    undo.swap_in(&m->cone_beg, beg);
    undo.swap_in(&m->cone_len, len);
    undo.swap_in(&m->cone_cols, cols);
    undo.swap_in(&m->cone_count, count);
    const int old_n = m->n_cones, old_nnz = m->cone_nnz, old_alloc = m->coneMemberAlloc;
    m->n_cones = nCone;
    m->cone_nnz = m->coneMemberAlloc = nnz;
    rc = kxi_load_epilogue(m, KXI_LoadQCPStats);
    if (rc != 0) {
        undo.rollback();
        m->n_cones = old_n;
        m->cone_nnz = old_nnz;
        m->coneMemberAlloc = old_alloc;
    }
    return rc;
}

extern "C" int KXloadPOSDData(KXmodel pModel, int nPOSD, const int *paiPOSDdim, const int *paiPOSDbeg,
                              const int *paiPOSDrowndx, const int *paiPOSDcolndx, const int *paiPOSDvarndx)
{
    if (nPOSD == 0) return 0;
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (!paiPOSDdim || !paiPOSDbeg || !paiPOSDrowndx || !paiPOSDcolndx || !paiPOSDvarndx)
        return KXERR_ILLEGAL_NULL_POINTER;
    if (nPOSD < 0) return KXERR_ERROR_IN_INPUT;
    int rc = check_posd(m, nPOSD, paiPOSDdim, paiPOSDbeg, paiPOSDrowndx, paiPOSDcolndx, paiPOSDvarndx);
    if (rc != 0) return rc;
    POSDBlock *blocks = nullptr;
    if (alloc_zero(&blocks, static_cast<uint64_t>(nPOSD))) return KXERR_OUT_OF_MEMORY;
    for (int i = 0; i < nPOSD; ++i) {
        POSDBlock &b = blocks[i];
        const int d = paiPOSDdim[i];
        b.posd_tag = -1;
        b.dim = d;
        b.tri_size = static_cast<int>(static_cast<int64_t>(d) * (d + 1) / 2);
        b.n_entries = paiPOSDbeg[i + 1] - paiPOSDbeg[i];
        if (d < 1) continue;
        if (alloc_zero(&b.var_ndx, static_cast<uint64_t>(b.tri_size))) {
            free_blocks(&blocks, nPOSD);
            return KXERR_OUT_OF_MEMORY;
        }
        std::fill(b.var_ndx, b.var_ndx + b.tri_size, -1);
        for (int p = paiPOSDbeg[i]; p < paiPOSDbeg[i + 1]; ++p) {
            const int r = paiPOSDrowndx[p];
            b.var_ndx[static_cast<int64_t>(r) * (r + 1) / 2 + paiPOSDcolndx[p]] = paiPOSDvarndx[p];
        }
    }
    POSDBlock *old = m->POSDBlock;
    const int old_n = m->nPOSD;
    m->POSDBlock = blocks;
    m->nPOSD = nPOSD;
    rc = kxi_load_epilogue(m, nullptr);
    if (rc == 0) {
        KXI_LoadPOSDStats(m);
        free_blocks(&old, old_n);
    } else {
        free_blocks(&m->POSDBlock, nPOSD);
        m->POSDBlock = old;
        m->nPOSD = old_n;
    }
    return rc;
}

namespace {

/* Writes " %d," and breaks the line after the 21st value of a running
 * count and every 20th after it. */
void put_value(FILE *f, int v, int *count)
{
    std::fprintf(f, " %d,", v);
    ++*count;
    if (*count >= 21 && (*count - 21) % 20 == 0) std::fputc('\n', f);
}

}  // namespace

extern "C" int KXI_writePOSDDataSrc(KXmodel model, const char *path, const char *mode)
{
    if (model == nullptr || model->nPOSD <= 0 || model->POSDBlock == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    FILE *f = stdout;
    if (path) {
        f = std::fopen(path, mode ? mode : "wt");
        if (!f) return KXERR_CANNOT_OPEN_FILE;
    }
    const int n = model->nPOSD;
    const POSDBlock *blk = model->POSDBlock;
    std::fprintf(f, "\n\n{ // begin POSD data\n");
    std::fprintf(f, "\nint nPOSD = %d;", n);
    std::fprintf(f, "\nint paiPOSDdim[] = {\n");
    int dims = 0, count = 0;
    for (int i = 0; i < n; ++i) put_value(f, blk[i].dim, &dims);
    std::fprintf(f, "\n %d};", -1);
    std::fprintf(f, "\nint paiPOSDbeg[] = {\n");
    int total = 0;
    for (int i = 0; i < n; ++i) {
        put_value(f, total, &count);
        total += blk[i].n_entries;
    }
    std::fprintf(f, "\n %d };", total);
    const char *heads[] = {"\nint paiPOSDrowndx[] = {\n", "\nint paiPOSDcolndx[] = {\n",
                           "\nint paiPOSDvarndx[] = {\n"};
    for (int which = 0; which < 3; ++which) {
        std::fputs(heads[which], f);
        for (int i = 0; i < n; ++i) {
            if (!blk[i].var_ndx) continue;
            for (int r = 0; r < blk[i].dim; ++r)
                for (int c = 0; c <= r; ++c) {
                    const int v = blk[i].var_ndx[static_cast<int64_t>(r) * (r + 1) / 2 + c];
                    if (v < 0) continue;
                    put_value(f, which == 0 ? r : which == 1 ? c : v, &count);
                }
        }
        std::fprintf(f, "\n %d };", -1);
    }
    std::fprintf(f, "\n} // end POSD data\n\n\n");
    if (f != stdout) std::fclose(f);
    return 0;
}
