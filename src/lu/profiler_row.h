/* One row of a profiler table: start stamp, accumulated time, call count,
 * id and context name. */
#ifndef KORVA_LU_PROFILER_ROW_H
#define KORVA_LU_PROFILER_ROW_H

#ifndef KORVA_PROFILER_ENTRY_DEFINED
#define KORVA_PROFILER_ENTRY_DEFINED
typedef struct profiler_entry {
    double start;    /* start stamp of the running call, seconds */
    double seconds;  /* accumulated seconds */
    int ncalls;      /* call count */
    int id;          /* row id */
    char name[257];  /* context name, up to 256 characters */
} profiler_entry;
#endif

#endif /* KORVA_LU_PROFILER_ROW_H */
