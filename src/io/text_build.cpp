// Building a model from text: rows appended in the model's own arrays, the
// name table of the columns, bounds and types, and the final conversion to
// the column-major form.
#include "io/text_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "model/model_lifecycle.h"
#include "model/model_release.h"
#include "model/model_stats.h"
#include "optimize/solver_memory.h"

namespace {

constexpr int kStartVector = 10000;
constexpr int kStartPool = 10000;

char **&name_ptrs(KXmodel m) { return *reinterpret_cast<char ***>(&m->var_name_aux); }

int zeroed_vector(SparseVector *v, int n) {
    SparseVector_Initialize(v);
    if (SparseVector_Resize(v, n) != 0) return KXERR_OUT_OF_MEMORY;
    std::memset(v->ind, 0, sizeof(int) * static_cast<size_t>(n));
    std::memset(v->val, 0, sizeof(double) * static_cast<size_t>(n));
    return 0;
}

/* Bound and type arrays follow the column capacity once they exist. */
int follow_capacity(KXmodel m, int oldCap, int newCap) {
    if (newCap <= oldCap) return 0;
    const uint64_t n = static_cast<uint64_t>(newCap);
    if (m->lower != nullptr) {
        if (DoubleRealloc(&m->lower, n, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        for (int j = oldCap; j < newCap; ++j) m->lower[j] = 0.0;
    }
    if (m->upper != nullptr) {
        if (DoubleRealloc(&m->upper, n, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        for (int j = oldCap; j < newCap; ++j) m->upper[j] = KXI_INF;
    }
    if (m->var_type != nullptr) {
        if (CharRealloc(&m->var_type, n, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        for (int j = oldCap; j < newCap; ++j) m->var_type[j] = 'C';
    }
    return 0;
}

} // namespace

extern "C" int kxi_text_begin(text_build_t *ctx, KXmodel m, unsigned expected) {
    std::memset(ctx, 0, sizeof(*ctx));
    ctx->model = m;
    m->file_err_line = 0;
    KXI_Free(&m->file_err_text);
    KXI_Free(&m->con_name_pos);
    KXI_Free(&m->con_names);
    KXI_Free(&m->var_name_aux);
    m->rowwise_build = 1;
    if (CharMalloc(&m->con_names, kStartPool, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    ctx->rowname_cap = kStartPool;
    m->con_name_cap = kStartPool;
    KXclearHashTable(&ctx->table_rec);
    ctx->names = &ctx->table_rec;
    ctx->terms = &ctx->terms_rec;
    ctx->work = &ctx->work_rec;
    SparseVector_Initialize(ctx->terms);
    SparseVector_Initialize(ctx->work);
    ctx->ready = 1;
    KXI_Free(&m->var_names);
    int rc = HashTable_Initialize(ctx->names, &name_ptrs(m), &m->var_names, std::max(expected, 10000u));
    if (rc != 0) return KXERR_OUT_OF_MEMORY;
    if (zeroed_vector(ctx->terms, kStartVector) != 0 || zeroed_vector(ctx->work, kStartVector) != 0)
        return KXERR_OUT_OF_MEMORY;
    ctx->terms->nnz = 0;
    ctx->work->nnz = 0;
    return 0;
}

extern "C" void kxi_text_release(text_build_t *ctx) {
    if (!ctx->ready) return;
    HashTable_Delete(ctx->names);
    KXclearHashTable(ctx->names);
    SparseVector_Delete(ctx->terms);
    SparseVector_Delete(ctx->work);
    ctx->ready = 0;
}

extern "C" int kxi_text_column(text_build_t *ctx, const char *name, int create) {
    KXmodel m = ctx->model;
    int value = 0;
    const int found = HashTable_Lookup(ctx->names, name, &value);
    if (found >= 0 || !create) return found;
    const int j = HashTable_Insert(ctx->names, name, 0, &name_ptrs(m), &m->var_names);
    if (j < 0) return -2; /* the look-up above rules out a present name */
    const int oldCap = m->n_vars_cap;
    m->n_vars += 1;
    m->n_vars_cap = ctx->names->names_cap;
    if (follow_capacity(m, oldCap, m->n_vars_cap) != 0) return -2;
    return j;
}

extern "C" int kxi_text_term(text_build_t *ctx, int column, double value) {
    SparseVector *t = ctx->terms;
    if (t->nnz >= t->maxnnz) {
        const int cap = std::max(10, 2 * t->maxnnz);
        if (SparseVector_Resize(t, cap) != 0) return KXERR_OUT_OF_MEMORY;
    }
    t->ind[t->nnz] = column;
    t->val[t->nnz] = value;
    t->nnz++;
    return 0;
}

extern "C" int kxi_elimDuplicates(SparseVector *terms, SparseVector *work) {
    /* work->ind is a dense map column -> output position + 1, zero when the
     * column was not met in this row; the value plays no part in it */
    int w = 0;
    for (int k = 0; k < terms->nnz; ++k) {
        const int c = terms->ind[k];
        if (c >= work->maxnnz) {
            const int old = work->maxnnz;
            const int cap = std::max(2 * old, c + 1);
            if (SparseVector_Resize(work, cap) != 0) return KXERR_OUT_OF_MEMORY;
            std::memset(work->ind + old, 0, sizeof(int) * static_cast<size_t>(cap - old));
            std::memset(work->val + old, 0, sizeof(double) * static_cast<size_t>(cap - old));
        }
        const int at = work->ind[c];
        if (at > 0) {
            terms->val[at - 1] += terms->val[k];
            continue;
        }
        terms->ind[w] = c;
        terms->val[w] = terms->val[k];
        work->ind[c] = ++w;
    }
    for (int k = 0; k < w; ++k) work->ind[terms->ind[k]] = 0;
    terms->nnz = w;
    work->nnz = 0;
    return 0;
}

extern "C" int kxi_putObjective(text_build_t *ctx, int sense) {
    KXmodel m = ctx->model;
    m->obj_sense = sense;
    if (m->n_cons + 1 >= m->n_cons_cap) {
        const int c = 3 * m->n_cons > 197 ? (3 * m->n_cons) / 2 + 1 : 100;
        if (IntRealloc(&m->col_beg, static_cast<uint64_t>(c), __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        m->n_cons_cap = c;
    }
    int rc = kxi_elimDuplicates(ctx->terms, ctx->work);
    if (rc != 0) return rc;
    const int nt = ctx->terms->nnz;
    if (nt >= m->nnz_cap) {
        const int c = std::max(1000, 3 * nt);
        if (IntRealloc(&m->row_ndx, static_cast<uint64_t>(c), __FILE__, __LINE__) != 0 ||
            DoubleRealloc(&m->coef, static_cast<uint64_t>(c), __FILE__, __LINE__) != 0)
            return KXERR_OUT_OF_MEMORY;
        m->nnz_cap = c;
    }
    m->col_beg[0] = 0;
    for (int k = 0; k < nt; ++k) {
        m->row_ndx[k] = ctx->terms->ind[k];
        m->coef[k] = ctx->terms->val[k];
        ctx->terms->val[k] = 0.0;
    }
    m->n_nonz = nt;
    m->col_beg[1] = nt;
    m->n_cons += 1;
    ctx->terms->nnz = 0;
    return 0;
}

extern "C" int kxi_putConstraint(text_build_t *ctx, char type, const char *name, double rhs) {
    KXmodel m = ctx->model;
    if ((m->rhs == nullptr || m->con_type == nullptr) && m->n_cons_cap > 0) {
        const uint64_t r = static_cast<uint64_t>(m->n_cons_cap);
        if (DoubleRealloc(&m->rhs, r, __FILE__, __LINE__) != 0 || CharRealloc(&m->con_type, r, __FILE__, __LINE__) != 0 ||
            IntCalloc(&m->con_name_pos, r, __FILE__, __LINE__) != 0)
            return KXERR_OUT_OF_MEMORY;
    }
    if (m->n_cons + 1 >= m->n_cons_cap) {
        const int r = m->n_cons_cap;
        const int c = 3 * r > 17 ? (3 * r) / 2 + 1 : 10;
        const uint64_t n = static_cast<uint64_t>(c);
        if (IntRealloc(&m->col_beg, n, __FILE__, __LINE__) != 0 || CharRealloc(&m->con_type, n, __FILE__, __LINE__) != 0 ||
            DoubleRealloc(&m->rhs, n, __FILE__, __LINE__) != 0 || IntRealloc(&m->con_name_pos, n, __FILE__, __LINE__) != 0)
            return KXERR_OUT_OF_MEMORY;
        for (int i = r; i < c; ++i) m->con_name_pos[i] = 0;
        m->n_cons_cap = c;
    }
    int rc = kxi_elimDuplicates(ctx->terms, ctx->work);
    if (rc != 0) return rc;
    const int nt = ctx->terms->nnz;
    if (m->n_nonz + nt >= m->nnz_cap) {
        const int c = std::max((3 * m->nnz_cap) / 2, m->n_nonz + 2 * nt);
        if (c > 0) {
            if (IntRealloc(&m->row_ndx, static_cast<uint64_t>(c), __FILE__, __LINE__) != 0 ||
                DoubleRealloc(&m->coef, static_cast<uint64_t>(c), __FILE__, __LINE__) != 0)
                return KXERR_OUT_OF_MEMORY;
            m->nnz_cap = c;
        }
    }
    const int at = m->n_nonz;
    for (int k = 0; k < nt; ++k) {
        m->row_ndx[at + k] = ctx->terms->ind[k];
        m->coef[at + k] = ctx->terms->val[k];
        ctx->terms->val[k] = 0.0;
    }
    m->n_nonz = at + nt;
    m->col_beg[m->n_cons] = at;
    m->col_beg[m->n_cons + 1] = m->n_nonz;
    const int i = m->n_cons - 1;
    m->rhs[i] = rhs;
    m->con_type[i] = type;
    const size_t len = name != nullptr ? std::strlen(name) : 0;
    const int off = i == 0 ? 0 : m->con_name_pos[i - 1] + static_cast<int>(std::strlen(m->con_names + m->con_name_pos[i - 1])) + 1;
    if (static_cast<int>(len) + 1 >= ctx->rowname_cap - off) {
        const int cap = ctx->rowname_cap + static_cast<int>(len) * 1000 + ctx->rowname_cap / 10 + 1001;
        if (CharRealloc(&m->con_names, static_cast<uint64_t>(cap), __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        ctx->rowname_cap = cap;
        m->con_name_cap = cap;
    }
    m->con_name_pos[i] = off;
    if (len > 0) std::memcpy(m->con_names + off, name, len);
    m->con_names[off + static_cast<int>(len)] = '\0';
    m->n_cons += 1;
    ctx->terms->nnz = 0;
    return 0;
}

extern "C" int kxi_addProblem(text_build_t *ctx) {
    KXmodel m = ctx->model;
    const uint64_t cap = static_cast<uint64_t>(m->n_vars_cap);
    if (cap == 0) return 0;
    if (m->lower == nullptr && DoubleCalloc(&m->lower, cap, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    if (m->upper == nullptr) {
        if (DoubleMalloc(&m->upper, cap, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        for (uint64_t j = 0; j < cap; ++j) m->upper[j] = KXI_INF;
    }
    return 0;
}

extern "C" int kxi_putBoundByIndex(text_build_t *ctx, int column, int kind, double value) {
    KXmodel m = ctx->model;
    int rc = kxi_addProblem(ctx);
    if (rc != 0) return rc;
    if (column < 0 || column >= m->n_vars) return KXERR_VARIABLE_NOT_FOUND;
    switch (kind) {
    case 0: m->lower[column] = value; break;
    case 1: m->upper[column] = value; break;
    case 3:
        m->upper[column] = value;
        m->lower[column] = -value;
        break;
    case 4: m->lower[column] = m->upper[column] = value; break;
    default: return KXERR_INTERNAL_ERROR;
    }
    return 0;
}

extern "C" int kxi_putTypeByIndex(text_build_t *ctx, int column, char type) {
    KXmodel m = ctx->model;
    if (column < 0 || column >= m->n_vars) return KXERR_VARIABLE_NOT_FOUND;
    if (m->var_type == nullptr) {
        if (CharMalloc(&m->var_type, static_cast<uint64_t>(m->n_vars_cap), __FILE__, __LINE__) != 0)
            return KXERR_OUT_OF_MEMORY;
        std::memset(m->var_type, 'C', static_cast<size_t>(m->n_vars_cap));
    }
    m->var_type[column] = type;
    return 0;
}

extern "C" int kxi_isRowname(char **cursor, char *out, int *counter, char mark) {
    char *p = *cursor;
    char *at = std::strchr(p, mark);
    if (at == nullptr) return 0;
    char *end = at;
    while (end > p && end[-1] == ' ') --end;
    if (end == p) {
        *cursor = at + 1;
        return 0;
    }
    char *beg = end;
    while (beg > p && beg[-1] != ' ') --beg;
    const size_t len = static_cast<size_t>(end - beg);
    if (len > KXI_TEXT_NAME_MAX) return -1;
    std::memcpy(out, beg, len);
    out[len] = '\0';
    *cursor = at + 1;
    if (counter != nullptr) *counter += 1;
    return 1;
}

namespace {

/* Duplicate row names, through the constraint-name table that is released
 * again afterwards. */
int check_row_names(KXmodel m) {
    HashTable *t = nullptr;
    KXfreeconHashMemory(m);
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&t), sizeof(HashTable), __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    KXclearHashTable(t);
    m->con_hash = t;
    int rc = HashTable_Initialize(t, &t->names, &t->pool, static_cast<unsigned>(m->n_cons));
    if (rc != 0) rc = KXERR_OUT_OF_MEMORY;
    for (int i = 0; rc == 0 && i < m->n_cons; ++i) {
        const char *name = m->con_names + m->con_name_pos[i];
        if (name[0] == '\0') continue;
        const int r = HashTable_Insert(t, name, i, &t->names, &t->pool);
        if (r == HASH_INSERT_NOMEM) rc = KXERR_OUT_OF_MEMORY;
        else if (r < 0) rc = KXERR_BAD_MODEL_FILE;
    }
    if (rc == 0) m->con_hash_ready = 1;
    KXfreeconHashMemory(m);
    return rc;
}

} // namespace

extern "C" int KXtransposeModel(KXmodel m, HashTable *names) {
    /* the objective is row 0 of the building form */
    if (m->col_beg == nullptr || m->n_cons < 1) return KXERR_INTERNAL_ERROR;
    /* the row-wise arrays leave the model; they are freed on every path */
    int *rstart = m->col_beg, *rcol = m->row_ndx;
    double *rval = m->coef;
    m->col_beg = nullptr;
    m->row_ndx = nullptr;
    m->coef = nullptr;
    const int n = m->n_vars;
    const int rows = m->n_cons - 1; /* constraints */
    const int objEnd = rstart[1];
    const int nnz = m->n_nonz - objEnd;
    const int ncap = std::max(n, 1);
    int rc = 0;
    auto done = [&](int code) {
        KXI_Free(&rstart);
        KXI_Free(&rcol);
        KXI_Free(&rval);
        return code;
    };
    KXI_Free(&m->obj_coef);
    if (DoubleCalloc(&m->obj_coef, static_cast<uint64_t>(ncap), __FILE__, __LINE__) != 0) return done(KXERR_OUT_OF_MEMORY);
    for (int k = 0; k < objEnd; ++k) m->obj_coef[rcol[k]] = rval[k];
    if (IntCalloc(&m->col_beg, static_cast<uint64_t>(ncap) + 1, __FILE__, __LINE__) != 0 ||
        IntCalloc(&m->col_len, static_cast<uint64_t>(ncap), __FILE__, __LINE__) != 0 ||
        IntMalloc(&m->row_ndx, static_cast<uint64_t>(nnz) + 1, __FILE__, __LINE__) != 0 ||
        DoubleMalloc(&m->coef, static_cast<uint64_t>(nnz) + 1, __FILE__, __LINE__) != 0)
        return done(KXERR_OUT_OF_MEMORY);
    /* counting sort of the constraint terms by column */
    for (int k = objEnd; k < m->n_nonz; ++k) m->col_len[rcol[k]]++;
    for (int j = 0; j < n; ++j) m->col_beg[j + 1] = m->col_beg[j] + m->col_len[j];
    for (int j = 0; j < n; ++j) m->col_len[j] = 0;
    for (int i = 0; i < rows; ++i)
        for (int k = rstart[i + 1]; k < rstart[i + 2]; ++k) {
            const int j = rcol[k];
            const int p = m->col_beg[j] + m->col_len[j]++;
            m->row_ndx[p] = i;
            m->coef[p] = rval[k];
        }
    m->n_cons = rows;
    m->n_nonz = nnz;
    m->nnz_cap = nnz;
    m->rowwise_build = 0;
    m->cols_sorted = 1;
    /* rows: right-hand sides and types with their terminating entry */
    const uint64_t rcap = static_cast<uint64_t>(rows) + 1;
    if (DoubleRealloc(&m->rhs, rcap, __FILE__, __LINE__) != 0 || CharRealloc(&m->con_type, rcap, __FILE__, __LINE__) != 0)
        return done(KXERR_OUT_OF_MEMORY);
    m->rhs[rows] = 0.0;
    m->con_type[rows] = '\0';
    m->n_cons_cap = rows;
    /* row names: none at all when every name is empty */
    if (m->con_name_pos != nullptr && rows > 0) {
        const int last = m->con_name_pos[rows - 1];
        const int t = last + static_cast<int>(std::strlen(m->con_names + last)) + 1;
        if (t <= rows) {
            KXI_Free(&m->con_name_pos);
            KXI_Free(&m->con_names);
            m->con_name_cap = 0;
        } else {
            if (CharRealloc(&m->con_names, static_cast<uint64_t>(t) + 1, __FILE__, __LINE__) != 0 ||
                IntRealloc(&m->con_name_pos, rcap, __FILE__, __LINE__) != 0)
                return done(KXERR_OUT_OF_MEMORY);
            m->con_names[t] = '\0';
            m->con_name_pos[rows] = t;
            m->con_name_cap = t + 1;
            rc = check_row_names(m);
            if (rc != 0) return done(rc);
        }
    } else {
        KXI_Free(&m->con_name_pos);
        KXI_Free(&m->con_names);
        m->con_name_cap = 0;
    }
    /* column names: offsets from the table's name pointers */
    char **ptrs = name_ptrs(m);
    if (n > 0 && ptrs != nullptr) {
        if (IntCalloc(&m->var_name_pos, static_cast<uint64_t>(n), __FILE__, __LINE__) != 0) return done(KXERR_OUT_OF_MEMORY);
        for (int j = 1; j < n; ++j)
            m->var_name_pos[j] = m->var_name_pos[j - 1] + static_cast<int>(std::strlen(ptrs[j - 1])) + 1;
        const int used = names != nullptr ? names->pool_used : 0;
        if (used > 0 && CharRealloc(&m->var_names, static_cast<uint64_t>(used), __FILE__, __LINE__) != 0)
            return done(KXERR_OUT_OF_MEMORY);
        if (names != nullptr) names->pool = m->var_names;
        m->var_name_cap = used;
    }
    KXI_Free(&m->var_name_aux);
    if (names != nullptr) names->names = nullptr;
    /* columns: bounds and types at the column capacity */
    const uint64_t cc = static_cast<uint64_t>(ncap);
    if (m->var_type != nullptr && n > 0) {
        if (CharRealloc(&m->var_type, cc + 1, __FILE__, __LINE__) != 0) return done(KXERR_OUT_OF_MEMORY);
        m->var_type[n] = '\0';
    }
    if (m->lower != nullptr && DoubleRealloc(&m->lower, cc, __FILE__, __LINE__) != 0) return done(KXERR_OUT_OF_MEMORY);
    if (m->upper != nullptr && DoubleRealloc(&m->upper, cc, __FILE__, __LINE__) != 0) return done(KXERR_OUT_OF_MEMORY);
    m->n_vars_cap = ncap;
    return done(0);
}

extern "C" int kxi_text_finish(text_build_t *ctx, const char *title) {
    KXmodel m = ctx->model;
    int rc = KXtransposeModel(m, ctx->names);
    if (rc != 0) return rc;
    rc = KXsetModelIntParameter(m, KX_IPARAM_NLP_LINEARITY, (m->qc_nnz == 0 && m->n_qc_rows == 0) ? 1 : 0);
    if (rc != 0) return rc;
    if (m->title == nullptr && title != nullptr) {
        const size_t len = std::strlen(title) + 1;
        if (CharMalloc(&m->title, len, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        std::memcpy(m->title, title, len);
    }
    if ((m->lower == nullptr || m->upper == nullptr) && (rc = kxi_addProblem(ctx)) != 0) return rc;
    /* clamp to the infinite bounds */
    for (int j = 0; j < m->n_vars; ++j) {
        m->lower[j] = std::max(m->lower[j], -KXI_INF);
        m->upper[j] = std::min(m->upper[j], KXI_INF);
    }
    m->model_state = KXI_STATUS_LOADED;
    kxi_text_release(ctx);
    rc = KXI_LoadBaseStats(m);
    if (rc != 0) return rc;
    rc = KXI_LoadIntStats(m);
    if (rc != 0) return rc;
    if (m->stats != nullptr && m->n_sets == 0 && m->n_sc == 0 && m->qc_nnz == 0 && m->n_cones == 0 && m->inst == nullptr &&
        m->stoc == nullptr)
        m->stats->stats_valid = 1;
    return 0;
}

extern "C" void kxi_text_abandon(text_build_t *ctx, KXmodel m, int sense, int errLine, int printlevel) {
    kxi_text_release(ctx);
    char *text = nullptr;
    if (errLine >= 0 && CharMalloc(&text, 1027, __FILE__, __LINE__) == 0) {
        std::snprintf(text, 1027, "Error at line %d.", errLine);
        text[1026] = '\0';
        if (printlevel > 1) std::printf("\n%s", text);
    }
    KXI_Free(&m->file_err_text);
    kxi_model_reset(m);
    m->obj_sense = sense;
    m->rowwise_build = 0;
    if (text != nullptr) {
        m->file_err_line = errLine;
        m->file_err_text = text;
    }
}
