// Reading a loaded model back through the shared library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/afiro_fixture.h"
#include "korva.h"

namespace {

TEST(QueryApi, AfiroReadBack)
{
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                           afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
              0);
    int v = 0;
    ASSERT_EQ(KXgetIntInfo(m, KX_IINFO_NUM_CONS, &v), 0);
    EXPECT_EQ(v, afiro::n_cons);
    ASSERT_EQ(KXgetIntInfo(m, KX_IINFO_NUM_NONZ, &v), 0);
    EXPECT_EQ(v, afiro::n_nonz);
    double d = 0;
    EXPECT_EQ(KXgetDouInfo(m, KX_DINFO_POBJ, &d), 2009);
    EXPECT_EQ(d, 1e30);
    char text[KX_MAX_INFO_TEXT_LENGTH];
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "LP");
    /* Rows one by one are the transpose of the columns. */
    std::vector<int> begin(afiro::n_vars + 1), len(afiro::n_vars), rows(afiro::n_nonz);
    std::vector<double> val(afiro::n_nonz);
    ASSERT_EQ(KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, begin.data(), len.data(), val.data(),
                          rows.data(), nullptr, nullptr),
              0);
    int total = 0;
    for (int i = 0; i < afiro::n_cons; ++i) {
        int nnz = 0, cols[32];
        double cv[32];
        ASSERT_EQ(KXgetLPConstraintDatai(m, i, nullptr, nullptr, &nnz, cols, cv), 0);
        for (int k = 0; k < nnz; ++k) {
            bool found = false;
            for (int p = begin[cols[k]]; p < begin[cols[k] + 1]; ++p) found = found || (rows[p] == i && val[p] == cv[k]);
            EXPECT_TRUE(found) << "row " << i << " col " << cols[k];
        }
        total += nnz;
    }
    EXPECT_EQ(total, afiro::n_nonz);
    std::vector<char> header(KX_MAX_FMT_LINE_LENGTH), values(KX_MAX_FMT_LINE_LENGTH);
    KXgetFormattedInfo(m, nullptr, header.data(), values.data(), 0);
    EXPECT_EQ(std::string(values.data()).rfind("      27,      32,      83,", 0), 0u) << values.data();
    char version[32];
    KXgetVersionInfo(version, nullptr);
    EXPECT_STREQ(version, "16.0.7099.068");
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

}  // namespace
