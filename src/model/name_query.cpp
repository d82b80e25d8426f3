/* Names of single rows, columns and cones, and look-ups of an index by
 * name through the model's name tables.  A table is built on the first
 * look-up and marked built only once every name is in it; a name held by
 * several items maps to the first of them. */
#include <cstring>

#include "env/memory.h"
#include "io/hash_table.h"
#include "model/model.h"
#include "model/model_release.h"

namespace {

struct NameKind {
    const int *pos;
    const char *pool;
    int count;
    HashTable **table;
    int *ready;
    int missing; /* code of a name not found */
};

NameKind kind_of(KXmodel m, int which)
{
    switch (which) {
    case 0: return {m->var_name_pos, m->var_names, m->n_vars, &m->var_hash, &m->var_hash_ready, 2068};
    case 1: return {m->con_name_pos, m->con_names, m->n_cons, &m->con_hash, &m->con_hash_ready, 2069};
    default: return {m->cone_name_pos, m->cone_names, m->n_cones, &m->cone_hash, &m->cone_hash_ready, 2012};
    }
}

int build_table(const NameKind &k)
{
    kxi_model_drop_hash(k.table, k.ready);
    HashTable *t = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&t), sizeof(HashTable), __FILE__, __LINE__)) return 2001;
    KXclearHashTable(t);
    *k.table = t;
    int rc = HashTable_Initialize(t, &t->names, &t->pool, static_cast<uint32_t>(k.count > 0 ? k.count : 0));
    for (int i = 0; rc == 0 && i < k.count; ++i) {
        const char *name = k.pool + k.pos[i];
        if (!name[0]) continue;
        /* A name already present keeps its first index (-1 here). */
        if (HashTable_Insert(t, name, i, &t->names, &t->pool) == HASH_INSERT_NOMEM) rc = 2001;
    }
    if (rc) {
        kxi_model_drop_hash(k.table, k.ready);
        return rc;
    }
    *k.ready = 1;
    return 0;
}

int lookup(KXmodel m, int which, const char *name, int *index)
{
    if (!m || !index) return 2010;
    *index = -1;
    const NameKind k = kind_of(m, which);
    if (!k.pos || !k.pool || m->busy < 0) return 2009;
    if (!*k.ready || !*k.table)
        if (int rc = build_table(k)) return rc;
    if (!name || !name[0]) return k.missing;
    int32_t value = -1;
    if (HashTable_Lookup(*k.table, name, &value) < 0) return k.missing;
    *index = value;
    return 0;
}

int get_name(KXmodel m, int which, int index, char *buf)
{
    if (!buf) return 2010;
    buf[0] = '\0';
    if (!m) return 2009;
    const NameKind k = kind_of(m, which);
    if (!k.pos || !k.pool || m->busy < 0) return 2009;
    if (index < 0 || index >= k.count) return 2012;
    std::strcpy(buf, k.pool + k.pos[index]);
    return 0;
}

}  // namespace

int KXgetVariableIndex(KXmodel model, const char *name, int *index) { return lookup(model, 0, name, index); }
int KXgetConstraintIndex(KXmodel model, const char *name, int *index) { return lookup(model, 1, name, index); }
int KXgetConeIndex(KXmodel model, const char *name, int *index) { return lookup(model, 2, name, index); }

int KXgetVariableNamej(KXmodel model, int j, char *buf) { return get_name(model, 0, j, buf); }
int KXgetConstraintNamei(KXmodel model, int i, char *buf) { return get_name(model, 1, i, buf); }
int KXgetConeNamei(KXmodel model, int k, char *buf) { return get_name(model, 2, k, buf); }
