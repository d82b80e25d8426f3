#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "io/hash_table.h"
#include "korva.h"

namespace {

struct Owned {
    HashTable t{};
    char **names = nullptr;
    char *pool = nullptr;
    explicit Owned(unsigned expected, int *rc = nullptr) {
        KXclearHashTable(&t);
        const int r = HashTable_Initialize(&t, &names, &pool, expected);
        if (rc) *rc = r;
    }
    int insert(const char *s, int v = 0) { return HashTable_Insert(&t, s, v, &names, &pool); }
    ~Owned() {
        HashTable_Delete(&t);
        KXI_Free(&names);
        KXI_Free(&pool);
    }
};

TEST(HashTable, SizesFollowTheExpectedCount) {
    struct Case {
        unsigned expected, buckets;
        int entries;
    } cases[] = {{0, 29, 0}, {30, 229, 30}, {1671, 1671, 1167}, {5000, 8629, 1500}, {10000000, 9999991, 1001000}};
    for (const auto &c : cases) {
        Owned o(c.expected);
        EXPECT_EQ(o.t.n_buckets, c.buckets) << c.expected;
        EXPECT_EQ(o.t.entries_cap, c.entries) << c.expected;
        EXPECT_EQ(o.t.names_cap, static_cast<int>(c.buckets));
        EXPECT_EQ(o.t.pool_cap, static_cast<int>(8 * c.buckets));
        EXPECT_EQ(o.names, o.t.names);
    }
    Owned o(0);
    EXPECT_EQ(o.insert("a"), 0);
    EXPECT_EQ(o.t.entries_cap, 100000);
}

TEST(HashTable, HashIsTheSignedByteElfVariant) {
    EXPECT_EQ(kxi_hash_name("abc"), 26499u);
    Owned small(0), big(30);
    HashTable_Hash(&small.t, "abc");
    EXPECT_EQ(small.t.bucket, 22u);
    HashTable_Hash(&big.t, "abc");
    EXPECT_EQ(big.t.bucket, 164u);
    /* a byte above 127 counts as negative: 0xFF adds -1, and the bits
     * above 31 are never cleared */
    EXPECT_EQ(kxi_hash_name("\xff"), 0xFFFFFFFF0FFFFF0FULL);
}

TEST(HashTable, InsertLookupAndCase) {
    Owned o(0);
    EXPECT_EQ(o.insert("X1", 7), 0);
    EXPECT_EQ(o.insert("X1", 8), -1);
    int v = 0;
    EXPECT_EQ(HashTable_Lookup(&o.t, "X1", &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(HashTable_Lookup(&o.t, "x1", &v), -1);
    EXPECT_EQ(HashTable_Lookup(&o.t, nullptr, &v), -1);
}

TEST(HashTable, GrowthKeepsEveryNameThroughTheOwnersArrays) {
    Owned o(0);
    std::vector<std::string> names;
    for (int k = 0; k < 400; ++k) names.push_back("name_with_some_length_" + std::to_string(k));
    char *firstPool = o.pool;
    for (int k = 0; k < 400; ++k) {
        ASSERT_EQ(o.insert(names[static_cast<size_t>(k)].c_str(), k), k);
        if (k == 29) {
            EXPECT_EQ(o.t.names_cap, 129);
        }
    }
    EXPECT_NE(o.pool, firstPool);
    EXPECT_EQ(o.names, o.t.names);
    for (int k = 0; k < 400; ++k) {
        EXPECT_EQ(names[static_cast<size_t>(k)], o.names[k]);
        int v = -1;
        EXPECT_EQ(HashTable_Lookup(&o.t, names[static_cast<size_t>(k)].c_str(), &v), k);
        EXPECT_EQ(v, k);
    }
}

TEST(HashTable, InitialiseRefusesOwnedArraysAndDeleteNull) {
    HashTable t;
    KXclearHashTable(&t);
    char *given = static_cast<char *>(std::malloc(4));
    char **names = nullptr;
    EXPECT_EQ(HashTable_Initialize(&t, &names, &given, 5), KXERR_INTERNAL_ERROR);
    HashTable_Delete(&t);
    KXI_Free(&names);
    std::free(given);
    EXPECT_EQ(HashTable_Delete(nullptr), KXERR_INTERNAL_ERROR);
}

#if defined(KORVA_TEST_HOOKS)
TEST(HashTable, MemoryFailureIsNotAnIndex) {
    Owned o(0);
    for (int k = 0; k < 29; ++k) ASSERT_EQ(o.insert(std::string("n").append(std::to_string(k)).c_str()), k);
    kxi_test_fail_alloc_from(1); /* the names array cannot grow */
    EXPECT_EQ(o.insert("late"), HASH_INSERT_NOMEM);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(o.insert("late"), 29);
    EXPECT_STREQ(o.names[29], "late");
    int rc = 0;
    kxi_test_fail_alloc_from(1);
    {
        Owned failed(10, &rc);
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
    }
    kxi_test_fail_alloc_from(0);
}
#endif

} // namespace
