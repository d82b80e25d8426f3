/* Matrix tidying: dropping dead slots, opening room, inserting requested
 * room and renumbering rows, with both copies agreeing after each. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "mip/data/root_analyses.h"
#include "presolve/mip_presolve_fixture.h"
#include "presolve/mip/toolkit.h"

namespace {

/* 5 rows x 4 columns, every entry present: a(i, j) = 1 + i + 10 j. */
struct Fixture {
    mipfx::Model model;
    mippre_fx::Work w;
    explicit Fixture(int room = 0)
    {
        mipfx::Dense d;
        d.cost = {1, 2, 3, 4};
        for (int i = 0; i < 5; ++i) {
            d.a.push_back({});
            for (int j = 0; j < 4; ++j) d.a.back().push_back(1 + i + 10 * j);
        }
        d.types = "LLLLL";
        d.rhs = {100, 100, 100, 100, 100};
        d.lb = {0, 0, 0, 0};
        d.ub = {1, 1, 1, 1};
        d.vartypes = "BBIC";
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(w.setup(model, 0, 0, room), 0);
    }
    lmat &ac() { return *w.lp.acol; }
    lmat &ar() { return *w.lp.arow; }
    void kill_row(int i)
    {
        w.lp.rflag[i] |= LPD_RF_REMOVED;
        w.lp.rclass[i] = 10;
    }
    std::vector<int> starts(const lmat &a) { return {a.adjlist, a.adjlist + a.nvec + 1}; }
};

TEST(MatrixRoom, DroppingDeadSlots)
{
    /* a column whose entries all lie in dead rows keeps no slot */
    {
        Fixture f;
        for (int i = 0; i < 5; ++i)
            if (i != 2) f.ar().vals[f.ar().adjlist[i] + 1] = 0.0, f.ac().vals[f.ac().adjlist[1] + i] = 0.0;
        f.kill_row(2);
        remove_zeros_a(&f.w.lp, f.w.colstat.data(), 1);
        EXPECT_EQ(f.w.colstat[1], 0);
        EXPECT_EQ(f.ac().adjlist[2] - f.ac().adjlist[1], 0);
        EXPECT_EQ(f.ac().adjlist[4], 4 * 4 - 4);
        EXPECT_TRUE(f.w.consistent());
    }
    /* in place: dead slots move behind, starts stay; rows 5, 3 out of order give -1 */
    {
        Fixture f;
        f.w.colstat[3] = -1;
        f.ac().vals[f.ac().adjlist[0] + 1] = 0.0;
        f.ar().vals[f.ar().adjlist[1] + 0] = 0.0;
        const std::vector<int> before = f.starts(f.ac());
        EXPECT_EQ(remove_zeros_a_no_compress(&f.w.lp, f.w.colstat.data()), 0);
        EXPECT_EQ(remove_zeros_arow_no_compress(&f.w.lp, f.w.colstat.data()), 0);
        EXPECT_EQ(f.starts(f.ac()), before);
        EXPECT_EQ(f.ac().subs[1], 2);
        EXPECT_EQ(f.ac().vals[4], 0.0);
        EXPECT_EQ(f.ar().vals[f.ar().adjlist[1] + 2], 0.0); /* x3 removed, x0 zero: two dead slots */
        EXPECT_EQ(f.ar().vals[f.ar().adjlist[1] + 3], 0.0);
        EXPECT_TRUE(f.w.consistent());
        std::swap(f.ac().subs[f.ac().adjlist[2]], f.ac().subs[f.ac().adjlist[2] + 1]);
        EXPECT_EQ(remove_zeros_a_no_compress(&f.w.lp, f.w.colstat.data()), -1);
    }
}

