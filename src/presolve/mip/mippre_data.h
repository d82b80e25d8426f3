/* Work record of one MIP presolve run and its size counters.  The record
 * holds counters, flags and pointers into the working data (`lpdata`,
 * `ipdata`) and the driver's work areas; it is passed first to every MIP
 * presolve reduction.
 *
 * N is the column room (columns plus added columns), M the row room.  Other
 * callers' names for some fields follow "also:". */
#ifndef KORVA_PRESOLVE_MIP_MIPPRE_DATA_H
#define KORVA_PRESOLVE_MIP_MIPPRE_DATA_H

#include <stdint.h>

#include "mip/bandb_pam.h"
#include "mip/branch/cgraph.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "presolve/postsolve/poststack.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the presolve reductions.  Callers compare the result as
 * unsigned: above MIPPRE_COLUMN (3 and every negative code) ends their loop. */
enum {
    MIPPRE_NOTHING = 0,
    MIPPRE_CHANGED = 1,
    MIPPRE_COLUMN = 2,
    MIPPRE_NOSTACK = 3,
    MIPPRE_INFEASIBLE = -1,
    MIPPRE_UNBOUNDED = -2
};

typedef struct mippre_data {
    uint8_t *isbin;       /* also: binflag; N bytes, 1 for a live binary; the last N bytes of cwork */
    double *lb;           /* N working lower bounds */
    double *ub;           /* N working upper bounds */
    double *rhs;          /* M right-hand sides */
    double *cost;         /* N objective coefficients */
    int *colstat;         /* also: colcount; N: live entries, negative once removed */
    lpdata *lpdata;
    ipdata *ipdata;
    uint8_t *cwork;       /* rows + 2N + xrows bytes; first N + M: also intcand (columns, then rows) */
    int use_cutoff;       /* nonzero when cutoff is to be used */
    double cutoff;
    cgraph *cgraph;
    void *colkey;         /* N records of 12 bytes */
    int16_t *rowtag;      /* M */
    int16_t *rowtag2;     /* M */
    int *ilist;           /* per integer column a pair of one-based row numbers (0 none) */
    int w_reserved[2];    /* [0] also: intscan, set to 1 by every implied-integer scan */
    int16_t *coltag;      /* N */
    int probe_edges;
    poststack *stack;
    BandBPam *pam;
    int probe_ok;
    int switch_a, switch_b, switch_c;
    int ontop;
    double probe_timlim;
    int64_t probe_start;
    void *start_time;
    int level;
    int iwork_len;
    int dwork_len;
    void *sclist;
    int *rowstat;         /* M */
    int *colwork;         /* N room requests per column */
    int *xnz_list;        /* columns holding a room request */
    int *rowwork;         /* M room requests per row */
    int nxnz;             /* pending requests; no reduction uses colwork/rowwork as scratch while > 0 */
    int bound_moved;      /* also: shifted */
    int tighten_req;
    int nfixrm;           /* fixed columns removed by the row classification */
} mippre_data;

typedef struct mippre_size {
    int ncons;            /* live rows */
    int nvars;            /* live columns */
    int unused;
    int nint;             /* live integer columns */
    int nbin;             /* live binary columns */
    int nnz;              /* live nonzeros */
    KXmodel model;
} mippre_size;

/* The intcand bytes: one per column, then one per row. */
static inline uint8_t *mippre_intcand(const mippre_data *pd) { return pd->cwork; }

#ifdef __cplusplus
}
#endif

#endif
