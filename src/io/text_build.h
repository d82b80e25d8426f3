/* Model building for the text readers (LP format and both KVT readers).
 *
 * While a text is read the model holds its matrix row by row in its own
 * arrays (rowwise_build set): col_beg holds row starts, row_ndx column
 * indices and coef the values, with the objective as row 0; rhs, con_type
 * and the row-name offsets are indexed by constraint.  Column names go
 * through a name table that writes into the model's column-name arrays.
 * KXtransposeModel turns this into the usual column-major form. */
#ifndef KORVA_IO_TEXT_BUILD_H
#define KORVA_IO_TEXT_BUILD_H

#include "io/hash_table.h"
#include "korva.h"
#include "linalg/sparse_kit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Longest column name or row label the readers take. */
#define KXI_TEXT_NAME_MAX 255

typedef struct text_build_t {
    HashTable *names;   /* column-name table of this read */
    int rowname_cap;    /* bytes allocated for the row-name pool */
    KXmodel model;      /* model being filled */
    SparseVector *terms; /* terms of the row being read */
    SparseVector *work;  /* dense scratch for merging repeated terms */
    /* storage of the three records above */
    HashTable table_rec;
    SparseVector terms_rec, work_rec;
    int ready;          /* 1 once the table and vectors exist */
} text_build_t;

/* Starts a read on an empty model: row-name pool of 10000 bytes, name table
 * sized for at least expected names, both vectors of 10000.  0 or 2001. */
int kxi_text_begin(text_build_t *ctx, KXmodel model, unsigned expected);
/* Releases the table and vectors (not the model's arrays). */
void kxi_text_release(text_build_t *ctx);

/* Column index of name; a new name becomes the next column.  -2 when
 * memory runs out. */
int kxi_text_column(text_build_t *ctx, const char *name, int create);
/* Appends (column, coefficient) to the row being read; 0 or 2001. */
int kxi_text_term(text_build_t *ctx, int column, double value);

int kxi_putObjective(text_build_t *ctx, int sense);
int kxi_putConstraint(text_build_t *ctx, char type, const char *name, double rhs);
/* Merges repeated columns of terms, keeping first-occurrence order and one
 * entry per column with the summed coefficient.  0 or 2001. */
int kxi_elimDuplicates(SparseVector *terms, SparseVector *work);
int kxi_addProblem(text_build_t *ctx);
/* Kinds: 0 lower, 1 upper, 3 upper = value and lower = -value, 4 both. */
int kxi_putBoundByIndex(text_build_t *ctx, int column, int kind, double value);
/* Sets a column's type letter, creating the type array on first use. */
int kxi_putTypeByIndex(text_build_t *ctx, int column, char type);
/* Takes the row label ending at the first mark character of the text at
 * *cursor (the last blank-separated word before it, at most
 * KXI_TEXT_NAME_MAX characters).  1 when a non-empty label was taken, 0
 * when none, -1 when the label is too long. */
int kxi_isRowname(char **cursor, char *out, int *counter, char mark);
/* Row-wise building form to column-major form; 0, 2001 or 2003 (two rows
 * with one name). */
int KXtransposeModel(KXmodel model, HashTable *names);

/* Finishing sequence: transposition, linearity flag, title (when the model
 * has none), default bounds, status 14, statistics.  0 or an error code;
 * on error the caller abandons the read. */
int kxi_text_finish(text_build_t *ctx, const char *title);
/* Abandoning sequence after a failed read: the model is emptied (its
 * parameters, callbacks and objective sense kept).  With a positive
 * errLine the error line and "Error at line %d." are stored and printed at
 * print level above 1. */
void kxi_text_abandon(text_build_t *ctx, KXmodel model, int sense, int errLine, int printlevel);

#ifdef __cplusplus
}
#endif

#endif
