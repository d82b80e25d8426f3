/* Built-in LU engine of the simplex basis (LU core 3): a Markowitz
 * factorisation into one element pool of its own, sparse and dense solves,
 * and a product-form eta file between factorisations.
 *
 * The engine reads the basis columns straight from the instance's column
 * records.  Creation and the engine object live in clu_engine.cpp, the
 * elimination in clu_lufac.cpp, the solves in clu_solve.cpp. */
#ifndef KORVA_LU_CLU_H
#define KORVA_LU_CLU_H

#include <stdint.h>
#include <string.h>

#include "lu/slu.h" /* engine status codes */
#include "simplex/glp.h"

/* One factor record: `count` entries whose indices and values sit in the
 * element pool. */
typedef struct luvec {
    int count;
    int *ind;
    double *val;
} luvec;

/* Element pool.  Slot s of `ind` and slot s of `val` are used together;
 * records that are neither an int nor a double (eta values on the index
 * side, list nodes, element records and eta links) are copied in and out of
 * the slots' bytes, so every slot keeps its one declared type. */
typedef struct clu_pool {
    int *ind;
    double *val;
    int size;
    int low;
    int high;
} clu_pool;

/* A memory block: `used` bytes of `size` taken from `base`. */
typedef struct memblk {
    int size;
    long used;
    unsigned char *base;
} memblk;

/* One column eta of the product form.  Its values live on the index side of
 * the pool (two int slots per value, from `vslot`), its indices after them. */
typedef struct clu_eta {
    int pos;
    int count;
    int vslot; /* first index-side slot of the values */
    int *ind;  /* `count` basis positions, ind[0] = pos */
} clu_eta;

/* Link of an eta entry in the chain of its basis position: three value-side
 * slots.  Links are named by their first slot; -1 is none. */
typedef struct etalink {
    int next;   /* next (older) link at the same position */
    int etanum; /* eta number */
    int epos;   /* basis position of the entry */
    int pad;
    double evalue;
} etalink;

/* Queue node of the BTRAN eta pass. */
typedef struct clu_ring {
    int next;
    int item;
} clu_ring;

typedef struct clu {
    memblk *ws, *blk2, *blk3, *blk4;
    clu_pool *lusp;
    luvec *lcol, *lrow, *ucol, *urow;
    clu_eta *eta;
    int *etapiv;   /* link of each eta's pivot entry */
    int *rowchain; /* newest link at each basis position, -1 for none */
    int *prow, *qcol;
    int neta;
    int spsize;
    int etamax;
    int m, n;
    int *etacnt;
    double *etasum;
    double *dwork;
    int *mark;
    int *list;
    clu_ring *ring;
    int lnonz, unonz, pnonz;
    double droptol;
    int ncand;
    int spthr;
    int slackbas;
    int npcand;
    int nfact_accepted, nfact_done, nfact_runs;
    int lu_stat;
    double dpar0, dpar2, dpar3;
    long ws_need; /* bytes of block 1 the elimination may take */
} clu;

/* Fixed answers of the double parameter codes. */
enum { CLU_DPAR_TOL0 = 2400, CLU_DPAR_DROPTOL = 2401, CLU_DPAR_TOL2 = 2402, CLU_DPAR_TOL3 = 2403 };

/* ---- pool slot access ---- */
static inline double clu_idx_dbl(const clu_pool *p, int slot) {
    double d;
    memcpy(&d, p->ind + slot, sizeof d);
    return d;
}
static inline void clu_set_idx_dbl(clu_pool *p, int slot, double d) { memcpy(p->ind + slot, &d, sizeof d); }
static inline etalink clu_link(const clu_pool *p, int slot) {
    etalink e;
    memcpy(&e, p->val + slot, sizeof e);
    return e;
}
static inline void clu_set_link(clu_pool *p, int slot, const etalink *e) { memcpy(p->val + slot, e, sizeof *e); }
static inline double clu_eta_val(const clu_pool *p, const clu_eta *e, int k) {
    return clu_idx_dbl(p, e->vslot + 2 * k);
}

/* ---- engine object (clu_engine.cpp) ---- */
clu *clu_create(colrec *col, int m, int n, int nonz, int palloc, int maxeta, int *status);
void clu_delete(clu **engine);
int clu_fact(clu *engine, colrec *col, const int *head);
int clu_tpos(clu *engine);
int clu_update(clu *engine, int flag, const sparsv *column, int pos, int b, double pivot);
int clu_get_wfact(clu *engine, int limit, int minimum);
int clu_eta_size(clu *engine);
void clu_eta_roll(clu *engine, int k);
void clu_reset_lusp(clu *engine);
int clu_lusp_len(clu *engine);
int clu_num_lnonz(clu *engine);
int clu_num_unonz(clu *engine);
int clu_num_pnonz(clu *engine);
int clu_num_spsize(clu *engine);
int clu_get_npcand(clu *engine);
int clu_get_rank(clu *engine);
double clu_get_rcond(clu *engine);
int clu_get_lu_stat(clu *engine);
int clu_get_iinfo(clu *engine, int id, int *value);
int clu_get_dinfo(clu *engine, int id, double *value);
int clu_set_ipar(clu *engine, int code, int value);
int clu_set_dpar(clu *engine, int code, double value);
int clu_get_ipar(clu *engine, int code, int *value);
int clu_get_dpar(clu *engine, int code, double *value);
int clu_print_fact(clu *engine, const char *path, colrec *col, const int *head);

/* Update limit, eta capacity and creation estimate, exposed for tests. */
int clu_etamax(int m, int maxeta);
int64_t clu_pool_estimate(int m, int n, int64_t nonz, int palloc);
/* Fill factor of the elimination for average column count d. */
double clu_fill_factor(double d, int m);

/* ---- elimination (clu_lufac.cpp) ---- */
/* Bytes of workspace the elimination takes for dimension m. */
long clu_lufac_ws_bytes(int m);
int lufac(int m, int n, colrec *col, const int *head, luvec *urow, luvec *lcol, double droptol, int *prow, int *qcol,
          clu_pool *pool, memblk *ws, int ncand);

/* ---- solves (clu_solve.cpp) ---- */
int clu_do_ftran(clu *engine, sparsv *in, sparsv *out);
int clu_do_btran(clu *engine, sparsv *in, sparsv *out);
void listchg(sparsv *a, sparsv *b);

#endif /* KORVA_LU_CLU_H */
