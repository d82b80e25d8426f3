#include "io/vector.h"

#include "env/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void *item(intptr_t i) { return reinterpret_cast<void *>(i); }

std::vector<std::pair<intptr_t, int>> g_moves;
void record_move(void *element, int newIndex) {
    g_moves.emplace_back(reinterpret_cast<intptr_t>(element), newIndex);
}

vector *make(vector_move_fn cb) {
    auto *v = static_cast<vector *>(std::calloc(1, sizeof(vector)));
    EXPECT_NE(vector_init(v, cb), nullptr);
    return v;
}

TEST(Vector, GrowsShrinksAndKeepsOrder) {
    vector *v = make(nullptr);
    EXPECT_EQ(v->capacity, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(vector_add(v, item(i)), i);
    EXPECT_EQ(vector_add(v, item(5)), 5);
    EXPECT_EQ(v->capacity, 8);
    for (int i = 6; i <= 9; ++i) vector_add(v, item(i));
    EXPECT_EQ(v->capacity, 16);
    // 9 elements in 16 slots: delete down to 5, then one more shrinks to 8.
    while (v->length > 5) vector_delete(v, v->length - 1);
    EXPECT_EQ(v->capacity, 16);
    vector_delete(v, 0);
    EXPECT_EQ(v->length, 4);
    EXPECT_EQ(v->capacity, 8);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vector_get(v, i), item(i + 2));
    EXPECT_EQ(vector_get(v, -1), nullptr);
    EXPECT_EQ(vector_get(v, 4), nullptr);
    vector_delete(v, 4);   // ignored
    vector_delete(v, -1);  // ignored
    EXPECT_EQ(v->length, 4);
    while (v->length > 1) vector_delete(v, 0);
    int cap = v->capacity;
    vector_delete(v, 0);  // the last element: capacity unchanged
    EXPECT_EQ(v->length, 0);
    EXPECT_EQ(v->capacity, cap);
    vector_free(&v);
    EXPECT_EQ(v, nullptr);
}

TEST(Vector, DeletionReportsMovesInOrder) {
    g_moves.clear();
    vector *v = make(record_move);
    for (int i = 1; i <= 3; ++i) vector_add(v, item(i));
    vector_delete(v, 0);
    EXPECT_EQ(vector_get(v, 0), item(2));
    EXPECT_EQ(vector_get(v, 1), item(3));
    const std::vector<std::pair<intptr_t, int>> expected = {{2, 0}, {3, 1}};
    EXPECT_EQ(g_moves, expected);
    vector_free(&v);
}

TEST(Vector, FailedGrowthLeavesTheVectorIntact) {
    vector *v = make(nullptr);
    for (int i = 1; i <= 4; ++i) vector_add(v, item(i));
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(vector_add(v, item(5)), -1);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(v->length, 4);
    EXPECT_EQ(vector_get(v, 3), item(4));
    EXPECT_EQ(vector_add(v, item(5)), 5);
    vector_free(&v);
}

} // namespace
