/* Services of the root analyses, the root phase, the tree tightening and
 * the cut pool that probing calls before those parts exist; their least
 * forms are weak definitions in probe_standins.cpp, replaced by the
 * owners' own. */
#ifndef KORVA_MIP_PROBE_PROBE_STANDIN_CALLS_H
#define KORVA_MIP_PROBE_PROBE_STANDIN_CALLS_H

struct bnb;

/* Row marks (+-1, +-2) of the rows of probed column j that already state
 * its implications, and column marks of the vertices listed. */
void setup_markers(bnb *b, int *row_marks, int *col_marks, const int *verts, int j, int len);
/* Conflict-graph edges from the probe of column j (its integer lower bound
 * tells the probed side) to the opposite literal of every binary it fixed,
 * unless a marked row or column already states it. */
void bnb_update_cgraph_probe(bnb *b, int j, const int *col_marks, const int *row_marks);
/* Probe record of the first trial (record nonzero) or its combination with
 * the second trial (record 0): common bounds applied to the top; the probe
 * bounds of continuous columns returned to the top bounds. */
void check_collist(bnb *b, int *count, int *cols, double *pairs, double *plb, double *pub, int *saved_lb,
                   int *saved_ub, int *nchg, int j, int record, const double *x);
/* Fixing at the top from fixed column j through its GUB and plant-location
 * rows: the number of fixings, -1 when infeasible. */
int bnb_fixe_on_int_j_top(int j, bnb *b, int *queue, int *ilb_copy, int *iub_copy);
/* Adds one cut to the working model's pool: 1 added, 2 nothing added, -1
 * refused. */
int bnb_add_cut(bnb *b, int maxcut, int sense, int nnz, const int *ind, const double *val, double sig_tol,
                double rhs, int *count, int keep_all, double *row_rhs, int tableau, const char *tag);

#endif
