#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "korva.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path dir;
    TempDir() {
        dir = fs::temp_directory_path() / ("kx_spv_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
    std::string base(const char *name) const { return (dir / name).string(); }
};

KXspv *make(int id, std::vector<int> idx, std::vector<double> val, int capacity = -1) {
    KXspv *v = KXcreateSPV(nullptr, capacity < 0 ? (int)idx.size() : capacity);
    v->id = id;
    v->nnz = (int)idx.size();
    v->scalars[0] = id + 0.5;
    v->scalars[1] = -1;
    v->scalars[2] = 1e30;
    for (size_t i = 0; i < idx.size(); i++) {
        v->indices[i] = idx[i];
        v->values[i] = val[i];
    }
    return v;
}

TEST(SparseVectorFile, AppendIndexReadBackAndLimits) {
    TempDir tmp;
    int err = -1;
    KXbioFile *f = KXbioNewFile(nullptr, tmp.base("c").c_str(), &err);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(err, 0);
    KXspv *a = make(0, {1, 4, 9}, {1.5, -2, 3});
    KXspv *b = make(1, {}, {});
    KXspv *c = make(2, {7}, {8});
    EXPECT_EQ(KXbioAppendSPV(f, a), 11);
    EXPECT_EQ(KXbioAppendSPV(f, b), 0);  // nnz 0: head only
    EXPECT_EQ(KXbioAppendSPV(f, c), 7);
    EXPECT_EQ(KXbioGetSPVCount(f), 3u);
    uint64_t pos[3];
    for (int i = 0; i < 3; i++) EXPECT_EQ(KXbioReadIdxAt(f, i, &pos[i]), 1);
    EXPECT_EQ(pos[0], 0u);
    EXPECT_EQ(pos[1], 32u + 12 * 3);
    EXPECT_EQ(pos[2], pos[1] + 32);

    KXspv *r = KXcreateSPV(nullptr, 5);
    EXPECT_EQ(KXbioReadSPVAt(f, pos[0], r), 11);
    EXPECT_EQ(r->nnz, 3);
    EXPECT_EQ(r->id, 0);
    EXPECT_EQ(r->scalars[0], 0.5);
    EXPECT_EQ(r->scalars[2], 1e30);
    EXPECT_EQ(r->indices[2], 9);
    EXPECT_EQ(r->values[1], -2);

    // Refused: nnz above capacity, negative id.  Nothing is written.
    KXspv *bad = make(3, {1, 2}, {1, 2});
    bad->nnz = 3;
    EXPECT_EQ(KXbioAppendSPV(f, bad), 0);
    bad->nnz = 2;
    bad->id = -1;
    EXPECT_EQ(KXbioAppendSPV(f, bad), 0);
    EXPECT_EQ(KXbioGetSPVCount(f), 3u);

    // A stored nnz above the reader's capacity stops after the head.
    KXspv *small = KXcreateSPV(nullptr, 2);
    EXPECT_EQ(KXbioReadSPVAt(f, pos[0], small), 0);
    EXPECT_EQ(KXbioCloseFile(f), 0);
    std::free(f);
    EXPECT_EQ(fs::file_size(tmp.base("c.spv")), 32u * 3 + 12 * 4);

    // Reopened: a same-size record written at 0 replaces the first in place.
    f = KXbioOpenFile(nullptr, tmp.base("c").c_str(), &err);
    ASSERT_NE(f, nullptr);
    KXspv *a2 = make(0, {2, 3, 5}, {7, 7, 7});
    EXPECT_EQ(KXbioWriteSPVAt(f, 0, a2), 11);
    KXspv *d = make(3, {0}, {1});
    EXPECT_EQ(KXbioAppendSPV(f, d), 7);
    KXdeleteSPV(&d);
    EXPECT_EQ(KXbioGetSPVCount(f), 4u);
    uint64_t p0;
    KXbioReadIdxAt(f, 0, &p0);
    EXPECT_EQ(p0, 0u);
    EXPECT_EQ(KXbioReadSPVAt(f, p0, r), 11);
    EXPECT_EQ(r->indices[0], 2);
    EXPECT_EQ(r->values[2], 7);
    KXbioReadIdxAt(f, 3, &p0);
    EXPECT_EQ(p0, 32u * 3 + 12 * 4);
    KXbioCloseFile(f);
    std::free(f);
    EXPECT_EQ(KXbioCloseFile(nullptr), 2010);

    for (KXspv *v : {a, b, c, r, bad, small, a2}) KXdeleteSPV(&v);
}

TEST(SparseVectorFile, CreateDeleteAndBadNames) {
    KXspv *v = KXcreateSPV(nullptr, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->indices, nullptr);
    EXPECT_EQ(v->values, nullptr);
    KXdeleteSPV(&v);
    EXPECT_EQ(v, nullptr);
    KXdeleteSPV(&v);

    int err = 0;
    EXPECT_EQ(KXbioNewFile(nullptr, nullptr, &err), nullptr);
    EXPECT_EQ(err, 2010);
    std::string longname(300, 'x');
    EXPECT_EQ(KXbioNewFile(nullptr, longname.c_str(), &err), nullptr);
    EXPECT_EQ(err, 2002);
    EXPECT_EQ(KXbioOpenFile(nullptr, "/nonexistent-dir/x", &err), nullptr);
    EXPECT_EQ(err, 2002);
}

/* The columns of a gzip MPS file, objective row left out. */
std::vector<std::vector<std::pair<std::string, double>>> read_columns(const std::string &path) {
    gzFile gz = gzopen(path.c_str(), "rb");
    std::vector<std::vector<std::pair<std::string, double>>> cols;
    if (!gz) return cols;
    char line[512];
    std::string section, objrow, lastcol;
    while (gzgets(gz, line, sizeof line)) {
        if (line[0] != ' ') {
            std::istringstream(line) >> section;
            continue;
        }
        std::istringstream in(line);
        if (section == "ROWS") {
            std::string type, name;
            in >> type >> name;
            if (type == "N" && objrow.empty()) objrow = name;
        } else if (section == "COLUMNS") {
            std::string col, row;
            double val;
            in >> col;
            if (col != lastcol) {
                cols.emplace_back();
                lastcol = col;
            }
            while (in >> row >> val)
                if (row != objrow) cols.back().emplace_back(row, val);
        }
    }
    gzclose(gz);
    return cols;
}

TEST(SparseVectorFile, AfiroColumnsRoundTrip) {
    auto cols = read_columns(std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz");
    ASSERT_EQ(cols.size(), 32u);
    std::map<std::string, int> rowid;
    TempDir tmp;
    int err;
    KXbioFile *f = KXbioNewFile(nullptr, tmp.base("afiro").c_str(), &err);
    ASSERT_NE(f, nullptr);
    size_t total = 0;
    for (size_t j = 0; j < cols.size(); j++) {
        std::vector<int> idx;
        std::vector<double> val;
        for (auto &[row, v] : cols[j]) {
            idx.push_back(rowid.emplace(row, (int)rowid.size()).first->second);
            val.push_back(v);
        }
        total += idx.size();
        KXspv *s = make((int)j, idx, val);
        KXbioAppendSPV(f, s);
        KXdeleteSPV(&s);
    }
    EXPECT_EQ(total, 83u);
    KXbioCloseFile(f);
    std::free(f);
    EXPECT_EQ(fs::file_size(tmp.base("afiro.spv")), 2020u);
    EXPECT_EQ(fs::file_size(tmp.base("afiro.coff")), 256u);

    f = KXbioOpenFile(nullptr, tmp.base("afiro").c_str(), &err);
    ASSERT_NE(f, nullptr);
    KXspv *r = KXcreateSPV(nullptr, 16);
    for (size_t j = 0; j < cols.size(); j++) {
        uint64_t pos;
        ASSERT_EQ(KXbioReadIdxAt(f, (int)j, &pos), 1);
        int n = (int)cols[j].size();
        EXPECT_EQ(KXbioReadSPVAt(f, pos, r), n > 0 ? 5 + 2 * n : 0);
        ASSERT_EQ(r->nnz, n);
        EXPECT_EQ(r->id, (int)j);
        for (int k = 0; k < n; k++) {
            EXPECT_EQ(r->indices[k], rowid[cols[j][k].first]);
            EXPECT_EQ(r->values[k], cols[j][k].second);
        }
    }
    KXdeleteSPV(&r);
    KXbioCloseFile(f);
    std::free(f);
}

} // namespace
