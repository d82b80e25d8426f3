// Threaded AVL tree and the IIS node comparators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "iis/iis_nodes.h"
#include "iis/tavl.h"

namespace {

int g_freed = 0;
void counting_free(void *p)
{
    ++g_freed;
    std::free(p);
}

tavl_tree *new_tree(tavl_free_fn fr = fn_free)
{
    return tavl_init(fn_comp_cnode_index, fn_get_cnode_idx, fn_copy_cnode, fr, fn_read_cnode, fn_malloc, fn_free);
}

int key_of(const tavl_node *n) { return static_cast<const iis_cnode *>(n->item)->index; }

/* Height of the subtree, checking balance fields, order and thread flags. */
int check(const tavl_node *n, int *count)
{
    const int lh = n->has_left ? check(n->left, count) : 0;
    const int rh = n->has_right ? check(n->right, count) : 0;
    EXPECT_EQ(n->balance, lh - rh);
    EXPECT_LE(std::abs(lh - rh), 1);
    if (n->has_left) {
        EXPECT_GT(key_of(n->left), key_of(n));
    }
    if (n->has_right) {
        EXPECT_LT(key_of(n->right), key_of(n));
    }
    ++*count;
    return 1 + (lh > rh ? lh : rh);
}

/* Walks both ways and compares with the expected set (larger keys first). */
void expect_tree(tavl_tree *t, const std::set<int> &keys)
{
    int count = 0;
    if (t->head->has_left) check(t->head->left, &count);
    EXPECT_EQ(count, (int)keys.size());
    EXPECT_EQ(tavl_get_weight(t), (int)keys.size());
    auto it = keys.rbegin();
    for (tavl_node *n = tavl_succ(tavl_reset(t)); n; n = tavl_succ(n), ++it) {
        ASSERT_NE(it, keys.rend());
        EXPECT_EQ(key_of(n), *it);
    }
    EXPECT_EQ(it, keys.rend());
    auto jt = keys.begin();
    for (tavl_node *n = tavl_pred(tavl_reset(t)); n; n = tavl_pred(n), ++jt) {
        ASSERT_NE(jt, keys.end());
        EXPECT_EQ(key_of(n), *jt);
    }
    EXPECT_EQ(jt, keys.end());
}

TEST(Tavl, AscendingInsertStaysBalancedAndWalksInOrder)
{
    tavl_tree *t = new_tree();
    std::set<int> keys;
    for (int k = 1; k <= 1000; ++k) {
        iis_cnode c{k, 0, 0};
        ASSERT_NE(tavl_insert(t, &c, 0), nullptr);
        keys.insert(k);
    }
    expect_tree(t, keys);
    tavl_destroy(t);
}

TEST(Tavl, ReplacingInsertFreesTheOldItemOnce)
{
    g_freed = 0;
    tavl_tree *t = new_tree(counting_free);
    iis_cnode a{5, 1, 0}, b{5, 2, 0};
    tavl_node *n = tavl_insert(t, &a, 0);
    EXPECT_EQ(tavl_insert(t, &b, 0), n);
    EXPECT_EQ(static_cast<iis_cnode *>(n->item)->priority, 1);
    EXPECT_EQ(g_freed, 0);
    EXPECT_EQ(tavl_insert(t, &b, 1), n);
    EXPECT_EQ(static_cast<iis_cnode *>(n->item)->priority, 2);
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(tavl_get_weight(t), 1);
    iis_cnode other{6, 0, 0};
    EXPECT_EQ(tavl_setdata(t, n, &other), 2);
    EXPECT_EQ(tavl_setdata(t, tavl_reset(t), &b), 2);
    iis_cnode out{};
    tavl_getdata(t, n, &out);
    EXPECT_EQ(out.priority, 2);
    tavl_destroy(t);
    EXPECT_EQ(g_freed, 2);
}

TEST(Tavl, DeletionCasesKeepBothWalks)
{
    struct Case {
        std::vector<int> keys;
        int victim;
    };
    const Case cases[] = {
        {{2, 1, 3}, 2},              // root of three
        {{2, 1, 3}, 3},              // leaf
        {{4, 2, 6, 1, 3, 5, 7}, 2},  // two children
        {{4, 2, 6, 1, 3, 5, 7}, 4},  // root with two children
        {{1}, 1},                    // only node
    };
    for (const Case &c : cases) {
        tavl_tree *t = new_tree();
        std::set<int> keys;
        for (int k : c.keys) {
            iis_cnode n{k, 0, 0};
            tavl_insert(t, &n, 0);
            keys.insert(k);
        }
        iis_cnode v{c.victim, 0, 0};
        EXPECT_EQ(tavl_delete(t, &v), 1);
        keys.erase(c.victim);
        expect_tree(t, keys);
        EXPECT_EQ(tavl_delete(t, &v), 0);
        tavl_destroy(t);
    }
    tavl_tree *t = new_tree();
    iis_cnode v{1, 0, 0};
    EXPECT_EQ(tavl_delete(t, &v), 0);
    EXPECT_EQ(tavl_succ(tavl_reset(t)), nullptr);
    EXPECT_EQ(tavl_pred(tavl_reset(t)), nullptr);
    tavl_destroy(t);
}

TEST(Tavl, RandomOperationsMatchStdSet)
{
    std::mt19937 rng(12345);
    tavl_tree *t = new_tree();
    std::set<int> keys;
    for (int step = 0; step < 100000; ++step) {
        iis_cnode c{static_cast<int>(rng() % 2000), 0, 0};
        if (rng() % 3 == 0) {
            EXPECT_EQ(tavl_delete(t, &c), (int)keys.erase(c.index));
        } else {
            ASSERT_NE(tavl_insert(t, &c, 0), nullptr);
            keys.insert(c.index);
        }
        EXPECT_EQ(tavl_find(t, &c) != nullptr, keys.count(c.index) == 1);
        if (step % 5000 == 0) expect_tree(t, keys);
        if (step == 50000) {
            tavl_delete_all(t);
            keys.clear();
            expect_tree(t, keys);
        }
    }
    expect_tree(t, keys);
    tavl_destroy(t);
}

TEST(IisNodes, ComparatorsPutLargerKeysFirst)
{
    iis_rnode a{}, b{};
    a.merit = 2.5;
    b.merit = 1.0;
    EXPECT_EQ(fn_comp_rnode_merit(&a, &b), -1);
    EXPECT_EQ(fn_comp_rnode_merit(&b, &a), 1);
    a.merit = std::nan("");
    EXPECT_EQ(fn_comp_rnode_merit(&a, &b), 0);
    EXPECT_EQ(fn_comp_rnode_merit(&b, &a), 0);
    a.index = 3;
    b.index = -1;
    EXPECT_EQ(fn_comp_rnode_index(&a, &b), -1);
    a.rank = 1;
    b.rank = 4;
    EXPECT_EQ(fn_comp_rnode_rank(&a, &b), 1);
    iis_cnode c{3, 0, 0}, d{-1, 0, 0};
    EXPECT_EQ(fn_comp_cnode_index(&c, &d), -1);
    EXPECT_EQ(fn_comp_cnode_index(&c, &c), 0);
}

}  // namespace
