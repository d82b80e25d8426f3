/* What the lifting and the cleaning of fixed binaries share: the model
 * calls they make (a refused call skips that one change), the clearing of
 * a row's stored duals, GUB orientation and the dropping of a row. */
#ifndef KORVA_MIP_TIGHTEN_LIFT_INT_H
#define KORVA_MIP_TIGHTEN_LIFT_INT_H

#include "mip/bnb/bnb.h"

/* Row flag set by column classification; an inserted coefficient clears it. */
constexpr int kRowFlagColClassified = 0x10000;

inline bool lift_gub_class(int cls) { return cls == 3 || cls == 15; }
/* +1 for a class-3 GUB row, -1 for class 15. */
inline int lift_gub_sign(int cls) { return cls == 15 ? -1 : 1; }
inline bool lift_col_fixed(const bnb *b, int j) { return b->col_lb[j] == b->col_ub[j]; }

/* Model calls of lifting and cleaning: the model's code (0 done). */
int lift_model_rhs(bnb *b, int count, const int *rows, const double *values);
int lift_model_type(bnb *b, int row, char type);
int lift_model_aj(bnb *b, int col, int row, double value);
int lift_model_delete(bnb *b, int col, int count, const int *rows);

/* Zeroes the row's stored top value and its duals in the node solution
 * records (only when the top row values are kept). */
void lift_clear_row_duals(bnb *b, int row);
/* Drops row r (free in the model, sense -2, class 10, flag 4); false when
 * the model refuses the change, which then is not made. */
bool lift_drop_row(bnb *b, int r);
/* Coefficient of column j in row r of the row copy (0 when absent). */
double lift_row_coef(const bnb *b, int r, int j);

#if defined(KORVA_TEST_HOOKS)
/* Test builds: kinds of model call to refuse (bits 1 rhs, 2 type,
 * 4 coefficient change, 8 coefficient removal); 0 refuses none. */
enum { KXI_LIFT_RHS = 1, KXI_LIFT_TYPE = 2, KXI_LIFT_AJ = 4, KXI_LIFT_DEL = 8 };
void kxi_test_lift_refuse(int mask);
#endif

#endif
