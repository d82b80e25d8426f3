/* The generator record and the routines of its seven kinds.
 *
 * Private to src/stoch: other modules use src/stoch/rng.h and the KX calls.
 * The states of all kinds are separate fields of one record (never overlaid);
 * a generator uses only the fields of its own kind.
 */
#ifndef KORVA_STOCH_RNG_INT_H
#define KORVA_STOCH_RNG_INT_H

#include "korva.h"

#include <stdint.h>

struct KXsampleRec;

/* One state of the multi-thread Mersenne Twister. */
struct KXIrgThreadState {
    int32_t pos;     /* index of the next word; 624 = regenerate first */
    uint32_t *words; /* state words, 624 used; owned by the generator's word-array list */
};

typedef void (*KXIrgSeedOp)(struct KXrandGenRec *rg, int64_t seed);
typedef double (*KXIrgDrawOp)(struct KXrandGenRec *rg);
typedef int (*KXIrgIntOp)(struct KXrandGenRec *rg, int low, int high);

enum {
    KXI_RG_KIND_MIN = 0,
    KXI_RG_KIND_MAX = 6,
    KXI_RG_KIND_DEFAULT = 6,          /* kind -1 at creation */
    KXI_RG_K3_TABLE = 32,             /* kind 3 shuffle-table length */
    KXI_RG_K4_TABLE = 56,             /* kind 4 table, entries 1..55 used */
    KXI_RG_K5_TABLE = 55,             /* kind 5 table length */
    KXI_RG_MT_N = 624,                /* Mersenne Twister words */
    KXI_RG_MT_UNSEEDED = 625,         /* kind 6 position before any seeding */
    KXI_RG_MT_DEFAULT_SEED = 5489     /* seed of an unseeded kind 6 at its first draw */
};

struct KXrandGenRec {
    int32_t k2_state;                       /* kind 2: current value x, 0..2147483647 once seeded */
    int64_t k3_second;                      /* kind 3: second component; 123456789 at creation */
    int64_t k3_last;                        /* kind 3: last shuffled output */
    int64_t k3_table[KXI_RG_K3_TABLE];      /* kind 3: Bays-Durham table, 0-based */
    int64_t k3_first;                       /* kind 3: first component */
    int32_t k4_first;                       /* kind 4: next entry to replace, 1..55 (0 before seeding) */
    int32_t k4_second;                      /* kind 4: entry subtracted, 1..55 (0 before seeding) */
    int64_t k4_table[KXI_RG_K4_TABLE];      /* kind 4: entries 1..55 hold the state, modulo 1e9 */
    uint64_t mt_words[KXI_RG_MT_N];         /* kind 6: state words, each a 32-bit value */
    int32_t mt_pos;                         /* kind 6: next word to temper; 624 regenerate; 625 unseeded */
    double k1_slots[6];                     /* kind 1: even slots component 1, odd slots component 2 */
    double k1_phase;                        /* kind 1: 0, 1 or 2, which slots hold the oldest values */
    double k5_table[KXI_RG_K5_TABLE];       /* kind 5: lagged-Fibonacci values in [0, 1) */
    int32_t k5_pos;                         /* kind 5: index of the last value returned, 1..54 */
    struct KXIrgThreadState *mt_states;     /* multi-thread: per-state records, length nstates */
    uint32_t **mt_state_words;              /* multi-thread: word arrays, length nstates, each owned */
    int32_t vals_per_state;                 /* multi-thread: buffer size div nstates */
    double *buffer;                         /* multi-thread: value buffer, length bufsize */
    int32_t bufpos;                         /* multi-thread: next buffered value; bufsize = exhausted */
    KXIrgSeedOp seed_op;                    /* the kind's seeding routine */
    KXIrgDrawOp draw_op;                    /* the kind's uniform draw */
    KXIrgIntOp int_op;                      /* integer draw, always kx_rand_int */
    int32_t init_seed;                      /* seed last applied by KXsetRGSeed; 0 before */
    struct KXsampleRec *sampler;            /* attached sampler for distribution draws; owned; may be null */
    KXenv env;                              /* environment given at creation; not owned */
    void *spare;                            /* spare buffer; owned, released at disposal */
    int32_t nthreads;                       /* thread count; 1 for single-state generators */
    int32_t kind;                           /* 0..6 */
    int32_t bufsize;                        /* multi-thread: buffer size N */
    int32_t remainder;                      /* multi-thread: N mod nstates */
    int32_t nstates;                        /* multi-thread: state count S */
    void **handles;                         /* 100 host handles, NULL until the first store */
};

/* Installs the seed and draw routines of `kind` (0..6) and the values a
 * fresh generator of that kind starts with.  Returns 0, or 2024 for a kind
 * outside 0..6 (the record is then unchanged). */
int kxi_rg_setup_kind(struct KXrandGenRec *rg, int kind);

/* The seed and draw routines of the kinds (digits as the routines are
 * known, not as the kinds are numbered). */
void kx_srand0(struct KXrandGenRec *rg, int64_t seed); /* kind 0: the C library's rand */
double kx_rand0(struct KXrandGenRec *rg);
void kx_srand5(struct KXrandGenRec *rg, int64_t seed); /* kind 1: combined multiple recursive */
double kx_rand5(struct KXrandGenRec *rg);
void kx_srand1(struct KXrandGenRec *rg, int64_t seed); /* kind 2: multiplicative congruential */
double kx_rand1(struct KXrandGenRec *rg);
void kx_srand2(struct KXrandGenRec *rg, int64_t seed); /* kind 3: combined congruential, shuffled */
double kx_rand2(struct KXrandGenRec *rg);
void kx_srand3(struct KXrandGenRec *rg, int64_t seed); /* kind 4: subtractive on integers */
double kx_rand3(struct KXrandGenRec *rg);
void kx_srand6(struct KXrandGenRec *rg, int64_t seed); /* kind 5: lagged Fibonacci on doubles */
double kx_rand6(struct KXrandGenRec *rg);
void init_genrand(struct KXrandGenRec *rg, int64_t seed); /* kind 6: Mersenne Twister */
double genrand_real2(struct KXrandGenRec *rg);

#endif /* KORVA_STOCH_RNG_INT_H */
