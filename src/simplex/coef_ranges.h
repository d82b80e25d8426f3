/* Coefficient ranges of a matrix and its companion vectors, and the
 * fixed-width number texts of the log tables. */
#ifndef KORVA_SIMPLEX_COEF_RANGES_H
#define KORVA_SIMPLEX_COEF_RANGES_H

struct KXmodelRec;
struct colrec;
struct glp;
struct list_t;
struct lnode_t;

/* Largest and smallest nonzero magnitude of a column-major matrix whose
 * column j occupies beg[j] .. beg[j+1]-1, and of c (entries below 1e30).
 * No nonzero: amax 0, amin 1e30; no counted c: 1e-100 twice. */
void coemax2(int n, int m, const int *beg, const double *vals, const double *c, double *amax,
             double *amin, double *cmax, double *cmin);

/* The same over n sparse column records. */
void coemax(int n, int m, const struct colrec *col, const double *c, double *amax, double *amin,
            double *cmax, double *cmin);
/* The same over columns at beg[j] .. beg[j]+len[j]-1. */
void coemax1(int n, int m, const int *beg, const int *len, const double *vals, const double *c,
             double *amax, double *amin, double *cmax, double *cmin);

/* Ranges of b (m), l and u (n); entries count when nonzero and below inf in
 * magnitude.  Empty b or l: 1e-100 twice; empty u: 1e30 twice. */
void coemaxv(int n, int m, const double *b, const double *l, const double *u, double inf,
             double *bmax, double *bmin, double *lmax, double *lmin, double *umax, double *umin);

/* Number of text slots a model carries and their size in bytes. */
enum { KXS_TEXT_SLOTS = 5, KXS_TEXT_SLOT_SIZE = 32 };

/* Formats x into a 32-byte buffer with field width `width` and `prec`
 * digits, fixed or exponent notation as the log tables need. */
char *kxs_format_dou_buf(char *slot, int width, int prec, double x);

/* The same into the model's text slot `slot`; returns the slot's text. */
char *KXS_FormatDou(struct KXmodelRec *model, int slot, int width, int prec, double x);
/* Writes "(badly scaled)" into the slot when ratio > 1/limit, else the
 * empty text; returns the slot's text. */
char *KXS_BadScaleMessage(struct KXmodelRec *model, int slot, double ratio, double limit);

/* Integer variables of the MIP being solved on the instance's model; 0
 * outside a branch-and-bound solve. */
int kxi_numint(struct glp *glp);
/* Display callback of the zero-reduced-cost list: logs the entry's index. */
void kxi_lnode_disp(struct list_t *list, struct lnode_t *node, void *glp);

#if defined(KORVA_TEST_HOOKS)
/* Number of numbers formatted since the process started (test-only). */
long kxs_test_format_calls(void);
#endif

#endif
