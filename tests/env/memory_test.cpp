#include "env/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

TEST(Memory, CountZeroStoresNullAndResizeFrees) {
    int *p = reinterpret_cast<int *>(0x1);
    EXPECT_EQ(IntCalloc(&p, 0, __FILE__, __LINE__), 0);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(IntMalloc(&p, 4, __FILE__, __LINE__), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(IntRealloc(&p, 0, __FILE__, __LINE__), 0); // frees: ASan would report a leak
    EXPECT_EQ(p, nullptr);
}

TEST(Memory, OverflowingCountsFailWithNullStored) {
    const uint64_t counts[] = {UINT64_MAX, UINT64_MAX / 2, (UINT64_MAX / sizeof(double)) + 1};
    for (uint64_t n : counts) {
        double *d = nullptr;
        EXPECT_EQ(DoubleCalloc(&d, n, __FILE__, __LINE__), 2001) << n;
        EXPECT_EQ(d, nullptr);
        ASSERT_EQ(DoubleMalloc(&d, 3, __FILE__, __LINE__), 0);
        EXPECT_EQ(DoubleRealloc(&d, n, __FILE__, __LINE__), 2001) << n; // old block freed
        EXPECT_EQ(d, nullptr);
    }
}

TEST(Memory, ResizeOfNullAllocatesAndZeroFormIsZero) {
    double *d = nullptr;
    ASSERT_EQ(DoubleRealloc(&d, 5, __FILE__, __LINE__), 0);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 5; ++i) d[i] = i; // all five are usable
    KXI_Free(&d);
    EXPECT_EQ(d, nullptr);
    int *z = nullptr;
    ASSERT_EQ(IntCalloc(&z, 7, __FILE__, __LINE__), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(z[i], 0);
    KXI_Free(&z);
}

TEST(Memory, PointerArrayIsRebasedIntoNewPool) {
    char oldpool[16] = "abc\0defg\0hij";
    char newpool[16] = "abc\0defg\0hij";
    char **arr = nullptr;
    ASSERT_EQ(CharPtrMalloc(&arr, 3, __FILE__, __LINE__), 0);
    arr[0] = oldpool;
    arr[1] = oldpool + 4;
    arr[2] = oldpool + 9;
    ASSERT_EQ(PACharPtrRealloc(&arr, newpool, 3, 5, __FILE__, __LINE__), 0);
    EXPECT_EQ(arr[0], newpool);
    EXPECT_EQ(arr[1], newpool + 4);
    EXPECT_EQ(arr[2], newpool + 9);
    EXPECT_EQ(PACharPtrRealloc(&arr, newpool, 5, 0, __FILE__, __LINE__), 0);
    EXPECT_EQ(arr, nullptr);
}

TEST(Memory, InjectorFailsFromTheKthAllocation) {
    kxi_test_fail_alloc_from(2);
    int *a = nullptr, *b = nullptr;
    EXPECT_EQ(IntMalloc(&a, 1, __FILE__, __LINE__), 0);
    EXPECT_EQ(IntMalloc(&b, 1, __FILE__, __LINE__), 2001);
    EXPECT_EQ(b, nullptr);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(IntMalloc(&b, 1, __FILE__, __LINE__), 0);
    KXI_Free(&a);
    KXI_Free(&b);
}

} // namespace
