// Information items and row reads on the small netlib and miplib3 models
// of the shared data, against the manifest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "korva.h"

namespace {

struct Row {
    std::string collection, name, file;
    int rows = 0, cols = 0, nnz = 0, integers = 0;
};

std::vector<Row> manifest()
{
    std::vector<Row> out;
    std::ifstream in(KORVA_SHARED_DATA "/MANIFEST.csv");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::string cur;
        bool q = false;
        for (char c : line) {
            if (c == '"') q = !q;
            else if (c == ',' && !q) {
                f.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        f.push_back(cur);
        if (!f.empty() && !f.back().empty() && f.back().back() == '\r') f.back().pop_back();
        if (f.size() < 11 || f[10] != "ci" || (f[0] != "netlib" && f[0] != "miplib3")) continue;
        Row r;
        r.collection = f[0];
        r.name = f[1];
        r.file = f[2];
        r.rows = std::atoi(f[4].c_str());
        r.cols = std::atoi(f[5].c_str());
        r.nnz = std::atoi(f[6].c_str());
        r.integers = std::atoi(f[7].c_str());
        out.push_back(r);
    }
    return out;
}

/* The reader turns ranged rows of these models into slack columns. */
const std::map<std::string, int> kSlacks = {{"boeing1", 89}, {"boeing2", 19}, {"nesm", 88}, {"seba", 7}, {"forplan", 1}, {"dsbmip", 51}};

TEST(QueryRealData, ItemsAndRowsMatchTheManifest)
{
    const std::vector<Row> rows = manifest();
    ASSERT_GT(rows.size(), 60u);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    for (const Row &r : rows) {
        KXmodel m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + r.file;
        ASSERT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0) << r.name;
        int want_rows = r.rows, want_cols = r.cols, want_nnz = r.nnz;
        if (r.name == "forplan") { /* the manifest's forplan line is wrong */
            want_rows = 161;
            want_cols = 421;
            want_nnz = 4563;
        }
        if (r.name == "standgub") want_nnz = 3140; /* one explicit zero is stored */
        const auto it = kSlacks.find(r.name);
        const int slacks = it == kSlacks.end() ? 0 : it->second;
        int n_cons = 0, n_vars = 0, n_nonz = 0, n_bin = 0, n_int = 0;
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS, &n_cons), 0);
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &n_vars), 0);
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_NONZ, &n_nonz), 0);
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_BIN, &n_bin), 0);
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_INT, &n_int), 0);
        EXPECT_EQ(n_cons, want_rows) << r.name;
        EXPECT_EQ(n_vars, want_cols + slacks) << r.name;
        EXPECT_EQ(n_nonz, want_nnz + slacks) << r.name;
        EXPECT_EQ(n_bin + n_int, r.integers) << r.name;
        char text[KX_MAX_INFO_TEXT_LENGTH];
        ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
        EXPECT_STREQ(text, r.integers > 0 ? "MILP" : "LP") << r.name;
        int sense = 0;
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_OBJSENSE, &sense), 0);
        double pobj = 0;
        EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &pobj), 2009) << r.name;
        EXPECT_EQ(pobj, sense * 1e30) << r.name;
        /* Rows read one by one are the transpose of the columns. */
        std::vector<int> begin(n_vars + 1), len(n_vars), ridx(n_nonz + 1);
        std::vector<double> val(n_nonz + 1);
        ASSERT_EQ(KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, begin.data(), len.data(), val.data(),
                              ridx.data(), nullptr, nullptr),
                  0);
        std::vector<int> rbeg(n_cons + 1, 0);
        for (int p = 0; p < begin[n_vars]; ++p) ++rbeg[ridx[p] + 1];
        for (int i = 0; i < n_cons; ++i) rbeg[i + 1] += rbeg[i];
        std::vector<int> tcol(n_nonz + 1), fill(rbeg.begin(), rbeg.end() - 1);
        std::vector<double> tval(n_nonz + 1);
        for (int j = 0; j < n_vars; ++j)
            for (int p = begin[j]; p < begin[j + 1]; ++p) {
                const int q = fill[ridx[p]]++;
                tcol[q] = j;
                tval[q] = val[p];
            }
        std::vector<int> cols(n_vars + 1);
        std::vector<double> cv(n_vars + 1);
        bool same = true;
        for (int i = 0; i < n_cons && same; ++i) {
            int nnz = -1;
            ASSERT_EQ(KXgetLPConstraintDatai(m, i, nullptr, nullptr, &nnz, cols.data(), cv.data()), 0);
            same = nnz == rbeg[i + 1] - rbeg[i];
            for (int k = 0; same && k < nnz; ++k) same = cols[k] == tcol[rbeg[i] + k] && cv[k] == tval[rbeg[i] + k];
            EXPECT_TRUE(same) << r.name << " row " << i;
        }
        KXdeleteModel(&m);
    }
    KXdeleteEnv(&env);
}

}  // namespace
