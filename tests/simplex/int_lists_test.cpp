#include <random>
#include <vector>

#include "simplex/int_lists.h"
#include "spx_fixture.h"

namespace {

struct IntLists : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

TEST_F(IntLists, FractionalClassesAndOrder)
{
    LpData d;
    d.m = 5;
    d.n = 5;
    d.c.assign(5, 1.0);
    d.b.assign(5, 1.0);
    d.types = "LLLLL";
    d.lo = {0, 0, 0, 0, 0};
    d.up = {1, 1, 1, 20, 1};
    for (int j = 0; j <= 5; ++j) d.beg.push_back(j);
    d.val.assign(5, 1.0);
    d.rows = {0, 1, 2, 3, 4};
    load(d);
    set_int(KX_IPARAM_LP_SCALE, 0);
    g = build();
    ASSERT_NE(g, nullptr);
    // columns 0..3 basic at positions 0..3 with the given values; 4 nonbasic
    const double x[5] = {0.99995, 0.5, 1.0, 7.0, 0.5};
    for (int j = 0; j < 4; ++j) {
        g->cbas[j] = j;
        g->rbas[j] = j;
        g->xbas[j] = x[j];
    }
    g->cbas[4] = -1;
    const int cols[5] = {0, 1, 2, 3, 4};
    const int E[5] = {0, 0, 0, 10, 0};
    int flags[10] = {};
    const kxi_ipdata ip{5, cols, E, flags};
    std::vector<int> list(5, -1);
    int ns = -1, ni = -1, nf = -1;
    const int r = kxi_vio_list_basis_b(g, &ip, g->rbas, g->cbas, g->xbas, list.data(), 1e-5, 8e-6, &ns, &ni, &nf);
    EXPECT_EQ(r, 3);  // fractional 1 and 3, slight 0
    EXPECT_EQ(ns, 1);
    EXPECT_EQ(ni, 1);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 3);
    EXPECT_EQ(list[2], 0);
    EXPECT_EQ(list[3], 2);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->iscratch[j], 0);
    // outside a branch-and-bound solve the fractional list is empty
    g->fraclist.nnz = 3;
    EXPECT_EQ(kxi_count_frac_b(g), 0);
    EXPECT_EQ(g->fraclist.nnz, 0);
}

TEST_F(IntLists, MarkingWithoutAndWithIntegerColumns)
{
    LpData d;
    d.m = 1;
    d.n = 3;
    d.c = {1, 1, 1};
    d.b = {1};
    d.types.assign(1, 'L');
    d.lo = {0, 0, 0};
    d.up = {1, 5, 1};
    d.beg = {0, 1, 2, 3};
    d.val = {1, 1, 1};
    d.rows = {0, 0, 0};
    load(d);
    g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->intlist, nullptr);
    EXPECT_EQ(kxi_mark_int(g), 0);
    EXPECT_FALSE(g->spxflags & SPXF_INTMARKED);
    freeglp(g);
    model->var_type = static_cast<char *>(std::malloc(3));
    model->var_type[0] = 'B';
    model->var_type[1] = 'I';
    model->var_type[2] = 'C';
    g = build();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->intlist, nullptr);
    EXPECT_TRUE(g->spxflags & SPXF_INTMARKED);
    EXPECT_EQ(g->nint, 2);
    EXPECT_EQ(g->nbin, 1);
    EXPECT_EQ(g->ngen, 1);
    EXPECT_EQ(g->colflag[0] & COLF_BINARY, COLF_BINARY);
    EXPECT_EQ(g->colflag[1] & COLF_GENINT, COLF_GENINT);
}

TEST_F(IntLists, RowCopyCrossPositions)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 5; ++trial) {
        const int m = 3 + trial * 4, n = 4 + trial * 5;
        LpData d;
        d.m = m;
        d.n = n;
        d.c.assign(n, 1.0);
        d.b.assign(m, 1.0);
        d.types.assign(m, 'L');
        d.lo.assign(n, 0.0);
        d.up.assign(n, 1.0);
        d.beg.push_back(0);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < m; ++i)
                if (rng() % 3 == 0) {
                    d.rows.push_back(i);
                    d.val.push_back(1.0 + static_cast<double>(rng() % 100));
                }
            d.beg.push_back(static_cast<int>(d.rows.size()));
        }
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        load(d);
        freeglp(g);
        g = build();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(kxi_build_rows(g), 0);
        ASSERT_NE(g->rowmat, nullptr);
        ASSERT_NE(g->col[0].xref, nullptr);
        int total = 0;
        for (int j = 0; j < n + m; ++j) {
            const colrec &c = g->col[j];
            EXPECT_EQ(g->cbeg[j + 1] - g->cbeg[j], c.len);
            for (int k = 0; k < c.len; ++k) {
                const colrec &r = g->rowmat[c.ind[k]];
                const int p = c.xref[k];
                ASSERT_LT(p, r.len);
                EXPECT_EQ(r.ind[p], j);
                EXPECT_EQ(r.val[p], c.val[k]);
                EXPECT_EQ(r.xref[p], k);
            }
            total += c.len;
        }
        int rtotal = 0;
        for (int i = 0; i < m; ++i) {
            const colrec &r = g->rowmat[i];
            rtotal += r.len;
            for (int p = 0; p < r.len; ++p) {
                const colrec &c = g->col[r.ind[p]];
                EXPECT_EQ(c.ind[r.xref[p]], i);
                EXPECT_EQ(c.val[r.xref[p]], r.val[p]);
            }
        }
        EXPECT_EQ(total, rtotal);
        EXPECT_EQ(kxi_build_rows(g), 0); // a second call keeps the copy
    }
}

} // namespace
