#include "korva.h"

#include <gtest/gtest.h>

TEST(Header, CompilesAsCxx) {
    KXenv env = nullptr;
    EXPECT_EQ(env, nullptr);
    EXPECT_EQ(KXERR_NO_ERROR, 0);
}
