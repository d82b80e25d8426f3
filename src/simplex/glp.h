/* The simplex instance of one model: the LP in equation form (one slack per
 * row, bounds on every variable, costs minimised), its basis, factorisation
 * engine, values, work areas, tolerances, counters and run settings.
 *
 * Numbering: structural column j is variable j, the slack of row i is
 * variable n+i; per-variable arrays hold n+m entries in that order,
 * per-row and per-position arrays m entries. */
#ifndef KORVA_SIMPLEX_GLP_H
#define KORVA_SIMPLEX_GLP_H

#include <stdint.h>

#include "env/timer.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

struct list_t;
struct glp;

/* Exit status of a run. */
enum {
    XSTAT_CONT = 1,
    XSTAT_OPT = 2,
    XSTAT_INF = 3,
    XSTAT_INFORUNB = 4,
    XSTAT_UNB = 5,
    XSTAT_ITERLIM = 6,
    XSTAT_SWITCH = 7,
    XSTAT_TIMELIM = 8,
    XSTAT_CUTOFF = 10
};

/* Refactorisation requests; each has its counter in wfactcnt. */
enum {
    WFACT_NO = 0,
    WFACT_INIT = 1,
    WFACT_REFACT = 2,
    WFACT_MAXDMERGE = 3,
    WFACT_CHKOPT = 4,
    WFACT_CHKFSB = 5,
    WFACT_NUMERR = 6,
    WFACT_CHKUNB = 7,
    WFACT_PHASECHG = 8,
    WFACT_ENDPERT = 9,
    WFACT_DENSETA = 10,
    WFACT_LUSPACE = 11,
    WFACT_BUPERR = 12,
    WFACT_CYCLING = 13
};
enum { KXI_NWFACTCNT = 20 };

/* Nonbasic status codes of cbas (a basic variable holds its position). */
enum { CBAS_LOWER = -1, CBAS_UPPER = -2, CBAS_FREE = -3, CBAS_FIXED = -4 };

/* Flag bits of colflag. */
enum {
    COLF_REJECTED = 0x1,
    COLF_EMPTY = 0x2,
    COLF_EXCLUDED = 0x4,
    COLF_FREE = 0x8,
    COLF_OBJROW = 0x100
};

/* Bits of spxflags. */
enum {
    SPXF_REOPT = 0x2,
    SPXF_MODLINK = 0x4,
    SPXF_PFEAS = 0x10,
    SPXF_XRAY = 0x40,
    SPXF_NEWBEST = 0x100,
    SPXF_RESTORED = 0x1000,
    SPXF_OBJROW_ADDED = 0x2000,
    SPXF_ORIGOBJ_ON = 0x4000,
    SPXF_ORIGOBJ_SAVED = 0x8000,
    SPXF_OBJCUT_ACTIVE = 0x10000,
    SPXF_POLISHING = 0x20000,
    SPXF_POLISH_RUN = 0x40000,
    SPXF_SCALED = 0x80000,
    SPXF_INTMARKED = 0x100000,
    SPXF_SPRINT_ON = 0x200000
};

/* Reduced-cost buckets of partial pricing (keys 0 to 100). */
enum { KXI_NBUCKETS = 101 };
/* Merit thresholds of the devex candidate list. */
enum { KXI_NCANDTHR = 60 };

/* Sparse column (or row) record.  col[0] owns the packed store of all
 * columns; the other records point into it. */
typedef struct colrec {
    int32_t len;   /* stored entries */
    int32_t *ind;  /* row indices (column indices in rowmat) */
    int32_t *xref; /* cross positions; NULL unless attached */
    double *val;
} colrec;

/* Sparse work vector: nnz -1 marks the dense form. */
typedef struct sparsv {
    int32_t nnz;
    int32_t *ind;
    double *val;     /* NULL for an index-only list */
    void *aux;       /* pointer-sized field of the owner */
    int32_t flags;   /* bit 1: leave a BTRAN result scattered too */
    int32_t ndense;  /* dense computations */
    int32_t nsparse; /* sparse computations */
} sparsv;