TEST(MatrixRoom, OpeningRoomInOneVector)
{
    /* predecessor removed with 5 slots: column 1 takes 3 of them, later columns stay */
    {
        Fixture f(50);
        f.w.colstat[0] = -1;
        const std::vector<int> before = f.starts(f.ac());
        EXPECT_EQ(make_room_col2(&f.w.lp, f.w.colstat.data(), 1, 3, 0), 1);
        EXPECT_EQ(f.ac().adjlist[1], before[1] - 3);
        for (int j = 2; j <= 4; ++j) EXPECT_EQ(f.ac().adjlist[j], before[j]);
        for (int p = f.ac().adjlist[2] - 3; p < f.ac().adjlist[2]; ++p) EXPECT_EQ(f.ac().vals[p], 0.0);
        EXPECT_TRUE(f.w.consistent());
    }
    /* a row that already ends in k zeros is left alone; one that does not takes room from the end */
    {
        Fixture f(50);
        f.ar().vals[f.ar().adjlist[0] + 3] = 0.0;
        f.ac().vals[f.ac().adjlist[3]] = 0.0;
        const std::vector<int> before = f.starts(f.ar());
        EXPECT_EQ(make_room_row(&f.w.lp, f.w.colstat.data(), 0, 1), 1);
        EXPECT_EQ(f.starts(f.ar()), before);
        EXPECT_EQ(make_room_row(&f.w.lp, f.w.colstat.data(), 1, 2), 1);
        EXPECT_EQ(f.ar().adjlist[2], before[2] + 2);
        EXPECT_EQ(f.ar().adjlist[5], before[5] + 2);
        EXPECT_TRUE(f.w.consistent());
    }
    /* no room behind the last vector: 0 and nothing changed */
    {
        Fixture f;
        lmat &a = f.ac();
        a.maxnnz = a.adjlist[a.nvec]; /* exactly full */
        const std::vector<int> before = f.starts(a);
        const std::vector<double> vals(a.vals, a.vals + a.adjlist[a.nvec]);
        EXPECT_EQ(make_room_col(&f.w.lp, f.w.colstat.data(), 1, 2), 0);
        EXPECT_EQ(make_room_col2(&f.w.lp, f.w.colstat.data(), 1, 2, 0), 0);
        EXPECT_EQ(f.starts(a), before);
        EXPECT_EQ(std::vector<double>(a.vals, a.vals + a.adjlist[a.nvec]), vals);
        /* with two dead slots the compaction makes room */
        f.ar().vals[f.ar().adjlist[0]] = f.ac().vals[0] = 0.0;
        f.ar().vals[f.ar().adjlist[1]] = f.ac().vals[1] = 0.0;
        EXPECT_EQ(make_room_col(&f.w.lp, f.w.colstat.data(), 1, 2), 1);
        EXPECT_EQ(f.ac().adjlist[4], 20);
        EXPECT_EQ(f.w.colstat[0], 3);
        EXPECT_TRUE(f.w.consistent());
    }
}

TEST(MatrixRoom, InsertingRequestedRoom)
{
    /* nothing requested: 0, arrays cleared */
    {
        Fixture f;
        f.w.colstat[2] = -1;
        f.w.colwork[2] = 5; /* a removed column's request is dropped */
        f.w.pd.nxnz = 1;
        EXPECT_EQ(mip_insert_extra_nnz_a_matrixs(&f.w.pd), 0);
        EXPECT_EQ(f.w.colwork[2], 0);
        EXPECT_EQ(f.w.pd.nxnz, 0);
    }
    /* T + 999 at least the spare room: capacity grows to capacity + T + 1000 */
    {
        Fixture f;
        const int cap = f.ac().maxnnz, rcap = f.ar().maxnnz;
        f.w.colwork[1] = 2;
        f.w.colwork[3] = 1;
        f.w.rowwork[4] = 2;
        EXPECT_EQ(mip_insert_extra_nnz_a_matrixs(&f.w.pd), 1);
        EXPECT_EQ(f.ac().maxnnz, cap + 3 + 1000);
        EXPECT_EQ(f.ar().maxnnz, rcap + 2 + 1000);
        EXPECT_EQ(f.ac().adjlist[2] - f.ac().adjlist[1], 7);
        EXPECT_EQ(f.ar().adjlist[5] - f.ar().adjlist[4], 6);
        EXPECT_EQ(f.w.colwork[1], 0);
        EXPECT_EQ(f.w.rowwork[4], 0);
        EXPECT_TRUE(f.w.consistent());
    }
    /* the row side fails after the column side opened room: both agree */
    for (uint64_t k = 1; k <= 6; ++k) {
        Fixture f;
        f.w.colwork[0] = 2;
        f.w.rowwork[0] = 2;
        kxi_test_fail_alloc_from(k);
        const int rc = mip_insert_extra_nnz_a_matrixs(&f.w.pd);
        kxi_test_fail_alloc_from(0);
        EXPECT_TRUE(rc == 0 || rc == 1);
        EXPECT_TRUE(f.w.consistent()) << k;
        EXPECT_EQ(f.w.colwork[0], 0);
        EXPECT_EQ(f.w.rowwork[0], 0);
    }
}

