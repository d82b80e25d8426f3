/* Sparse work vector shared by the simplex and its basis factorisation
 * engines. */
#ifndef KORVA_LU_SPARSV_H
#define KORVA_LU_SPARSV_H

typedef struct sparsv {
    int nnz;         /* >= 0: the first nnz (ind, val) pairs are the vector, packed;
                        < 0 (-1): val holds all values by index, ind unused */
    int *ind;        /* indices; an FTRAN/BTRAN input needs room for the basis dimension */
    double *val;     /* values */
    double *scatval; /* where a scattered BTRAN result can be read, by index */
    int scattered;   /* BTRAN result flag: keep the input, leave a sparse result scattered */
    int ndense;      /* solves that returned this vector dense */
    int nsparse;     /* solves that returned this vector sparse */
} sparsv;

#endif /* KORVA_LU_SPARSV_H */
