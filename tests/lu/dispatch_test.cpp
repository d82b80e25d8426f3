/* The factorisation layer of a simplex instance: creation and parameter
 * feed, the answers of each core, kernel choice and counters, refused
 * solves and factor dump names. */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../simplex/spx_fixture.h"
#include "env/memory.h"
#include "lu/basis_recovery.h"
#include "lu/clu.h"
#include "lu/lu_dispatch.h"
#include "lu/slu.h"
#include "lu/xhlu.h"
#include "simplex/splex_pam.h"

namespace {

/* m = 4 rows, n = 5 columns; columns 0 and 3 are equal. */
LpData small_lp() {
    LpData d;
    d.m = 4;
    d.n = 5;
    d.c = {1, 1, 1, 1, 1};
    d.b = {1, 2, 3, 4};
    d.types = "EEEE";
    d.lo = {0, 0, 0, 0, 0};
    d.up = {10, 10, 10, 10, 10};
    d.beg = {0, 2, 4, 6, 8, 9};
    d.rows = {0, 1, 1, 2, 2, 3, 0, 1, 0};
    d.val = {1, 2, 1, 1, 3, 1, 1, 2, 1e18};
    return d;
}

/* Installs the basis made of the given variables. */
void set_basis(glp *g, const std::vector<int> &vars) {
    for (int k = 0; k < g->n + g->m; ++k) g->cbas[k] = -1;
    for (int p = 0; p < g->m; ++p) {
        g->rbas[p] = vars[p];
        g->cbas[vars[p]] = p;
    }
    g->slackbas = 0;
}

struct LuDispatch : SpxFixture {
    glp *g = nullptr;
    void build_small() {
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(small_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        set_basis(g, {5, 6, 7, 8});
        g->slackbas = 1;
    }
    void TearDown() override {
        freeglp(g);
        SpxFixture::TearDown();
    }
    slu *eng() const { return static_cast<slu *>(g->slu); }
};

}  // namespace

TEST_F(LuDispatch, CreationFeedsTheModelParameters) {
    build_small();
    ASSERT_NE(g->slu, nullptr);
    EXPECT_EQ(g->lucore, 4);
    const SplexPam *p = model->SplexPam;
    const struct {
        int code;
        int v;
    } ip[] = {{1000, 4}, {1001, 500}, {1002, 0}, {1003, 1}, {1004, 0}, {1007, 0}, {1008, 0}};
    for (auto &c : ip) {
        int v = -1;
        ASSERT_EQ(KXI_lu_get_ipar(g, c.code, &v), 0);
        EXPECT_EQ(v, c.v) << c.code;
    }
    const struct {
        int code;
        double v;
    } dp[] = {{1100, p->lu_eps_diag}, {1101, p->lu_eps_nonz}, {1102, 1e-8}, {1103, 0.5},
              {1104, 0.01},           {1105, 0.001},          {1106, 0.2},  {1107, 0.1}};
    for (auto &c : dp) {
        double v = -1;
        ASSERT_EQ(KXI_lu_get_dpar(g, c.code, &v), 0);
        EXPECT_EQ(v, c.v) << c.code;
    }
    EXPECT_EQ(g->mkweps, 0.5);
    EXPECT_EQ(eng()->w_upd, eng()->w_own);
}

TEST_F(LuDispatch, CreationWithModeBitsAndPrintFlag) {
    set_int(KX_IPARAM_LU_MODE, 1);
    set_int(KX_IPARAM_LP_PRTFG, 0x8000);
    build_small();
    int v = -1;
    KXI_lu_get_ipar(g, 1004, &v);
    EXPECT_EQ(v, 1);
    KXI_lu_get_ipar(g, 1002, &v);
    EXPECT_EQ(v, 32768);
    EXPECT_EQ(eng()->w_upd, &g->pivcol);
}

TEST_F(LuDispatch, CreationFailures) {
    build_small();
    KXI_lu_delete(g);
    EXPECT_EQ(g->slu, nullptr);
    for (int core : {5, 6, 8}) {
        g->lucore = core;
        EXPECT_EQ(KXI_lu_create(g), 2029) << core;
        EXPECT_EQ(g->slu, nullptr);
    }
    g->lucore = 4;
    bool failed_once = false;
    for (uint64_t k = 1; k < 30; ++k) {
        kxi_test_fail_alloc_from(k);
        int rc = KXI_lu_create(g);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        failed_once = true;
        EXPECT_EQ(rc, 2001);
        EXPECT_EQ(g->slu, nullptr);
    }
    EXPECT_TRUE(failed_once);
    ASSERT_NE(g->slu, nullptr);
}

TEST_F(LuDispatch, AnswersOfEachCore) {
    build_small();
    int v = 0;
    double d = 0;
    ASSERT_EQ(KXI_lu_fact(g), 0);
    ASSERT_EQ(KXI_lu_get_iinfo(g, 21502, &v), 0);
    EXPECT_EQ(v, eng()->tot);
    void *engine = g->slu;
    for (int core : {4, 6, 8}) {
        g->lucore = core;
        g->slu = core == 4 ? engine : nullptr;
        EXPECT_EQ(KXI_lu_get_iinfo(g, 3004, &v), 2009) << core;
        EXPECT_EQ(KXI_lu_get_dinfo(g, 3100, &d), 2009);
        EXPECT_EQ(KXI_lu_get_dinfo(g, 3106, &d), 2009);
        EXPECT_EQ(KXI_lu_num_profiled(g), 19);
        EXPECT_EQ(KXI_lu_map_stat(3), 0);
        EXPECT_EQ(KXI_lu_profiles(g) != nullptr, core == 4);
    }
    g->lucore = 6;
    EXPECT_EQ(KXI_lu_set_dpar(g, 1103, 0.7), 0);
    EXPECT_EQ(g->mkweps, 0.7);
    EXPECT_EQ(KXI_lu_redim(g, 2), 2029);
    g->lucore = 8;
    EXPECT_EQ(KXI_lu_stat(g), 5);
    EXPECT_EQ(KXI_lu_get_rcond(g), 1.0);
    EXPECT_EQ(KXI_lu_get_condest(g, 2), 1.0);
    EXPECT_EQ(KXI_lu_redim(g, 2), 0);
    EXPECT_EQ(KXI_lu_redim(nullptr, 2), 0);
    for (int core : {3, 5}) {
        g->lucore = core;
        EXPECT_EQ(KXI_lu_redim(g, 2), 2029);
    }
    g->lucore = 4;
    g->slu = engine;
}

TEST(LuSparsify, CompressesOnlySparseEnoughVectors) {
    for (int k : {19, 20}) {
        std::vector<int> ind(100, -1);
        std::vector<double> val(100, 0.0);
        for (int t = 0; t < k; ++t) val[99 - 5 * t] = t + 1.0;
        val[3] = 1e-17; /* not above the machine epsilon */
        sparsv v{};
        v.nnz = -1;
        v.ind = ind.data();
        v.val = val.data();
        KXI_lu_sparsify(100, &v, 0.2);
        if (k == 19) {
            ASSERT_EQ(v.nnz, 19);
            for (int t = 1; t < 19; ++t) EXPECT_LT(ind[t - 1], ind[t]);
            EXPECT_EQ(val[0], 19.0);
        } else {
            EXPECT_EQ(v.nnz, -1);
        }
    }
}

TEST_F(LuDispatch, KernelChoiceAndCounters) {
    build_small();
    ASSERT_EQ(KXI_lu_fact(g), 0);
    std::vector<int> i1(5), i2(5);
    std::vector<double> v1(5), v2(5);
    sparsv in{}, out{};
    in.ind = i1.data();
    in.val = v1.data();
    out.ind = i2.data();
    out.val = v2.data();
    auto set_in = [&] {
        in.nnz = 1;
        i1[0] = 2;
        v1[0] = 3.0;
    };
    /* BTRAN: a large running mean picks the dense-result kernel, unless the
     * result is to be scattered */
    g->avgbinvi = 1e9;
    set_in();
    KXI_lu_btran(g, &in, &out);
    EXPECT_EQ(out.nnz, -1);
    EXPECT_EQ(out.ndense, 1);
    set_in();
    out.flags = SPARSV_SCATTERED;
    KXI_lu_btran(g, &in, &out);
    EXPECT_EQ(out.nnz, 1);
    EXPECT_EQ(out.nsparse, 1);
    sparsv_scatval(&out)[i2[0]] = 0.0;
    out.flags = 0;
    /* update type 0 forces the sparse-result kernels */
    g->lupdtype = 0;
    set_in();
    KXI_lu_btran(g, &in, &out);
    EXPECT_EQ(out.nnz, 1);
    g->lupdtype = 1;
    /* FTRAN: the switch is read from the model at every call */
    g->pcolalv = 0.5;
    set_in();
    KXI_lu_ftran(g, &in, &out, 0);
    EXPECT_EQ(out.nnz, 1);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_LU_SPVTOL_FTRAN, 1e-6), 0);
    set_in();
    KXI_lu_ftran(g, &in, &out, 0);
    EXPECT_EQ(out.nnz, -1);
    EXPECT_EQ(out.ndense, 2);
    EXPECT_EQ(out.nsparse, 3);
    /* a tightened engine tolerance comes back through mkweps */
    KXI_lu_set_dpar(g, 1104, 2.0);
    ASSERT_EQ(KXI_lu_fact(g), 0);
    EXPECT_EQ(g->mkweps, 0.85);
}

