#include <string>
#include <vector>

#include "data/afiro_fixture.h"
#include "model/data_query.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "io/hash_table.h"
#include "model/query_common.h"
#include "query_alloc.h"
#include "query_fixture.h"

namespace {

using DataQueries = SmallModel;

TEST_F(DataQueries, LpDataComesBackPacked)
{
    load();
    int begin[4] = {-1, -1, -1, -1};
    ASSERT_EQ(KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, begin, nullptr, nullptr, nullptr, nullptr,
                          nullptr),
              0);
    EXPECT_EQ(std::vector<int>(begin, begin + 4), (std::vector<int>{0, 2, 2, 5}));
    /* Free slots after column 0: the output stays packed. */
    double *coef = dup_array<double>({20.0, 0.5, -9.0, -9.0, 1.0, 11.0, 21.0});
    int *rows = dup_array<int>({2, 0, 9, 9, 0, 1, 2});
    KXI_Free(&m->coef);
    KXI_Free(&m->row_ndx);
    m->coef = coef;
    m->row_ndx = rows;
    m->col_beg[1] = 2;
    m->col_beg[2] = 4;
    m->nnz_cap = 7;
    int sense = 0, len[3];
    double c0 = 0, val[5], rhs[3];
    int ridx[5];
    char types[3];
    ASSERT_EQ(KXgetLPData(m, &sense, &c0, nullptr, rhs, types, begin, len, val, ridx, nullptr, nullptr), 0);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(c0, 7.5);
    EXPECT_EQ(std::string(types, 3), "LGE");
    EXPECT_EQ(std::vector<int>(begin, begin + 4), (std::vector<int>{0, 2, 2, 5}));
    EXPECT_EQ(std::vector<double>(val, val + 5), (std::vector<double>{20.0, 0.5, 1.0, 11.0, 21.0}));
    EXPECT_EQ(std::vector<int>(ridx, ridx + 5), (std::vector<int>{2, 0, 0, 1, 2}));
}

TEST_F(DataQueries, DimensionsAndNames)
{
    load();
    int n = 0, mm = 0, vl = -1, cl = -1, kl = -1;
    ASSERT_EQ(KXgetDimensions(m, &n, &mm, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &vl, &cl, &kl), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(mm, 3);
    EXPECT_EQ(vl, 0);
    EXPECT_EQ(cl, 0);
    char c0[] = "alpha", c1[] = "b", c2[] = "gamma";
    char *cols[] = {c0, c1, c2};
    char r0[] = "r0", r1[] = "r1", r2[] = "row2";
    char *rws[] = {r0, r1, r2};
    ASSERT_EQ(KXloadNameData(m, "T", "obj", "rhs", "rng", "bnd", rws, cols, nullptr), 0);
    ASSERT_EQ(KXgetDimensions(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &vl, &cl, &kl),
              0);
    EXPECT_EQ(vl, 6 + 2 + 6);
    EXPECT_EQ(cl, 3 + 3 + 5);
    EXPECT_EQ(kl, 0);
    char title[32], obj[32], rhs[32], rng[32] = "x", bnd[32];
    char buf[64];
    char *names[3];
    ASSERT_EQ(KXgetNameData(m, title, obj, rhs, rng, bnd, nullptr, nullptr, names, buf), 0);
    EXPECT_STREQ(rng, "rng");
    EXPECT_STREQ(bnd, "bnd");
    EXPECT_STREQ(names[2], "gamma");
}

TEST_F(DataQueries, RowsInAnyOrderGiveAscendingColumns)
{
    load();
    const std::vector<std::vector<int>> cols = {{0, 2}, {2}, {0, 2}};
    const std::vector<std::vector<double>> vals = {{0.5, 1.0}, {11.0}, {20.0, 21.0}};
    for (int pass = 0; pass < 2; ++pass)
        for (int i : {0, 1, 2, 0}) {
            int nnz = -1, ci[3] = {-1, -1, -1};
            double v[3] = {0, 0, 0};
            char t = 0;
            double b = 0;
            ASSERT_EQ(KXgetLPConstraintDatai(m, i, &t, &b, &nnz, ci, v), 0);
            ASSERT_EQ(nnz, static_cast<int>(cols[i].size()));
            EXPECT_EQ(std::vector<int>(ci, ci + nnz), cols[i]) << "row " << i;
            EXPECT_EQ(std::vector<double>(v, v + nnz), vals[i]) << "row " << i;
        }
    EXPECT_EQ(m->cols_sorted, 1);
    EXPECT_EQ(m->row_ndx[m->col_beg[0]], 0); /* the column was sorted */
    EXPECT_EQ(KXgetLPConstraintDatai(m, 3, nullptr, nullptr, nullptr, nullptr, nullptr), 2012);
}

TEST_F(DataQueries, EmptyRowGivesNoEntries)
{
    static const double cost[] = {1.0};
    static const double rhs[] = {1.0, 2.0};
    static const int beg[] = {0, 1};
    static const int rows[] = {1};
    static const double val[] = {3.0};
    ASSERT_EQ(KXloadLPData(m, 2, 1, 1, 0.0, cost, rhs, "LL", 1, beg, nullptr, val, rows, nullptr, nullptr), 0);
    int nnz = -1, ci = -7;
    ASSERT_EQ(KXgetLPConstraintDatai(m, 0, nullptr, nullptr, &nnz, &ci, nullptr), 0);
    EXPECT_EQ(nnz, 0);
    EXPECT_EQ(ci, -7);
}

TEST_F(DataQueries, AfiroRowsAreTheTransposeOfTheColumns)
{
    ASSERT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                           afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
              0);
    std::vector<std::vector<std::pair<int, double>>> byrow(afiro::n_cons);
    for (int j = 0; j < afiro::n_vars; ++j)
        for (int p = afiro::starts[j]; p < afiro::starts[j + 1]; ++p) byrow[afiro::rows[p]].push_back({j, afiro::coef[p]});
    for (int i = 0; i < afiro::n_cons; ++i) {
        int nnz = 0, ci[32];
        double v[32];
        ASSERT_EQ(KXgetLPConstraintDatai(m, i, nullptr, nullptr, &nnz, ci, v), 0);
        std::vector<std::pair<int, double>> got;
        for (int k = 0; k < nnz; ++k) got.push_back({ci[k], v[k]});
        EXPECT_EQ(got, byrow[i]) << "row " << i;
    }
    int n = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_NONZ, &n), 0);
    EXPECT_EQ(n, afiro::n_nonz);
}

