#include "env/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(Strings, TokenizerSkipsRunsOfDelimiters) {
    char text[] = ",,a,,b";
    char *save = nullptr;
    char *t1 = KX_strtok_r(text, ",", &save);
    char *t2 = KX_strtok_r(nullptr, ",", &save);
    char *t3 = KX_strtok_r(nullptr, ",", &save);
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_STREQ(t1, "a");
    EXPECT_STREQ(t2, "b");
    EXPECT_EQ(t3, nullptr);
    EXPECT_EQ(KX_strtok_r(nullptr, ",", &save), nullptr);
}

TEST(Strings, PathSplitting) {
    const struct {
        const char *path;
        const char *file, *folderPath, *folderName;
    } cases[] = {
        {"/data/Models/x.mps", "x.mps", "/data/Models", "models"},
        {"x.mps", "x.mps", ".", "."},
        {"a\\b/c.mps", "c.mps", "a\\b", "b"},
        {"C:\\Work\\M.MPS", "M.MPS", "C:\\Work", "work"},
        {"dir/y.mps", "y.mps", "dir", "."},
    };
    for (const auto &c : cases) {
        char folderName[KXI_PATH_BUF], file[KXI_PATH_BUF], folderPath[KXI_PATH_BUF];
        KXbreakPathName(c.path, folderName, file, folderPath);
        EXPECT_STREQ(file, c.file) << c.path;
        EXPECT_STREQ(folderPath, c.folderPath) << c.path;
        EXPECT_STREQ(folderName, c.folderName) << c.path;
        char file2[KXI_PATH_BUF];
        KXbreakPathName(c.path, nullptr, file2, nullptr);  // optional outputs skipped
        EXPECT_STREQ(file2, c.file);
    }
    char file[KXI_PATH_BUF];
    KXbreakPathName("a.mps", nullptr, file, nullptr);
    KXbreakPathName("b.mps", nullptr, file, nullptr);
    EXPECT_STREQ(file, "b.mps");

    char folder[KXI_PATH_BUF];
    KXbreakFullPathName("/Data/Sub/Z.mps", folder, file);
    EXPECT_STREQ(folder, "/data/sub");
    EXPECT_STREQ(file, "Z.mps");
    KXbreakFullPathName("Z.mps", folder, file);
    EXPECT_STREQ(folder, ".");
    KXbreakFullPathName(nullptr, folder, file);  // does nothing
}

TEST(Strings, LongPathsStayInsideTheirBuffers) {
    // Exact-size heap buffers: ASan reports any byte written past them.
    const std::string longPath = "/" + std::string(300, 'd') + "/" + std::string(300, 'f');
    auto *folderName = static_cast<char *>(std::malloc(KXI_PATH_BUF));
    auto *file = static_cast<char *>(std::malloc(KXI_PATH_BUF));
    auto *folderPath = static_cast<char *>(std::malloc(KXI_PATH_BUF));
    KXbreakPathName(longPath.c_str(), folderName, file, folderPath);
    // The path is cut to 255 characters first: only "/" and 254 of the 'd's remain.
    EXPECT_EQ(std::string(file), std::string(254, 'd'));
    EXPECT_STREQ(folderPath, "");
    KXbreakFullPathName(longPath.c_str(), folderPath, file);
    std::free(folderName);
    std::free(file);
    std::free(folderPath);

    setenv("KORVA_TEST_LONGDIR", std::string(600, 'v').c_str(), 1);
    auto *result = static_cast<char *>(std::malloc(KXI_MACRO_BUF));
    KXparseMacroName("$KORVA_TEST_LONGDIR/m.mps", result);
    EXPECT_EQ(std::strlen(result), KXI_MACRO_BUF - 1u);
    KXparseMacroName(std::string(600, 'p').c_str(), result);
    EXPECT_EQ(std::strlen(result), KXI_MACRO_BUF - 1u);
    std::free(result);
    unsetenv("KORVA_TEST_LONGDIR");
}

TEST(Strings, MacroExpansion) {
    setenv("KORVA_TEST_DIR", "/opt/u", 1);
    unsetenv("KORVA_TEST_UNSET");
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"$KORVA_TEST_DIR/m.mps", "/opt/u/m.mps"},
        {"$KORVA_TEST_DIR\\m.mps", "/opt/u\\m.mps"},
        {"$KORVA_TEST_UNSET/m.mps", "$KORVA_TEST_UNSET/m.mps"},
        {"$KORVA_TEST_DIR", "$KORVA_TEST_DIR"},  // no separator: unchanged
        {"plain/m.mps", "plain/m.mps"},
        {"pre$KORVA_TEST_DIR/m.mps", "/opt/u/m.mps"},  // text before "$" is dropped
    };
    for (const auto &c : cases) {
        char result[KXI_MACRO_BUF];
        KXparseMacroName(c.text, result);
        EXPECT_STREQ(result, c.expected) << c.text;
    }
    unsetenv("KORVA_TEST_DIR");
}

TEST(Strings, IntegerText) {
    const struct {
        int64_t value;
        int radix;
        bool wide;
        const char *expected;
    } cases[] = {
        {-255, 16, false, "-ff"},
        {0, 10, false, "0"},
        {INT_MIN, 10, false, "-2147483648"},
        {INT_MAX, 2, false, "1111111111111111111111111111111"},
        {1023, 32, false, "vv"},
        {INT64_MIN, 10, true, "-9223372036854775808"},
        {INT64_MAX, 16, true, "7fffffffffffffff"},
    };
    for (const auto &c : cases) {
        char buf[80];
        char *r = c.wide ? KXI_ltoa(c.value, buf, c.radix) : KXI_itoa(static_cast<int>(c.value), buf, c.radix);
        EXPECT_EQ(r, buf);
        EXPECT_STREQ(buf, c.expected) << c.value;
    }
    char text[] = "abcd";
    KXI_strrev(text);
    EXPECT_STREQ(text, "dcba");
    char mixed[] = "AbC-Z9";
    lowercase(mixed);
    EXPECT_STREQ(mixed, "abc-z9");
    lowercase(nullptr);
}

} // namespace
