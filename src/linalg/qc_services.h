/* Services on the quadratic matrices of a model's rows: lookup of a
 * quadratic row by its index, and the diagonal shift. */
#ifndef KORVA_LINALG_QC_SERVICES_H
#define KORVA_LINALG_QC_SERVICES_H

#include "korva.h"

/* Position of row (-1 the objective) in the model's quadratic row list, or
 * -1 when the row has no terms.  Walks on from the model's cursor and
 * leaves the cursor where the walk stopped, so lookups in ascending order
 * pass the list once. */
int kxi_qc_find_row(KXmodel model, int row);

struct lmat;

/* Type codes of a quadratic matrix. */
enum {
    KXI_QTYPE_NONE = 0,
    KXI_QTYPE_INDEFINITE = 1,
    KXI_QTYPE_POSDEF = 2,
    KXI_QTYPE_NEGDEF = 3,
    KXI_QTYPE_POSSEMIDEF = 4,
    KXI_QTYPE_NEGSEMIDEF = 5
};

/* Type code of an LDL' class: the class when 1..5, otherwise 1. */
int kxi_map_xsf_type(int t);
/* Library error code of an LDL' kit status. */
int kxi_map_xsf_err(int s);

/* Class of a sign-normalised block (positive diagonal) given as one
 * triangle: vector r holds the entries (r, c), c >= r, of the m x m
 * matrix.  Returns a library error code; *cls receives the LDL' class. */
int kxi_qc_factor_class(const struct lmat *a, int *cls);

#if defined(KORVA_TEST_HOOKS)
/* Number of blocks handed to the factorisation, and an override that
 * replaces it (NULL: the real one). */
extern int kxi_test_qc_factor_calls;
extern int (*kxi_test_qc_factor_override)(const struct lmat *a, int *cls);
#endif

#endif /* KORVA_LINALG_QC_SERVICES_H */
