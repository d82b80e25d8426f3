/* Basis update, refactorisation decisions, saved bases, rollback and the
 * recovery methods on small simplex instances. */
#include <gtest/gtest.h>

#include "../simplex/spx_fixture.h"
#include "env/memory.h"
#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"
#include "lu/slu.h"

namespace {

/* m = 4, n = 5; columns 0 and 3 equal; column 4 holds 1e18 in row 0. */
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

/* m = 4, n = 4; four equal columns. */
LpData equal_cols_lp() {
    LpData d;
    d.m = 4;
    d.n = 4;
    d.c = {1, 1, 1, 1};
    d.b = {1, 2, 3, 4};
    d.types = "EEEE";
    d.lo = {0, 0, 0, 0};
    d.up = {10, 10, 10, 10};
    d.beg = {0, 2, 4, 6, 8};
    d.rows = {0, 1, 0, 1, 0, 1, 0, 1};
    d.val = {1, 1, 1, 1, 1, 1, 1, 1};
    return d;
}

void set_basis(glp *g, const std::vector<int> &vars) {
    for (int k = 0; k < g->n + g->m; ++k) g->cbas[k] = -1;
    for (int p = 0; p < g->m; ++p) {
        g->rbas[p] = vars[p];
        g->cbas[vars[p]] = p;
    }
    g->slackbas = 0;
}

struct BUpdate : SpxFixture {
    glp *g = nullptr;
    std::vector<int> ii;
    std::vector<double> vv;
    sparsv in{};

    void build_lp(const LpData &d) {
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        std::vector<int> slacks;
        for (int i = 0; i < g->m; ++i) slacks.push_back(g->n + i);
        set_basis(g, slacks);
        g->slackbas = 1;
        ii.assign(g->m + 1, 0);
        vv.assign(g->m + 1, 0.0);
        in.ind = ii.data();
        in.val = vv.data();
        capture_log();
    }
    void TearDown() override {
        freeglp(g);
        SpxFixture::TearDown();
    }
    slu *eng() const { return static_cast<slu *>(g->slu); }
    size_t count(const std::string &t) const {
        size_t c = 0;
        for (auto &l : lines) c += l.find(t) != std::string::npos;
        return c;
    }
    /* Enters variable j at position r as the simplex would: flagged FTRAN of
     * its column, statuses exchanged, pivot recorded. */
    void pivot(int j, int r) {
        colrec &c = g->col[j];
        in.nnz = c.len;
        for (int t = 0; t < c.len; ++t) {
            ii[t] = c.ind[t];
            vv[t] = c.val[t];
        }
        ASSERT_EQ(KXI_lu_ftran(g, &in, &g->pivcol, 1), 0);
        double a = 0.0;
        if (g->pivcol.nnz < 0) {
            a = g->pivcol.val[r];
        } else {
            for (int k = 0; k < g->pivcol.nnz; ++k)
                if (g->pivcol.ind[k] == r) a = g->pivcol.val[k];
        }
        g->pivi = r;
        g->pivj = j;
        g->vleave = g->rbas[r];
        g->enterstat = g->cbas[j];
        g->pivcoe = a;
        g->cbas[g->vleave] = -1;
        g->cbas[j] = r;
        g->rbas[r] = j;
    }
    void push_hist(int pivj, int pivi, int fiter, int vleave = -1, int pivbas = -1) {
        histlist *h = &g->hist1;
        ASSERT_NE(h->recs, nullptr);
        h->top += 1;
        histrec &e = h->recs[h->top];
        e = histrec{};
        e.it = h->top + 1.0;
        e.pivj = pivj;
        e.pivi = pivi;
        e.vleave = vleave;
        e.pivbas = pivbas;
        e.fiter = fiter;
    }
};

}  // namespace

