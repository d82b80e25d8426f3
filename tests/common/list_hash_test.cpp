#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/hash.h"
#include "common/list.h"
#include "common/strmap.h"
#include "env/memory.h"

namespace {

struct Item {
    int key;
    char tag;
};

int item_cmp(const void *a, const void *b) {
    return static_cast<const Item *>(a)->key - static_cast<const Item *>(b)->key;
}

std::string tags(list_t *l) {
    std::string s;
    for (lnode_t *n = list_first(l); n; n = list_next(l, n)) s += static_cast<Item *>(n->lnode_data)->tag;
    return s;
}

TEST(List, SortIsUnstableAsSpecifiedExtractAndTransferMoveRuns) {
    Item a2{2, 'a'}, one{1, '1'}, b2{2, 'b'};
    list_t l;
    list_init(&l, LISTCOUNT_T_MAX);
    lnode_t n[3];
    list_append(&l, lnode_init(&n[0], &a2));
    list_append(&l, lnode_init(&n[1], &one));
    list_append(&l, lnode_init(&n[2], &b2));
    list_sort(&l, item_cmp);
    EXPECT_EQ(tags(&l), "1ba");

    list_t dest;
    list_init(&dest, LISTCOUNT_T_MAX);
    list_extract(&dest, &l, &n[2], &n[2]);  // first == last: one node
    EXPECT_EQ(tags(&dest), "b");
    EXPECT_EQ(tags(&l), "1a");
    list_extract(&dest, &l, nullptr, &n[0]);  // NULL end: nothing
    EXPECT_EQ(list_count(&l), 2u);
    list_transfer(&dest, &l, list_first(&l));
    EXPECT_TRUE(list_isempty(&l));
    EXPECT_EQ(tags(&dest), "b1a");
    EXPECT_TRUE(list_verify(&dest));
    Item key{1, 0};
    EXPECT_EQ(list_find(&dest, &key, item_cmp), &n[1]);
    while (!list_isempty(&dest)) list_del_first(&dest);
    EXPECT_EQ(list_first(&dest), nullptr);
    EXPECT_EQ(list_last(&dest), nullptr);
}

TEST(List, PoolLendsEachNodeOnceAndReusesAReturnedOne) {
    lnodepool_t *pool = lnode_pool_create(3);
    ASSERT_NE(pool, nullptr);
    lnode_t *got[3];
    for (auto &g : got) ASSERT_NE(g = lnode_borrow(pool, nullptr), nullptr);
    EXPECT_EQ(lnode_borrow(pool, nullptr), nullptr);
    EXPECT_TRUE(lnode_pool_isempty(pool));
    lnode_return(pool, got[1]);
    EXPECT_EQ(lnode_borrow(pool, nullptr), got[1]);
    // Nodes from the pool can live in a list and go back in one call.
    list_t l;
    list_init(&l, LISTCOUNT_T_MAX);
    for (auto g : got) list_append(&l, g);
    list_return_nodes(&l, pool);
    EXPECT_TRUE(list_isempty(&l));
    EXPECT_FALSE(lnode_pool_isempty(pool));
    lnode_pool_destroy(pool);
}

TEST(Hash, GrowsAtTheHighMarkAndShrinksOnlyAbove64Nodes) {
    hash_t *h = hash_create(UINT64_MAX, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(hash_size(h), 64u);
    std::vector<std::string> keys;
    for (int i = 0; i < 300; i++) keys.push_back(std::string("k").append(std::to_string(i)));
    for (int i = 0; i < 128; i++) ASSERT_TRUE(hash_alloc_insert(h, keys[i].c_str(), nullptr));
    EXPECT_EQ(hash_size(h), 64u);
    ASSERT_TRUE(hash_alloc_insert(h, keys[128].c_str(), nullptr));
    EXPECT_EQ(hash_size(h), 128u);
    EXPECT_TRUE(hash_verify(h));
    for (int i = 0; i <= 128; i++) EXPECT_NE(hash_lookup(h, keys[i].c_str()), nullptr);
    // 128 chains with 64 nodes: no shrink.
    for (int i = 128; i >= 64; i--) hash_delete_free(h, hash_lookup(h, keys[i].c_str()));
    EXPECT_EQ(hash_count(h), 64u);
    hash_delete_free(h, hash_lookup(h, keys[63].c_str()));
    EXPECT_EQ(hash_size(h), 128u);
    hash_free(h);

    // 256 chains with 128 nodes: the next deletion halves first.
    h = hash_create(UINT64_MAX, nullptr, nullptr);
    for (int i = 0; i < 257; i++) ASSERT_TRUE(hash_alloc_insert(h, keys[i].c_str(), nullptr));
    EXPECT_EQ(hash_size(h), 256u);
    for (int i = 256; i >= 128; i--) hash_delete_free(h, hash_lookup(h, keys[i].c_str()));
    EXPECT_EQ(hash_count(h), 128u);
    EXPECT_EQ(hash_size(h), 256u);
    hash_delete_free(h, hash_lookup(h, keys[0].c_str()));
    EXPECT_EQ(hash_size(h), 128u);
    EXPECT_TRUE(hash_verify(h));
    hash_free(h);
}

TEST(Hash, ScanDeletingEachNodeVisitsEveryNodeOnce) {
    hash_t *h = hash_create(UINT64_MAX, nullptr, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; i++) keys.push_back(std::string("s").append(std::to_string(i)));
    for (auto &k : keys) hash_alloc_insert(h, k.c_str(), nullptr);
    std::set<std::string> seen;
    hscan_t sc;
    hash_scan_begin(&sc, h);
    while (hnode_t *n = hash_scan_next(&sc)) {
        EXPECT_TRUE(seen.insert(static_cast<const char *>(n->hash_key)).second);
        hash_scan_delfree(h, n);
    }
    EXPECT_EQ(seen.size(), keys.size());
    EXPECT_TRUE(hash_isempty(h));
    hash_scan_begin(&sc, h);
    EXPECT_EQ(hash_scan_next(&sc), nullptr);
    hash_destroy(h);
    EXPECT_EQ(hash_fun_default(""), 0u);
    EXPECT_NE(hash_fun_default("ab"), hash_fun_default("ac"));
}

TEST(StringMap, SetGetRemoveOwnershipAndFailureLeavesMapUnchanged) {
    dict_t *m = kxz_map_new(UINT64_MAX);
    ASSERT_NE(m, nullptr);
    char *v1 = static_cast<char *>(std::malloc(4));
    char *v2 = static_cast<char *>(std::malloc(4));
    char key[8] = "alpha";
    EXPECT_EQ(kxz_map_get(m, key), nullptr);
    EXPECT_EQ(kxz_map_set(m, key, v1), 0);
    std::strcpy(key, "zzzzz");  // the map kept its own copy
    EXPECT_EQ(kxz_map_get(m, "alpha"), v1);
    EXPECT_EQ(kxz_map_set(m, "alpha", nullptr), 0);
    EXPECT_EQ(kxz_map_get(m, "alpha"), nullptr);
    v1[0] = 'x';  // still ours and alive
    EXPECT_EQ(kxz_map_set(m, "alpha", v1), 0);
    EXPECT_EQ(kxz_map_set(m, "alpha", v2), 0);  // v1 dropped, not freed
    EXPECT_EQ(dict_count(m), 1u);
    EXPECT_EQ(kxz_map_get(m, "alpha"), v2);
    EXPECT_EQ(kxz_map_set(nullptr, "a", v1), -1);
    EXPECT_EQ(kxz_map_set(m, nullptr, v1), -1);
    EXPECT_EQ(kxz_map_set(m, "never", nullptr), 0);

    // A failed node allocation changes nothing, for a new key and a replacement.
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(kxz_map_set(m, "alpha", v1), 2015);
    EXPECT_EQ(kxz_map_set(m, "beta", v1), 2015);
    EXPECT_EQ(kxz_map_set_x(m, "gamma", "t"), -1);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(kxz_map_get(m, "alpha"), v2);
    EXPECT_EQ(dict_count(m), 1u);

    EXPECT_EQ(kxz_map_set_x(m, "gamma", "one"), 0);
    EXPECT_EQ(kxz_map_set_x(m, "gamma", "two"), 0);
    EXPECT_STREQ(static_cast<char *>(kxz_map_get(m, "gamma")), "two");

    kxz_map_free(&m);  // releases v2 and the text copy
    EXPECT_EQ(m, nullptr);
    kxz_map_free(nullptr);
    std::free(v1);
}

TEST(StringMap, LogLevelAndHashKeyOrder) {
    testing::internal::CaptureStdout();
    kxz_map_set_loglev(1);
    dict_t *m = kxz_map_new(UINT64_MAX);
    kxz_map_set_loglev(0);
    std::string out = testing::internal::GetCapturedStdout();
    char expect[64];
    std::snprintf(expect, sizeof expect, "\nInfo: new uuid map %p", static_cast<void *>(m));
    EXPECT_EQ(out, expect);
    kxz_map_free(&m);

    uint64_t small = 5, big = 0x8000000000000000ull;
    EXPECT_EQ(kxi_hashkey_cmp(&small, &big), -1);
    EXPECT_EQ(kxi_hashkey_cmp(&big, &small), 1);
    EXPECT_EQ(kxi_hashkey_cmp(&big, &big), 0);
    char buf[64];
    EXPECT_GT(kxz_map_ptr2str(m, buf, sizeof buf), 0);
}

char *heap_text(const char *t) {
    char *p = nullptr;
    EXPECT_EQ(CharMalloc(&p, std::strlen(t) + 1, __FILE__, __LINE__), 0);
    std::strcpy(p, t);
    return p;
}

TEST(ContainerCallbacks, NestedDictionariesAndListsReleaseEverything) {
    // Groups keyed by text, each holding a dictionary of heap texts; the
    // sanitizer reports anything the callbacks fail to release.
    dict_t *groups = dict_create(UINT64_MAX, kxi_strkey_cmp);
    ASSERT_NE(groups, nullptr);
    for (const char *g : {"2", "1", "3"}) {
        dict_t *inner = dict_create(UINT64_MAX, kxi_strkey_cmp);
        ASSERT_NE(inner, nullptr);
        dict_set_allocator(inner, kxi_dnode_alloc_dict, kxi_dnode_free_dict, nullptr);
        for (const char *k : {"b", "a"}) ASSERT_EQ(dict_alloc_insert(inner, heap_text(k), heap_text("v")), 1);
        ASSERT_EQ(dict_alloc_insert(groups, heap_text(g), inner), 1);
    }
    dnode_t *first = dict_first(groups);
    EXPECT_STREQ(static_cast<const char *>(first->dict_key), "1");
    EXPECT_STREQ(static_cast<const char *>(dict_first(static_cast<dict_t *>(first->dict_data))->dict_key), "a");
    dict_process(groups, nullptr, kxi_dict_free_items);
    dict_free_nodes(groups);
    dict_destroy(groups);

    struct Inst {
        char *name;
        int value;
    };
    list_t *names = list_create(LISTCOUNT_T_MAX), *insts = list_create(LISTCOUNT_T_MAX);
    for (const char *n : {"x", "y"}) {
        list_append(names, lnode_create(heap_text(n)));
        void *rec = nullptr;
        ASSERT_EQ(KXI_BytesCalloc(&rec, sizeof(Inst), __FILE__, __LINE__), 0);
        static_cast<Inst *>(rec)->name = heap_text(n);
        list_append(insts, lnode_create(rec));
    }
    list_append(names, lnode_create(nullptr));
    list_process(names, nullptr, kxi_lnode_free_str);
    list_process(insts, nullptr, kxi_lnode_free_inst);
    list_destroy_nodes(names);
    list_destroy_nodes(insts);
    list_destroy(names);
    list_destroy(insts);
}

} // namespace
