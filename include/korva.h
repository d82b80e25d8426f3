/*
 * korva.h -- the public C interface of the KORVA optimisation library.
 *
 * Every exported call, error code, status, parameter, information item and
 * opcode is declared here.  The header compiles as C99 and as C++.
 * Each area keeps its declarations in its own section below.
 */
#ifndef KORVA_H
#define KORVA_H

#include <stddef.h>
#include <stdio.h>
#include <stdint.h>

#if defined(KORVA_BUILDING)
#  define KX_API __attribute__((visibility("default")))
#else
#  define KX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================
 * Handles
 * ====================================================================== */
typedef struct KXenvRec   *KXenv;
typedef struct KXmodelRec *KXmodel;

/* ======================================================================
 * Error codes
 * ====================================================================== */
#define KXERR_NO_ERROR 0

/* ======================================================================
 * Model and solution status codes
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Environment, messages, memory and logging
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Parameters, parameter blocks and run control
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Base services: run-time libraries, Lua state, option parser, containers, dates
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model record, result records, statistics and loading
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Structural loaders, bases, start points and solution loading
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model queries, information items and reports
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model modification
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model copies, presolved models and objective pools
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Basis factorisation engines
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex instance
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Dual simplex
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Primal simplex
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex solve entry, reoptimisation and sifting
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Optimisation dispatch, callbacks and progress
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * LP presolve and the LP driver
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model files: streams, MPS
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Random numbers, sampling and sorting
 * ====================================================================== */

/* Random-number generators.  Kinds: 0 the C library's rand, 1 combined
 * multiple recursive (MRG32k3a), 2 multiplicative congruential, 3 combined
 * congruential with shuffle, 4 subtractive on integers, 5 lagged Fibonacci
 * on doubles, 6 Mersenne Twister MT19937; -1 selects 6. */
typedef struct KXrandGenRec *KXrandGen;

/* New unseeded generator of the kind, bound to env; NULL for a NULL env, an
 * unknown kind or no memory. */
KX_API KXrandGen KXcreateRG(KXenv env, int kind);
/* Seeds (and restarts) the generator; seed 0 takes the calendar clock. */
KX_API void KXsetRGSeed(KXrandGen rg, int seed);
/* The seed last applied (the clock value for seed 0); 0 before seeding. */
KX_API int KXgetInitSeed(KXrandGen rg);
/* Next uniform draw of the generator's kind; 0.0 for a NULL generator. */
KX_API double KXgetDoubleRV(KXrandGen rg);
/* Uniform integer in [low, high]; low >= high gives low without drawing. */
KX_API int KXgetInt32RV(KXrandGen rg, int low, int high);
/* Frees the generator (and its attached sampler) and sets *prg to NULL. */
KX_API void KXdisposeRG(KXrandGen *prg);

/* (end of section) */

#ifdef __cplusplus
}
#endif

#endif /* KORVA_H */
