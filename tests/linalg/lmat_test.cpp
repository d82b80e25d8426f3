#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"

namespace {

struct LmatDeleter {
    void operator()(lmat *m) const { lmat_destroy(&m); }
};
using LmatPtr = std::unique_ptr<lmat, LmatDeleter>;

/* Builds a sparse matrix from vectors of (index, value) pairs. */
LmatPtr from_vectors(const std::vector<std::vector<std::pair<int, double>>> &vecs, int extra_nnz = 0)
{
    int nnz = 0;
    for (auto &v : vecs) nnz += static_cast<int>(v.size());
    LmatPtr m(lmat_make(static_cast<int>(vecs.size()), static_cast<int>(vecs.size()), nnz + extra_nnz));
    int p = 0;
    for (size_t j = 0; j < vecs.size(); ++j) {
        m->adjlist[j] = p;
        for (auto &e : vecs[j]) {
            m->subs[p] = e.first;
            m->vals[p++] = e.second;
        }
    }
    m->adjlist[vecs.size()] = p;
    return m;
}

std::vector<int> starts(const lmat *m) { return {m->adjlist, m->adjlist + m->nvec + 1}; }

TEST(Lmat, MakeSizesAndStorageCodes)
{
    struct Case {
        int nvec, maxnvec, maxnnz;
        bool ok;
    } cases[] = {
        {3, 2, 10, false}, {0, 0, 0, true}, {0, 0, -2, false}, {0, 0, -1, true},
        {3, 3, -2, true},  {2, 2, -7, true}, {-1, 2, 4, false}, {50000, 50000, -1, false},
    };
    for (auto &c : cases) {
        LmatPtr m(lmat_make(c.nvec, c.maxnvec, c.maxnnz));
        EXPECT_EQ(m != nullptr, c.ok) << c.nvec << " " << c.maxnvec << " " << c.maxnnz;
        if (!m) continue;
        if (c.maxnnz >= 0) {
            ASSERT_NE(m->adjlist, nullptr);
            ASSERT_NE(m->subs, nullptr);
            EXPECT_EQ(m->adjlist[0], 0);
            EXPECT_EQ(m->subs[c.maxnnz], 0); /* room for maxnnz+1 entries */
            EXPECT_EQ(m->vals[c.maxnnz], 0.0);
        } else if (c.maxnnz == -1 || c.maxnnz == -2) {
            EXPECT_EQ(m->adjlist, nullptr);
            ASSERT_NE(m->vals, nullptr);
            EXPECT_EQ(m->vals[0], 0.0);
        } else {
            EXPECT_EQ(m->vals, nullptr);
        }
    }
    EXPECT_EQ(lmat_make_novals(1, 1, -1), nullptr);
    LmatPtr p(lmat_make_novals(2, 4, 3));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vals, nullptr);
}

TEST(Lmat, MakeFailsCleanlyUnderInjectedFailures)
{
    for (uint64_t k = 1; k <= 4; ++k) {
        kxi_test_fail_alloc_from(k);
        lmat *m = lmat_make(2, 3, 5);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(m, nullptr) << k;
        lmat_destroy(&m);
    }
}