/* One recorded iteration of a pivot history. */
typedef struct histrec {
    double it;
    int32_t pivj, pivi, pivbas, vleave, nrat, npinf, ndinf;
    double mrat, pivcn, pivrdc, pobj, dobj, sumpinf, sumdinf, maxpinf, maxdinf, pinfnorm;
    int32_t per, fiter;
    double pivcoe, deg;
    int32_t npass, nintvio;
    double pobj2;
} histrec;

/* Circular history: top is the newest record (-1 while empty). */
typedef struct histlist {
    int32_t top;
    int32_t bottom;
    int32_t nwraps;
    int32_t len;
    histrec *recs; /* len records, NULL when histories are off */
    int32_t kind;  /* 1 pivots only, 2 every call */
} histlist;

/* Saved basis: statuses in the cbas convention and their context. */
typedef struct savedbas {
    int32_t *cbas;   /* m+n statuses, or NULL */
    int32_t *rbas;   /* m positions, attached by the save service, or NULL */
    int32_t tag;     /* 0 oldbas, 1 bestbas, 2 polbas */
    int32_t valid;   /* non-zero once a basis was saved */
    double niter;    /* iteration at saving */
    int32_t histpos; /* history position at saving */
    double cond1est, cond2est, cond4est;
    uint64_t bhash;
    int32_t nused;   /* restores since the saved basis last changed */
    int32_t ncalls;  /* restores in all */
    double rcond;    /* reciprocal condition estimate at saving */
} savedbas;

/* Hook of the dynamic objective. */
typedef int (*kxi_dynobj_fn)(struct glp *glp);

