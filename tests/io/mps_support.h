// Helpers of the MPS tests: an environment with one model, a scratch folder,
// the netlib manifest, and a full snapshot of a model's data for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "korva.h"
#include "model/model.h"
#include "model/model_query.h"

namespace mpst {

/* A folder of this test process, removed when the process ends. */
inline std::string scratch_dir() {
    struct Dir {
        std::string path;
        Dir() {
            char tmpl[] = "/tmp/korva_mps_XXXXXX";
            const char *d = mkdtemp(tmpl);
            path = d ? d : "";
        }
        ~Dir() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    static Dir dir;
    return dir.path;
}

inline std::string write_file(const std::string &name, const std::string &text) {
    const std::string path = scratch_dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Env {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> log;
    static void collect(KXmodel, const char *line, void *data) {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    Env() {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        KXsetModelLogfunc(m, collect, &log);
    }
    KXmodel fresh() {
        int err = 0;
        KXmodel x = KXcreateModel(env, &err);
        KXsetModelLogfunc(x, collect, &log);
        return x;
    }
    ~Env() {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    bool logged(const std::string &part) const {
        for (const auto &l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

struct Dims {
    int rows = -1, cols = -1, nnz = -1;
};

inline int dims(KXmodel m, Dims &d) {
    return KXgetDimensions(m, &d.cols, &d.rows, nullptr, &d.nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
}

struct ManifestRow {
    std::string name, file;
    int rows = 0, cols = 0, nnz = 0;
};

inline std::vector<ManifestRow> netlib_manifest() {
    std::vector<ManifestRow> out;
    std::ifstream in(KORVA_SHARED_DATA "/MANIFEST.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("netlib,", 0) != 0) continue;
        std::vector<std::string> f;
        std::string cur;
        bool q = false;
        for (char c : line) {
            if (c == '"') q = !q;
            else if (c == ',' && !q) {
                f.push_back(cur);
                cur.clear();
            } else cur.push_back(c);
        }
        f.push_back(cur);
        ManifestRow r;
        r.name = f[1];
        r.file = f[2];
        r.rows = std::atoi(f[4].c_str());
        r.cols = std::atoi(f[5].c_str());
        r.nnz = std::atoi(f[6].c_str());
        out.push_back(r);
    }
    return out;
}

/* Everything the reader stores, for exact comparisons. */
struct Snapshot {
    int sense = 0;
    double objConst = 0;
    std::vector<char> rowType, colType;
    std::vector<double> rhs, obj, lower, upper;
    std::vector<std::vector<std::pair<int, double>>> cols;
    std::vector<std::string> rowNames, colNames;
    std::string objName;
};

inline std::string trim(const std::string &s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

inline Snapshot snapshot(KXmodel m, bool trimNames = false) {
    Snapshot s;
    s.sense = m->obj_sense;
    s.objConst = m->obj_const;
    for (int i = 0; i < m->n_cons; ++i) {
        s.rowType.push_back(m->con_type[i]);
        s.rhs.push_back(m->rhs[i]);
        std::string n = m->con_names ? m->con_names + m->con_name_pos[i] : "";
        s.rowNames.push_back(trimNames ? trim(n) : n);
    }
    for (int j = 0; j < m->n_vars; ++j) {
        s.colType.push_back(m->var_type ? m->var_type[j] : 'C');
        s.obj.push_back(m->obj_coef[j]);
        s.lower.push_back(m->lower[j]);
        s.upper.push_back(m->upper[j]);
        std::vector<std::pair<int, double>> c;
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) c.emplace_back(m->row_ndx[p], m->coef[p]);
        s.cols.push_back(c);
        std::string n = m->var_names ? m->var_names + m->var_name_pos[j] : "";
        s.colNames.push_back(trimNames ? trim(n) : n);
    }
    s.objName = m->obj_name ? (trimNames ? trim(m->obj_name) : std::string(m->obj_name)) : "";
    return s;
}

/* Bitwise equality of the data; names compared when asked. */
inline void expect_same(const Snapshot &a, const Snapshot &b, bool names, const std::string &what) {
    EXPECT_EQ(a.sense, b.sense) << what;
    EXPECT_EQ(std::memcmp(&a.objConst, &b.objConst, sizeof(double)), 0) << what;
    EXPECT_EQ(a.rowType, b.rowType) << what;
    auto same = [](const std::vector<double> &x, const std::vector<double> &y) {
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
    };
    EXPECT_TRUE(same(a.rhs, b.rhs)) << what << " rhs";
    EXPECT_TRUE(same(a.obj, b.obj)) << what << " obj";
    EXPECT_TRUE(same(a.lower, b.lower)) << what << " lower";
    EXPECT_TRUE(same(a.upper, b.upper)) << what << " upper";
    EXPECT_EQ(a.colType, b.colType) << what;
    ASSERT_EQ(a.cols.size(), b.cols.size()) << what;
    for (size_t j = 0; j < a.cols.size(); ++j) {
        ASSERT_EQ(a.cols[j].size(), b.cols[j].size()) << what << " column " << j;
        for (size_t k = 0; k < a.cols[j].size(); ++k) {
            EXPECT_EQ(a.cols[j][k].first, b.cols[j][k].first) << what << " column " << j;
            EXPECT_EQ(std::memcmp(&a.cols[j][k].second, &b.cols[j][k].second, sizeof(double)), 0) << what;
        }
    }
    if (names) {
        EXPECT_EQ(a.rowNames, b.rowNames) << what;
        EXPECT_EQ(a.colNames, b.colNames) << what;
        EXPECT_EQ(a.objName, b.objName) << what;
    }
}

} // namespace mpst
