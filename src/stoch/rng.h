/* Random-number generators: what the rest of the library calls.
 *
 * A solver that needs randomness creates its own generator with
 * KXcreateRG(env, -1), seeds it through kxi_set_rg_seed with a seed of its
 * own, draws with KXgetDoubleRV / KXgetInt32RV / the permutation helpers and
 * disposes of it with KXdisposeRG.  The same seed gives the same sequence,
 * bit for bit, on every run.  Draws of kinds 1 to 6 share one process-wide
 * lock, so a generator may be drawn from by several threads.
 */
#ifndef KORVA_STOCH_RNG_H
#define KORVA_STOCH_RNG_H

#include "korva.h"

/* Seeds the generator with exactly `seed` (0 asks for the clock, as in
 * KXsetRGSeed); nothing for a null generator. */
void kxi_set_rg_seed(KXrandGen rg, int seed);

/* The generator's environment, or null for a null generator. */
KXenv kxrg_get_envptr(KXrandGen rg);

/* Uniform integer in [low, high]; low >= high gives low and draws nothing. */
int kx_rand_int(KXrandGen rg, int low, int high);

/* perm[0..n-1] = a random permutation of 1..n (n - 1 draws); nothing for
 * n < 1 or a null generator. */
void kx_randperm(KXrandGen rg, int n, int *perm);

/* order[0..n-1] = a random order of 0..n-1, each exchange partner drawn from
 * the whole array (n draws); nothing for n < 1 or a null generator. */
void kx_randIndexOrder(KXrandGen rg, int n, int *order);

#endif /* KORVA_STOCH_RNG_H */
