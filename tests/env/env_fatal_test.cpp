#include "env/env.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;
void collect(KXenv, const char *line, void *) { g_lines.emplace_back(line); }
void to_stderr(KXenv, const char *line, void *) { std::fputs(line, stderr); }
int g_cb_calls = 0;
int64_t g_cb_data = 0;
int error_cb(int64_t data) {
    ++g_cb_calls;
    g_cb_data = data;
    return 77;
}
int stderr_cb(int64_t) {
    std::fputs("\nerror callback ran", stderr);
    return 0;
}

TEST(EnvFatal, WarningLogsTwoLinesAndReturnsTheCallbackResult) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_EQ(KXsetEnvLogfunc(env, collect, nullptr), 0);
    const struct {
        const char *file;
        const char *shown;
    } files[] = {{"/src/io/stream.cpp", "stream.cpp"}, {"C:\\src\\io\\stream.c", "stream.c"}, {"plain.c", "plain.c"}};
    for (const auto &f : files) {
        g_lines.clear();
        kxi_set_error_callback(env, nullptr, 5);
        EXPECT_EQ(env->errorCallbackUserData, 0);
        int r = kxi_env_warnfun(env, f.file, 42)(env, "bad value %d", 3);
        EXPECT_GT(r, 0);  // without a callback: the log call's result
        ASSERT_EQ(g_lines.size(), 2u);
        EXPECT_EQ(g_lines[0], "\nbad value 3");
        EXPECT_EQ(g_lines[1], "\nWarning: unexpected value detected in file " + std::string(f.shown) + " at line 42\n");
    }
    kxi_set_error_callback(env, error_cb, 1234);
    g_lines.clear();
    EXPECT_EQ(kxi_wassert(env, "x > 0", "/a/b.c", 7), 77);
    EXPECT_EQ(g_cb_calls, 1);
    EXPECT_EQ(g_cb_data, 1234);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], "\n\nAssertion failed: x > 0");
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

void fatal_path() {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXsetEnvLogfunc(env, to_stderr, nullptr);
    kxi_set_error_callback(env, stderr_cb, 1);
    kxi_env_exitfun(env, "/src/io/stream.cpp", 99)(env, "stream broke %s", "here");
}

TEST(EnvFatalDeathTest, ExitOnErrorLogsCallsBackAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(fatal_path(), ::testing::ExitedWithCode(1),
                "stream broke here\nError detected in file stream.cpp at line 99\n\nerror callback ran");
}

TEST(EnvBuildInfo, OneLineAndSixLineForms) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    char buf[2048];
    KXgetCComInfo(env, buf, 1);
    std::vector<std::string> lines;
    std::string all(buf), cur;
    for (char ch : all) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    ASSERT_EQ(lines.size(), 6u) << all;
    EXPECT_EQ(lines[0].rfind("Compiler          : ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Arch              : ", 0), 0u);
    int leaf7 = 0;
#if defined(__x86_64__)
    unsigned a, b, c, d;
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        leaf7 = (b >> 5) & 1;
    }
#endif
    EXPECT_EQ(lines[4], leaf7 ? "Supports AVX2     : Yes" : "Supports AVX2     : No");
    EXPECT_EQ(lines[5], "Built with AVX2   : No");

    KXgetCComInfo(env, buf, 0);
    char c1[64], c2[64], c3[64], c4[64];
    EXPECT_EQ(std::sscanf(buf, "%63s %63s on %63s (%63[^)])", c1, c2, c3, c4), 4) << buf;
    EXPECT_EQ(lines[0], std::string("Compiler          : ") + c1);

    char untouched[8] = "same";
    KXgetCComInfo(nullptr, untouched, 1);
    EXPECT_STREQ(untouched, "same");
    KXgetCComInfo(env, nullptr, 1);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

} // namespace
