/* State of one probing pass shared by its entry, its trials and its
 * lifting and cut steps. */
#ifndef KORVA_MIP_PROBE_PROBE_INT_H
#define KORVA_MIP_PROBE_PROBE_INT_H

#include "mip/probe/probe.h"

struct probe_pass {
    bnb *b{};
    int n{}, m{}, nint{};
    int again{}, resolve{};
    int *slb{}, *sub{};          /* saved integer bounds (int_work) */
    double *tlb{}, *tub{};       /* scratch real bounds, or the working ones */
    int scratch{};               /* tlb/tub are the pass's own copy */
    double *common{};            /* common-bound area: pairs, then columns, then slack row marks */
    double *pairs{};
    int *ccols{};
    int ncommon{};
    int *slack_marks{};          /* per row, set by the slack probing; null without the area */
    int *rmark{}, *cmark{};      /* per trial */
    int *nbr{};                  /* neighbours of one vertex (2n) */
    int *smark{};                /* per row: marks of setup_markers */
    int *rlist{};                /* rows marked by the trial */
    int nrl{};
    int *entries{};              /* the probe list: column, or -1 - row */
    int nentries{};
    int *queue{};                /* work of the propagation steps */
    int queue_len{};
    const double *x{};           /* top LP values */
    int nchg{};                  /* bound changes of the pass */
    int shaved{};                /* shaving changed bounds */
    int P{};                     /* probe limit */
    int skipped{};               /* skipped binary trials */
    long work{};
    int infeasible{};
    int err{};
    int rows_changed{};
    /* gap rule */
    int gap_on{};
    double F{1}, G{1e30}, eps{1e-5};
    double margin{};             /* slack margin of the lifting records */
    /* lifting records */
    lift_entry *lift{};
    int nlift{}, lift_cap{};
    int *row_map{};              /* per row: record + 1 */
    disagg_rec disagg[100]{};
    int ndisagg{};
};

/* 12.222: one probe of entry e (a column, or -1 - row).  -1 when the
 * problem is proved infeasible, else 0. */
int probe_entry(probe_pass &ps, int e);
/* Undo of a trial on column j: integer bounds to the saved ones, scratch
 * real bounds back to the working ones, j's own bounds. */
void probe_undo(probe_pass &ps, int j);

/* 12.223 */
void probe_gap_data(probe_pass &ps);
/* Lifting records of the rows the trial x_j = v touched (row marks);
 * 1 when the gap rule declares the trial value impossible. */
int probe_lift_records(probe_pass &ps, int j, int v);
/* Conflicts through continuous columns. */
void probe_cont_conflicts(probe_pass &ps);
/* Closing steps: lifting, disaggregation cuts, re-solves; updates result. */
void probe_closing(probe_pass &ps, int *result, int *lpstatus);

#endif
