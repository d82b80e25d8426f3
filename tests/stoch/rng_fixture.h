// Shared helpers of the generator tests: an environment to create
// generators in, and an owning generator handle.
#ifndef KORVA_TESTS_STOCH_RNG_FIXTURE_H
#define KORVA_TESTS_STOCH_RNG_FIXTURE_H

#include "korva.h"

#include <gtest/gtest.h>

namespace rngtest {

// One environment for the whole test program, deleted at exit.
inline KXenv test_env() {
    struct Holder {
        KXenv env = nullptr;
        Holder() {
            int err = 0;
            env = KXcreateEnv(&err, nullptr);
        }
        ~Holder() { KXdeleteEnv(&env); }
    };
    static Holder holder;
    return holder.env;
}

// Owns one generator for the length of a scope.
struct Gen {
    KXrandGen rg = nullptr;
    explicit Gen(int kind) : rg(KXcreateRG(test_env(), kind)) {}
    Gen(int kind, int seed) : Gen(kind) { KXsetRGSeed(rg, seed); }
    ~Gen() { KXdisposeRG(&rg); }
    Gen(const Gen &) = delete;
    Gen &operator=(const Gen &) = delete;
    double d() { return KXgetDoubleRV(rg); }
    int i(int low, int high) { return KXgetInt32RV(rg, low, high); }
};

} // namespace rngtest

#endif