TEST_F(BUpdate, UpdatePathDecisions) {
    build_lp(small_lp());
    g->prtfg = 1;
    g->wfact = WFACT_INIT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(g->nfact, 1);
    /* a bound flip: nothing to do */
    g->wfact = WFACT_NO;
    g->pivi = -1;
    const int tot = eng()->tot;
    EXPECT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(eng()->nupdates, 0);
    /* an update whose spike spoils the estimate */
    pivot(4, 0);
    const int cnt12 = g->wfactcnt[WFACT_BUPERR];
    EXPECT_EQ(KXI_spx_bupdate(g), 1);
    EXPECT_LT(g->rcond, 2.220446049250313e-16);
    EXPECT_EQ(g->wfact, WFACT_BUPERR);
    EXPECT_EQ(g->wfactcnt[WFACT_BUPERR], cnt12 + 1);
    /* the next call undoes the pivot, rejects the column and refactorises */
    EXPECT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(g->cbas[4], -1);
    EXPECT_EQ(g->rbas[0], 5);
    EXPECT_TRUE(g->colflag[4] & 1);
    EXPECT_EQ(count("new rejected col"), 1u);
    EXPECT_EQ(eng()->tot, tot + 1);
    /* the update count reaching the frequency: reason 11, no line */
    g->wfact = WFACT_NO;
    g->refacfrq = 1;
    pivot(1, 1);
    const size_t before = lines.size();
    EXPECT_EQ(KXI_spx_bupdate(g), 4);
    EXPECT_EQ(g->wfact, WFACT_LUSPACE);
    EXPECT_EQ(lines.size(), before);
    EXPECT_EQ(g->nupd, 0);
}

TEST_F(BUpdate, RecoveryAdaptsTolerances) {
    build_lp(small_lp());
    g->prtfg = 1;
    g->basrecov = 2;
    g->refacfrq = 60;
    g->refacmin = 50;
    g->ratrange = 3;
    g->ratrange0 = 4;
    KXI_lu_set_dpar(g, 1103, 0.88);
    set_basis(g, {0, 1, 2, 3});
    g->wfact = WFACT_INIT;
    const double it = g->niter;
    const int nf = g->nfact;
    EXPECT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(count("CLU_SINGULAR(0)"), 1u);
    EXPECT_DOUBLE_EQ(g->mkweps, 0.90);
    EXPECT_EQ(g->refacfrq, 50);
    EXPECT_EQ(g->ratrange, 2);
    int v = 0;
    KXI_lu_get_ipar(g, 1000, &v);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(g->niter, it + 1);
    EXPECT_EQ(KXI_lu_stat(g), 0);
    EXPECT_GE(g->nfact, nf + 1);
    /* a second recovery: the limits hold */
    KXI_lu_set_dpar(g, 1103, 0.89);
    g->refacfrq = 59;
    set_basis(g, {0, 1, 2, 3});
    g->wfact = WFACT_INIT;
    EXPECT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_DOUBLE_EQ(g->mkweps, 0.89);
    EXPECT_EQ(g->refacfrq, 59);
    EXPECT_EQ(g->ratrange, 2);
    /* method 1 switches to method 2 for a worn fallback basis */
    g->basrecov = 1;
    g->oldbas.nused = 8;
    set_basis(g, {0, 1, 2, 3});
    g->wfact = WFACT_INIT;
    EXPECT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(count("Switched to basis recovery method 2"), 1u);
    EXPECT_EQ(g->basrecov, 1);
}

TEST_F(BUpdate, OutOfMemoryFactorisationStartsNoRecovery) {
    build_lp(small_lp());
    g->prtfg = 1;
    KXI_lu_delete(g);
    ASSERT_EQ(KXI_lu_create(g), 0);
    g->wfact = WFACT_INIT;
    const int nf = g->nfact;
    kxi_test_fail_alloc_from(1);
    int rc = KXI_spx_bupdate(g);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(g->nfact, nf + 1);
    EXPECT_EQ(count("recovering"), 0u);
    EXPECT_EQ(KXI_spx_bupdate(g), 0);
}

