// Checks run after each fuzz input, shared with the regression replay test:
// the model's structure after a successful read, and after a failed one
// that the model is empty and still reads a small valid text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>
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

/* The model as the KVT text keeps it: rows other than 'L', 'E', 'G' left
 * out, bounds at or beyond infinity as infinity, a lower bound -0 as 0,
 * 'B' and 'I' by their
 * bounds, zero entries dropped, entries of a column in row order. */
struct KvtData {
    int sense = 0;
    double constant = 0;
    std::vector<char> rowType, colType;
    std::vector<double> rhs, cost, lower, upper;
    std::vector<std::vector<std::pair<int, double>>> cols;
};

inline KvtData kvt_data(KXmodel m) {
    KvtData d;
    d.sense = m->obj_sense;
    d.constant = m->obj_const;
    std::vector<int> kept(static_cast<size_t>(m->n_cons), -1);
    for (int i = 0; i < m->n_cons; ++i) {
        const char t = m->con_type[i];
        if (t != 'L' && t != 'E' && t != 'G') continue;
        kept[static_cast<size_t>(i)] = static_cast<int>(d.rowType.size());
        d.rowType.push_back(t);
        d.rhs.push_back(m->rhs[i]);
    }
    for (int j = 0; j < m->n_vars; ++j) {
        /* a zero lower bound is the default, whatever its sign */
        const double lo = m->lower[j] <= -1e30 ? -1e30 : m->lower[j] == 0.0 ? 0.0 : m->lower[j], up = m->upper[j] >= 1e30 ? 1e30 : m->upper[j];
        char t = m->var_type != nullptr ? m->var_type[j] : 'C';
        if (t == 'B' || t == 'I') t = lo == 0.0 && up == 1.0 ? 'B' : 'I';
        else t = 'C';
        d.colType.push_back(t);
        d.cost.push_back(m->obj_coef[j]);
        d.lower.push_back(lo);
        d.upper.push_back(up);
        std::vector<std::pair<int, double>> c;
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            if (m->coef[p] != 0.0 && kept[static_cast<size_t>(m->row_ndx[p])] >= 0)
                c.emplace_back(kept[static_cast<size_t>(m->row_ndx[p])], m->coef[p]);
        std::sort(c.begin(), c.end());
        d.cols.push_back(c);
    }
    return d;
}

inline bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

inline bool same(const KvtData &a, const KvtData &b) {
    /* a zero constant is not written, so -0 comes back as 0 */
    if (a.sense != b.sense || a.constant != b.constant) return false;
    if (a.rowType != b.rowType || a.colType != b.colType || a.cols.size() != b.cols.size()) return false;
    if (!same_bits(a.rhs, b.rhs) || !same_bits(a.cost, b.cost) || !same_bits(a.lower, b.lower) ||
        !same_bits(a.upper, b.upper))
        return false;
    for (size_t j = 0; j < a.cols.size(); ++j) {
        if (a.cols[j].size() != b.cols[j].size()) return false;
        for (size_t k = 0; k < a.cols[j].size(); ++k)
            if (a.cols[j][k].first != b.cols[j][k].first ||
                std::memcmp(&a.cols[j][k].second, &b.cols[j][k].second, sizeof(double)) != 0)
                return false;
    }
    return true;
}

/* A model read without error is written as KVT text (without names when
 * the writer refuses them) and read back by both KVT readers: the data
 * must be the same. */
inline void check_kvt_round_trip(const Session &s, KXmodel m) {
    if (m->n_vars == 0) return;
    const std::string path = scratch_file("_rt.kvt");
    int rc = KXwriteKORVAFile(m, path.c_str());
    if (rc == KXERR_NOT_SUPPORTED) {
        KXsetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, 0);
        rc = KXwriteKORVAFile(m, path.c_str());
        KXsetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, 1);
    }
    if (rc != 0) fail("KVT writer");
    const KvtData want = kvt_data(m);
    KXmodel back = s.model();
    if (KXreadKORVAFile(back, path.c_str()) != 0) fail("KVT reader on written text");
    if (!same(want, kvt_data(back))) fail("KVT reader read back other data");
    KXdeleteModel(&back);
    /* The grammar reader takes only names of a letter or underscore, then
     * letters, digits, underscores and points, and needs a constraint: it
     * reads the text written with generated names of a model with rows. */
    if (!want.rowType.empty()) {
        KXsetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, 0);
        rc = KXwriteKORVAFile(m, path.c_str());
        KXsetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, 1);
        if (rc != 0) fail("KVT writer without names");
        back = s.model();
        KXsetModelIntParameter(back, KX_IPARAM_COPY_MODE, 1024);
        if (KXreadKORVAFile(back, path.c_str()) != 0) fail("grammar reader on written text");
        if (!same(want, kvt_data(back))) fail("grammar reader read back other data");
        KXdeleteModel(&back);
    }
    std::remove(path.c_str());
}

} // namespace korva_fuzz
