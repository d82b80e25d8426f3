/* Basis pool: the form chosen, round trips of real optimal bases, rows
 * added since packing, list storage reuse and compaction, use counts. */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/basic_pool.h"

namespace {

struct Pool {
    basic_pool p{};
    ~Pool() { node_destroy_BasicPool(&p); }
};

/* Ints a list record needs for this basis. */
int need_for(const basic_pool &p, const std::vector<int> &c, const std::vector<int> &r, int rows, int mode)
{
    int cnt = 2;
    const int deflt = mode == 0 ? -2 : -1;
    for (int st : c) cnt += p.list_mode == 2 ? st < 0 : (st >= 0 || st != deflt);
    for (int i = 0; i < rows; ++i) cnt += p.list_mode == 2 ? r[i] < 0 : r[i] >= 0;
    return cnt;
}

/* Statuses after a round trip: basic as basic, -3/-4 by the bounds. */
void expect_same(const std::vector<int> &want, const std::vector<int> &got, const std::vector<double> &lo,
                 const std::vector<double> &up, bool cols)
{
    for (size_t j = 0; j < want.size(); ++j) {
        int w = want[j];
        if (cols && (w == -3 || w == -4)) w = lo[j] <= -1e30 && up[j] >= 1e30 ? -3 : -4;
        if (w >= 0) {
            EXPECT_GE(got[j], 0) << j;
        } else {
            EXPECT_EQ(got[j], w) << j;
        }
    }
}

TEST(BasisPool, FormChosenFromTheShape)
{
    struct Case {
        int n, m;
        int bits, mode, rec_size;
    };
    for (const Case c : {Case{100, 50, 1, 0, 33}, Case{10, 400, 0, 2, 0}, Case{10757, 124, 0, 0, 0}}) {
        Pool p;
        ASSERT_EQ(node_create_BasicPool(&p.p, 4, c.n, c.m, 0), 0);
        EXPECT_EQ(p.p.bits_form, c.bits) << c.n;
        EXPECT_EQ(p.p.list_mode, c.mode) << c.n;
        if (c.bits) {
            EXPECT_EQ(p.p.rec_size, c.rec_size);
        }
    }
    /* slots that cannot grow: none handed out, the pool as it was */
    Pool full;
    ASSERT_EQ(node_create_BasicPool(&full.p, 1, 100, 50, 0), 0);
    EXPECT_EQ(node_get_free_basic(&full.p, 0, 1), 0);
    EXPECT_EQ(node_get_free_basic(&full.p, 0, 0), -1);
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(node_get_free_basic(&full.p, 0, 1), -1);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(full.p.nslots, 1);
    EXPECT_EQ(node_get_free_basic(&full.p, 0, 3), 1);
    EXPECT_EQ(full.p.nslots, 4);
    Pool fail;
    kxi_test_fail_alloc_from(2);
    EXPECT_EQ(node_create_BasicPool(&fail.p, 4, 100, 50, 0), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(fail.p.recs, nullptr);
}

TEST(BasisPool, RoundTripsOfOptimalBases)
{
    struct Case {
        std::string file;
        int mode;
    };
    for (const Case &c : {Case{"netlib/afiro.mps.gz", 0}, Case{"netlib/sc50a.mps.gz", 0},
                          Case{"miplib3/air03.mps.gz", 0}, Case{"miplib3/air03.mps.gz", 1},
                          Case{"miplib2017/supportcase21i.mps.gz", 0}}) {
        SCOPED_TRACE(c.file + " mode " + std::to_string(c.mode));
        mipfx::Model model;
        if (model.read(c.file) != 0) { /* free format */
            ASSERT_EQ(KXreadMPSFile(model, korva_test::shared_data_path(c.file).c_str(), 0), 0);
        }
        int status = 0;
        ASSERT_EQ(KXoptimize(model, 0, &status), 0);
        const mipfx::LPData d(model);
        std::vector<int> cs(d.n), rs(d.m + 1);
        ASSERT_EQ(KXgetBasis(model, cs.data(), rs.data()), 0);
        Pool p;
        ASSERT_EQ(node_create_BasicPool(&p.p, 2, d.n, d.m, 0), 0);
        const int need = need_for(p.p, cs, rs, d.m, c.mode);
        const int slot = node_get_free_basic(&p.p, need, 1);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(node_pack_basic(&p.p, slot, cs.data(), rs.data(), d.m, d.n, need, c.mode, model), 0);
        std::vector<int> c2(d.n, 99), r2(d.m + 1, 99);
        int rows = -1;
        EXPECT_EQ(node_unpack_basic(&p.p, slot, c2.data(), r2.data(), d.m, d.n, &rows, model), 1);
        EXPECT_EQ(rows, d.m);
        expect_same(cs, c2, d.lo, d.up, true);
        expect_same(std::vector<int>(rs.begin(), rs.begin() + d.m), std::vector<int>(r2.begin(), r2.begin() + d.m),
                    d.lo, d.up, false);
        if (!p.p.bits_form && p.p.list_mode != 2) /* basic positions are kept by the basic list */
            for (int j = 0; j < d.n; ++j) {
                if (c2[j] >= 0) {
                    EXPECT_LT(c2[j], d.m);
                }
            }
    }
}

TEST(BasisPool, BitRecordsWithMoreRowsThanPacked)
{
    const int n = 100, m = 50;
    Pool p;
    ASSERT_EQ(node_create_BasicPool(&p.p, 2, n, m, 10), 0);
    ASSERT_EQ(p.p.bits_form, 1);
    std::vector<int> cs(n, -1), rs(70, 0);
    const int slot = node_get_free_basic(&p.p, 0, 1);
    EXPECT_EQ(node_pack_basic(&p.p, slot, cs.data(), rs.data(), m, n, 0, 0, nullptr), 0);
    std::vector<int> c2(n), r2(70, -7);
    int rows = 0;
    EXPECT_EQ(node_unpack_basic(&p.p, slot, c2.data(), r2.data(), 60, n, &rows, nullptr), 1);
    EXPECT_EQ(rows, 50);
    for (int i = 50; i < 60; ++i) EXPECT_EQ(r2[i], 0);
    /* beyond the record's row capacity: nothing read past it, basis refused */
    EXPECT_EQ(node_unpack_basic(&p.p, slot, c2.data(), r2.data(), 70, n, &rows, nullptr), 0);
    /* a basis whose basic count differs from the capacity packs with 1 */
    rs[0] = -1;
    EXPECT_EQ(node_pack_basic(&p.p, slot, cs.data(), rs.data(), m, n, 0, 0, nullptr), 1);
}

TEST(BasisPool, ListStorageReuseCompactionAndUseCounts)
{
    const int n = 10, m = 400; /* nonbasic lists */
    Pool p;
    ASSERT_EQ(node_create_BasicPool(&p.p, 4, n, m, 0), 0);
    ASSERT_EQ(p.p.list_mode, 2);
    std::mt19937 rng(5);
    struct Live {
        int slot;
        std::vector<int> c, r;
    };
    std::vector<Live> live;
    const auto store_one = [&](int nonbasic_rows) {
        Live l;
        l.c.assign(n, 0);
        l.r.assign(m, 0);
        for (int j = 0; j < n; ++j) l.c[j] = -1 - static_cast<int>(rng() % 3);
        for (int i = 0; i < nonbasic_rows; ++i) l.r[(i * 7) % m] = -1;
        const int need = need_for(p.p, l.c, l.r, m, 0);
        l.slot = node_get_free_basic(&p.p, need, 1);
        EXPECT_GE(l.slot, 0);
        EXPECT_EQ(node_pack_basic(&p.p, l.slot, l.c.data(), l.r.data(), m, n, need, 0, nullptr), 0);
        return l;
    };
    for (int t = 0; t < 30; ++t) live.push_back(store_one(5 + t % 40));

    /* a freed slot reused for a smaller record keeps store_top */
    const int top = p.p.store_top;
    node_make_basic_free(&p.p, live[3].slot);
    Live small = store_one(2);
    EXPECT_EQ(small.slot, live[3].slot);
    EXPECT_EQ(p.p.store_top, top);
    live[3] = small;

    /* eleven freed slots: the next record that does not fit compacts */
    for (int t = 0; t < 11; ++t) node_make_basic_free(&p.p, live[10 + t].slot);
    live.erase(live.begin() + 10, live.begin() + 21);
    while (p.p.store_top + 400 < p.p.store_cap) live.push_back(store_one(39));
    live.push_back(store_one(300));
    EXPECT_EQ(p.p.freed_ints, 0);
    for (const Live &l : live) {
        std::vector<int> c2(n), r2(m);
        int rows = 0;
        ASSERT_EQ(node_unpack_basic(&p.p, l.slot, c2.data(), r2.data(), m, n, &rows, nullptr), 1);
        EXPECT_EQ(c2, std::vector<int>(l.c.begin(), l.c.end()));
        EXPECT_EQ(r2, l.r);
    }

    /* use counts do not wrap */
    const int s = live[0].slot;
    for (int t = 0; t < 300; ++t) node_inc_usebasic(&p.p, s);
    for (int t = 0; t < 299; ++t) node_dec_usebasic(&p.p, s);
    EXPECT_EQ(node_usebasic(&p.p, s), 1);
    EXPECT_EQ(node_usebasic(&p.p, -1), -1);
}

void collect(KXmodel, const char *line, void *data)
{
    static_cast<std::string *>(data)->append(line);
}

TEST(BasisPool, PackFaultsGoToTheLog)
{
    mipfx::Model model;
    std::string log;
    ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
    Pool p;
    ASSERT_EQ(node_create_BasicPool(&p.p, 2, 10, 400, 0), 0);
    std::vector<int> cs(10, -1), rs(400, 0);
    const int slot = node_get_free_basic(&p.p, 12, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(node_pack_basic(&p.p, slot, cs.data(), rs.data(), 400, 10, 14, 0, model), 2015);
    EXPECT_EQ(node_pack_basic(&p.p, slot, cs.data(), rs.data(), 400, 10, 11, 0, model), 2015);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log, "\n fatal fault in basic pack2 nnz=12 num_ints=14 \n fatal fault 2 in basic pack2 nnz=10!=num_ints-2=9");
}

}  // namespace
