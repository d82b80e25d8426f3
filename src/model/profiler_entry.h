/* Rows of the profiler table and of the event-counter table. */
#ifndef KORVA_MODEL_PROFILER_ENTRY_H
#define KORVA_MODEL_PROFILER_ENTRY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Number of rows of both tables; the row with id 500 closes each one. */
#define KXI_PROF_ROWS 501
#define KXI_PROF_LAST 500

typedef struct profiler_entry {
    double start;    /* CPU stamp at entry of the context */
    double cpu;      /* accumulated CPU seconds */
    int32_t calls;   /* times the context was entered */
    int32_t id;      /* context id, equal to the row's index */
    char name[256];  /* context name */
} profiler_entry;

typedef struct counter_entry {
    int32_t count;
    int32_t id;      /* equal to the row's index */
    char name[256];
} counter_entry;

/* Profiler contexts timed outside the simplex routines. */
enum {
    KXI_PROF_CHECK_BASIS = 45, /* basis consistency check of the LP solve */
    KXI_PROF_ERROR_BASIS = 46, /* instances discarded by that check */
    KXI_PROF_EXT_BARRIER = 451,
    KXI_PROF_EXT_FREE = 452,
    KXI_PROF_EXT_SETUP = 453
};

/* Event counters the simplex advances. */
enum {
    KXI_CNT_LPINI = 9,    /* instances built */
    KXI_CNT_SETUP_BASIC = 7,        /* warm starts of the LP solve */
    KXI_CNT_SETUP_BASIC_NEWGLP = 8, /* ... that had to build an instance */
    KXI_CNT_FREEGLP = 10, /* instances released */
    KXI_CNT_REOPT = 12    /* reoptimisations */
};

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MODEL_PROFILER_ENTRY_H */
