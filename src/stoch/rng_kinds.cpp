// The seven generator kinds: seeding and uniform draws.
//
// Every draw of kinds 1 to 6 runs under one process-wide lock (the shared
// generator state lock); kind 0 calls the C library's rand without it.  The
// arithmetic of each kind is fixed to the bit: callers across the library
// rely on the exact sequences.
#include "stoch/rng_int.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// The shared generator state lock: serialises the draws of kinds 1 to 6.
std::mutex &state_lock() {
    static std::mutex m;
    return m;
}

// A seed read as an unsigned 64-bit integer (a negative seed, widened with
// its sign, becomes 2^64 plus the seed), converted to double.
double seed_as_unsigned(int64_t seed) {
    return static_cast<double>(static_cast<uint64_t>(seed));
}

// ---- kind 1: combined multiple recursive generator ------------------------
constexpr double kM1 = 4294967087.0;
constexpr double kM2 = 4294944443.0;

// Floating remainder of a non-negative integral a < 2^53 by m (1/m given):
// the quotient estimate may be off by one, and q * m is exact, so one
// correction gives exactly fmod(a, m) without its bit-by-bit loop.
inline double fmod_exact(double a, double m, double inv_m) {
    double q = static_cast<double>(static_cast<int64_t>(a * inv_m));
    double r = a - q * m;
    if (r < 0.0) r += m;
    else if (r >= m) r -= m;
    return r;
}

// (a * x) mod m with a = f1 * f2, each step followed by a floating remainder;
// every intermediate stays below 2^53, so the value is exact.
inline double mulmod(double f1, double f2, double x, double m, double inv_m) {
    return fmod_exact(fmod_exact(f1 * x, m, inv_m) * f2, m, inv_m);
}
constexpr double kInvM1 = 1.0 / kM1;
constexpr double kInvM2 = 1.0 / kM2;

// Slot of the oldest, middle and newest value of component 1 for each phase
// (component 2 uses the next slot up).
constexpr int kOldest[3] = {4, 2, 0};
constexpr int kMiddle[3] = {2, 0, 4};
constexpr int kNewest[3] = {0, 4, 2};

// ---- kind 3: combined congruential generator with shuffle -----------------
constexpr int64_t kK3M1 = 2147483563, kK3A1 = 40014, kK3Q1 = 53668, kK3R1 = 12211;
constexpr int64_t kK3M2 = 2147483399, kK3A2 = 40692, kK3Q2 = 52774, kK3R2 = 3791;
constexpr int64_t kK3Div = 67108862;
constexpr double kK3Scale = 4.656613057391769e-10;
constexpr double kK3Cap = 0.99999988;

inline int64_t k3_step(int64_t z, int64_t a, int64_t q, int64_t r, int64_t m) {
    z = a * (z % q) - r * (z / q);
    if (z < 0) z += m;
    return z;
}

// ---- kind 4: subtractive generator modulo 1e9 -----------------------------
constexpr int64_t kK4Big = 1000000000;
constexpr int64_t kK4Seed = 161803398;

// ---- kind 5: lagged Fibonacci on doubles ----------------------------------
void k5_regenerate(double *t) {
    for (int k = 0; k <= 23; ++k) {
        double d = t[k] - t[k + 31];
        t[k] = d < 0.0 ? d + 1.0 : d;
    }
    for (int k = 24; k <= 54; ++k) {
        double d = t[k] - t[k - 24];
        t[k] = d < 0.0 ? d + 1.0 : d;
    }
}

// ---- kind 6: Mersenne Twister ---------------------------------------------
constexpr int kMtM = 397;
constexpr uint64_t kMtMatrixA = 0x9908b0dfULL;
constexpr uint64_t kMtUpper = 0x80000000ULL;
constexpr uint64_t kMtLower = 0x7fffffffULL;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

void mt_seed_words(uint64_t *w, uint32_t s) {
    w[0] = s;
    for (int i = 1; i < KXI_RG_MT_N; ++i)
        w[i] = (1812433253ULL * (w[i - 1] ^ (w[i - 1] >> 30)) + static_cast<uint64_t>(i)) &
               0xffffffffULL;
}

void mt_twist(uint64_t *w) {
    const int n = KXI_RG_MT_N;
    int k = 0;
    for (; k < n - kMtM; ++k) {
        uint64_t y = (w[k] & kMtUpper) | (w[k + 1] & kMtLower);
        w[k] = w[k + kMtM] ^ (y >> 1) ^ ((y & 1ULL) ? kMtMatrixA : 0ULL);
    }
    for (; k < n - 1; ++k) {
        uint64_t y = (w[k] & kMtUpper) | (w[k + 1] & kMtLower);
        w[k] = w[k + (kMtM - n)] ^ (y >> 1) ^ ((y & 1ULL) ? kMtMatrixA : 0ULL);
    }
    uint64_t y = (w[n - 1] & kMtUpper) | (w[0] & kMtLower);
    w[n - 1] = w[kMtM - 1] ^ (y >> 1) ^ ((y & 1ULL) ? kMtMatrixA : 0ULL);
}

