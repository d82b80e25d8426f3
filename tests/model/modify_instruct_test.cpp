#include <vector>

#include "modify_fixture.h"
#include "nlp/instruction_data.h"
#include "nlp/instruction_list.h"
#include "simplex/splex_pam.h"

namespace {

using Code = std::vector<int>;

/* Fills a code store with the given rows back to back. */
void fill_store(Equation &e, const std::vector<Code> &rows, char type)
{
    int words = 0;
    for (const Code &r : rows) words += static_cast<int>(r.size());
    const int n = static_cast<int>(rows.size());
    e.nrows = n;
    e.maxrows = n + 1;
    e.maxcode = words;
    ASSERT_EQ(IntCalloc(&e.code, static_cast<uint64_t>(words) + 1, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&e.beg, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&e.end, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&e.len, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__), 0);
    ASSERT_EQ(CharCalloc(&e.type, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__), 0);
    int at = 0;
    for (int r = 0; r < n; ++r) {
        e.beg[r] = at;
        for (int w : rows[r]) e.code[at++] = w;
        e.end[r] = at;
        e.len[r] = at - e.beg[r];
        e.type[r] = type;
    }
    e.beg[n] = at;
    e.ncode = at;
}

Code row_code(const Equation &e, int r) { return Code(e.code + e.beg[r], e.code + e.end[r]); }

/* An instruction list over afiro: the objective 2 x0 x1 (nonlinear) and
 * per row i the term "number i x variable i". */
struct InstructModel : AfiroModel {
    InstructionData *d = nullptr;
    void SetUp() override
    {
        AfiroModel::SetUp();
        void *rec = nullptr;
        ASSERT_EQ(KXI_BytesCalloc(&rec, sizeof(InstructionData), __FILE__, __LINE__), 0);
        d = static_cast<InstructionData *>(rec);
        m->inst = d;
        m->inst_loaded = 1;
        fill_store(d->obj_eq, {{EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_MULTIPLY}}, 'L');
        std::vector<Code> rows;
        for (int i = 0; i < m->n_cons; ++i) rows.push_back({EP_PUSH_NUM, i, EP_PUSH_VAR, i, EP_MULTIPLY});
        fill_store(d->con_eq, rows, 'E');
        NumberTable &t = d->numbers;
        t.count = t.capacity = m->n_cons;
        ASSERT_EQ(DoubleCalloc(&t.values, static_cast<uint64_t>(t.capacity), __FILE__, __LINE__), 0);
        for (int i = 0; i < t.count; ++i) t.values[i] = i;
        VariableTable &v = d->vars;
        v.count = v.capacity = m->n_vars;
        const uint64_t n = static_cast<uint64_t>(v.count);
        ASSERT_EQ(DoubleCalloc(&v.lb, n, __FILE__, __LINE__), 0);
        ASSERT_EQ(DoubleCalloc(&v.ub, n, __FILE__, __LINE__), 0);
        ASSERT_EQ(DoubleCalloc(&v.x, n, __FILE__, __LINE__), 0);
        ASSERT_EQ(CharCalloc(&v.vtype, n, __FILE__, __LINE__), 0);
        for (int j = 0; j < v.count; ++j) v.lb[j] = j, v.ub[j] = 100 + j, v.vtype[j] = 'C';
        /* columns 0 and 1 are nonlinear in the objective */
        const int nl[] = {0, 1};
        ASSERT_EQ(KXaddNLPobj(m, 2, nl, nullptr), 0);
    }
};

TEST_F(InstructModel, NewColumnsExtendTheList)
{
    const int beg[] = {0, 0, 2}, rows[] = {0, 2};
    const double coef[] = {3.0, 4.0}, cost[] = {0.0, 2.0};
    const Code obj = row_code(d->obj_eq, 0), row1 = row_code(d->con_eq, 1), row3 = row_code(d->con_eq, 3);
    const int beg3 = d->con_eq.beg[3];
    ASSERT_EQ(KXaddVariables(m, 2, nullptr, nullptr, beg, nullptr, coef, rows, cost, nullptr, nullptr), 0);
    const int v = afiro::n_vars + 1; /* the column with cost and entries */
    /* no upper bound: 1e30 in the model, the list's own 1e31 there */
    EXPECT_EQ(m->upper[v], 1e30);
    ASSERT_EQ(d->vars.count, afiro::n_vars + 2);
    EXPECT_EQ(d->vars.ub[v], 1e31);
    EXPECT_EQ(d->vars.lb[v], 0.0);
    EXPECT_EQ(d->vars.x[v], 0.0);
    EXPECT_EQ(d->vars.vtype[v], 'C');
    EXPECT_EQ(d->vars.nadded, 2);
    /* cost 0 adds nothing; cost 2 one term */
    const int c = afiro::n_cons; /* the cost's number */
    Code want = obj;
    want.insert(want.end(), {EP_PUSH_NUM, c, EP_PUSH_VAR, v, EP_MULTIPLY, EP_PLUS});
    EXPECT_EQ(row_code(d->obj_eq, 0), want);
    EXPECT_EQ(d->numbers.values[c], 2.0);
    /* entries of rows 0 and 2 end those rows; the other rows keep their code */
    want = {EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_MULTIPLY, EP_PUSH_NUM, c + 1, EP_PUSH_VAR, v, EP_MULTIPLY, EP_PLUS};
    EXPECT_EQ(row_code(d->con_eq, 0), want);
    EXPECT_EQ(d->numbers.values[c + 1], 3.0);
    EXPECT_EQ(d->numbers.values[c + 2], 4.0);
    EXPECT_EQ(d->numbers.count, c + 3);
    EXPECT_EQ(row_code(d->con_eq, 1), row1);
    EXPECT_EQ(row_code(d->con_eq, 3), row3);
    EXPECT_EQ(d->con_eq.beg[1], 11);
    EXPECT_EQ(d->con_eq.beg[3], beg3 + 12);
    EXPECT_EQ(d->con_eq.len[2], 11);
    EXPECT_EQ(d->con_eq.ncode, 5 * afiro::n_cons + 12);
    /* the start value is the middle of finite bounds */
    const double lo[] = {-1.0}, up[] = {3.0};
    ASSERT_EQ(KXaddVariables(m, 1, "I", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lo, up), 0);
    EXPECT_EQ(d->vars.x[v + 1], 1.0);
    EXPECT_EQ(d->vars.vtype[v + 1], 'I');
    EXPECT_EQ(d->vars.nint, 1);
}

TEST_F(InstructModel, BoundsAndRowTypesReachTheList)
{
    const int c5[] = {5}, r3[] = {3};
    const double huge[] = {2e31}, low[] = {-5e30};
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, c5, huge), 0);
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, c5, low), 0);
    EXPECT_EQ(m->upper[5], 1e30);
    EXPECT_EQ(m->lower[5], -1e30);
    EXPECT_EQ(d->vars.ub[5], 2e31);
    EXPECT_EQ(d->vars.lb[5], -5e30);
    ASSERT_EQ(KXmodifyConstraintType(m, 1, r3, "G"), 0);
    EXPECT_EQ(d->con_eq.type[3], 'G');
    /* a MIP working model leaves the list alone */
    m->SplexPam->mip_mode = 1;
    const double two[] = {2.0};
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, c5, two), 0);
    EXPECT_EQ(d->vars.ub[5], 2e31);
    m->SplexPam->mip_mode = 0;
}

