/* Loading a model's names: title, vector names, and the row, column and
 * cone names packed into one buffer per kind. */
#include <algorithm>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "model/model_release.h"

namespace {

/* One kind of names prepared before anything is replaced. */
struct Packed {
    char *text = nullptr;
    int *pos = nullptr;
    int cap = 0;
    bool given = false;
};

int64_t total_bytes(char **names, int n)
{
    int64_t t = 0;
    for (int i = 0; i < n; ++i) t += static_cast<int64_t>(std::strlen(names[i])) + 1;
    return t;
}

int pack(char **names, int n, uint64_t bytes, uint64_t offsets, Packed *out)
{
    out->given = true;
    if (CharMalloc(&out->text, bytes, __FILE__, __LINE__) ||
        IntCalloc(&out->pos, offsets, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    int at = 0;
    for (int i = 0; i < n; ++i) {
        const size_t len = std::strlen(names[i]) + 1;
        std::memcpy(out->text + at, names[i], len);
        out->pos[i] = at;
        at += static_cast<int>(len);
    }
    return 0;
}

int copy_name(const char *src, char **dst)
{
    if (!src) return 0;
    const size_t len = std::strlen(src) + 1;
    if (CharMalloc(dst, len, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    std::memcpy(*dst, src, len);
    return 0;
}

void install(Packed &p, char **text, int **pos)
{
    if (!p.given) return;
    KXI_Free(text);
    KXI_Free(pos);
    *text = p.text;
    *pos = p.pos;
    p.text = nullptr;
    p.pos = nullptr;
}

void release(Packed &p)
{
    KXI_Free(&p.text);
    KXI_Free(&p.pos);
}

}  // namespace

extern "C" int KXloadNameData(KXmodel pModel, const char *pszModelTitle, const char *pszObjRowName,
                              const char *pszRhsVecName, const char *pszRangeVecName, const char *pszBoundVecName,
                              char **paszRowNames, char **paszColNames, char **paszConeNames)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    const char *single_src[5] = {pszModelTitle, pszObjRowName, pszRhsVecName, pszRangeVecName, pszBoundVecName};
    char **single_dst[5] = {&m->title, &m->obj_name, &m->rhs_name, &m->rng_name, &m->bnd_name};
    char *single_new[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    Packed rows, cols, cones;
    int rc = 0;
    for (int k = 0; rc == 0 && k < 5; ++k) rc = copy_name(single_src[k], &single_new[k]);
    if (rc == 0 && paszRowNames && m->n_cons > 0) {
        const int64_t t = total_bytes(paszRowNames, m->n_cons);
        const int64_t cap = std::max<int64_t>(t, m->con_name_cap);
        if (cap >= INT32_MAX) rc = KXERR_OUT_OF_MEMORY;
        else rc = pack(paszRowNames, m->n_cons, static_cast<uint64_t>(cap) + 1, static_cast<uint64_t>(m->n_cons) + 1, &rows);
        rows.cap = static_cast<int>(cap);
    }
    if (rc == 0 && paszColNames) {
        const int64_t t = total_bytes(paszColNames, m->n_vars);
        const int64_t cap = std::max<int64_t>(t, m->var_name_cap);
        if (cap >= INT32_MAX) rc = KXERR_OUT_OF_MEMORY;
        else rc = pack(paszColNames, m->n_vars, static_cast<uint64_t>(cap), static_cast<uint64_t>(m->n_vars), &cols);
        cols.cap = static_cast<int>(cap);
    }
    if (rc == 0 && paszConeNames && m->n_cones > 0) {
        const int64_t t = total_bytes(paszConeNames, m->n_cones);
        if (t >= INT32_MAX) rc = KXERR_OUT_OF_MEMORY;
        else rc = pack(paszConeNames, m->n_cones, static_cast<uint64_t>(t) + 1, static_cast<uint64_t>(m->n_cones) + 1, &cones);
    }
    if (rc != 0) {
        for (char *&s : single_new) KXI_Free(&s);
        release(rows);
        release(cols);
        release(cones);
        return rc;
    }
    for (int k = 0; k < 5; ++k) {
        if (!single_src[k]) continue;
        KXI_Free(single_dst[k]);
        *single_dst[k] = single_new[k];
    }
    if (rows.given) {
        install(rows, &m->con_names, &m->con_name_pos);
        m->con_name_cap = rows.cap;
        kxi_model_drop_hash(&m->con_hash, &m->con_hash_ready);
    }
    if (cols.given) {
        install(cols, &m->var_names, &m->var_name_pos);
        m->var_name_cap = cols.cap;
        kxi_model_drop_hash(&m->var_hash, &m->var_hash_ready);
    }
    if (cones.given) {
        install(cones, &m->cone_names, &m->cone_name_pos);
        kxi_model_drop_hash(&m->cone_hash, &m->cone_hash_ready);
    }
    return 0;
}
