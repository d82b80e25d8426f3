#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/lookup3.h"

namespace {

TEST(Lookup3, PublishedValuesAndWrappers) {
    const char *text = "Four score and seven years ago";
    EXPECT_EQ(hashlittle(text, 30, 0), 0x17770551u);
    EXPECT_EQ(hashlittle(text, 30, 1), 0xcd628161u);
    uint32_t c = 0, b = 0;
    hashlittle2("", 0, &c, &b);
    EXPECT_EQ(c, 0xdeadbeefu);
    EXPECT_EQ(b, 0xdeadbeefu);
    EXPECT_EQ(kxi_hash64("", 0), 0xdeadc2f6deadc309ull);

    const char data[] = "an array of a few bytes, thirty-seven";
    uint32_t p = 1031, s = 19;
    uint64_t h = kxi_hash64(data, sizeof data);
    EXPECT_EQ(kxi_hash64_u(data, sizeof data, &p, &s), h);
    EXPECT_EQ(p, (uint32_t)h);
    EXPECT_EQ(s, (uint32_t)(h >> 32));
    p = 7;
    s = 3;
    EXPECT_EQ(kxi_hash64_u(nullptr, 10, &p, &s), 3ull * 4294967296ull + 7);
    EXPECT_EQ(kxi_hash32(data, sizeof data), hashlittle(data, sizeof data, 1031));
}

TEST(Lookup3, ResultsDoNotDependOnAlignment) {
    std::vector<unsigned char> src(1000);
    for (size_t i = 0; i < src.size(); i++) src[i] = (unsigned char)(i * 131 + 7);
    std::vector<unsigned char> buf(1000 + 16);
    uint32_t ref32 = 0, refbig = 0;
    uint64_t ref64 = 0;
    for (int off = 0; off < 8; off++) {
        std::memcpy(buf.data() + off, src.data(), src.size());
        uint32_t h32 = hashlittle(buf.data() + off, 1000, 17);
        uint32_t hb = hashbig(buf.data() + off, 1000, 17);
        uint64_t h64 = kxi_hash64(buf.data() + off, 1000);
        if (off == 0) {
            ref32 = h32;
            refbig = hb;
            ref64 = h64;
        }
        EXPECT_EQ(h32, ref32);
        EXPECT_EQ(hb, refbig);
        EXPECT_EQ(h64, ref64);
    }
    // Word hashes agree with the byte hash over the same little-endian words.
    uint32_t words[3] = {1, 2, 3};
    uint32_t pc = 0, pb = 0;
    hashword2(words, 3, &pc, &pb);
    EXPECT_EQ(pc, hashword(words, 3, 0));
}

} // namespace
