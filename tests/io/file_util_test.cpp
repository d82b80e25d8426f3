#include <gtest/gtest.h>

#include "io/file_util.h"

namespace {

TEST(FileUtil, IsNumberAndIsFileExist) {
    struct Case {
        const char *text;
        int want;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"  12.5e+3", 0}, {"1D-7", 0}, {"-.5", 0},
        {"12a", 2003}, {"1 2", 2003}, {"\t1", 2003}, {"x", 2003},
    };
    for (const auto &c : cases) EXPECT_EQ(KXI_IsNumber(c.text), c.want) << (c.text ? c.text : "NULL");
    EXPECT_NE(KXI_IsFileExist(KORVA_SHARED_DATA "/netlib/afiro.mps.gz"), 0);
    EXPECT_EQ(KXI_IsFileExist("/nonexistent/file"), 0);
    EXPECT_EQ(KXI_IsFileExist(nullptr), 0);
}

} // namespace
