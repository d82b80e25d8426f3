/* Root set-up and top-data services the root phase calls; their least
 * forms are in root2_standins.cpp until the module that owns them lands. */
#ifndef KORVA_MIP_ROOT_ROOT2_STANDIN_CALLS_H
#define KORVA_MIP_ROOT_ROOT2_STANDIN_CALLS_H

struct bnb;

/* The root set-up on the first loaded top solution: 0 or an error code. */
int bnb_init_solve(bnb *b);
/* Records the top solution, its reduced costs and, with update_bound, the
 * global bound. */
void bnb_setup_ini_data(bnb *b, int *int_work, double *pair_work, int update_bound);

#endif
