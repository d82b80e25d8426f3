/* Helpers shared by the steps of the root phase. */
#ifndef KORVA_MIP_ROOT_ROOT_INTERNAL_H
#define KORVA_MIP_ROOT_ROOT_INTERNAL_H

#include "mip/bnb/bnb.h"

namespace root {

inline double sense(const bnb *b) { return b->lpdata.objsense < 0 ? -1.0 : 1.0; }

/* The MIP status of the working model's record (12 without a record). */
int mip_status(const bnb *b);
void set_mip_status(bnb *b, int status);
/* The objective of the record (model sense), or best_obj without one. */
double record_obj(const bnb *b);

/* Formats one line into buf (the caller's message buffer, or a local one
 * when buf is NULL) and hands it to the working model's log callback;
 * nothing without a callback. */
void log_line(bnb *b, char *buf, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
/* The MIP print level of the working model (KX_IPARAM_MIP_PRINTLEVEL). */
int mip_print_level(const bnb *b);

/* 1 when some column of x lies outside [col_lb - tol, col_ub + tol]. */
bool outside_bounds(const bnb *b, const double *x, double tol);

/* The incumbent proved optimal: search_status 4, MIP status 1 and the
 * record's objective as the best bound (and the global bound). */
void settle_optimal(bnb *b);
/* The settled verdict of an exact method: optimal with an incumbent,
 * else infeasible (with a hard cutoff the bound is the record's
 * objective). */
void settle_decided(bnb *b);

/* The global bound that an exhausted top problem leaves: the incumbent
 * (also for status 4 when with_optimal), else a cutoff in use; installed
 * through the bound update.  has_bound false when there is none. */
void exhausted_bound_update(bnb *b, bool with_optimal);

/* Fractional integer columns of x listed into list (at most n). */
int fractional_list(bnb *b, const double *x, int *list);

}  // namespace root


namespace root {

/* The state of one root phase, handed from step to step. */
struct run {
    int finished = 0;        /* ROOT_* */
    int rc = 0;              /* the code of the closing or the return */
    int lp_status = 0;       /* status of the root relaxation solve */
    int n = 0, m = 0, n_int0 = 0;
    int nl_rows = 0, nl_obj = 0;
    bool cut_round_found = false; /* the top cut rounds reported a find together with a code */
    double root_obj = 0;     /* objective of the root relaxation (model sense) */
};

/* Ends the root phase with the closing procedure and code rc.  Always
 * true, so that steps can write `return close(r, rc)`. */
inline bool close(run &r, int rc)
{
    r.finished = 1;
    r.rc = rc;
    return true;
}
/* The infeasible exit: search_status 2, MIP status 3, closing with 0. */
bool infeasible_exit(bnb *b, run &r);
/* Bound closing: the bound an exhausted top leaves (with the incumbent
 * also for status 4 when with_optimal), stop_reason 0, closing with rc. */
bool bound_closing(bnb *b, run &r, int rc, bool with_optimal = false);

/* The steps, in order; each returns true when it ended the root phase. */
bool prepare(bnb *b, run &r);               /* entry, symmetry, start point, bounds and locks */
bool exact_methods(bnb *b, run &r);         /* rounding from presolve, fast enumeration, enumerators */
bool root_relaxation(bnb *b, run &r);       /* the root solve and its verdict */
bool structure_heuristics(bnb *b, run &r);  /* zero point, integral root point, its rounding */
bool gub_enumeration(bnb *b, run &r);       /* enumeration over a GUB row holding every integer */
bool root_heuristics(bnb *b, run &r);       /* tightening, linking columns, pumps, probe-and-bound, cutoff */
bool cut_rounds(bnb *b, run &r);            /* simple enumerator, top cut rounds, switched rows */
bool probing_rounds(bnb *b, run &r);        /* probing with objective lifting */

}  // namespace root

/* The small homogeneous-equality bound of pure general-integer models
 * (raises one integer lower bound at most). */
void homogeneous_equality_bound(bnb *b);
/* Row flag 0x20000 on the rows switched by binary variable upper bounds. */
void mark_switched_rows(bnb *b);

namespace root {

/* The neighbours' passes the root phase calls, through one door each so
 * that test builds can put doubles in their place. */
int tighten(bnb *b, int mode);
int probe(bnb *b, int top, int again, int resolve, int spare, int *nfix, int *err, int *lpstatus);
int rc_fixing(bnb *b, int mode, int *nfixed);
int enumerate(bnb *b, const double *xref, const double *dj, int *found, int stop_first);

}  // namespace root

#if defined(KORVA_TEST_HOOKS)
/* Doubles of the neighbours' passes (test builds); a NULL entry calls the
 * real one. */
struct kxi_root_doubles {
    int (*tighten)(bnb *b, int mode);
    int (*probe)(bnb *b, int top, int again, int resolve, int spare, int *nfix, int *err, int *lpstatus);
    int (*rc_fixing)(bnb *b, int mode, int *nfixed);
    int (*enumerate)(bnb *b, const double *xref, const double *dj, int *found, int stop_first);
};
kxi_root_doubles *kxi_test_root_doubles(void);
#endif

#endif