TEST(Lmat, TransposeSortsAndReadsComplementedIndices)
{
    auto a = from_vectors({{{0, 1.0}, {2, 3.0}}, {{1, 2.0}, {-3, 4.0}}}); /* -3 is index 2 */
    LmatPtr t(lmat_make(3, 3, 4));
    ASSERT_EQ(lmat_transpose(a.get(), t.get()), 0);
    EXPECT_EQ(starts(t.get()), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(std::vector<int>(t->subs, t->subs + 4), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(std::vector<double>(t->vals, t->vals + 4), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));

    /* and back: every vector sorted, marks removed */
    auto b = from_vectors({{{2, 5.0}, {0, 6.0}}, {}, {{1, 7.0}}});
    LmatPtr bt(lmat_make(3, 3, 3));
    LmatPtr bb(lmat_make(3, 3, 3));
    ASSERT_EQ(lmat_transpose(b.get(), bt.get()), 0);
    ASSERT_EQ(lmat_transpose(bt.get(), bb.get()), 0);
    EXPECT_EQ(starts(bb.get()), (std::vector<int>{0, 2, 2, 3}));
    EXPECT_EQ(std::vector<int>(bb->subs, bb->subs + 3), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(std::vector<double>(bb->vals, bb->vals + 3), (std::vector<double>{6.0, 5.0, 7.0}));

    /* no source vectors: every target start is 0 */
    LmatPtr empty(lmat_make(0, 0, 0));
    LmatPtr et(lmat_make(4, 4, 0));
    et->adjlist[2] = 9;
    ASSERT_EQ(lmat_transpose(empty.get(), et.get()), 0);
    EXPECT_EQ(starts(et.get()), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(Lmat, TransposeRefusesInconsistentTargetsAndLeavesThemUntouched)
{
    auto a = from_vectors({{{0, 1.0}, {2, 3.0}}, {{1, 2.0}}});
    LmatPtr shortt(lmat_make(3, 3, 2));
    shortt->adjlist[1] = 7;
    EXPECT_EQ(lmat_transpose(a.get(), shortt.get()), 2015);
    EXPECT_EQ(shortt->adjlist[1], 7);
    LmatPtr narrow(lmat_make(2, 2, 5)); /* index 2 outside two vectors */
    narrow->adjlist[1] = 7;
    EXPECT_EQ(lmat_transpose(a.get(), narrow.get()), 2015);
    EXPECT_EQ(narrow->adjlist[1], 7);
    EXPECT_EQ(lmat_check_a(a.get(), 2, "test"), 2015);
    EXPECT_EQ(lmat_check_a(a.get(), 3, "test"), 0);
}

TEST(Lmat, CompressDropsExactZerosAndShrinks)
{
    auto a = from_vectors({{{0, 0.0}, {1, 0.0}}, {{2, 0.0}}});
    ASSERT_EQ(lmat_compress_a(a.get()), 1);
    EXPECT_EQ(a->maxnnz, 0);
    EXPECT_EQ(a->subs, nullptr);
    EXPECT_EQ(a->vals, nullptr);
    EXPECT_EQ(starts(a.get()), (std::vector<int>{0, 0, 0}));

    auto b = from_vectors({{{0, 0.0}, {1, 2.0}}, {{2, 0.0}, {3, 4.0}}}, 5);
    ASSERT_EQ(lmat_compress_a(b.get()), 1);
    EXPECT_EQ(b->maxnnz, 2);
    EXPECT_EQ(starts(b.get()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b->subs[0], 1);
    EXPECT_EQ(b->vals[1], 4.0);
}

TEST(Lmat, InsertEmptySpacesOpensPlaceholdersBackwards)
{
    auto a = from_vectors({{{4, 1.0}, {5, 2.0}}, {}, {{6, 3.0}}});
    const int extra[] = {1, 0, 2};
    ASSERT_EQ(lmat_insert_emptyspaces_a(a.get(), extra), 1);
    EXPECT_EQ(starts(a.get()), (std::vector<int>{0, 3, 3, 6}));
    EXPECT_EQ(std::vector<int>(a->subs, a->subs + 6), (std::vector<int>{4, 5, 0, 6, 0, 0}));
    EXPECT_EQ(std::vector<double>(a->vals, a->vals + 6), (std::vector<double>{1, 2, 0, 3, 0, 0}));
    const int neg[] = {-4, 0, 0};
    EXPECT_EQ(lmat_insert_emptyspaces_a(a.get(), neg), 1);
    EXPECT_EQ(starts(a.get()), (std::vector<int>{0, 3, 3, 6}));
    /* placeholders left over are removed by compaction */
    ASSERT_EQ(lmat_compress_a(a.get()), 1);
    EXPECT_EQ(starts(a.get()), (std::vector<int>{0, 2, 2, 3}));
}

TEST(Lmat, CapacityChangesRefuseCuttingEntriesInUse)
{
    LmatPtr m(lmat_make(2, 3, 4));
    m->adjlist[1] = 2;
    m->adjlist[2] = 3;
    m->subs[2] = 9;
    EXPECT_EQ(lmat_set_nvec(m.get(), 4), 0);
    EXPECT_EQ(lmat_set_nvec(m.get(), -1), 0);
    ASSERT_EQ(lmat_set_nvec(m.get(), 3), 1);
    EXPECT_EQ(m->adjlist[3], 3);
    ASSERT_EQ(lmat_set_nvec(m.get(), 1), 1);
    EXPECT_EQ(m->subs[2], 9); /* dropped entries stay in storage */
    ASSERT_EQ(lmat_set_nvec(m.get(), 2), 1);
    EXPECT_EQ(m->adjlist[2], 2); /* regrown vectors come back empty */
    m->adjlist[2] = 3;
    EXPECT_EQ(lmat_resize_nnz(m.get(), 2), 0);
    ASSERT_EQ(lmat_resize_nnz(m.get(), 3), 1);
    EXPECT_EQ(m->maxnnz, 3);
    EXPECT_EQ(m->subs[2], 9);
    EXPECT_EQ(lmat_resize_maxnvec(m.get(), 1), 0);
    ASSERT_EQ(lmat_resize_maxnvec(m.get(), 10), 1);
    EXPECT_EQ(m->maxnvec, 10);
    EXPECT_EQ(starts(m.get()), (std::vector<int>{0, 2, 3}));

    /* a failing value step keeps maxnnz within both arrays, entries intact */
    kxi_test_fail_alloc_from(2);
    EXPECT_EQ(lmat_resize_nnz(m.get(), 100), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(m->maxnnz, 3);
    EXPECT_EQ(m->subs[2], 9);
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(lmat_resize_maxnvec(m.get(), 20), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(starts(m.get()), (std::vector<int>{0, 2, 3}));
}

TEST(Lmat, DumpsDrawSquarePictures)
{
    auto sparse = from_vectors({{{1, 2.0}}, {}});
    LmatPtr packed(lmat_make(2, 2, LMAT_PACKED));
    packed->vals[0] = 1.0; /* (0,0) */
    packed->vals[1] = 2.0; /* (0,1) */
    packed->vals[2] = 3.0; /* (1,1) */
    LmatPtr dense(lmat_make(2, 2, LMAT_DENSE));
    for (int k = 0; k < 4; ++k) dense->vals[k] = k + 1.0;
    struct Case {
        const lmat *m;
        const char *want;
    } cases[] = {
        {sparse.get(), "s\n      0.0000000       2.0000000 \n      2.0000000       0.0000000 \n"},
        {packed.get(), "p\n      1.0000000       0.0000000 \n      2.0000000       3.0000000 \n"},
        {dense.get(), "d\n      1.0000000       3.0000000 \n      2.0000000       4.0000000 \n"},
    };
    const char *titles[] = {"s", "p", "d"};
    for (int k = 0; k < 3; ++k) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(lmat_dump(cases[k].m, titles[k]), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[k].want) << titles[k];
    }
    /* out of memory: nothing printed */
    testing::internal::CaptureStdout();
    kxi_test_fail_alloc_from(2);
    EXPECT_EQ(lmat_dump(sparse.get(), "s"), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    lmat_dump_raw(sparse.get(), "here");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nwhere: here\nnvec: 2\nmaxnvec: 2\nmaxnnz: 1\nadjlist:\n     0      1      1 \n[subs,vals]:\n"
              "     1              2\n");
}

}  // namespace