TEST_F(LuDispatch, SolvesWithoutUsableFactorAreRefused) {
    build_small();
    set_basis(g, {0, 1, 2, 3}); /* columns 0 and 3 are equal */
    EXPECT_EQ(KXI_lu_fact(g), 1);
    std::vector<int> i1(5), i2(5);
    std::vector<double> v1(5), v2(5);
    sparsv in{}, out{};
    in.ind = i1.data();
    in.val = v1.data();
    out.ind = i2.data();
    out.val = v2.data();
    in.nnz = 1;
    i1[0] = 0;
    v1[0] = 1.0;
    out.nnz = 3;
    g->wfact = WFACT_NO;
    const int before = g->wfactcnt[WFACT_NUMERR];
    EXPECT_EQ(KXI_lu_ftran(g, &in, &out, 0), 2015);
    EXPECT_EQ(out.nnz, 0);
    EXPECT_EQ(g->wfact, WFACT_NUMERR);
    EXPECT_EQ(g->wfactcnt[WFACT_NUMERR], before + 1);
    out.nnz = 3;
    EXPECT_EQ(KXI_lu_btran(g, &in, &out), 2015);
    EXPECT_EQ(out.nnz, 0);
    EXPECT_EQ(g->wfactcnt[WFACT_NUMERR], before + 1);
}

