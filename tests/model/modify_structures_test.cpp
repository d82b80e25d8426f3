#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

#include "modify_fixture.h"
#include "model/modify_rules.h"
#include "optimize/solver_memory.h"

namespace {

using Structures = AfiroModel;

std::vector<int> members_of(KXmodel m, int c)
{
    return std::vector<int>(m->cone_cols + m->cone_beg[c], m->cone_cols + m->cone_beg[c] + m->cone_len[c]);
}

/* cones: R{0,1,2} "r", Q{3,4} "q", P{5,6,7} "p" (alpha 0.5) */
void add_three_cones(KXmodel m)
{
    const char *names[] = {"r", "q", "p"};
    const int beg[] = {0, 3, 5, 8}, cols[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const double alpha[] = {0.0, 0.0, 0.5};
    ASSERT_EQ(KXaddCones(m, 3, "RQP", alpha, names, beg, cols), 0);
}

void expect_marks(KXmodel m, std::vector<int> marked)
{
    for (int j = 0; j < m->n_vars; ++j) {
        const bool want = std::find(marked.begin(), marked.end(), j) != marked.end();
        EXPECT_EQ(m->cone_count[j], want ? 1 : 0) << "column " << j;
    }
}

TEST_F(Structures, ModifyConeKeepsOrMakesRoom)
{
    add_three_cones(m);
    /* 'R' cut from 3 to 2 members keeps its third slot */
    const int two[] = {0, 1};
    ASSERT_EQ(KXmodifyCone(m, 'R', 0, 2, two, 0.0), 0);
    EXPECT_EQ(m->cone_len[0], 2);
    EXPECT_EQ(m->cone_beg[1] - m->cone_beg[0], 3);
    EXPECT_EQ(m->cone_nnz, 7);
    expect_marks(m, {0, 1, 3, 4, 5, 6, 7});
    /* raised to 4 members: later cones move up one slot */
    const int four[] = {0, 1, 2, 8};
    ASSERT_EQ(KXmodifyCone(m, 'R', 0, 4, four, 0.0), 0);
    EXPECT_EQ(members_of(m, 0), (std::vector<int>{0, 1, 2, 8}));
    EXPECT_EQ(m->cone_beg[1], 4);
    EXPECT_EQ(m->cone_beg[2], 6);
    EXPECT_EQ(m->cone_beg[3], 9);
    EXPECT_EQ(members_of(m, 1), (std::vector<int>{3, 4}));
    EXPECT_EQ(members_of(m, 2), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(m->cone_nnz, 9);
    /* 'P' sets the exponent; 'Q' keeps it */
    const int p3[] = {3, 4, 9};
    ASSERT_EQ(KXmodifyCone(m, 'P', 1, 3, p3, 0.25), 0);
    EXPECT_EQ(m->cone_alpha[1], 0.25);
    EXPECT_EQ(m->cone_beg[2], 7);
    const int q3[] = {5, 6, 7};
    ASSERT_EQ(KXmodifyCone(m, 'Q', 2, 3, q3, 9.0), 0);
    EXPECT_EQ(m->cone_type[2], 'Q');
    EXPECT_EQ(m->cone_alpha[2], 0.5);
    /* the names still find their cones */
    int index = -1;
    ASSERT_EQ(KXgetConeIndex(m, "q", &index), 0);
    EXPECT_EQ(index, 1);
}

TEST_F(Structures, ModifyConeRefusalsChangeNothing)
{
    add_three_cones(m);
    const std::vector<int> marks = {0, 1, 2, 3, 4, 5, 6, 7};
    const int other[] = {9, 0}, twice[] = {9, 9}, outside[] = {9, 32}, three[] = {9, 10, 11};
    struct Case {
        char type;
        int k, n;
        const int *cols;
        int rc;
    } cases[] = {
        {'Q', 1, 2, other, 2049},   /* member of another cone */
        {'Q', 1, 2, twice, 2032},   /* listed twice */
        {'Q', 1, 2, outside, 2049}, /* column out of range */
        {'Q', 3, 2, three, 2049},   /* cone out of range */
        {'X', 1, 2, three, 2004},
        {'E', 1, 2, three, 2050},
        {'R', 1, 1, three, 2050},
        {'Q', 1, 1, nullptr, 2010},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rc);
        EXPECT_EQ(KXmodifyCone(m, c.type, c.k, c.n, c.cols, 0.0), c.rc);
        expect_marks(m, marks);
        EXPECT_EQ(members_of(m, 1), (std::vector<int>{3, 4}));
        EXPECT_EQ(m->cone_type[1], 'Q');
        EXPECT_EQ(m->cone_nnz, 8);
    }
    EXPECT_EQ(KXmodifyCone(nullptr, 'Q', 0, 1, three, 0.0), 2010);
}

TEST_F(Structures, DeleteConesPacksAndReleases)
{
    add_three_cones(m);
    const int two[] = {0, 1};
    ASSERT_EQ(KXmodifyCone(m, 'R', 0, 2, two, 0.0), 0); /* a spare slot in cone 0 */
    /* deleting the middle cone keeps the first one's spare slot */
    const int middle[] = {1, 1, 7, -1};
    ASSERT_EQ(KXdeleteCones(m, 4, middle), 0);
    ASSERT_EQ(m->n_cones, 2);
    EXPECT_EQ(m->cone_beg[0], 0);
    EXPECT_EQ(m->cone_beg[1], 3);
    EXPECT_EQ(members_of(m, 1), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(m->cone_beg[2], 6);
    EXPECT_EQ(m->cone_alpha[1], 0.5);
    EXPECT_EQ(m->cone_nnz, 5);
    expect_marks(m, {0, 1, 5, 6, 7});
    EXPECT_STREQ(m->cone_names + m->cone_name_pos[1], "p");
    int index = -1;
    ASSERT_EQ(KXgetConeIndex(m, "p", &index), 0);
    EXPECT_EQ(index, 1);
    /* deleting the first cone packs the rest from slot 0 */
    const int first[] = {0};
    ASSERT_EQ(KXdeleteCones(m, 1, first), 0);
    ASSERT_EQ(m->n_cones, 1);
    EXPECT_EQ(m->cone_beg[0], 0);
    EXPECT_EQ(m->cone_beg[1], 3);
    EXPECT_EQ(members_of(m, 0), (std::vector<int>{5, 6, 7}));
    /* a cone added now goes behind the last one */
    const int beg[] = {0, 2}, cols[] = {0, 1};
    ASSERT_EQ(KXaddCones(m, 1, "Q", nullptr, nullptr, beg, cols), 0);
    EXPECT_EQ(members_of(m, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(m->cone_nnz, 5);
    /* deleting every cone releases the arrays and the conic reduced costs */
    give_basis();
    if (!m->sol->cone_dj) {
        ASSERT_EQ(DoubleCalloc(&m->sol->cone_dj, m->n_vars_cap, __FILE__, __LINE__), 0);
    }
    const int all[] = {0, 1};
    ASSERT_EQ(KXdeleteCones(m, 2, all), 0);
    EXPECT_EQ(m->n_cones, 0);
    EXPECT_EQ(m->cone_nnz, 0);
    EXPECT_EQ(m->cone_type, nullptr);
    EXPECT_EQ(m->cone_beg, nullptr);
    EXPECT_EQ(m->cone_cols, nullptr);
    EXPECT_EQ(m->cone_count, nullptr);
    EXPECT_EQ(m->sol->cone_dj, nullptr);
    EXPECT_EQ(KXdeleteCones(m, 1, nullptr), 2010);
}

TEST_F(Structures, Sets)
{
    /* sets: type 1 {0,1}, type 2 {2,3,4}, type 3 {5} */
    const char types[] = {1, 2, 3};
    const int beg[] = {0, 2, 5, 6}, cols[] = {0, 1, 2, 3, 4, 5};
    ASSERT_EQ(KXaddSETS(m, 3, types, nullptr, beg, cols), 0);
    const int twice[] = {6, 7, 6};
    EXPECT_EQ(KXmodifySET(m, 1, 0, 3, twice), 2032);
    EXPECT_EQ(m->set_len[0], 2);
    const int once[] = {6, 7, 8};
    ASSERT_EQ(KXmodifySET(m, 1, 0, 3, once), 0);
    EXPECT_EQ(m->set_len[0], 3);
    EXPECT_EQ(m->set_beg[1], 3);
    EXPECT_EQ(m->set_cols[m->set_beg[1]], 2);
    EXPECT_EQ(m->set_cols[m->set_beg[2]], 5);
    EXPECT_EQ(m->set_nnz, 7);
    for (int j = 0; j < 2 * m->n_vars; ++j) ASSERT_EQ(m->workInts[j], 0) << j;
    EXPECT_EQ(KXmodifySET(m, 2, 2, 1, once), 2050);
    EXPECT_EQ(KXmodifySET(m, 5, 2, 1, once), 2004);
    EXPECT_EQ(KXmodifySET(m, 1, 3, 1, once), 2049);
    const int bad[] = {32};
    EXPECT_EQ(KXmodifySET(m, 1, 2, 1, bad), 2049);
    /* shrinking keeps the slot; deleting the middle set packs the last */
    ASSERT_EQ(KXmodifySET(m, 1, 0, 1, once), 0);
    const int middle[] = {1, 9};
    ASSERT_EQ(KXdeleteSETS(m, 2, middle), 0);
    ASSERT_EQ(m->n_sets, 2);
    EXPECT_EQ(m->set_beg[1], 3);
    EXPECT_EQ(m->set_cols[3], 5);
    EXPECT_EQ(m->set_type[1], 3);
    EXPECT_EQ(m->set_nnz, m->set_len[0] + m->set_len[1]);
    /* sets added twice over the same columns, then a row */
    ASSERT_EQ(KXaddSETS(m, 3, types, nullptr, beg, cols), 0);
    ASSERT_EQ(KXaddSETS(m, 3, types, nullptr, beg, cols), 0);
    EXPECT_EQ(m->set_nnz, 2 + 12);
    EXPECT_EQ(m->set_cols[m->set_beg[7]], 5);
    const int rbeg[] = {0, 2}, rcol[] = {0, 1};
    const double rval[] = {1.0, 1.0};
    ASSERT_EQ(KXaddConstraints(m, 1, "L", nullptr, rbeg, rval, rcol, nullptr), 0);
    EXPECT_EQ(m->n_cons, afiro::n_cons + 1);
    const int every[] = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(KXdeleteSETS(m, 8, every), 0);
    EXPECT_EQ(m->n_sets, 0);
    EXPECT_EQ(m->set_beg, nullptr);
}

TEST_F(Structures, SemicontinuousList)
{
    const int c3[] = {3};
    const double five[] = {5.0};
    EXPECT_EQ(KXmodifySemiContVars(m, 1, c3, nullptr, five), 2049);
    const int sc[] = {7, 9};
    const double lo[] = {2.0, 3.0}, up[] = {10.0, 20.0};
    ASSERT_EQ(KXloadSemiContData(m, 2, sc, lo, up), 0);
    /* a NaN upper or a negative lower value changes nothing */
    const double nan[] = {std::nan("")}, neg[] = {-1.0};
    EXPECT_EQ(KXmodifySemiContVars(m, 1, c3, nullptr, nan), 2047);
    EXPECT_EQ(KXmodifySemiContVars(m, 1, c3, neg, five), 2047);
    const int out[] = {32};
    EXPECT_EQ(KXmodifySemiContVars(m, 1, out, nullptr, five), 2049);
    EXPECT_EQ(m->n_sc, 2);
    EXPECT_EQ(m->sc_pos[3], 0);
    /* lowers NULL: value 1.0, lower bound 0, the upper bound given */
    const double two[] = {2.0};
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, c3, two), 0);
    ASSERT_EQ(KXmodifySemiContVars(m, 1, c3, nullptr, five), 0);
    ASSERT_EQ(m->n_sc, 3);
    EXPECT_EQ(m->sc_cols[2], 3);
    EXPECT_EQ(m->sc_lower[2], 1.0);
    EXPECT_EQ(m->sc_pos[3], 3);
    EXPECT_EQ(m->lower[3], 0.0);
    EXPECT_EQ(m->upper[3], 5.0);
    EXPECT_EQ(m->sc_loading, 0);
    /* an existing entry changes its value */
    const int c9[] = {9};
    const double v4[] = {4.0}, u30[] = {30.0};
    ASSERT_EQ(KXmodifySemiContVars(m, 1, c9, v4, u30), 0);
    EXPECT_EQ(m->sc_lower[1], 4.0);
    EXPECT_EQ(m->upper[9], 30.0);
    EXPECT_EQ(m->n_sc, 3);
    /* deleting list position 0 leaves column 7 ordinary with its bounds */
    const double lo7 = m->lower[7], up7 = m->upper[7];
    const int pos0[] = {0, 0, 5};
    ASSERT_EQ(KXdeleteSemiContVars(m, 3, pos0), 0);
    ASSERT_EQ(m->n_sc, 2);
    EXPECT_EQ(m->sc_pos[7], 0);
    EXPECT_EQ(m->sc_cols[0], 9);
    EXPECT_EQ(m->sc_pos[9], 1);
    EXPECT_EQ(m->sc_pos[3], 2);
    EXPECT_EQ(m->lower[7], lo7);
    EXPECT_EQ(m->upper[7], up7);
    const int c7[] = {7};
    EXPECT_EQ(KXmodifyUpperBounds(m, 1, c7, five), 0);
    const int both[] = {0, 1};
    ASSERT_EQ(KXdeleteSemiContVars(m, 2, both), 0);
    EXPECT_EQ(m->n_sc, 0);
    EXPECT_EQ(m->sc_cols, nullptr);
}

/* terms: objective (0,0), row 2 (1,2), row 5 (3,3) and (3,4) */
void load_terms(KXmodel m)
{
    const int rows[] = {-1, 2, 5, 5}, c1[] = {0, 1, 3, 3}, c2[] = {0, 2, 3, 4};
    const double v[] = {1.0, 2.0, 3.0, 4.0};
    ASSERT_EQ(KXloadQCData(m, 4, rows, c1, c2, v), 0);
}

void expect_blocks_mapped(KXmodel m)
{
    for (int r = -1; r < m->n_cons; ++r) {
        int want = 0;
        for (int b = 0; b < m->n_qc_rows; ++b)
            if (m->qc_row_ndx[b] == r) want = b + 1;
        EXPECT_EQ(m->qc_row_map[r + 1], want) << "row " << r;
    }
}

TEST_F(Structures, DeleteQuadraticTermsOfRows)
{
    const int obj[] = {-1};
    EXPECT_EQ(KXdeleteQCterms(m, 1, obj), 2009);
    load_terms(m);
    const int blocks = m->n_qc_rows;
    const int rows[] = {-1, 3, -1, 40};
    ASSERT_EQ(KXdeleteQCterms(m, 4, rows), 0);
    EXPECT_EQ(m->qc_nnz, 3);
    EXPECT_EQ(m->n_qc_rows, blocks); /* blocks stay with count 0 */
    EXPECT_EQ(m->qcCompressPending, 1);
    EXPECT_EQ(m->qc_row_map[0], 0);
    EXPECT_NE(m->qc_row_map[3], 0);
    /* the next addition compacts first; the objective takes terms again */
    for (int b = 0; b < m->n_qc_rows; ++b) m->qc_row_aux[b] = 100 + m->qc_row_ndx[b];
    const int r5[] = {2};
    ASSERT_EQ(KXdeleteQCterms(m, 1, r5), 0);
    compressQC(m);
    ASSERT_EQ(m->n_qc_rows, 1);
    EXPECT_EQ(m->qc_row_ndx[0], 5);
    EXPECT_EQ(m->qc_row_aux[0], 105);
    expect_blocks_mapped(m);
    const int c0[] = {0}, c1[] = {1};
    const double v[] = {7.0};
    ASSERT_EQ(KXaddQCterms(m, 1, r5, c0, c1, v), 0);
    ASSERT_EQ(KXaddQCterms(m, 1, obj, c1, c1, v), 0);
    EXPECT_EQ(m->qc_nnz, 4);
    EXPECT_EQ(m->qcCompressPending, 0);
    expect_blocks_mapped(m);
    EXPECT_EQ(KXaddQCterms(m, 1, obj, c0, c0, v), KXERR_DATA_ALREADY_PRESENT);
}

/* A model holding the records the structure calls invalidate. */
struct StructureRules : AfiroModel {
    void reset_records()
    {
        give_basis();
        if (!m->mipsol) {
            ASSERT_EQ(kxi_test_make_mip_record(m), 0);
        }
        m->mipsol->MIPstatus = 1;
        int err = 0;
        if (!m->bexpModel) m->bexpModel = KXcreateModel(env, &err);
        if (!m->prep_model) m->prep_model = KXcreateModel(env, &err);
    }
};

TEST_F(StructureRules, InvalidationTable)
{
    const int c3[] = {3}, one[] = {0}, q[] = {10, 11};
    const double five[] = {5.0};
    const int qr[] = {3}, qc[] = {4};
    auto no_setup = [](KXmodel) {};
    auto load_terms = [&](KXmodel m) { ASSERT_EQ(KXloadQCData(m, 1, qr, qc, qc, five), 0); };
    struct Row {
        const char *name;
        std::function<void(KXmodel)> setup;
        std::function<int(KXmodel)> call;
        int model_status, primal_status, method;
        char mip; /* D deleted, U unknown */
    } rows[] = {
        {"modifyCone", no_setup, [&](KXmodel m) { return KXmodifyCone(m, 'Q', 0, 2, q, 0.0); }, 14, 12, 0, 'U'},
        {"modifySET", no_setup, [&](KXmodel m) { return KXmodifySET(m, 1, 0, 2, q); }, 14, 12, 0, 'D'},
        {"modifySemiCont", no_setup, [&](KXmodel m) { return KXmodifySemiContVars(m, 1, c3, nullptr, five); }, 14, 12, 0, 'D'},
        {"deleteCones", no_setup, [&](KXmodel m) { return KXdeleteCones(m, 1, one); }, 14, 12, 0, 'D'},
        {"deleteQCterms", load_terms, [&](KXmodel m) { return KXdeleteQCterms(m, 1, qr); }, 14, 12, 0, 'D'},
        {"deleteSETS", no_setup, [&](KXmodel m) { return KXdeleteSETS(m, 1, one); }, 1, 1, 2, 'D'},
        {"deleteSemiCont", no_setup, [&](KXmodel m) { return KXdeleteSemiContVars(m, 1, one); }, 1, 1, 2, 'D'},
    };
    const int cbeg[] = {0, 2}, ccols[] = {0, 1};
    ASSERT_EQ(KXaddCones(m, 1, "Q", nullptr, nullptr, cbeg, ccols), 0);
    const char st[] = {1};
    ASSERT_EQ(KXaddSETS(m, 1, st, nullptr, cbeg, ccols), 0);
    const int sc[] = {7};
    ASSERT_EQ(KXloadSemiContData(m, 1, sc, five, five), 0);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.setup(m);
        reset_records();
        m->model_state = 2;
        ASSERT_EQ(row.call(m), 0);
        EXPECT_EQ(m->model_state, 14);
        EXPECT_EQ(m->sol->model_status, row.model_status);
        EXPECT_EQ(m->sol->primal_status, row.primal_status);
        EXPECT_EQ(m->sol->method, row.method);
        EXPECT_EQ(m->sol->basic_status, 14);
        if (row.mip == 'D') {
            EXPECT_EQ(m->mipsol, nullptr);
        } else {
            ASSERT_NE(m->mipsol, nullptr);
            EXPECT_EQ(m->mipsol->MIPstatus, 12);
        }
        EXPECT_EQ(m->bexpModel, nullptr);
        EXPECT_EQ(m->prep_model, nullptr);
    }
}

}  // namespace
