/* Priority files: one column name and one integer priority per line. */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "model/load_common.h"
#include "model/model_release.h"
#include "model/model_stats.h"
#include "stoch/rng.h"

using kxi_load::alloc_zero;

namespace {

/* Column j's name, or NULL when the model has no column names. */
const char *col_name(KXmodel m, int j)
{
    if (!m->var_name_pos || !m->var_names) return nullptr;
    return m->var_names + m->var_name_pos[j];
}

int read_failed(KXmodel m, int code, const char *token)
{
    char text[KX_MAX_ERRMSG_LENGTH] = {};
    KXgetErrorMessage(m->env, code, text);
    int base = 0;
    KXI_get_base_printlevel(m, &base);
    KXlogmod(m, base > 0 ? 1 : 0, "\nWarning: %s (token:'%s', error:%d)", text, token, code);
    return code;
}

}  // namespace

/* The file is read into a scratch array; the model's priorities are only
 * replaced (all others reset to 0) once the whole file has been read. */
int KXreadVarPriorities(KXmodel m, const char *fname)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (fname == nullptr) return read_failed(m, KXERR_ILLEGAL_NULL_POINTER, "");
    const int n = m->n_vars;
    int *fresh = nullptr;
    if (alloc_zero(&fresh, static_cast<uint64_t>(std::max(m->n_vars_cap, n)))) return read_failed(m, 2001, "");
    std::FILE *f = std::fopen(fname, "r");
    if (!f) {
        KXI_Free(&fresh);
        return read_failed(m, KXERR_CANNOT_OPEN_FILE, "");
    }
    char line[256], token[256] = "";
    int rc = 0;
    while (rc == 0 && std::fgets(line, sizeof line, f)) {
        char name[256];
        int value = 0;
        if (std::sscanf(line, " %255s %d", name, &value) != 2) continue;
        std::memcpy(token, name, sizeof token);
        int j = -1;
        if ((rc = KXgetVariableIndex(m, name, &j)) != 0) break;
        if (j < 0 || j >= n) continue;
        if (value > 0) fresh[j] = value;
    }
    kxi_model_drop_hash(&m->var_hash, &m->var_hash_ready);
    std::fclose(f);
    if (rc) {
        KXI_Free(&fresh);
        return read_failed(m, rc, token);
    }
    KXI_Free(&m->priority);
    m->priority = fresh;
    return 0;
}

int KXwriteVarPriorities(KXmodel m, const char *fname, int mode)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    int n = 0, rows = 0, n_cont = 0, n_bin = 0, n_int = 0;
    if (KXgetDimensions(m, &n, &rows, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr) ||
        KXgetInfo(m, KX_IINFO_NUM_CONT, &n_cont) || KXgetInfo(m, KX_IINFO_NUM_BIN, &n_bin) ||
        KXgetInfo(m, KX_IINFO_NUM_INT, &n_int))
        return KXERR_INTERNAL_ERROR;
    const char *file = (fname && fname[0]) ? fname : "korva.pri";

    const int *prio = m->priority;
    int *drawn = nullptr;
    KXrandGen rg = nullptr;
    if (!prio) {
        if (mode > 0) return KXERR_INFO_NOT_AVAILABLE;
        if (alloc_zero(&drawn, static_cast<uint64_t>(n)) || (rg = KXcreateRG(m->env, -1)) == nullptr) {
            KXI_Free(&drawn);
            return KXERR_OUT_OF_MEMORY;
        }
        kxi_set_rg_seed(rg, 10007);
        if (mode == 0) kx_randperm(rg, n, drawn);
        else
            for (int j = 0; j < n; ++j) drawn[j] = KXgetInt32RV(rg, 0, -mode);
        prio = drawn;
    }

    size_t longest = 8;
    for (int j = 0; j < n; ++j)
        if (const char *s = col_name(m, j)) longest = std::max(longest, std::strlen(s));
    const int width = static_cast<int>(std::min<size_t>(longest, 1u << 20)) + 5;

    int rc = 0;
    if (std::FILE *f = std::fopen(file, "w")) {
        for (int j = 0; j < n; ++j) {
            char own[32];
            const char *s = col_name(m, j);
            if (!s) {
                std::snprintf(own, sizeof own, "  C%-7d", j + 1);
                s = own;
            }
            std::fprintf(f, "  %-*s    %12d\n", width, s, prio[j]);
        }
        std::fclose(f);
    } else {
        rc = KXERR_CANNOT_OPEN_FILE;
    }
    KXdisposeRG(&rg);
    KXI_Free(&drawn);
    if (rc) return rc;
    int level = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &level);
    KXlogmod(m, level, "\nExported variable priorities as '%s'", file);
    return 0;
}