TEST_F(DataQueries, SingleValueGettersCheckIndexAndStatus)
{
    double v = 0;
    EXPECT_EQ(KXgetLowerBoundj(m, 0, &v), 2009);
    load();
    EXPECT_EQ(KXgetLowerBoundj(m, 1, &v), 0);
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(KXgetUpperBoundj(m, 3, &v), 2012);
    EXPECT_EQ(KXgetUpperBoundj(m, 0, nullptr), 2010);
    EXPECT_EQ(KXgetObjectivej(m, 2, &v), 0);
    EXPECT_EQ(v, 3.0);
    char t = 0, nl = 5;
    ASSERT_EQ(KXgetConstraintDatai(m, 1, &t, &nl, &v), 0);
    EXPECT_EQ(t, 'G');
    EXPECT_EQ(nl, 0);
    char vt[3];
    ASSERT_EQ(KXgetVarType(m, vt), 0);
    EXPECT_EQ(std::string(vt, 3), "CCC");
    char type = 0;
    ASSERT_EQ(KXgetLPVariableDataj(m, 0, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(type, 'C');
}

TEST_F(DataQueries, NameLookups)
{
    load();
    std::string longname(600, 'q');
    std::vector<char> c0(longname.begin(), longname.end());
    c0.push_back('\0');
    char c1[] = "dup", c2[] = "dup";
    char *cols[] = {c0.data(), c1, c2};
    char r0[] = "r0", r1[] = "", r2[] = "r2";
    char *rws[] = {r0, r1, r2};
    int idx = 99;
    EXPECT_EQ(KXgetConstraintIndex(m, "r0", &idx), 2009); /* no names yet */
    EXPECT_EQ(idx, -1);
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rws, cols, nullptr), 0);
    ASSERT_EQ(KXgetVariableIndex(m, longname.c_str(), &idx), 0);
    EXPECT_EQ(idx, 0);
    ASSERT_EQ(KXgetVariableIndex(m, "dup", &idx), 0);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(m->var_hash_ready, 1);
    EXPECT_EQ(KXgetVariableIndex(m, "nope", &idx), 2068);
    EXPECT_EQ(idx, -1);
    EXPECT_EQ(KXgetConstraintIndex(m, "nope", &idx), 2069);
    EXPECT_EQ(KXgetConstraintIndex(m, "", &idx), 2069);
    ASSERT_EQ(KXgetConstraintIndex(m, "r2", &idx), 0);
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(KXgetConeIndex(m, "r2", &idx), 2009); /* no cone names */
    ASSERT_EQ(KXgetConstraintIndex(m, "r0", &idx), 0);
    EXPECT_EQ(idx, 0);
    /* Released tables are rebuilt on the next look-up. */
    ASSERT_EQ(KXfreeHashMemory(m), 0);
    EXPECT_EQ(m->con_hash_ready, 0);
    ASSERT_EQ(KXgetConstraintIndex(m, "r2", &idx), 0);
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(m->con_hash_ready, 1);
    /* Name getters clear the buffer first. */
    char buf[700] = "junk";
    EXPECT_EQ(KXgetVariableNamej(nullptr, 0, buf), 2009);
    EXPECT_STREQ(buf, "");
    strcpy(buf, "junk");
    EXPECT_EQ(KXgetConstraintNamei(m, 3, buf), 2012);
    EXPECT_STREQ(buf, "");
    ASSERT_EQ(KXgetVariableNamej(m, 0, buf), 0);
    EXPECT_EQ(std::string(buf), longname);
    EXPECT_EQ(KXgetConeNamei(m, 0, buf), 2009);
}