inline uint64_t mt_temper(uint64_t y) {
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680ULL;
    y ^= (y << 15) & 0xefc60000ULL;
    y ^= (y >> 18);
    return y & 0xffffffffULL;
}

} // namespace

// ---------------------------------------------------------------------------
// kind 0
void kx_srand0(KXrandGenRec *, int64_t seed) {
    std::srand(static_cast<unsigned>(static_cast<uint32_t>(seed)));
}

double kx_rand0(KXrandGenRec *) {
    return static_cast<double>(std::rand()) / 2147483647.0;
}

// ---------------------------------------------------------------------------
// kind 1
void kx_srand5(KXrandGenRec *rg, int64_t seed) {
    double *s = rg->k1_slots;
    double v = seed_as_unsigned(seed);
    double a = 16.0, b = 1.0;
    s[0] = 2.0;
    if (v > 67108864.0) {
        v = v / 67108864.0;
        a = 41.0;
        b = 26.0;
    }
    s[1] = v > 32768.0 ? a : b;
    double w = v / 32768.0;
    if (w < 1.0 / 32768.0) {
        w = v;
        s[2] = 15.0;
    } else {
        s[2] = 1.0;
    }
    double f = std::fmod(w, 1.0);
    s[3] = (w > 0.0 && w < 1073741824.0) ? std::trunc(w) : 1.0;
    int32_t k = static_cast<int32_t>(f * 1073741824.0);
    s[4] = k > 0 ? static_cast<double>(k) : 1.0;
    s[5] = k <= 63 ? 6.0 : 1.0;
    rg->k1_phase = 0.0;
}

double kx_rand5(KXrandGenRec *rg) {
    std::lock_guard<std::mutex> hold(state_lock());
    double *s = rg->k1_slots;
    int ph = static_cast<int>(rg->k1_phase);
    int o = kOldest[ph], mid = kMiddle[ph], nw = kNewest[ph];
    double x3 = s[o], x2 = s[mid];
    double y3 = s[o + 1], y1 = s[nw + 1];
    double p1 = mulmod(2235.0, 628.0, x2, kM1, kInvM1) - mulmod(101341.0, 8.0, x3, kM1, kInvM1);
    if (p1 < 0.0) p1 += kM1;
    double p2 = mulmod(7759.0, 68.0, y1, kM2, kInvM2) - mulmod(1013.0, 1353.0, y3, kM2, kInvM2);
    if (p2 < 0.0) p2 += kM2;
    s[o] = p1;
    s[o + 1] = p2;
    rg->k1_phase = static_cast<double>((ph + 1) % 3);
    double d = p1 - p2;
    if (d <= 0.0) d += kM1;
    return d / kM1;
}

// ---------------------------------------------------------------------------
// kind 2
void kx_srand1(KXrandGenRec *rg, int64_t seed) {
    if (seed >= 0 && seed <= 2147483647)
        rg->k2_state = static_cast<int32_t>(seed);
    else
        rg->k2_state = static_cast<int32_t>(static_cast<uint32_t>(
            static_cast<uint64_t>(seed - 2147483647)));
}

double kx_rand1(KXrandGenRec *rg) {
    std::lock_guard<std::mutex> hold(state_lock());
    int64_t x = rg->k2_state;
    x = 21309 * (x % 100778) - 5245 * (x / 100778);
    if (x < 0) x += 2147483647;
    x = 34865 * (x % 61594) - 8837 * (x / 61594);
    if (x < 0) x += 2147483647;
    rg->k2_state = static_cast<int32_t>(x);
    return static_cast<double>(x) * 4.656612875e-10;
}

// ---------------------------------------------------------------------------
// kind 3
void kx_srand2(KXrandGenRec *rg, int64_t seed) {
    int64_t v = seed < 0 ? -seed : seed;
    if (v == 0) v = 1;
    rg->k3_second = v;
    rg->k3_first = v;
    for (int j = KXI_RG_K3_TABLE + 7; j >= 0; --j) {
        rg->k3_first = k3_step(rg->k3_first, kK3A1, kK3Q1, kK3R1, kK3M1);
        if (j < KXI_RG_K3_TABLE) rg->k3_table[j] = rg->k3_first;
    }
    rg->k3_last = rg->k3_table[0];
}

double kx_rand2(KXrandGenRec *rg) {
    std::lock_guard<std::mutex> hold(state_lock());
    rg->k3_first = k3_step(rg->k3_first, kK3A1, kK3Q1, kK3R1, kK3M1);
    rg->k3_second = k3_step(rg->k3_second, kK3A2, kK3Q2, kK3R2, kK3M2);
    int64_t j = rg->k3_last / kK3Div;
    int64_t y = rg->k3_table[j] - rg->k3_second;
    rg->k3_table[j] = rg->k3_first;
    if (y < 1) y += kK3M1 - 1;
    rg->k3_last = y;
    double r = static_cast<double>(y) * kK3Scale;
    return r < kK3Cap ? r : kK3Cap;
}

