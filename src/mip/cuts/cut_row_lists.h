/* Three lists of rows by row class, kept by the branch-and-bound for the
 * disaggregation cuts: list 1 holds class 6; list 2 classes 7, 19, 27 and
 * 20 with |rhs| < 1e-10; list 3 classes 8, 21 and 20 with |rhs| >= 1e-10.
 * Lists 1 and 2 hold pairs (row, 0); list 3 plain rows; all three live in
 * one zeroed block starting at rows1, in ascending row order.  Copies of the
 * record (per-thread searches) borrow the block and never free it. */
#ifndef KORVA_MIP_CUTS_CUT_ROW_LISTS_H
#define KORVA_MIP_CUTS_CUT_ROW_LISTS_H

#ifdef __cplusplus
extern "C" {
#endif

struct lpdata;

typedef struct cut_row_lists {
    int count1;
    int count2;
    int count3;
    int *rows1; /* owns the block */
    int *rows2;
    int *rows3;
} cut_row_lists;

/* Builds the lists from the working data's row classes and its model's
 * right-hand sides: 0, or 2001 with every count 0 and every list NULL. */
int cp_setup_info(cut_row_lists *lists, const struct lpdata *lp);
/* Frees the block and clears all six fields. */
void cp_destroy_info(cut_row_lists *lists);

#ifdef __cplusplus
}
#endif

#endif
