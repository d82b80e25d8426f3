// Generator life cycle, seeding, draws and random orders.
#include "korva.h"

#include "env/memory.h"
#include "stoch/rng.h"
#include "stoch/rng_int.h"
#include "stoch/rng_link.h"

#include <cstdint>
#include <ctime>

namespace {

void release(KXrandGenRec *rg) {
    if (rg->nthreads > 1 && rg->mt_state_words != nullptr) {
        for (int32_t i = 0; i < rg->nstates; ++i) KXI_Free(&rg->mt_state_words[i]);
    }
    KXI_Free(&rg->spare);
    KXI_Free(&rg->mt_state_words);
    KXI_Free(&rg->buffer);
    KXI_Free(&rg->mt_states);
    KXI_Free(&rg->handles);
    KXI_Free(&rg);
}

// The clock seed: the calendar time in seconds taken as a 32-bit int, made
// non-negative.
int clock_seed() {
    int64_t t = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr))));
    if (t < 0) t = -t;
    return static_cast<int>(static_cast<uint32_t>(t));
}

} // namespace

extern "C" KXrandGen KXcreateRG(KXenv env, int kind) {
    try {
        if (env == nullptr) return nullptr;
        if (kind == -1) kind = KXI_RG_KIND_DEFAULT;
        KXrandGenRec *rg = nullptr;
        if (KX_CALLOC(KXI_BytesCalloc, reinterpret_cast<void *&>(rg), sizeof(KXrandGenRec)) != 0)
            return nullptr;
        int threads = 0;
        if (kxi_rg_env_int_param(env, KX_IPARAM_SAMP_NUM_THREADS, &threads) != 0) {
            release(rg);
            return nullptr;
        }
        rg->nthreads = 1; // single-state generator whatever the parameter holds
        if (kxi_rg_setup_kind(rg, kind) != 0) {
            release(rg);
            return nullptr;
        }
        rg->int_op = kx_rand_int;
        rg->env = env;
        return rg;
    } catch (...) {
        return nullptr;
    }
}

extern "C" void KXsetRGSeed(KXrandGen rg, int seed) {
    if (rg == nullptr) return;
    try {
        if (seed == 0) seed = clock_seed();
        rg->seed_op(rg, static_cast<int64_t>(seed));
        rg->init_seed = seed;
    } catch (...) {
    }
}

void kxi_set_rg_seed(KXrandGen rg, int seed) {
    if (rg == nullptr) return;
    KXsetRGSeed(rg, seed);
}

extern "C" int KXgetInitSeed(KXrandGen rg) {
    return rg == nullptr ? 0 : rg->init_seed;
}

extern "C" double KXgetDoubleRV(KXrandGen rg) {
    if (rg == nullptr) return 0.0;
    try {
        return rg->draw_op(rg);
    } catch (...) {
        return 0.0;
    }
}

extern "C" int KXgetInt32RV(KXrandGen rg, int low, int high) {
    if (rg == nullptr) return low;
    try {
        return rg->int_op(rg, low, high);
    } catch (...) {
        return low;
    }
}

extern "C" void KXdisposeRG(KXrandGen *prg) {
    if (prg == nullptr || *prg == nullptr) return;
    try {
        KXrandGenRec *rg = *prg;
        if (rg->sampler != nullptr) kxi_rg_delete_sampler(&rg->sampler);
        release(rg);
    } catch (...) {
    }
    *prg = nullptr;
}

KXenv kxrg_get_envptr(KXrandGen rg) {
    return rg == nullptr ? nullptr : rg->env;
}

// r = low + trunc(u * width), capped at high.  Every kind draws u in [0, 1],
// and the sum is formed in 64 bits, so a range wider than 2^31 (or high at
// the top of the int range with a draw of exactly 1.0) still gives a value in
// [low, high]; for every other range it equals the 32-bit sum.
int kx_rand_int(KXrandGen rg, int low, int high) {
    if (low >= high) return low;
    double width = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    double u = rg->draw_op(rg);
    int64_t r = static_cast<int64_t>(low) + static_cast<int64_t>(u * width);
    if (r > high) r = high;
    return static_cast<int>(r);
}

void kx_randperm(KXrandGen rg, int n, int *perm) {
    if (rg == nullptr || n < 1 || perm == nullptr) return;
    for (int k = 0; k < n; ++k) perm[k] = k + 1;
    for (int i = 1; i <= n; ++i) {
        int j = KXgetInt32RV(rg, i, n);
        int t = perm[i - 1];
        perm[i - 1] = perm[j - 1];
        perm[j - 1] = t;
    }
}

void kx_randIndexOrder(KXrandGen rg, int n, int *order) {
    if (rg == nullptr || n < 1 || order == nullptr) return;
    for (int k = 0; k < n; ++k) order[k] = k;
    for (int i = 0; i < n; ++i) {
        int j = KXgetInt32RV(rg, 0, n - 1);
        int t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
}
