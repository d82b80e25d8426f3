/* Debug exports and trace displays of a simplex instance. */
#ifndef KORVA_SIMPLEX_SPX_DIAG_H
#define KORVA_SIMPLEX_SPX_DIAG_H

#include <stddef.h>

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { KXI_STEM_SIZE = 256 };

/* Builds the export stem of the instance into buf (always terminated,
 * cut when too long; only letters, digits, '.', '_' and '-'). */
void kxi_glp_stem(const glp *glp, const char *tag, int b, char *buf, size_t size);

/* Model holding the instance's data and basis; err receives 0 or a code. */
KXmodel glp2model(glp *glp, int *err);

/* Exports the instance: MPS always, parts 1 text model, 2 basis, 4 basic
 * columns as MPS. */
int fwrite_glp(glp *glp, const char *tag, int b, int parts);
/* Row-wise copy as a text model; 0, 2010, 2002, 2007 or 2004. */
int fwrite_glprow(glp *glp, const char *tag, int b);
/* Dense dumps: kind 'e' doubles, 'd' ints, 'c' chars; NULL path writes to
 * standard output. */
void fwrite_fmat(const void *data, int n, const char *path, const char *mode, int kind, const char *format);
void fwrite_dmat(const double *data, int n, const char *path, const char *mode, const char *format);

void dbg_disp_simhist(glp *glp, const histlist *hist, double from);
void dbg_disp_shifts(glp *glp);
void dbg_simplex_iters(glp *glp);

/* Process-wide export counter of the run exit message. */
int kxi_next_lpcnt(void);

#ifdef __cplusplus
}
#endif

#endif
