/* lookup3: the public-domain hash of 2006 by its published algorithm. */
#include "common/lookup3.h"

#include <cstdio>
#include <cstring>

namespace {

inline uint32_t rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void mix(uint32_t &a, uint32_t &b, uint32_t &c) {
    a -= c; a ^= rot(c, 4);  c += b;
    b -= a; b ^= rot(a, 6);  a += c;
    c -= b; c ^= rot(b, 8);  b += a;
    a -= c; a ^= rot(c, 16); c += b;
    b -= a; b ^= rot(a, 19); a += c;
    c -= b; c ^= rot(b, 4);  b += a;
}

inline void final_mix(uint32_t &a, uint32_t &b, uint32_t &c) {
    c ^= b; c -= rot(b, 14);
    a ^= c; a -= rot(c, 11);
    b ^= a; b -= rot(a, 25);
    c ^= b; c -= rot(b, 16);
    a ^= c; a -= rot(c, 4);
    b ^= a; b -= rot(a, 14);
    c ^= b; c -= rot(b, 24);
}

/* A little-endian 32-bit word at any address. */
inline uint32_t le32(const uint8_t *p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap32(w);
#endif
    return w;
}

inline uint32_t be32(const uint8_t *p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* Body and tail of hashlittle; a, b, c are primed by the caller.
 * Returns false for length 0 (no final mix). */
bool little_core(const uint8_t *k, size_t length, uint32_t &a, uint32_t &b, uint32_t &c) {
    while (length > 12) {
        a += le32(k);
        b += le32(k + 4);
        c += le32(k + 8);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    switch (length) {
    case 12: c += (uint32_t)k[11] << 24; [[fallthrough]];
    case 11: c += (uint32_t)k[10] << 16; [[fallthrough]];
    case 10: c += (uint32_t)k[9] << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += (uint32_t)k[7] << 24; [[fallthrough]];
    case 7: b += (uint32_t)k[6] << 16; [[fallthrough]];
    case 6: b += (uint32_t)k[5] << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += (uint32_t)k[3] << 24; [[fallthrough]];
    case 3: a += (uint32_t)k[2] << 16; [[fallthrough]];
    case 2: a += (uint32_t)k[1] << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    case 0: return false;
    }
    final_mix(a, b, c);
    return true;
}

} // namespace

uint32_t hashword(const uint32_t *k, size_t length, uint32_t initval) {
    uint32_t a, b, c;
    a = b = c = 0xdeadbeef + (((uint32_t)length) << 2) + initval;
    while (length > 3) {
        a += k[0];
        b += k[1];
        c += k[2];
        mix(a, b, c);
        length -= 3;
        k += 3;
    }
    switch (length) {
    case 3: c += k[2]; [[fallthrough]];
    case 2: b += k[1]; [[fallthrough]];
    case 1: a += k[0]; final_mix(a, b, c); break;
    case 0: break;
    }
    return c;
}

void hashword2(const uint32_t *k, size_t length, uint32_t *pc, uint32_t *pb) {
    uint32_t a, b, c;
    a = b = c = 0xdeadbeef + ((uint32_t)(length << 2)) + *pc;
    c += *pb;
    while (length > 3) {
        a += k[0];
        b += k[1];
        c += k[2];
        mix(a, b, c);
        length -= 3;
        k += 3;
    }
    switch (length) {
    case 3: c += k[2]; [[fallthrough]];
    case 2: b += k[1]; [[fallthrough]];
    case 1: a += k[0]; final_mix(a, b, c); break;
    case 0: break;
    }
    *pc = c;
    *pb = b;
}

uint32_t hashlittle(const void *key, size_t length, uint32_t initval) {
    uint32_t a, b, c;
    a = b = c = 0xdeadbeef + ((uint32_t)length) + initval;
    little_core(static_cast<const uint8_t *>(key), length, a, b, c);
    return c;
}

void hashlittle2(const void *key, size_t length, uint32_t *pc, uint32_t *pb) {
    uint32_t a, b, c;
    a = b = c = 0xdeadbeef + ((uint32_t)length) + *pc;
    c += *pb;
    little_core(static_cast<const uint8_t *>(key), length, a, b, c);
    *pc = c;
    *pb = b;
}

uint32_t hashbig(const void *key, size_t length, uint32_t initval) {
    uint32_t a, b, c;
    const uint8_t *k = static_cast<const uint8_t *>(key);
    a = b = c = 0xdeadbeef + ((uint32_t)length) + initval;
    while (length > 12) {
        a += be32(k);
        b += be32(k + 4);
        c += be32(k + 8);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    switch (length) {
    case 12: c += k[11]; [[fallthrough]];
    case 11: c += (uint32_t)k[10] << 8; [[fallthrough]];
    case 10: c += (uint32_t)k[9] << 16; [[fallthrough]];
    case 9: c += (uint32_t)k[8] << 24; [[fallthrough]];
    case 8: b += k[7]; [[fallthrough]];
    case 7: b += (uint32_t)k[6] << 8; [[fallthrough]];
    case 6: b += (uint32_t)k[5] << 16; [[fallthrough]];
    case 5: b += (uint32_t)k[4] << 24; [[fallthrough]];
    case 4: a += k[3]; [[fallthrough]];
    case 3: a += (uint32_t)k[2] << 8; [[fallthrough]];
    case 2: a += (uint32_t)k[1] << 16; [[fallthrough]];
    case 1: a += (uint32_t)k[0] << 24; break;
    case 0: return c;
    }
    final_mix(a, b, c);
    return c;
}

uint32_t kxi_hash32(const void *bytes, size_t length) { return hashlittle(bytes, length, 1031); }

uint64_t kxi_hash64(const void *bytes, size_t length) {
    uint32_t pc = 1031, pb = 19;
    hashlittle2(bytes, length, &pc, &pb);
    std::fflush(stdout);
    return ((uint64_t)pb << 32) | pc;
}

uint64_t kxi_hash64_u(const void *bytes, size_t length, uint32_t *primary, uint32_t *secondary) {
    if (bytes != nullptr) hashlittle2(bytes, length, primary, secondary);
    std::fflush(stdout);
    return ((uint64_t)*secondary << 32) | *primary;
}
