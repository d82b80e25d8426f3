/* Names of rows and columns added to a loaded model: one pool of
 * NUL-terminated names per kind, with one offset per item. */
#include <algorithm>
#include <cstring>

#include "model/modify_rules.h"
#include "model/modify_names.h"

namespace {

struct Kind {
    int **pos;
    char **pool;
    int *cap;
    int count;
    int capacity;  /* items the offset array can hold */
    bool rows;
};

Kind kind_of(KXmodel m, bool rows)
{
    if (rows) return {&m->con_name_pos, &m->con_names, &m->con_name_cap, m->n_cons, m->n_cons_cap + 1, true};
    return {&m->var_name_pos, &m->var_names, &m->var_name_cap, m->n_vars, std::max(m->n_vars_cap, 1), false};
}

int64_t used_bytes(const Kind &k)
{
    if (k.count == 0 || !*k.pos || !*k.pool) return 0;
    const int last = (*k.pos)[k.count - 1];
    return last + static_cast<int64_t>(std::strlen(*k.pool + last)) + 1;
}

}  // namespace

extern "C" int kxi_mod_store_names(KXmodel m, int rows, int n, const char *const *names)
{
    Kind k = kind_of(m, rows != 0);
    int64_t a = n + 1;
    if (names) {
        a = 0;
        for (int i = 0; i < n; ++i) a += static_cast<int64_t>(names[i] ? std::strlen(names[i]) : 0) + 1;
    }
    if (names && !*k.pos) {
        if (kxi_resize(k.pos, 0, static_cast<uint64_t>(k.capacity))) return KXERR_OUT_OF_MEMORY;
    }
    if (!*k.pos) return 0;
    if (!*k.pool) {
        const int64_t cap = k.rows ? a + k.count : std::max<int64_t>(a, *k.cap);
        if (cap >= INT32_MAX || kxi_resize(k.pool, 0, static_cast<uint64_t>(cap) + 1)) return KXERR_OUT_OF_MEMORY;
        *k.cap = static_cast<int>(cap);
    } else {
        const int64_t u = used_bytes(k);
        if (*k.cap <= u + a) {
            if (u + a >= INT32_MAX || kxi_resize(k.pool, static_cast<uint64_t>(std::min<int64_t>(u, *k.cap + 1)),
                                                 static_cast<uint64_t>(u + a) + 1))
                return KXERR_OUT_OF_MEMORY;
            *k.cap = static_cast<int>(u + a);
        }
    }
    int *pos = *k.pos;
    char *pool = *k.pool;
    for (int i = 0; i < n; ++i) {
        const int item = k.count + i;
        int at = 0;
        if (item > 0) at = pos[item - 1] + static_cast<int>(std::strlen(pool + pos[item - 1])) + 1;
        const char *name = names && names[i] ? names[i] : "";
        const size_t len = std::strlen(name) + 1;
        std::memcpy(pool + at, name, len);
        pos[item] = at;
    }
    return 0;
}
