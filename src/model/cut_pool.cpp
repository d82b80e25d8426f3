/* Cut pool: storing cuts, attaching them to the model as rows for an LP
 * solve and detaching exactly those rows again. */
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "model/model_release.h"

namespace {

void free_rows(cut_pool *cp)
{
    /* Counting users set n_rows without storing cuts: free what is stored. */
    for (int i = 0; cp->rows && i < cp->n_rows && i < cp->cap_rows; ++i) {
        KXI_Free(&cp->rows[i].cols);
        KXI_Free(&cp->rows[i].vals);
    }
    KXI_Free(&cp->rows);
    cp->n_rows = cp->cap_rows = 0;
}

} // namespace

extern "C" {

int cp_insert_one_cut_cutpool2(KXmodel, struct cut_pool *cp, int count, const int *cols, const double *vals, void *,
                               double rhs, double, int sense)
{
    if (!cp || (count > 0 && (!cols || !vals)) || count < 0) return KXERR_ILLEGAL_NULL_POINTER;
    if (cp->n_rows == cp->cap_rows) {
        const int cap = cp->cap_rows + 10;
        cut_row *grown = nullptr;
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&grown), sizeof(cut_row) * (uint64_t)cap, __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        if (cp->rows && cp->n_rows > 0) std::memcpy(grown, cp->rows, sizeof(cut_row) * (size_t)cp->n_rows);
        KXI_Free(&cp->rows);
        cp->rows = grown;
        cp->cap_rows = cap;
    }
    cut_row *r = &cp->rows[cp->n_rows];
    std::memset(r, 0, sizeof(*r));
    if (count > 0 && (IntMalloc(&r->cols, (uint64_t)count, __FILE__, __LINE__) ||
                      DoubleMalloc(&r->vals, (uint64_t)count, __FILE__, __LINE__))) {
        KXI_Free(&r->cols);
        return KXERR_OUT_OF_MEMORY;
    }
    if (count > 0) {
        std::memcpy(r->cols, cols, sizeof(int) * (size_t)count);
        std::memcpy(r->vals, vals, sizeof(double) * (size_t)count);
    }
    r->nnz = count;
    r->rhs = rhs;
    r->sense = sense < 0 ? 'G' : sense > 0 ? 'L' : 'E';
    cp->n_rows++;
    return 0;
}

void cp_destroy(struct cut_pool **cp)
{
    if (!cp || !*cp) return;
    free_rows(*cp);
    KXI_Free(cp);
}

int KXuseCuts(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    cut_pool *cp = model->cut_pool;
    if (!cp || model->cuts_in_use || cp->n_rows == 0) return 0;
    const int k = cp->n_rows;
    std::vector<char> types(static_cast<size_t>(k));
    std::vector<int> beg(static_cast<size_t>(k) + 1, 0), cols;
    std::vector<double> vals, rhs(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const cut_row &r = cp->rows[i];
        types[i] = r.sense;
        rhs[i] = r.rhs;
        cols.insert(cols.end(), r.cols, r.cols + r.nnz);
        vals.insert(vals.end(), r.vals, r.vals + r.nnz);
        beg[i + 1] = beg[i] + r.nnz;
    }
    const int first = model->n_cons;
    static const int none_i = 0;
    static const double none_d = 0.0;
    const int rc = KXaddConstraints(model, k, types.data(), nullptr, beg.data(), vals.empty() ? &none_d : vals.data(),
                                    cols.empty() ? &none_i : cols.data(), rhs.data());
    if (rc) return rc;
    cp->first_row = first;
    cp->n_attached = k;
    model->cuts_in_use = 1;
    return 0;
}

int KXunuseCuts(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    cut_pool *cp = model->cut_pool;
    if (!cp || !model->cuts_in_use) return 0;
    std::vector<int> rows(static_cast<size_t>(cp->n_attached));
    for (int i = 0; i < cp->n_attached; ++i) rows[i] = cp->first_row + i;
    const int rc = cp->n_attached > 0 ? KXdeleteConstraints(model, cp->n_attached, rows.data()) : 0;
    if (rc) return rc;
    cp->first_row = -1;
    cp->n_attached = 0;
    model->cuts_in_use = 0;
    return 0;
}

} // extern "C"