TEST_F(BUpdate, SavedBases) {
    build_lp(small_lp());
    g->prtfg = 0x100;
    KXI_spx_save_curbas(g, &g->oldbas);
    EXPECT_EQ(count("Saved current basis as the fallback basis"), 1u);
    KXI_spx_save_curbas(g, &g->oldbas);
    EXPECT_EQ(count("Saved current basis as the fallback basis"), 2u);
    kxi_restore_oldbas(g);
    EXPECT_EQ(count("restored fallback basis"), 1u);
    EXPECT_EQ(g->oldbas.nused, 1);
    KXI_spx_save_curbas(g, &g->oldbas);
    EXPECT_EQ(count("WARNING: current basis already the fallback basis"), 1u);
    kxi_restore_oldbas(g);
    g->cbas[0] = -2;
    KXI_spx_save_curbas(g, &g->oldbas);
    EXPECT_EQ(count("Saved current basis as the fallback basis"), 3u);
    EXPECT_EQ(g->oldbas.nused, 0);
}

TEST_F(BUpdate, Rollback) {
    build_lp(small_lp());
    g->prtfg = 0x100;
    EXPECT_EQ(kxi_restore_prevbas(g, 0), -1);
    EXPECT_EQ(count("no iterations were logged"), 1u);
    /* bound flips with fiter 5, 1, 2, 3 (oldest first) */
    const int cols[] = {0, 1, 2, 3};
    const int fit[] = {5, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        push_hist(cols[k], -1, fit[k]);
        g->cbas[cols[k]] = -2;
    }
    int steps = -1;
    EXPECT_EQ(kxi_restore_prevfac(g, &steps), 1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(g->hist1.top, 1);
    EXPECT_EQ(g->cbas[3], -1);
    EXPECT_EQ(g->cbas[2], -1);
    EXPECT_EQ(g->cbas[1], -2);
    EXPECT_TRUE(g->colflag[2] & 1);
    EXPECT_FALSE(g->colflag[3] & 1);
    g->hist1.bottom = 1;
    EXPECT_EQ(kxi_restore_prevbas(g, 0), -1);
    EXPECT_EQ(count("reached to tail:1 (top:1)"), 1u);
}

TEST_F(BUpdate, RecoveryMethods) {
    build_lp(equal_cols_lp());
    g->prtfg = 0x100;
    /* identity basis: weights reset, no factorisation */
    g->stpedg = 1;
    ASSERT_EQ(g->dpwt, nullptr);
    std::vector<double> w(g->m, 3.0);
    g->dpwt = w.data();
    int nf = -1, extra = -1;
    EXPECT_EQ(recover_basis2(g, &nf, &extra), 0);
    EXPECT_EQ(w[0], 1.0);
    g->dpwt = nullptr;
    EXPECT_EQ(eng()->tot, 0);
    /* three singular positions */
    ASSERT_EQ(KXI_lu_fact(g), 0);
    KXI_spx_save_curbas(g, &g->oldbas);
    set_basis(g, {0, 1, 2, 3});
    EXPECT_EQ(KXI_lu_fact(g), 1);
    const double it = g->niter;
    const int top = g->hist1.top;
    EXPECT_EQ(recover_basis2(g, &nf, &extra), 0);
    EXPECT_EQ(extra, 3);
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(g->niter, it + 3);
    EXPECT_EQ(g->hist1.top, top + 3);
    EXPECT_EQ(KXI_lu_stat(g), 0);
    /* method 1 at the frequency floor refuses without factorising */
    g->refacfrq = g->refacmin;
    const int tot = eng()->tot;
    EXPECT_EQ(recover_basis1(g, &nf), 3);
    EXPECT_EQ(eng()->tot, tot);
    /* method 3 rolls back and sets the candidate count to 2 */
    g->refacfrq = 200;
    g->ratrange = 4;
    g->ratrange0 = 4;
    g->pivi = -2;
    push_hist(0, -1, 1);
    push_hist(1, -1, 2);
    EXPECT_EQ(recover_basis3(g, &nf, &extra), 0);
    EXPECT_EQ(g->ratrange, 2);
    int v = 0;
    KXI_lu_get_ipar(g, 1000, &v);
    EXPECT_EQ(v, 2);
}