TEST(MatrixRoom, RenumberingRows)
{
    Fixture f;
    mippre_fx::Work &w = f.w;
    std::vector<int> map(5, 0);
    /* no dead row: nothing moves */
    const std::vector<int> starts0 = f.starts(f.ar());
    mip_renumber_rows_to_begin(&w.pd, map.data(), 0);
    EXPECT_EQ(f.starts(f.ar()), starts0);
    EXPECT_EQ(map, std::vector<int>(5, 0));

    /* rows 1 and 3 removed: rows 0, 2, 4 become 0, 1, 2 with their data */
    for (int i = 0; i < 5; ++i) {
        w.pd.rhs[i] = 100 + i;
        w.lp.rres_min[i] = 10 * i;
        w.lp.rnterm[i] = 20 + i;
        w.rowstat[i] = 30 + i;
        w.rowwork[i] = 0;
        w.rowtag[i] = static_cast<int16_t>(40 + i);
        w.cwork[w.N + i] = static_cast<uint8_t>(50 + i);
    }
    f.kill_row(1);
    f.kill_row(3);
    w.lp.rflag[3] |= LPD_RF_UNSAFE;
    w.lp.nunsafe = 1;
    for (int j = 0; j < 4; ++j) w.colstat[j] -= 2;
    w.ilist[0] = 3; /* integer column 0: rows 2 and 5 */
    w.ilist[1] = 5;
    w.ilist[2] = 2; /* integer column 1: rows 2 and 1 (dead) */
    w.ilist[3] = 1;

    /* semicontinuous pairs (switch, column, lower row, upper row): one on
     * the dead row 1, one single-switch entry, one on rows 2 and 4 */
    SClist_entry entries[] = {{0, 3, 1, 2, 1.0}, {1, 3, -1, -1, 1.0}, {0, 2, 2, 4, 0.5}};
    int entry_of[4] = {3, 2, 3, 3};
    SClist sc{entries, entry_of, 3, 3};
    w.pd.sclist = &sc;

    w.lp.has_nl = 1;
    mip_renumber_rows_to_begin(&w.pd, map.data(), 0);
    EXPECT_EQ(w.lp.m, 5);
    w.lp.has_nl = 0;
    mip_renumber_rows_to_begin(&w.pd, map.data(), 0);
    EXPECT_EQ(w.lp.m, 3);
    EXPECT_EQ(f.ar().nvec, 3);
    EXPECT_EQ(w.lp.nunsafe, 0);
    const int old[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const int o = old[i];
        EXPECT_EQ(w.pd.rhs[i], 100 + o);
        EXPECT_EQ(w.lp.rres_min[i], 10 * o);
        EXPECT_EQ(w.lp.rnterm[i], 20 + o);
        EXPECT_EQ(w.rowstat[i], 30 + o);
        EXPECT_EQ(w.rowtag[i], 40 + o);
        EXPECT_EQ(w.cwork[w.N + i], 50 + o);
        EXPECT_EQ(w.lp.rflag[i] & LPD_RF_REMOVED, 0);
        EXPECT_EQ(f.ar().vals[f.ar().adjlist[i]], 1 + o);
    }
    EXPECT_EQ(f.ar().adjlist[3], 12);
    EXPECT_EQ(std::vector<int>(w.ilist.begin(), w.ilist.begin() + 4), (std::vector<int>{2, 3, 0, 0}));
    for (int p = f.ac().adjlist[0]; p < f.ac().adjlist[1]; ++p)
        if (f.ac().vals[p] != 0.0) {
            EXPECT_EQ(f.ac().vals[p], 1 + old[f.ac().subs[p]]);
        }
    EXPECT_EQ(map, std::vector<int>(5, 0));
    ASSERT_EQ(sc.len, 2);
    EXPECT_EQ(entries[0].swcol, 1);
    EXPECT_EQ(entries[0].lorow, -1);
    EXPECT_EQ(entries[1].sccol, 2);
    EXPECT_EQ(entries[1].lorow, 1);
    EXPECT_EQ(entries[1].uprow, 2);
    EXPECT_EQ(std::vector<int>(entry_of, entry_of + 4), (std::vector<int>{2, 1, 2, 1}));
    w.pd.sclist = nullptr;
    remove_zeros_a(&w.lp, w.colstat.data(), 0);
    EXPECT_EQ(w.colstat[0], 3);
    EXPECT_TRUE(w.consistent());
}

}  // namespace