typedef struct glp {
    /* run settings */
    double ilim;
    int32_t prtfg;
    int32_t dbgexport;
    int32_t prtfg_bit25;
    int32_t palloc;
    int32_t scal;
    int32_t nbad;

    /* dimensions */
    int32_t objsense;
    int32_t m;
    int32_t n;

    /* problem data */
    colrec *col;      /* m+n records */
    int32_t *cbeg;    /* m+n+1 starts; lives in the rbas block */
    double *objvbak;
    double *cost;     /* m+n */
    double *costorig; /* m+n+1 */
    double *rhs;      /* m */
    double *clb;      /* m+n; heads the block with clb0 */
    double *cub;      /* m+n; heads the block with cub0 */
    double *clb0;
    double *cub0;
    char *ctype;      /* m+1; lives in the rhsf block */
    double *shift;    /* m+n */
    int32_t *shiftflag;
    int32_t npshift;
    int32_t nshiftrm;

    /* exit status, objective and infeasibility statistics */
    int32_t xstat;
    double maxoc, minoc, smaxoc, sminoc;
    double upobj, pobj, dobj, tobj, dpobj;
    double objconst, objconst0;
    double avgoc, savgoc;
    double bestobj, pobjref, pinfref, dinfsumref, dinfref;
    int32_t bestnpinf;
    double bestdinf;
    int32_t bestndinf;
    double pinfsum, dinfsum, dinfmax, pinfmax, pinfnorm;

    /* basis, solution and scaling arrays */
    int32_t *cbas;   /* m+n */
    double *xsol;    /* m+n */
    double *dj;      /* m+n */
    colrec *rowmat;  /* m records, built by kxi_build_rows */
    int32_t *nnbrow; /* m */
    int32_t *rbas;   /* m, heads the block with cbeg */
    savedbas oldbas;
    int32_t nused;
    savedbas bestbas;
    savedbas polbas;
    double *rscal; /* m */
    double *cscal; /* n */
    double rscalnorm, cscalnorm, rsmean, csmean;
    double oscal;
    double *xbas;  /* m */
    double *dwork; /* m+n */

    /* sparse work vectors and scratch arrays */
    sparsv alpharow, pivcol, binvi, bvec, yvec, rwork2, rlist, dinflo, dinfup, rejrow, fraclist;
    double *dscratch;  /* m+n, kept zero between uses */
    int32_t *iscratch; /* m+n, kept zero between uses */
    int32_t *iwork2;   /* 2(m+n)+2 */

    /* refactorisation requests, counters and iteration state */
    int32_t wfact;
    int32_t wfactcnt[KXI_NWFACTCNT];
    int32_t slackbas;
    int32_t ncneg;
    int32_t *cneglist; /* capacity n */
    int32_t zerostep;
    double niter;
    double niter_mark;
    double niter0;
    int32_t nfact;
    int32_t clpos;
    int32_t nint, nbin, ngen;
    int32_t *intlist; /* heads the block with intlist2 and intlist3 */
    int32_t *intlist3;
    int32_t *intlist2;
    int32_t nintvio;
    int32_t ndinf, npinf, ndinf_prev, npinf_prev;
    int32_t pivi, pivj, pivi_xray, pivj_xray;
    double pivcoe, pivcoe2, rowpivcoe, binvnorm;
    int32_t enterstat;
    histlist hist1;
    histlist hist2;
    int32_t vleave;
    int32_t ndegit, ndegit_mark;
    int32_t perturb, npert, rndratio;
    double ptval;
    int32_t pord;
    int32_t dpswitch;

    /* infinity, tolerances and limits */
    double infinity;
    double bndinf;
    int32_t nworse, noimp, nbest;
    int32_t refacfrq, refacmin;
    double reps, reps0, repsstep;
    double ceps, ceps0, cepsstep;
    double mkweps;
    double min_opttol, max_opttol, min_feastol, max_feastol;
    double pvteps, pvteps0, min_pivtol, max_pivtol;
    double piv_bigtol, aij_zerotol;
    int32_t ratrange, ratrange0;
    int32_t nzmax, nzobj;
    int32_t pprice, dprice, stpedg;
    int32_t nrdcupd;
    double *cshift, *cshift_sav; /* m+n */
    double *dpwt, *dpwt_sav;     /* m */
    int32_t normtick;
    int32_t *clist; /* m */
    char *rhsf;     /* m, heads the block with ctype */
    int32_t rhscndmax, rhscndleft, mergeleft, ncinf, dpickrow;
    double pcolaltot, pcolalv, sumprow, avgprow, avgbinvi, binvifnnz, sumbinvi, binvifsum;
    int32_t nrejpiv, rejpivi;
    double rejpivcoe;
    double bigM;

    /* primal and dual iteration state */
    int32_t fiter;
    int32_t dphase_aux;
    int32_t dphase;
    int32_t ystate;
    double *pnorm, *pnorm_sav;     /* m+n */
    double *pertrhs, *pertrhs_sav; /* m */
    double pertsum;
    double *ydual;    /* m */
    int32_t *bucknext; /* m+n */
    int32_t ncandid, ppstart, ppcand;
    double candthr[KXI_NCANDTHR];
    int32_t bestcandid, candbuck;
    double rdc;
    int32_t pivdir;
    int32_t ppartial;
    int32_t buckhead[KXI_NBUCKETS];
    int32_t bucktail[KXI_NBUCKETS];

    /* superbasic list, model link and run statistics */
    int32_t *superidx;
    double *superval;
    int32_t nsuper;
    KXmodel model; /* not owned */
    double objrowval;
    int32_t *cneg; /* n */
    int32_t crcflag;
    int32_t xbas_aux; /* 1: a run stopped in dual phase 1, xbas holds no basic values */
    int32_t xbasrel;
    int32_t iusol;
    double tlim;
    int32_t usecutoff;
    int32_t ncutoff1, ncutoff2;
    double cutoffval;
    lt_time time;
    int32_t tcredit;
    double opttol;
    double reps2;
    int32_t nfixbas;
    double mrat, pivrat;
    int32_t nflip, nswap, flipqlen;
    double acond0, acond;
    int32_t lvdir;
    void *flipq;
    int32_t nbaserr;
    double dbasmaxerr;
    int32_t pivcl;
    double pivcn;
    int32_t ngdinf;
    int32_t histon;
    void *profrec; /* not owned */
    void *prof;    /* not owned */

    /* factorisation engine objects, by lucore 3, 5, 4, 7 */
    void *clu;
    void *glu;
    void *slu;
    void *xhlu;

    /* random generator, diagnostics and statistics */
    KXrandGen rg;
    int32_t nrat;
    kxi_dynobj_fn dynobj;
    int32_t nfullprice, nrdcdiff;
    double nrdcupdcall;
    char trcchar;
    int32_t scanfull;
    int32_t prefresh; /* partial refreshes of pricing method 2 since the last full one */
    int32_t lastleave;
    struct list_t *djnul;
    double rcond, cbnorm, ynorm, znorm;
    double cond1est_B, cond2est_B, cond4est_B;
    double bnorm1;
    uint64_t bhash;
    int32_t nlufact, nlutries;
    int32_t lupdtype;
    int32_t pflags;
    int32_t *colflag; /* m+n */
    int32_t nnormreset, nphasechg, kcycle;

    /* mode flags and settings */
    int32_t spxflags;
    int32_t nrejcol, nexcol;
    int32_t expmaxcyc, expperiod;
    int32_t *iwork_n; /* n */
    int32_t npass;
    int32_t xmode;
    int32_t proflevel;
    double pcolal;
    int32_t maxmerge;
    double mergefact;
    double pertfact;
    int32_t rejrowflag;
    double dynof;
    int32_t dynobjmode;
    double progtol1, progtol2, progtol3;
    int32_t lumode2;
    int32_t lucore;
    int32_t shiftreset;
    int32_t expand;
    int32_t basrecov;
    int32_t lptool4, lptool4096, lptool8, lptool32;
    int32_t objscal;
    int32_t lptool128, lptool256, lptool768;
    int32_t noeps2cond;
    int32_t lptool2048;
    int32_t oscaleps;
    int32_t ynormceps;
    int32_t nzhist;
    int32_t objrow, objvar;
    int32_t dynpvteps;
    int32_t xmode8;
    int32_t basrecov3;
    int32_t lptool32768;
    int32_t solvermode;
    int32_t umode1, umode2, umode4;
    int32_t xmode16, xmode32, xmode64;
    int32_t rawload;
    int32_t geoscal;
    int32_t umode;
    int32_t xmode128;
    int32_t polish_itrlmt, polish_depth, polish_mode;
    int32_t fracbest; /* fewest fractional integer basics seen while polishing */
    int32_t lptool;

    /* state of the condition-based tolerances (kxi_do_eps2cond) */
    int32_t eps2cond_on;
    double eps2cond_reps_sav, eps2cond_ceps_sav;
    /* bound backups of kxi_truncate_bnds / kxi_restore_bnds */
    double *bndbak; /* 2(m+n): lower then upper, or NULL */
    int32_t bnds_truncated;
    /* basis update and recovery */
    int32_t nupd;    /* successful factor updates since the last factorisation */
    int32_t usebest; /* the numerical-error refactorisation restores bestbas */
    int32_t npcand;  /* candidate-count advice of the LU engine */
    char label[64];  /* label of the running recovery, for the basis count */
    /* private state of the dual simplex */
    int32_t dnoshift;   /* no phase-2 cost shifts after an ended perturbation */
    int32_t luwfactchk; /* ask the engine for refactorisations each iteration */
    int32_t nbaspert;
    int32_t dnormok;    /* weights valid for the current basis */
    /* measures stored by the solution installation (absolute, relative) */
    double pinf_rec[2];
    double dinf_rec[2];
    /* patches written by the model's modification calls */
    int32_t *boundPref;     /* m+n or NULL: bound a nonbasic variable prefers (-1, -2, -3) */
    int32_t noPatch;        /* the instance must be rebuilt rather than patched */
    int32_t dataChanged;    /* bounds, costs or right-hand sides changed since the last solve */
    int32_t rowDataChanged; /* right-hand sides or row types changed since the last solve */
    int32_t cachedState;    /* state kept between solves; cleared by a patch under iGLP_CLEAR_STATE */
} glp;

/* When nonzero, every patch of a kept instance also clears its cachedState. */
extern int32_t iGLP_CLEAR_STATE;

/* Letter of the trace prefix; a blank before a method has set it, so that a
 * trace line is never cut short by a NUL. */
static inline char kxi_trc_char(const glp *g) { return g->trcchar ? g->trcchar : ' '; }

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_GLP_H */