// ---------------------------------------------------------------------------
// kind 4
void kx_srand3(KXrandGenRec *rg, int64_t seed) {
    int64_t *t = rg->k4_table;
    int64_t as = seed < 0 ? -seed : seed;
    int64_t mj = kK4Seed - as;
    if (mj < 0) mj = -mj;
    mj %= kK4Big;
    t[55] = mj;
    int64_t mk = 1;
    for (int i = 1; i <= 54; ++i) {
        int ii = (21 * i) % 55;
        t[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kK4Big;
        mj = t[ii];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i <= 55; ++i) {
            t[i] -= t[1 + ((i + 30) % 55)];
            if (t[i] < 0) t[i] += kK4Big;
        }
    }
    rg->k4_first = 0;
    rg->k4_second = 31;
}

double kx_rand3(KXrandGenRec *rg) {
    std::lock_guard<std::mutex> hold(state_lock());
    rg->k4_first = rg->k4_first == 55 ? 1 : rg->k4_first + 1;
    rg->k4_second = rg->k4_second == 55 ? 1 : rg->k4_second + 1;
    int64_t v = rg->k4_table[rg->k4_first] - rg->k4_table[rg->k4_second];
    if (v < 0) v += kK4Big;
    rg->k4_table[rg->k4_first] = v;
    return static_cast<double>(v) * 1e-9;
}

// ---------------------------------------------------------------------------
// kind 5
//
// A non-negative seed s starts the table from x = s / 2147483647.  A negative
// seed, read as unsigned, would scale far past 1 and carry the table out of
// [0, 1); it starts instead from x = (2^32 + s) / 2^32, which lies in
// [0.5, 1), differs for every negative seed and never equals the x of a
// non-negative seed.
void kx_srand6(KXrandGenRec *rg, int64_t seed) {
    double *t = rg->k5_table;
    double x;
    if (seed >= 0)
        x = seed_as_unsigned(seed) / 2147483647.0;
    else
        x = static_cast<double>(static_cast<uint32_t>(seed)) * kTwoToMinus32;
    for (int i = 0; i < KXI_RG_K5_TABLE; ++i) t[i] = 0.0;
    t[54] = x;
    rg->k5_pos = 0;
    t[21] = 1e-9;
    double mk = x - 1e-9;
    if (mk < 0.0) mk += 1.0;
    double mj = 1e-9;
    for (int i = 2; i <= 54; ++i) {
        int ii = (21 * i) % 54;
        t[ii] = mk;
        mk = mj - mk;
        if (mk < 0.0) mk += 1.0;
        mj = t[ii];
    }
    for (int pass = 0; pass < 3; ++pass) k5_regenerate(t);
}

double kx_rand6(KXrandGenRec *rg) {
    std::lock_guard<std::mutex> hold(state_lock());
    if (rg->k5_pos + 1 > 54) {
        k5_regenerate(rg->k5_table);
        rg->k5_pos = 1;
    } else {
        rg->k5_pos += 1;
    }
    return rg->k5_table[rg->k5_pos];
}

// ---------------------------------------------------------------------------
// kind 6
void init_genrand(KXrandGenRec *rg, int64_t seed) {
    mt_seed_words(rg->mt_words, static_cast<uint32_t>(seed));
    rg->mt_pos = KXI_RG_MT_N;
}

double genrand_real2(KXrandGenRec *rg) {
    std::lock_guard<std::mutex> hold(state_lock());
    if (rg->mt_pos >= KXI_RG_MT_N) {
        if (rg->mt_pos == KXI_RG_MT_UNSEEDED) mt_seed_words(rg->mt_words, KXI_RG_MT_DEFAULT_SEED);
        mt_twist(rg->mt_words);
        rg->mt_pos = 0;
    }
    uint64_t y = rg->mt_words[rg->mt_pos++];
    return static_cast<double>(mt_temper(y)) * kTwoToMinus32;
}

// ---------------------------------------------------------------------------
int kxi_rg_setup_kind(KXrandGenRec *rg, int kind) {
    switch (kind) {
    case 0: rg->seed_op = kx_srand0; rg->draw_op = kx_rand0; break;
    case 1: rg->seed_op = kx_srand5; rg->draw_op = kx_rand5; break;
    case 2: rg->seed_op = kx_srand1; rg->draw_op = kx_rand1; break;
    case 3:
        rg->seed_op = kx_srand2;
        rg->draw_op = kx_rand2;
        rg->k3_second = 123456789;
        rg->k3_first = 0;
        rg->k3_last = 0;
        break;
    case 4: rg->seed_op = kx_srand3; rg->draw_op = kx_rand3; break;
    case 5: rg->seed_op = kx_srand6; rg->draw_op = kx_rand6; break;
    case 6:
        rg->seed_op = init_genrand;
        rg->draw_op = genrand_real2;
        rg->mt_pos = KXI_RG_MT_UNSEEDED;
        break;
    default: return 2024;
    }
    rg->kind = kind;
    return 0;
}