TEST(LuDumpPath, NamesAndBounds) {
    char buf[256];
    ASSERT_EQ(kxi_lu_dump_path(buf, sizeof buf, nullptr, nullptr, 4, 50, 80, 3), 0);
    EXPECT_STREQ(buf, "./lu/temp.lu.50x80.3");
    ASSERT_EQ(kxi_lu_dump_path(buf, sizeof buf, "/data", "afiro.mps", 4, 50, 80, 3), 0);
    EXPECT_STREQ(buf, "/data/lu/afiro.slu.50x80.3");
    ASSERT_EQ(kxi_lu_dump_path(buf, sizeof buf, "/data", "afiro", 3, 50, 80, 3), 0);
    EXPECT_STREQ(buf, "/data/lu/afiro.clu.50x80.3");
    std::string longname(300, 'x');
    EXPECT_EQ(kxi_lu_dump_path(buf, sizeof buf, "/data", longname.c_str(), 4, 50, 80, 3), -1);
    EXPECT_STREQ(buf, "");
}

TEST_F(LuDispatch, DumpAfterASuccessfulFactorisation) {
    build_small();
    char tmpl[] = "/tmp/ludumpXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    g->prtfg_bit25 = 1;
    g->nfact = 3;
    /* no "lu" folder: nothing is written and none is made */
    ASSERT_EQ(KXI_lu_fact(g), 0);
    struct stat st;
    EXPECT_NE(stat("lu", &st), 0);
    ASSERT_EQ(mkdir("lu", 0755), 0);
    ASSERT_EQ(KXI_lu_fact(g), 0);
    std::string path = "lu/temp.lu.4x5.3";
    FILE *f = fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256];
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_EQ(line[0], 'A');
    fclose(f);
    remove(path.c_str());
    /* a singular factorisation writes nothing */
    set_basis(g, {0, 1, 2, 3});
    EXPECT_EQ(KXI_lu_fact(g), 1);
    EXPECT_NE(stat(path.c_str(), &st), 0);
    rmdir("lu");
    ASSERT_EQ(chdir(cwd), 0);
    rmdir(tmpl);
}

