/* Work arrays and counters of one reformulation of sets, semicontinuous
 * columns and all-different constraints, shared by its build steps. */
#ifndef KORVA_MIP_ENTRY_SETS_REFORM_BUILD_H
#define KORVA_MIP_ENTRY_SETS_REFORM_BUILD_H

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace kxi_reform {

/* What one reformulation will add (upper limits for the assignment form
 * of all-different constraints). */
struct Counts {
    int64_t nR = 0, nC = 0, nA = 0, nB = 0;
    unsigned s1 = 0, s2 = 0, s3 = 0, card = 0, sc = 0, ad = 0;
    int64_t saved = 0; /* columns whose bounds and types may be changed */
};

/* Work arrays of one build: rows are written first with their entries in
 * existing columns, then the columns with absolute row numbers. */
struct Build {
    std::vector<int> rbeg, rcols, cbeg, crows;
    std::vector<double> rhs, rvals, cvals, obj, lo, up, best_lo, best_up;
    std::vector<char> sense, types, warned;
    int m = 0, n = 0;
    double M = 0;
    int p = 0, q = 0; /* rows and columns written */
    int ra = 0;       /* entries of the rows written */
    int cb = 0;       /* entries of the columns written */

    /* closes row p with the entries given since the last row */
    void row(char t, double b)
    {
        sense[p] = t;
        rhs[p] = b;
        rbeg[++p] = ra;
    }
    void row_entry(int col, double v)
    {
        rcols[ra] = col;
        rvals[ra] = v;
        ++ra;
    }
    /* an entry of column q in the new row row_local */
    void col_entry(int row_local, double v)
    {
        crows[cb] = m + row_local;
        cvals[cb] = v;
        ++cb;
    }
    /* closes column q as a binary with objective 0 */
    void close_col()
    {
        types[q] = 'B', obj[q] = 0, lo[q] = 0, up[q] = 1;
        cbeg[++q] = cb;
    }
};

/* Bounds, types and columns the reformulation changed in the user's
 * model, put back by the removal, and the index list of the deletion,
 * made before anything is appended; the partial MIP start as it was while
 * a redirected copy stands in the model.  One block. */
struct SetsUndo {
    int n_saved;
    int del_cap;
    int *saved_cols;
    double *saved_lb;
    double *saved_ub;
    char *saved_type;
    int *del_list;
    int part_n;
    int *part_ndx;
    double *part_val;
};

/* Records the bounds and type of column j before a change. */
void save_column(KXmodel m, SetsUndo *undo, int j);

/* All-different constraints: the formulation method, the counting pass
 * and the build pass (2001 when its work data cannot be allocated). */
int alldiff_method(KXmodel m);
void alldiff_count(KXmodel m, int method, Counts &c);
int alldiff_build(KXmodel m, int method, Build &bd, SetsUndo *undo);

} // namespace kxi_reform

#endif
