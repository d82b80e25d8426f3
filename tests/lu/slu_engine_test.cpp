/* Sparse LU engine: parameters, queries, factor structure, the tolerance
 * loop, bad column data and allocation failures. */
#include <gtest/gtest.h>

#include <string>

#include "env/memory.h"
#include "lu/slu.h"
#include "lu_fixture.h"

using namespace lutest;

namespace {

struct Ctx {
    Matrix m;
    std::vector<std::string> lines;
};

int ctx_datacol(void *ud, int col, int **ind, double **val) { return datacol(&static_cast<Ctx *>(ud)->m, col, ind, val); }

void ctx_log(slu *, const char *text, void *ud) { static_cast<Ctx *>(ud)->lines.push_back(text); }

slu *make(Ctx &c, int n) {
    int err = -1;
    slu *e = slu_create(n, &c, ctx_datacol, &err);
    EXPECT_EQ(err, 0);
    slu_set_logback(e, ctx_log, &c);
    return e;
}

std::vector<int> iota(int n) {
    std::vector<int> h(n);
    for (int k = 0; k < n; ++k) h[k] = k;
    return h;
}

}  // namespace

TEST(SluEngine, ParametersAndQueries) {
    Ctx c;
    c.m = identity(3);
    slu *e = make(c, 3);
    double d = 0;
    int v = 0;
    /* defaults and the negative resets */
    const struct {
        int code;
        double def;
    } dpars[] = {{1100, 2.22044604925032e-16}, {1101, 2.22044604925032e-16}, {1102, 1e-8}, {1103, 0.5},
                 {1104, 0.01}, {1105, 0.001}, {1106, 0.2}, {1107, 0.1}};
    for (auto &p : dpars) {
        ASSERT_EQ(slu_get_dpar(e, p.code, &d), 0);
        EXPECT_EQ(d, p.def) << p.code;
        ASSERT_EQ(slu_set_dpar(e, p.code, 0.3), 0);
        ASSERT_EQ(slu_set_dpar(e, p.code, -1.0), 0);
        ASSERT_EQ(slu_get_dpar(e, p.code, &d), 0);
        EXPECT_EQ(d, p.def) << p.code;
    }
    EXPECT_NE(2.22044604925032e-16, 2.220446049250313e-16);
    /* 1103 raises the current tolerance only upwards */
    e->eps_pivcur = 0.5;
    slu_set_dpar(e, 1103, 0.3);
    EXPECT_EQ(e->eps_pivcur, 0.5);
    slu_set_dpar(e, 1103, 0.7);
    EXPECT_EQ(e->eps_pivcur, 0.7);
    /* integer parameters */
    EXPECT_EQ(slu_set_ipar(e, 1005, 1), 0);
    slu_get_ipar(e, 1005, &v);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(slu_set_ipar(e, 1000, 7), 0);
    EXPECT_EQ(slu_set_ipar(e, 1000, 0), 2024);
    slu_get_ipar(e, 1000, &v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(slu_set_ipar(e, 1000, -3), 0);
    slu_get_ipar(e, 1000, &v);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(slu_set_ipar(e, 1006, 1), 2011);
    EXPECT_EQ(slu_get_ipar(e, 1006, &v), 2011);
    EXPECT_EQ(slu_set_ipar(nullptr, 1000, 1), 2010);
    EXPECT_EQ(slu_get_dpar(nullptr, 1100, &d), 2010);
    /* information before any factorisation */
    EXPECT_EQ(slu_get_dinfo(e, 3102, &d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(slu_get_dinfo(e, 3103, &d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(slu_get_iinfo(e, 3003, &v), 2011);
    EXPECT_EQ(slu_get_lu_stat(e), 5);
    auto head = iota(3);
    ASSERT_EQ(slu_do_factor(e, head.data()), 0);
    slu_set_dinfo(e, 3101, 4.5);
    EXPECT_EQ(slu_get_dinfo(e, 3101, &d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(slu_get_dinfo(e, 3102, &d), 0);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(slu_get_iinfo(e, 3006, &v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_GT(slu_get_dinfo(e, 3105, &d) == 0 ? d : 0.0, 0.0);
    /* refactorisation advice and candidate advice */
    e->update_type = 1;
    e->nupdates = 10;
    e->pnonz = 30;
    EXPECT_EQ(slu_get_npcand(e), 10);
    e->pnonz = 300;
    EXPECT_EQ(slu_get_npcand(e), 15);
    EXPECT_EQ(slu_get_wfact(e, 10, 0), 2);
    e->pnonz = 0;
    EXPECT_EQ(slu_get_wfact(e, 10, 0), 2);
    EXPECT_EQ(slu_get_wfact(e, 50, 5), 0);
    EXPECT_EQ(slu_num_profiled(e), 19);
    EXPECT_STREQ(slu_profiles(e)[0].name, "f_slu_begin");
    EXPECT_EQ(slu_profiles(e)[0].id, 1);
    EXPECT_EQ(slu_profiles(e)[1].id, 1);
    EXPECT_EQ(slu_profiles(e)[19].id, 19);
    /* condest2 on dimension 0 */
    EXPECT_EQ(slu_redim(e, 3), 2024);
    EXPECT_EQ(slu_redim(e, 0), 0);
    EXPECT_EQ(slu_get_condest2(e), -1.0);
    EXPECT_EQ(slu_do_factor(e, head.data()), 5);
    slu_delete(&e);
    EXPECT_EQ(e, nullptr);
}

TEST(SluEngine, DispParamsPrintsOnlyAboveLevelThree) {
    Ctx c;
    c.m = identity(1);
    slu *e = make(c, 1);
    slu_set_ipar(e, 1002, 3);
    testing::internal::CaptureStdout();
    slu_disp_params(e);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    slu_set_ipar(e, 1002, 4);
    testing::internal::CaptureStdout();
    slu_disp_params(e);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\nWorking LU options \n", 0), 0u);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 17);
    EXPECT_NE(out.find("SLU_IPAR_PRINT_LEVEL : 4\nSLU_IPAR_MAX_UPDATES : 500\n"), std::string::npos);
    EXPECT_NE(out.find("SLU_DPAR_SPVTOL_BTRAN : 0.1\n"), std::string::npos);
    slu_delete(&e);
}

TEST(SluEngine, FactorStructureOfSmallBases) {
    /* identity, logged at level 1 */
    {
        Ctx c;
        c.m = identity(5);
        slu *e = make(c, 5);
        slu_set_ipar(e, 1002, 1);
        auto head = iota(5);
        ASSERT_EQ(slu_do_factor(e, head.data()), 0);
        EXPECT_EQ(e->inv->mark, 0);
        EXPECT_EQ(e->inv->umax, 0.0);
        EXPECT_EQ(slu_get_rcond(e), 1.0);
        EXPECT_EQ(e->nloop, 1);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(e->inv->ut_len[r], 0);
        ASSERT_EQ(c.lines.size(), 5u);
        EXPECT_EQ(c.lines[0].rfind("\nLI: i:000000", 0), 0u);
        EXPECT_EQ(c.lines[1].rfind("\nL0: ", 0), 0u);
        EXPECT_EQ(c.lines[2].rfind("\nL1: ", 0), 0u);
        EXPECT_NE(c.lines[3].find("(OK)"), std::string::npos);
        EXPECT_NE(c.lines[4].find("(END)"), std::string::npos);
        c.lines.clear();
        slu_set_ipar(e, 1002, 0);
        ASSERT_EQ(slu_do_factor(e, head.data()), 0);
        EXPECT_TRUE(c.lines.empty());
        slu_delete(&e);
    }
    /* upper and lower triangular: singleton steps only */
    for (int lower = 0; lower < 2; ++lower) {
        Ctx c;
        c.m.n = 6;
        for (int j = 0; j < 6; ++j) {
            std::vector<int> ii;
            std::vector<double> vv;
            for (int i = 0; i < 6; ++i)
                if (lower ? i >= j : i <= j) {
                    ii.push_back(i);
                    vv.push_back(i == j ? 2.0 : 0.5);
                }
            c.m.add_col(ii, vv);
        }
        slu *e = make(c, 6);
        auto head = iota(6);
        ASSERT_EQ(slu_do_factor(e, head.data()), 0);
        EXPECT_EQ(e->inv->mark, 0) << lower;
        EXPECT_EQ(e->inv->unonz, 6 + 15) << lower;
        slu_delete(&e);
    }
    /* a row singleton whose column has a further entry: one L column */
    {
        Ctx c;
        c.m.n = 3;
        c.m.add_col({0, 1}, {2.0, 1.0});
        c.m.add_col({1, 2}, {3.0, 1.0});
        c.m.add_col({1, 2}, {1.0, 4.0});
        slu *e = make(c, 3);
        auto head = iota(3);
        ASSERT_EQ(slu_do_factor(e, head.data()), 0);
        ASSERT_GE(e->inv->mark, 1);
        EXPECT_EQ(e->inv->ll_piv[0], 0);
        ASSERT_EQ(e->inv->ll_beg[1] - e->inv->ll_beg[0], 1);
        EXPECT_EQ(e->inv->ll_idx[0], 1);
        EXPECT_DOUBLE_EQ(e->inv->ll_val[0], 0.5);
        slu_delete(&e);
    }
    /* two identical singleton columns; an empty column */
    {
        Ctx c;
        c.m.n = 3;
        c.m.add_col({0}, {1.0});
        c.m.add_col({0}, {1.0});
        c.m.add_col({2}, {1.0});
        slu *e = make(c, 3);
        auto head = iota(3);
        EXPECT_EQ(slu_do_factor(e, head.data()), 1);
        EXPECT_EQ(e->inv->col_pos[1], -2);
        int cnt = -1, pos = -1, row = -1;
        slu_get_singular_cnt(e, &cnt);
        EXPECT_EQ(cnt, 1);
        slu_get_singular_idx(e, &pos, &row, 0);
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(row, 1);
        c.m.ind[1].clear();
        c.m.val[1].clear();
        EXPECT_EQ(slu_do_factor(e, head.data()), 1);
        EXPECT_EQ(e->inv->col_pos[1], -3);
        EXPECT_EQ(e->eps_pivrel, 0.5); /* no tightening for a singular basis */
        slu_delete(&e);
    }
}

TEST(SluEngine, ToleranceLoop) {
    struct Case {
        double pivrel;
        int mode;
        int passes;
        double final_rel;
    } cases[] = {{0.5, 0, 3, 0.85}, {0.9, 0, 2, 0.85}, {0.5, 4, 5, 0.99999}};
    for (auto &k : cases) {
        Ctx c;
        c.m = random_basis(30, 3, 7);
        slu *e = make(c, 30);
        slu_set_dpar(e, 1104, 2.0); /* no factor is good enough */
        slu_set_dpar(e, 1103, k.pivrel);
        slu_set_ipar(e, 1007, k.mode);
        slu_set_ipar(e, 1002, 1);
        auto head = iota(30);
        EXPECT_EQ(slu_do_factor(e, head.data()), 0);
        EXPECT_EQ(e->nloop, k.passes) << k.pivrel << " " << k.mode;
        EXPECT_EQ(e->eps_pivrel, k.final_rel);
        EXPECT_EQ(e->tot, k.passes);
        EXPECT_EQ(e->ok, k.passes);
        EXPECT_EQ(e->stab, 0);
        size_t loops = 0;
        for (auto &l : c.lines) loops += l.find("(LOOP)") != std::string::npos;
        EXPECT_EQ(loops, static_cast<size_t>(k.passes - 1));
        slu_delete(&e);
    }
}

TEST(SluEngine, BadColumnDataEndsAtOnce) {
    const std::vector<std::vector<int>> bad = {{-1, 1}, {3, 0}, {1, 1}, {2, 0, 2}};
    for (auto &rows : bad) {
        Ctx c;
        c.m = identity(3);
        c.m.ind[1] = rows;
        c.m.val[1] = std::vector<double>(rows.size(), 1.0);
        slu *e = make(c, 3);
        auto head = iota(3);
        EXPECT_EQ(slu_do_factor(e, head.data()), 3);
        EXPECT_EQ(e->nloop, 1);
        EXPECT_EQ(e->eps_pivrel, 0.5);
        EXPECT_EQ(slu_get_lu_stat(e), 3);
        slu_delete(&e);
    }
}

TEST(SluEngine, AllocationFailures) {
    /* creation: every allocation it makes, failing in turn */
    for (uint64_t k = 1; k < 20; ++k) {
        Ctx c;
        c.m = identity(4);
        kxi_test_fail_alloc_from(k);
        int err = -1;
        slu *e = slu_create(4, &c, ctx_datacol, &err);
        kxi_test_fail_alloc_from(0);
        if (e != nullptr) {
            EXPECT_EQ(err, 0);
            slu_delete(&e);
            break;
        }
        EXPECT_EQ(err, 2);
    }
    /* a store that cannot grow during elimination */
    Ctx c;
    c.m = random_basis(300, 6, 3);
    slu *e = make(c, 300);
    auto head = iota(300);
    e->nupdates = 7;
    bool saw_failure = false;
    for (uint64_t k = 1; k < 40; ++k) {
        kxi_test_fail_alloc_from(k);
        int st = slu_do_factor(e, head.data());
        kxi_test_fail_alloc_from(0);
        if (st == 0) break;
        EXPECT_EQ(st, 2);
        saw_failure = true;
        EXPECT_EQ(e->nupdates, 7);
        EXPECT_EQ(e->eps_pivrel, 0.5);
    }
    EXPECT_TRUE(saw_failure);
    EXPECT_EQ(slu_do_factor(e, head.data()), 0);
    EXPECT_EQ(e->nupdates, 0);
    slu_delete(&e);
}
