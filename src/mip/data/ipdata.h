/* Integer-variable data: the integer columns of a model as a dense range of
 * entities (binaries first), their bounds as 32-bit integers, the map from
 * columns and row slacks to entities, the per-entity arrays of the
 * branch-and-bound code, and the integrality tests. */
#ifndef KORVA_MIP_DATA_IPDATA_H
#define KORVA_MIP_DATA_IPDATA_H

#include <stdint.h>

#include "korva.h"
#include "mip/data/lpdata.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ipdata {
    uint8_t bbmark;        /* raised by the search while it installs a heuristic incumbent */
    int nint;              /* integer columns, binaries included */
    int nbin;              /* binary columns */
    int bbcount;           /* counter of the search */
    int nextra;            /* spare entities reserved by the caller */
    int intcol_cap;        /* ints of the intcol block: 4t+1, 13t+1 with the extension */
    int *intcol;           /* search: int_cols; block start; first t ints: column of each entity */
    int col2int_cap;       /* n + m + nextra + nspare (grows) */
    int *col2int;          /* search: int_index; entity of each column, -1 continuous; then row slacks */
    int nslot;             /* t = nint + nextra */
    int *ilb;              /* search: int_lb; block + t; INT_MIN = no lower bound */
    int *iub;              /* search: int_ub; block + 2t; INT_MAX = no upper bound */
    int *sc_level;         /* nint; semicontinuous thresholds (root set-up), else NULL */
    void *bbarray;         /* array of the search; freed with the record */
    int *frac_list;        /* block + 3t; violating columns */
    int nfrac;             /* length of frac_list, written by the callers */
    float *objw1;          /* block + 6t; down pseudocosts, start: cost in minimisation form */
    float *objw2;          /* block + 7t; up pseudocosts, same start */
    float *bbwork1;        /* block + 8t, 2t; down last-gain pairs */
    float *bbwork2;        /* block + 10t, 2t; up last-gain pairs */
    float *bbfloat;        /* 2 nint floats of the root set-up; freed with the record */
    float *bbfloat2;       /* second half of bbfloat */
    int *bbcnt1;           /* block + 4t; down pseudocost observations */
    int *bbcnt2;           /* block + 5t; up pseudocost observations */
    int *bbwork3;          /* block + 12t, t+1; per-integer flag word */
    int obj_int_only;      /* 1 when no continuous column has |c| > ztol */
    int nint_obj;          /* integer columns with |c| > ztol */
    int objstep_flag;      /* two-step objective description of the search */
    double objstep_val[3];
    int nint_removed;      /* integers removed by the top compression */
    int bbint[3];          /* further ints of the search */
    int ngubrow;           /* GUB-like rows found by row classification */
    int nbbcut1, nbbcut2;  /* cut counters of the search */
    int maxgubnz;          /* largest clique count */
    const uint32_t *cflag; /* borrowed lpdata column flags; NULL when absent */
} ipdata;

int ipdata_allocate(KXmodel model, const lpdata *lp, int bbext, int nspare, int nextra, ipdata *ip, double ztol,
                    double itol, int force, int *bounds_rounded);
int ipdata_delete(ipdata *ip);
int ipdate_reallocate_var_num(ipdata *ip, int need);
int ipdata_count_ints(KXmodel model);

int ipdata_is_x_int(const ipdata *ip, const double *x, double *viosum, double atol, double rtol);
int ipdata_is_x_int3(const ipdata *ip, const double *x, int *nviol, double atol, double rtol);
int ipdata_is_x_int2(const ipdata *ip, const double *x, double atol, double rtol);
int ipdata_x_vio_list(const ipdata *ip, const double *x, int *list, int *nweak, int *nfixvio, double atol,
                      double rtol);
int ipdata_x_vio_list_basis(const ipdata *ip, const int *cstat, const double *x, int *list, int *nweak,
                            int *nintbasic, double atol, double rtol, int *nfixvio);
/* Fills the simplex's integer view (count, entity columns, thresholds, column
 * flags) with pointers into ip; the view is valid while ip is unchanged.
 * A NULL ip gives an empty view. */
struct kxi_ipdata;
void ipdata_simplex_view(const ipdata *ip, struct kxi_ipdata *view);
void ipdata_compute_fracs(const ipdata *ip, const double *x, int *count, int *list, int *floors, double *fracs,
                          int atbound_only);

#ifdef __cplusplus
}
#endif

#endif