TEST_F(InstructModel, DeletedRowsLeaveTheList)
{
    const int rows[] = {0, 5};
    ASSERT_EQ(KXdeleteConstraints(m, 2, rows), 0);
    ASSERT_EQ(d->con_eq.nrows, afiro::n_cons - 2);
    EXPECT_EQ(row_code(d->con_eq, 0), (Code{EP_PUSH_NUM, 1, EP_PUSH_VAR, 1, EP_MULTIPLY}));
    EXPECT_EQ(row_code(d->con_eq, 4), (Code{EP_PUSH_NUM, 6, EP_PUSH_VAR, 6, EP_MULTIPLY}));
    EXPECT_EQ(d->con_eq.beg[0], 0);
    EXPECT_EQ(d->con_eq.ncode, 5 * (afiro::n_cons - 2));
}

TEST_F(InstructModel, DeletedColumnsFollowInTheCode)
{
    Equation &e = d->con_eq;
    /* row 1 ends with a term of column 7; row 2 has one in the middle;
     * row 3 pushes a vector; row 4 is a single term of column 7 */
    const std::vector<Code> rows = {
        {EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_MULTIPLY},
        {EP_PUSH_NUM, 0, EP_PUSH_VAR, 3, EP_MULTIPLY, EP_PUSH_NUM, 1, EP_PUSH_VAR, 7, EP_MULTIPLY, EP_PLUS},
        {EP_PUSH_NUM, 2, EP_PUSH_VAR, 7, EP_MULTIPLY, EP_PUSH_NUM, 3, EP_PUSH_VAR, 9, EP_MULTIPLY, EP_PLUS},
        {EP_VPUSH_VAR, 3, 4, 7, 10, EP_SUM, 3},
        {EP_PUSH_NUM, 4, EP_PUSH_VAR, 7, EP_MULTIPLY},
    };
    for (Equation *s : {&e}) {
        KXI_Free(&s->code), KXI_Free(&s->beg), KXI_Free(&s->end), KXI_Free(&s->len), KXI_Free(&s->type);
    }
    fill_store(e, rows, 'L');
    d->vars.lb[8] = 88.0;
    d->vars.vtype[7] = 'I';
    d->vars.nint = 1;
    const int del[] = {7, 2};
    ASSERT_EQ(KXdeleteVariables(m, 2, del), 0);
    ASSERT_EQ(d->vars.count, afiro::n_vars - 2);
    EXPECT_EQ(d->vars.lb[6], 88.0);
    EXPECT_EQ(d->vars.nint, 0);
    EXPECT_EQ(row_code(e, 0), (Code{EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_MULTIPLY}));
    EXPECT_EQ(row_code(e, 1), (Code{EP_PUSH_NUM, 0, EP_PUSH_VAR, 2, EP_MULTIPLY}));
    EXPECT_EQ(row_code(e, 2), (Code{EP_PUSH_NUM, 2, EP_PUSH_NUM, -8, EP_MULTIPLY, EP_PUSH_NUM, 3, EP_PUSH_VAR, 7,
                                    EP_MULTIPLY, EP_PLUS}));
    EXPECT_EQ(row_code(e, 3), (Code{EP_VPUSH_VAR, 3, 3, -8, 8, EP_SUM, 3}));
    EXPECT_EQ(row_code(e, 4), (Code{EP_PUSH_NUM, 4, EP_PUSH_NUM, -8, EP_MULTIPLY}));
    for (int r = 0; r + 1 < e.nrows; ++r) EXPECT_EQ(e.end[r], e.beg[r + 1]); /* packed */
    EXPECT_EQ(e.ncode, 5 + 5 + 11 + 7 + 5);
    EXPECT_EQ(row_code(d->obj_eq, 0), (Code{EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_MULTIPLY}));
    /* a nonlinear column refuses the whole call */
    const int nl[] = {3, 1};
    EXPECT_EQ(KXdeleteVariables(m, 2, nl), 2029);
    EXPECT_EQ(d->vars.count, afiro::n_vars - 2);
}