TEST_F(DataQueries, QuadraticRowsInAnyOrder)
{
    load();
    double obj = 0;
    int nnz = -1;
    EXPECT_EQ(KXgetQCDatai(m, 0, &nnz, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(nnz, 0);
    int untouched = -3;
    EXPECT_EQ(KXgetQCData(m, &untouched, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(untouched, -3);
    (void)obj;
    /* blocks: objective (2 terms), row 0 (1 term), row 2 (2 terms) */
    m->qc_nnz = 5;
    m->n_qc_rows = 3;
    m->qc_row_ndx = dup_array<int>({-1, 0, 2});
    m->qc_row_len = dup_array<int>({2, 1, 2});
    m->qc_row_beg = dup_array<int>({0, 2, 3});
    m->qc_rows = dup_array<int>({-1, -1, 0, 2, 2});
    m->qc_cols1 = dup_array<int>({0, 1, 2, 0, 1});
    m->qc_cols2 = dup_array<int>({0, 1, 2, 1, 1});
    m->qc_coef = dup_array<double>({1.0, 2.0, 3.0, 4.0, 5.0});
    const std::vector<int> order = {-1, 0, 1, 2, 3, 0, -1, 2, -1};
    const std::vector<int> counts = {2, 1, 0, 2, 0, 1, 2, 2, 2};
    for (size_t k = 0; k < order.size(); ++k) {
        int c1[4], c2[4];
        double cf[4];
        ASSERT_EQ(KXgetQCDatai(m, order[k], &nnz, c1, c2, cf), 0);
        ASSERT_EQ(nnz, counts[k]) << "row " << order[k];
        if (order[k] == 2) {
            EXPECT_EQ(cf[1], 5.0);
        }
        if (order[k] == -1) {
            EXPECT_EQ(cf[0], 1.0);
        }
        m->qc_cursor = (m->qc_cursor * 7 + 5) % 9 - 3; /* any stored value is a valid start */
    }
    int rows[5];
    double cf[5];
    ASSERT_EQ(KXgetQCData(m, rows, nullptr, nullptr, cf), 0);
    EXPECT_EQ(std::vector<int>(rows, rows + 5), (std::vector<int>{-1, -1, 0, 2, 2}));
    /* Inconsistent blocks: 2015, nothing past the total written. */
    m->qc_nnz = 4;
    EXPECT_EQ(KXgetQCData(m, rows, nullptr, nullptr, cf), 2015);
}

TEST_F(DataQueries, NonlinearEntriesPairRowsWithCoefficients)
{
    load();
    /* Column 2 (rows 0,1,2) has its nonlinear entries at positions 1 and 2;
     * column 0 (rows 0,2 once sorted) at position 1. */
    KXtransposeA(m);
    m->nlp_nnz = 3;
    m->nlp_col_len = dup_array<int>({1, 0, 2});
    m->nlp_col_beg = dup_array<int>({0, 1, 1, 3});
    m->nlp_row_ndx = dup_array<int>({1, 1, 2});
    m->nlp_row_flags = dup_array<int>({0, 1, 2});
    int cnt = -1, r[3];
    double v[3];
    ASSERT_EQ(KXgetNLPVariableDataj(m, 2, &cnt, r, v), 0);
    ASSERT_EQ(cnt, 2);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(v[0], 11.0);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(v[1], 21.0);
    int begin[4], count[3], ridx[3];
    double coef[3];
    char rownl[3];
    int oc = -1;
    ASSERT_EQ(KXgetNLPData(m, begin, count, coef, ridx, &oc, nullptr, nullptr, rownl), 0);
    EXPECT_EQ(oc, 0);
    EXPECT_EQ(begin[3], 3);
    /* Rows one by one agree with the column-major structure. */
    std::vector<std::vector<std::pair<int, double>>> want(3);
    for (int j = 0; j < 3; ++j)
        for (int k = begin[j]; k < begin[j + 1]; ++k) want[ridx[k]].push_back({j, coef[k]});
    for (int i = 0; i < 3; ++i) {
        int c = -1, ci[3];
        double cv[3];
        ASSERT_EQ(KXgetNLPConstraintDatai(m, i, &c, ci, cv), 0);
        std::vector<std::pair<int, double>> got;
        for (int k = 0; k < c; ++k) got.push_back({ci[k], cv[k]});
        EXPECT_EQ(got, want[i]) << "row " << i;
        EXPECT_EQ(rownl[i], i > 0 ? 1 : 0);
    }
}

TEST_F(DataQueries, SetsSemicontinuousAndInstructions)
{
    load();
    m->n_sets = 2;
    m->set_nnz = 4;
    m->set_type = dup_array<char>({1, 4});
    m->set_card = dup_array<int>({0, 2});
    m->set_beg = dup_array<int>({0, 2, 4});
    m->set_len = dup_array<int>({2, 2});
    m->set_cols = dup_array<int>({0, 1, 1, 2});
    int ns = 0, nz = 0, card[2], begin[3];
    char types[2];
    ASSERT_EQ(KXgetSETSData(m, &ns, &nz, types, card, nullptr, begin, nullptr), 0);
    EXPECT_EQ(card[0], 0);
    EXPECT_EQ(card[1], 2);
    EXPECT_EQ(begin[2], 4);
    int c = -1, members[2];
    char t = 0;
    ASSERT_EQ(KXgetSETSDatai(m, 0, &t, &c, nullptr, members), 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(members[1], 1);
    EXPECT_EQ(KXgetSETSDatai(m, 2, &t, &c, nullptr, nullptr), 2012);
    m->n_sc = 1;
    m->sc_cols = dup_array<int>({0});
    m->sc_lower = dup_array<double>({2.0});
    m->upper[0] = 8.0;
    int n = 0, col = -1;
    double lo = 0, up = 0;
    ASSERT_EQ(KXgetSemiContData(m, &n, &col, &lo, &up), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(up, 8.0);
    int sense = 0;
    EXPECT_EQ(KXgetInstruct(m, &sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
              2009);
}

}  // namespace

namespace {

TEST_F(DataQueries, ManyNamesAreBuiltOnce)
{
    /* More names than the value of the memory code: the table must not
     * mistake the name index 2001 for a failure. */
    const int n = 3000;
    std::vector<double> cost(n, 1.0), rhs(1, 1.0);
    std::vector<int> starts(n + 1, 0);
    ASSERT_EQ(KXloadLPData(m, 1, n, 1, 0.0, cost.data(), rhs.data(), "L", 0, starts.data(), nullptr, nullptr,
                           nullptr, nullptr, nullptr),
              0);
    std::vector<std::string> names(n);
    std::vector<char *> ptrs(n);
    for (int j = 0; j < n; ++j) {
        names[j] = "col" + std::to_string(j);
        ptrs[j] = names[j].data();
    }
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ptrs.data(), nullptr), 0);
    int idx = -1;
    ASSERT_EQ(KXgetVariableIndex(m, "col2500", &idx), 0);
    EXPECT_EQ(idx, 2500);
    EXPECT_EQ(m->var_hash_ready, 1);
    const HashTable *t = m->var_hash;
    ASSERT_EQ(KXgetVariableIndex(m, "col2001", &idx), 0);
    EXPECT_EQ(idx, 2001);
    EXPECT_EQ(m->var_hash, t);
}

}  // namespace
