/* Real data through the adding and deleting calls: on every netlib model of
 * the default size class, every second row and every third column are read
 * back, deleted and added again.  The model must then hold the same LP up
 * to that permutation, with the manifest's nonzero count and the same row
 * and column counts by type. */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/netlib_manifest.h"
#include "korva.h"

namespace {

using korva_test::NetlibModel;

struct Lp {
    int n = 0, m = 0, sense = 1, nz = 0;
    double objconst = 0.0;
    std::vector<double> c, b, l, u;
    std::vector<char> type;
    /* (row, column) -> value */
    std::map<std::pair<int, int>, double> a;
};

Lp fetch(KXmodel model)
{
    Lp lp;
    EXPECT_EQ(KXgetInfo(model, KX_IINFO_NUM_VARS, &lp.n), 0);
    EXPECT_EQ(KXgetInfo(model, KX_IINFO_NUM_CONS, &lp.m), 0);
    EXPECT_EQ(KXgetInfo(model, KX_IINFO_NUM_NONZ, &lp.nz), 0);
    lp.c.resize(lp.n);
    lp.l.resize(lp.n);
    lp.u.resize(lp.n);
    lp.b.resize(lp.m);
    lp.type.resize(lp.m + 1);
    std::vector<int> beg(lp.n + 1), len(lp.n), row(std::max(lp.nz, 1));
    std::vector<double> val(std::max(lp.nz, 1));
    EXPECT_EQ(KXgetLPData(model, &lp.sense, &lp.objconst, lp.c.data(), lp.b.data(), lp.type.data(), beg.data(),
                          len.data(), val.data(), row.data(), lp.l.data(), lp.u.data()),
              0);
    for (int j = 0; j < lp.n; ++j)
        for (int k = beg[j]; k < beg[j] + len[j]; ++k) lp.a[{row[k], j}] = val[k];
    return lp;
}

std::vector<int> count_items(KXmodel model)
{
    std::vector<int> v;
    for (int id = KX_IINFO_NUM_CONS_L; id <= KX_IINFO_NUM_VARS_FX; ++id) {
        int x = -1;
        EXPECT_EQ(KXgetInfo(model, id, &x), 0) << "item " << id;
        v.push_back(x);
    }
    return v;
}

/* Deletes the rows i with i % 2 == 1 and adds them again at the end;
 * perm[i] becomes the new index of row i. */
void cycle_rows(KXmodel model, int m, std::vector<int> &perm)
{
    std::vector<int> picked, beg{0}, cols;
    std::vector<double> vals, rhs;
    std::string types;
    for (int i = 1; i < m; i += 2) {
        char t = 0;
        double b = 0.0;
        int nnz = 0;
        ASSERT_EQ(KXgetLPConstraintDatai(model, i, &t, &b, &nnz, nullptr, nullptr), 0);
        std::vector<int> c(std::max(nnz, 1));
        std::vector<double> v(std::max(nnz, 1));
        ASSERT_EQ(KXgetLPConstraintDatai(model, i, &t, &b, &nnz, c.data(), v.data()), 0);
        picked.push_back(i);
        types += t;
        rhs.push_back(b);
        cols.insert(cols.end(), c.begin(), c.begin() + nnz);
        vals.insert(vals.end(), v.begin(), v.begin() + nnz);
        beg.push_back(static_cast<int>(cols.size()));
    }
    const int k = static_cast<int>(picked.size());
    if (k == 0) return;
    ASSERT_EQ(KXdeleteConstraints(model, k, picked.data()), 0);
    ASSERT_EQ(KXaddConstraints(model, k, types.c_str(), nullptr, beg.data(), vals.data(), cols.data(), rhs.data()),
              0);
    int next = 0;
    for (int i = 0; i < m; i += 2) perm[i] = next++;
    for (int i : picked) perm[i] = next++;
}

/* The same for the columns j with j % 3 == 2. */
void cycle_cols(KXmodel model, int n, std::vector<int> &perm)
{
    std::vector<int> picked, beg{0}, len, rows;
    std::vector<double> vals, c, l, u;
    std::string types;
    for (int j = 2; j < n; j += 3) {
        char t = 0;
        double cj = 0.0, lj = 0.0, uj = 0.0;
        int nnz = 0;
        ASSERT_EQ(KXgetLPVariableDataj(model, j, &t, &cj, &lj, &uj, &nnz, nullptr, nullptr), 0);
        std::vector<int> r(std::max(nnz, 1));
        std::vector<double> v(std::max(nnz, 1));
        ASSERT_EQ(KXgetLPVariableDataj(model, j, &t, &cj, &lj, &uj, &nnz, r.data(), v.data()), 0);
        picked.push_back(j);
        types += t;
        c.push_back(cj);
        l.push_back(lj);
        u.push_back(uj);
        len.push_back(nnz);
        rows.insert(rows.end(), r.begin(), r.begin() + nnz);
        vals.insert(vals.end(), v.begin(), v.begin() + nnz);
        beg.push_back(static_cast<int>(rows.size()));
    }
    const int k = static_cast<int>(picked.size());
    if (k == 0) return;
    ASSERT_EQ(KXdeleteVariables(model, k, picked.data()), 0);
    ASSERT_EQ(KXaddVariables(model, k, types.c_str(), nullptr, beg.data(), len.data(), vals.data(), rows.data(),
                             c.data(), l.data(), u.data()),
              0);
    int next = 0;
    for (int j = 0; j < n; ++j)
        if (j % 3 != 2) perm[j] = next++;
    for (int j : picked) perm[j] = next++;
}

class NetlibRoundTrip : public ::testing::TestWithParam<NetlibModel> {};

TEST_P(NetlibRoundTrip, DeletedAndReaddedRowsAndColumnsKeepTheLp)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    ASSERT_NE(model, nullptr);
    const std::string path = std::string(KORVA_SHARED_DATA) + "/" + GetParam().file;
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 1), 0) << path;
    const Lp before = fetch(model);
    const std::vector<int> counts = count_items(model);

    std::vector<int> rperm(before.m), cperm(before.n);
    cycle_rows(model, before.m, rperm);
    cycle_cols(model, before.n, cperm);
    const Lp after = fetch(model);

    ASSERT_EQ(after.m, before.m);
    ASSERT_EQ(after.n, before.n);
    /* the reader gives every ranged row a slack column of one entry, and
     * keeps standgub's one explicit zero */
    const int want_nz = GetParam().nonzeros + counts[3] + (GetParam().name == "standgub" ? 1 : 0);
    EXPECT_EQ(before.nz, want_nz);
    EXPECT_EQ(after.nz, want_nz);
    EXPECT_EQ(after.sense, before.sense);
    EXPECT_EQ(after.objconst, before.objconst);
    int bad = 0;
    for (int i = 0; i < before.m && bad < 5; ++i) {
        const int r = rperm[i];
        if (after.b[r] != before.b[i] || after.type[r] != before.type[i]) {
            ADD_FAILURE() << "row " << i << " (now " << r << ")";
            ++bad;
        }
    }
    for (int j = 0; j < before.n && bad < 5; ++j) {
        const int q = cperm[j];
        if (after.c[q] != before.c[j] || after.l[q] != before.l[j] || after.u[q] != before.u[j]) {
            ADD_FAILURE() << "column " << j << " (now " << q << ")";
            ++bad;
        }
    }
    std::map<std::pair<int, int>, double> mapped;
    for (const auto &[rc, v] : before.a) mapped[{rperm[rc.first], cperm[rc.second]}] = v;
    EXPECT_TRUE(mapped == after.a) << "matrix differs: " << mapped.size() << " against " << after.a.size()
                                   << " entries";
    EXPECT_EQ(count_items(model), counts);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibRoundTrip, ::testing::ValuesIn(korva_test::manifest_models()),
                         [](const ::testing::TestParamInfo<NetlibModel> &info) {
                             std::string s = info.param.name;
                             std::replace(s.begin(), s.end(), '-', '_');
                             return s;
                         });

}  // namespace