/* ---- the built-in engine (core 3) and the kit engine (core 7) ---- */

namespace {

sparsv vec(std::vector<int> &i, std::vector<double> &v) {
    sparsv s{};
    s.ind = i.data();
    s.val = v.data();
    return s;
}

}  // namespace

TEST_F(LuDispatch, BuiltInEngineThroughTheDispatch) {
    set_int(KX_IPARAM_LU_CORE, 3);
    build_small();
    ASSERT_NE(g->clu, nullptr);
    clu *c = static_cast<clu *>(g->clu);
    /* fed parameters are ignored; the factorisation takes its own two */
    g->aij_zerotol = 1e-13;
    g->ratrange = 40;
    g->mkweps = 0.25;
    ASSERT_EQ(KXI_lu_fact(g), 0);
    EXPECT_EQ(c->droptol, 1e-13);
    EXPECT_EQ(c->ncand, 10);
    EXPECT_EQ(g->mkweps, 0.25);
    for (int type : {1, 2, 4}) EXPECT_EQ(KXI_lu_get_condest(g, type), 1.0);
    int cnt = 9, pos = 9, row = 9;
    EXPECT_EQ(KXI_lu_sing_num(g, &cnt), 0);
    EXPECT_EQ(cnt, 0);
    EXPECT_EQ(KXI_lu_sing_idx(g, &pos, &row, 0), 2009);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(KXI_lu_redim(g, 3), 2029);
    KXI_lu_eta_roll(g, 2);
    EXPECT_EQ(KXI_lu_eta_size(g), 2);
    KXI_lu_eta_roll(g, -2);
    /* an update hands on the direction, the pivot column and the pivot */
    std::vector<int> i1(5), i2(5);
    std::vector<double> v1(5), v2(5);
    g->slackbas = 1;
    g->pivcol.nnz = 2;
    g->pivcol.ind[0] = 1;
    g->pivcol.val[0] = -2.0;
    g->pivcol.ind[1] = 2;
    g->pivcol.val[1] = 1.0;
    g->pivi = 1;
    g->pivcl = 2;
    g->pivdir = 1;
    g->pivcoe = 2.0;
    ASSERT_EQ(KXI_lu_update(g), 0);
    ASSERT_EQ(c->neta, 1);
    /* held negated: the pivot is 2 and the other entry -(-1)/(-2) */
    EXPECT_EQ(clu_eta_val(c->lusp, &c->eta[0], 0), 0.5);
    EXPECT_EQ(clu_eta_val(c->lusp, &c->eta[0], 1), 0.5);
    /* the pool released: no factor, no rebuild, solves refused */
    KXI_lu_reset_lusp(g);
    EXPECT_EQ(KXI_lu_stat(g), 5);
    EXPECT_NE(KXI_lu_tpos(g), 0);
    sparsv in = vec(i1, v1), out = vec(i2, v2);
    in.nnz = 1;
    i1[0] = 0;
    v1[0] = 1.0;
    g->wfact = WFACT_NO;
    EXPECT_EQ(KXI_lu_ftran(g, &in, &out, 0), 2015);
    EXPECT_EQ(out.nnz, 0);
    EXPECT_EQ(g->wfact, WFACT_NUMERR);
    /* a singular basis: status 1; recovery method 2 finds no positions */
    set_basis(g, {0, 1, 2, 3});
    EXPECT_EQ(KXI_lu_fact(g), 1);
    EXPECT_EQ(KXI_lu_stat(g), 1);
    int nf = -1, extra = -1;
    EXPECT_EQ(recover_basis2(g, &nf, &extra), 3);
    EXPECT_EQ(KXI_lu_fact(g), 1);
}

