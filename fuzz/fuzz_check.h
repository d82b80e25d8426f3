// Checks run after each fuzz input, shared with the regression replay test:
// the model's structure after a successful read, and after a failed one
// that the model is empty and still reads a small valid text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "korva.h"
#include "model/model.h"

namespace korva_fuzz {

inline void fail(const char *what) {
    std::fprintf(stderr, "model check failed: %s\n", what);
    std::abort();
}

inline void check_structure(KXmodel m) {
    int n = -1, rows = -1, nnz = -1;
    if (KXgetDimensions(m, &n, &rows, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != 0)
        fail("no dimensions after a successful read");
    if (n != m->n_vars || rows != m->n_cons || nnz != m->n_nonz) fail("dimensions differ from the record");
    if (m->col_beg[0] != 0) fail("first start");
    long total = 0;
    for (int j = 0; j < n; ++j) {
        if (m->col_beg[j + 1] < m->col_beg[j]) fail("starts decrease");
        if (m->col_len[j] < 0 || m->col_beg[j] + m->col_len[j] > m->col_beg[j + 1]) fail("column length");
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            if (m->row_ndx[p] < 0 || m->row_ndx[p] >= rows) fail("row index out of range");
        total += m->col_len[j];
        if (m->lower[j] != m->lower[j] || m->upper[j] != m->upper[j]) fail("NaN bound");
    }
    if (total != nnz) fail("nonzero count");
    for (int i = 0; i < rows; ++i) {
        const char t = m->con_type[i];
        if (t != 'L' && t != 'G' && t != 'E' && t != 'N') fail("row type");
    }
}

/* After any read: the model's structure, or on failure an empty model that
 * reads a valid text. */
inline void check_after(KXmodel m, int rc) {
    if (rc == 0) {
        check_structure(m);
        return;
    }
    if (m->n_vars != 0 || m->n_cons != 0 || m->model_state != 13) fail("failed read left data");
    static const char ok[] = "min x + y\nst\nx + y >= 1\nend\n";
    if (KXreadLPStream(m, ok, static_cast<int>(sizeof(ok) - 1)) != 0) fail("valid text after a failure");
    check_structure(m);
}

/* One environment for the whole run, a model per input. */
struct Session {
    KXenv env = nullptr;
    Session() {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        if (env == nullptr) fail("environment");
    }
    KXmodel model() const {
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        if (m == nullptr) fail("model");
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, 0);
        return m;
    }
};

/* A scratch file of this process for readers that take a path. */
inline std::string scratch_file(const char *ext) {
    char buf[128];
    std::snprintf(buf, sizeof(buf), "/tmp/korva_fuzz_%d%s", static_cast<int>(getpid()), ext);
    return buf;
}

} // namespace korva_fuzz