TEST(InstructionCode, LengthsAndPacking)
{
    struct Case {
        Code code;
        int len;
    } cases[] = {
        {{0, 5}, 1},
        {{EP_PLUS, 5}, 1},
        {{EP_PUSH_VAR, 0}, 2},
        {{EP_SUM, 4}, 2},
        {{EP_SUMPROD, 3, 2}, 3},
        {{EP_VLOOKUP, 3, 1}, 3},
        {{EP_VPUSH_VAR, 3, 1, 2, 3}, 5},
        {{EP_LSQ, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2 + 3 * 3 + 3},
        {{EP_POSD, 2, 2, 0, 0, 0, 0, 0, 0}, 9},
        {{EP_SETS, 1, 2, 0, 0}, 5},
        {{EP_CARD, 1, 2, 0, 0}, 5},
        {{EP_ALLDIFF, 2, 0, 9, 0, 0}, 6},
        {{EP_VPUSH_NUM, 9, 1}, 3}, /* never beyond the end */
    };
    for (const Case &c : cases)
        EXPECT_EQ(kxi_instruction_length(c.code.data(), 0, static_cast<int>(c.code.size())), c.len) << c.code[0];

    /* erased instruction words go; operand words equal to 0 stay */
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    void *rec = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(&rec, sizeof(InstructionData), __FILE__, __LINE__), 0);
    m->inst = static_cast<InstructionData *>(rec);
    fill_store(m->inst->con_eq, {{EP_PUSH_VAR, 0, 0, 0, EP_PUSH_NUM, 0}, {0, EP_PUSH_VAR, 0, EP_PLUS}}, 'E');
    ASSERT_EQ(KXpackInstruct(m, 0), 0);
    const Equation &e = m->inst->con_eq;
    EXPECT_EQ(row_code(e, 0), (Code{EP_PUSH_VAR, 0, EP_PUSH_NUM, 0}));
    EXPECT_EQ(row_code(e, 1), (Code{EP_PUSH_VAR, 0, EP_PLUS}));
    EXPECT_EQ(e.beg[1], 4);
    EXPECT_EQ(e.ncode, 7);
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

}  // namespace