TEST_F(LuDispatch, KitEngineThroughTheDispatch) {
    set_int(KX_IPARAM_LU_CORE, 7);
    build_small();
    ASSERT_NE(g->xhlu, nullptr);
    xhlu *e = static_cast<xhlu *>(g->xhlu);
    int v = 0;
    /* the feed: 1001 is the update count until the first factorisation;
     * 1003 and 1104 are refused */
    EXPECT_EQ(KXI_lu_get_ipar(g, 1001, &v), 0);
    EXPECT_EQ(v, 500);
    EXPECT_EQ(KXI_lu_get_ipar(g, 1003, &v), 3);
    double d = 0.0;
    EXPECT_EQ(KXI_lu_get_dpar(g, 1104, &d), 3);
    ASSERT_EQ(KXI_lu_fact(g), 0);
    EXPECT_EQ(KXI_lu_eta_size(g), 0);
    EXPECT_EQ(KXI_lu_get_condest(g, 1), e->obj.xstore[BASICLU_CONDEST_L]);
    EXPECT_EQ(KXI_lu_get_condest(g, 2), e->obj.xstore[BASICLU_CONDEST_U]);
    EXPECT_EQ(KXI_lu_get_condest(g, 4), e->obj.xstore[BASICLU_CONDEST_U]);
    EXPECT_EQ(KXI_lu_redim(g, 3), 3);
    /* mkweps follows the kit's relative tolerance after a factorisation */
    e->obj.xstore[BASICLU_REL_PIVOT_TOLERANCE] = 0.75;
    ASSERT_EQ(KXI_lu_fact(g), 0);
    EXPECT_EQ(g->mkweps, 0.75);
    /* an update sets the tableau entry and the direction first */
    std::vector<int> i1(5), i2(5);
    std::vector<double> v1(5), v2(5);
    sparsv in = vec(i1, v1);
    in.nnz = 1;
    i1[0] = 0;
    v1[0] = 1.0;
    ASSERT_EQ(KXI_lu_ftran(g, &in, &g->pivcol, 1), 0);
    g->pivi = 0;
    g->pivdir = 1;
    g->pivcoe = 5.0;
    EXPECT_EQ(KXI_lu_update(g), 0);
    EXPECT_EQ(e->update_flag, 1);
    int flag = -1;
    EXPECT_EQ(KXI_lu_get_iinfo(g, 21502, &flag), 0);
    /* a failing engine status refuses the next solve */
    e->obj.xstore[BASICLU_STATUS] = -2;
    sparsv out = vec(i2, v2);
    in.nnz = 1;
    out.nnz = 4;
    g->wfact = WFACT_NO;
    EXPECT_EQ(KXI_lu_btran(g, &in, &out), 2015);
    EXPECT_EQ(out.nnz, 0);
    EXPECT_EQ(g->wfact, WFACT_NUMERR);
}

TEST_F(LuDispatch, KitEngineRepairsASingularBasis) {
    set_int(KX_IPARAM_LU_CORE, 7);
    build_small();
    ASSERT_EQ(KXI_lu_fact(g), 0);
    KXI_spx_save_curbas(g, &g->oldbas);
    set_basis(g, {0, 1, 2, 3}); /* columns 0 and 3 are equal */
    EXPECT_EQ(KXI_lu_fact(g), 1);
    int cnt = 0;
    EXPECT_EQ(KXI_lu_sing_num(g, &cnt), 0);
    ASSERT_EQ(cnt, 1);
    int pos = -1, row = -1;
    ASSERT_EQ(KXI_lu_sing_idx(g, &pos, &row, 0), 0);
    int nf = -1, extra = -1;
    EXPECT_EQ(recover_basis2(g, &nf, &extra), 0);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(g->rbas[pos], g->n + row);
    EXPECT_EQ(KXI_lu_stat(g), 0);
}

TEST_F(LuDispatch, KitVersionIsLoggedOncePerProcess) {
    kxi_test_reset_xhlu_version_log();
    set_int(KX_IPARAM_LU_CORE, 7);
    capture_log();
    build_small();
    EXPECT_TRUE(logged("XHLU version: " + std::string(basiclu_get_version_string()) + " ("));
    lines.clear();
    KXI_lu_delete(g);
    ASSERT_EQ(KXI_lu_create(g), 0);
    EXPECT_FALSE(logged("XHLU version"));
}
