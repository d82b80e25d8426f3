#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "env/env.h"
#include "io/kxstream.h"
#include "korva.h"
#include "mps_support.h"

namespace {

struct StreamEnv : ::testing::Test {
    KXenv env = nullptr;
    void SetUp() override {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override { KXdeleteEnv(&env); }
};

TEST_F(StreamEnv, GzipOnlyForALowerCaseGzSuffix) {
    const std::string text = "line one\n";
    const std::string dir = mpst::scratch_dir();
    gzFile gz = gzopen((dir + "/model.mps.gz").c_str(), "wb");
    gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
    gzclose(gz);
    for (const char *plain : {"model.mps.GZ", "model.gz.mps", "model"}) mpst::write_file(plain, text);
    struct Case {
        const char *name;
        bool gzip;
    } cases[] = {{"model.mps.gz", true}, {"model.mps.GZ", false}, {"model.gz.mps", false}, {"model", false}};
    for (const auto &c : cases) {
        kxs_stream *s = kxs_fopen(env, (dir + "/" + c.name).c_str(), "r");
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ((s->flags & KXS_GZIP) != 0, c.gzip) << c.name;
        char buf[64];
        EXPECT_EQ(kxs_fread(env, s, buf, 64), static_cast<int>(text.size())) << c.name;
        EXPECT_EQ(std::string(buf, text.size()), text);
        EXPECT_EQ(kxs_fclose(env, s), 0);
    }
    EXPECT_EQ(kxs_fopen(env, (dir + "/missing.gz").c_str(), "r"), nullptr);
    EXPECT_STRNE(kxs_lasterror(env), "");
}

TEST_F(StreamEnv, SpecialNamesOpenNoFile) {
    kxs_stream *n = kxs_fopen(env, "/dev/null", "r");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->flags & KXS_NULLDEV, KXS_NULLDEV);
    char buf[8];
    EXPECT_EQ(kxs_fread(env, n, buf, 8), 0);
    EXPECT_TRUE(kxs_feof(n));
    kxs_rewind(n);
    EXPECT_TRUE(kxs_feof(n)); /* the flag survives a rewind */
    EXPECT_EQ(kxs_fclose(env, n), 0);
    kxs_stream *w = kxs_fopen(env, "/dev/null", "w");
    EXPECT_EQ(kxs_fwrite(env, w, "abc", 3), 3);
    EXPECT_EQ(kxs_format(env, w, "%d %s", 5, "x"), 3);
    EXPECT_EQ(kxs_fclose(env, w), 0);
    for (const char *std_name : {"/dev/stdin", "/dev/stdout", "/dev/stderr"}) {
        kxs_stream *s = kxs_fopen(env, std_name, std::string(std_name) == "/dev/stdin" ? "r" : "w");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->flags & KXS_STDSTREAM, KXS_STDSTREAM);
        EXPECT_EQ(kxs_fclose(env, s), 0);
    }
    EXPECT_NE(std::fflush(stdout), EOF); /* standard output is still open */
}

TEST_F(StreamEnv, LinesBytesAndCounts) {
    std::string big(10000, 'x');
    big[5] = static_cast<char>(255);
    const std::string path = mpst::write_file("big.bin", big);
    kxs_stream *s = kxs_fopen(env, path.c_str(), "rb");
    std::string dst(20000, '\0');
    EXPECT_EQ(kxs_fread(env, s, dst.data(), 20000), 10000);
    EXPECT_FALSE(kxs_feof(s));
    EXPECT_EQ(kxs_fread(env, s, dst.data(), 20000), 0);
    EXPECT_TRUE(kxs_feof(s));
    kxs_rewind(s);
    for (int k = 0; k < 5; ++k) kxs_getc(env, s);
    EXPECT_EQ(kxs_getc(env, s), 255);
    kxs_fclose(env, s);

    const std::string lines = mpst::write_file("lines.txt", "ab\ncdefgh\nlast");
    s = kxs_fopen(env, lines.c_str(), "r");
    char two[2];
    EXPECT_NE(kxs_fgets(env, two, 2, s), nullptr);
    EXPECT_STREQ(two, "a");
    EXPECT_NE(kxs_fgets(env, two, 2, s), nullptr);
    EXPECT_STREQ(two, "b");
    char four[4];
    EXPECT_NE(kxs_fgets(env, four, 4, s), nullptr);
    EXPECT_STREQ(four, "\n");
    EXPECT_NE(kxs_fgets(env, four, 4, s), nullptr);
    EXPECT_STREQ(four, "cde"); /* the rest of the line follows */
    EXPECT_NE(kxs_fgets(env, four, 4, s), nullptr);
    EXPECT_STREQ(four, "fgh");
    EXPECT_NE(kxs_fgets(env, four, 4, s), nullptr);
    EXPECT_STREQ(four, "\n");
    char rest[32];
    EXPECT_EQ(kxs_fgets(env, rest, 32, s), nullptr); /* stored, but reported as the end */
    EXPECT_STREQ(rest, "last");
    kxs_fclose(env, s);
}

TEST_F(StreamEnv, ErrorTextIsBoundedAndTheFirstFailureKept) {
    std::string longText(2000, 'e');
    kxs_errmsg(env, longText.c_str());
    EXPECT_EQ(std::string(kxs_lasterror(env)), longText.substr(0, 1023));
    kxs_errmsg(env, "ends in a line feed\n");
    EXPECT_STREQ(kxs_lasterror(env), "ends in a line feed");
    /* a flush that fails inside the close: /dev/full takes no byte */
    kxs_stream *s = kxs_fopen(env, "/dev/full", "w");
    ASSERT_NE(s, nullptr);
    const std::string block(20000, 'z');
    EXPECT_EQ(kxs_fwrite(env, s, block.data(), 20000), -1);
    EXPECT_TRUE(kxs_ioerr(s));
    EXPECT_EQ(kxs_fclose(env, s), -1);
    const std::string flushText = kxs_lasterror(env);
    EXPECT_FALSE(flushText.empty());
    EXPECT_EQ(flushText, kxs_strerror(ENOSPC));
}

} // namespace
