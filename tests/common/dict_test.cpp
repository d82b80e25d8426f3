#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "common/dict.h"

namespace {

int int_cmp(const void *a, const void *b) {
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::vector<dnode_t *> walk(dict_t *d) {
    std::vector<dnode_t *> out;
    for (dnode_t *n = dict_first(d); n; n = dict_next(d, n)) out.push_back(n);
    return out;
}

TEST(Dict, DuplicatesWalkInInsertionOrderAndLookupGivesFirst) {
    dict_t d;
    dict_init(&d, DICTCOUNT_T_MAX, int_cmp);
    dict_allow_dupes(&d);
    int k1 = 1, k5 = 5, k9 = 9;
    dnode_t n[5];
    dict_insert(&d, dnode_init(&n[0], nullptr), &k9);
    dict_insert(&d, dnode_init(&n[1], nullptr), &k5);
    dict_insert(&d, dnode_init(&n[2], nullptr), &k5);
    dict_insert(&d, dnode_init(&n[3], nullptr), &k1);
    dict_insert(&d, dnode_init(&n[4], nullptr), &k5);
    EXPECT_EQ(walk(&d), (std::vector<dnode_t *>{&n[3], &n[1], &n[2], &n[4], &n[0]}));
    EXPECT_EQ(dict_lookup(&d, &k5), &n[1]);
    EXPECT_EQ(dict_lower_bound(&d, &k5), &n[1]);
    EXPECT_EQ(dict_upper_bound(&d, &k5), &n[4]);
    EXPECT_TRUE(dict_verify(&d));
    for (auto &x : n) dict_delete(&d, &x);
    EXPECT_TRUE(dict_isempty(&d));
}

TEST(Dict, EmptyQueriesAndBoundsPastTheEnds) {
    dict_t d;
    dict_init(&d, DICTCOUNT_T_MAX, int_cmp);
    int k = 3, lo = 0, hi = 10;
    EXPECT_EQ(dict_lookup(&d, &k), nullptr);
    EXPECT_EQ(dict_first(&d), nullptr);
    EXPECT_EQ(dict_last(&d), nullptr);
    EXPECT_EQ(dict_lower_bound(&d, &k), nullptr);
    EXPECT_EQ(dict_upper_bound(&d, &k), nullptr);
    dnode_t n;
    dict_insert(&d, dnode_init(&n, nullptr), &k);
    EXPECT_EQ(dict_lower_bound(&d, &hi), nullptr);
    EXPECT_EQ(dict_upper_bound(&d, &lo), nullptr);
    EXPECT_EQ(dict_next(&d, &n), nullptr);
    EXPECT_EQ(dict_prev(&d, &n), nullptr);
    dict_delete(&d, &n);
}

TEST(Dict, DeletingANodeWithTwoChildrenKeepsTheSuccessorObject) {
    dict_t d;
    dict_init(&d, DICTCOUNT_T_MAX, int_cmp);
    int keys[20];
    dnode_t n[20];
    for (int i = 0; i < 20; i++) {
        keys[i] = i * 10;
        dict_insert(&d, dnode_init(&n[i], &keys[i]), &keys[i]);
    }
    dnode_t *root = d.dict_nilnode.dict_left;
    ASSERT_NE(root->dict_left, &d.dict_nilnode);
    ASSERT_NE(root->dict_right, &d.dict_nilnode);
    dnode_t *succ = dict_next(&d, root);
    const void *succ_key = succ->dict_key;
    void *succ_data = succ->dict_data;
    const void *root_key = root->dict_key;
    dnode_t *out = dict_delete(&d, root);
    EXPECT_EQ(out, root);
    EXPECT_EQ(out->dict_left, nullptr);
    EXPECT_EQ(out->dict_right, nullptr);
    EXPECT_EQ(out->dict_parent, nullptr);
    EXPECT_EQ(out->dict_key, root_key);
    EXPECT_FALSE(dnode_is_in_a_dict(out));
    EXPECT_EQ(dict_lookup(&d, succ_key), succ);
    EXPECT_EQ(succ->dict_key, succ_key);
    EXPECT_EQ(succ->dict_data, succ_data);
    EXPECT_TRUE(dict_verify(&d));
    // Delete everything else in a scrambled order; the tree stays valid.
    for (int i = 0; i < 20; i++) {
        dnode_t *x = &n[(i * 7) % 20];
        if (x == root) continue;
        dict_delete(&d, x);
        EXPECT_TRUE(dict_verify(&d));
    }
    EXPECT_EQ(dict_count(&d), 0u);
}

TEST(Dict, BulkLoadsGiveCompleteValidTreesWithRedBottomLeaves) {
    for (int count : {1, 2, 3, 4, 7, 8}) {
        SCOPED_TRACE(count);
        dict_t d;
        dict_init(&d, DICTCOUNT_T_MAX, int_cmp);
        std::vector<int> keys(count);
        std::vector<dnode_t> n(count);
        dict_load_t load;
        dict_load_begin(&load, &d);
        for (int i = 0; i < count; i++) {
            keys[i] = i;
            dict_load_next(&load, dnode_init(&n[i], nullptr), &keys[i]);
        }
        dict_load_end(&load);
        EXPECT_TRUE(dict_verify(&d));
        EXPECT_EQ(dict_count(&d), (uint64_t)count);
        // Leaves on the deepest level are red (a single node is the black root).
        int depth_max = 0;
        for (auto &x : n) {
            int dep = 0;
            for (dnode_t *p = &x; p->dict_parent != &d.dict_nilnode; p = p->dict_parent) dep++;
            depth_max = std::max(depth_max, dep);
        }
        for (auto &x : n) {
            int dep = 0;
            for (dnode_t *p = &x; p->dict_parent != &d.dict_nilnode; p = p->dict_parent) dep++;
            if (dep == depth_max && depth_max > 0) {
                EXPECT_EQ(x.dict_color, dnode_red);
            }
        }
        int i = 0;
        for (dnode_t *x : walk(&d)) EXPECT_EQ(x, &n[i++]);
        for (auto &x : n) dict_delete(&d, &x);
    }
}

TEST(Dict, MergeWithSelfChangesNothingAndSourceGoesFirstOnSharedKeys) {
    dict_t a, b;
    dict_init(&a, DICTCOUNT_T_MAX, int_cmp);
    dict_init(&b, DICTCOUNT_T_MAX, int_cmp);
    dict_allow_dupes(&a);
    dict_allow_dupes(&b);
    int keys[] = {1, 3, 5, 3, 4};
    dnode_t n[5];
    for (int i = 0; i < 3; i++) dict_insert(&a, dnode_init(&n[i], nullptr), &keys[i]);
    for (int i = 3; i < 5; i++) dict_insert(&b, dnode_init(&n[i], nullptr), &keys[i]);
    auto before = walk(&a);
    dict_merge(&a, &a);
    EXPECT_EQ(walk(&a), before);
    dict_merge(&a, &b);
    EXPECT_TRUE(dict_isempty(&b));
    EXPECT_TRUE(dict_verify(&a));
    EXPECT_EQ(walk(&a), (std::vector<dnode_t *>{&n[0], &n[3], &n[1], &n[4], &n[2]}));
    for (auto &x : n) dict_delete(&a, &x);
}

std::vector<int> *g_freed = nullptr;
void record_free(dnode_t *node, void *) {
    g_freed->push_back(*static_cast<const int *>(node->dict_key));
    dnode_free(node, nullptr);
}

TEST(Dict, FreeNodesReleasesChildrenBeforeParents) {
    dict_t *d = dict_create(DICTCOUNT_T_MAX, int_cmp);
    ASSERT_NE(d, nullptr);
    dict_set_allocator(d, dnode_alloc, record_free, nullptr);
    static int keys[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int &k : keys) ASSERT_EQ(dict_alloc_insert(d, &k, nullptr), 1);
    std::map<int, int> parent;
    for (dnode_t *n = dict_first(d); n; n = dict_next(d, n))
        parent[*(const int *)n->dict_key] =
            n->dict_parent == &d->dict_nilnode ? -1 : *(const int *)n->dict_parent->dict_key;
    std::vector<int> freed;
    g_freed = &freed;
    dict_free_nodes(d);
    ASSERT_EQ(freed.size(), 7u);
    for (size_t i = 0; i < freed.size(); i++) {
        int p = parent[freed[i]];
        if (p < 0) continue;
        auto pos = std::find(freed.begin(), freed.end(), p) - freed.begin();
        EXPECT_GT((size_t)pos, i) << "parent " << p << " freed before child " << freed[i];
    }
    EXPECT_TRUE(dict_verify(d));
    dict_destroy(d);
}

#ifndef NDEBUG
TEST(DictDeathTest, InsertingAnExistingKeyWithoutDuplicatesStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto insert_twice = [] {
        dict_t d;
        dict_init(&d, DICTCOUNT_T_MAX, int_cmp);
        int k = 1;
        dnode_t a, b;
        dict_insert(&d, dnode_init(&a, nullptr), &k);
        dict_insert(&d, dnode_init(&b, nullptr), &k);
    };
    EXPECT_DEATH(insert_twice(), "dict_dupes");
}
#endif

} // namespace
