/* Queries the loaders and statistics read: dimensions, sets, variable-type
 * counts and single columns (the exported ones are also in korva.h). */
#ifndef KORVA_MODEL_MODEL_QUERY_H
#define KORVA_MODEL_MODEL_QUERY_H

#include "model/model.h"

/* Information items read here. */
enum {
    KXI_IINFO_NUM_QC_CONS = 11005,
    KXI_IINFO_NUM_QC_VARS = 11009,
    KXI_IINFO_NUM_NONZ = 11012,
    KXI_IINFO_NUM_QC_NONZ = 11016,
    KXI_IINFO_NUM_NLP_NONZ = 11017,
    KXI_IINFO_NUM_NLPOBJ_NONZ = 11018,
    KXI_IINFO_NUM_NLP_CONS = 11025,
    KXI_IINFO_NUM_NLP_VARS = 11026,
    KXI_IINFO_NUM_CONE_NONZ = 11034,
    KXI_IINFO_NUM_POSD_VARS = 11061,
    KXI_IINFO_NUM_ALLDIFF = 11066,
    KXI_IINFO_NUM_NLP_COUNT = 11079,
    KXI_IINFO_MODEL_STATUS = 11205
};

int KXgetDimensions(KXmodel model, int *n_vars, int *n_cons, int *n_cones, int *n_nonz,
                    int *qc_nnz, int *cone_nnz, int *nlp_nnz, int *nlp_obj, int *var_name_len,
                    int *con_name_len, int *cone_name_len);
int KXgetSETSData(KXmodel model, int *n_sets, int *n_set_nnz, char *types, int *card, int *count,
                  int *begin, int *members);
int KXgetVarTypeCount(KXmodel model, int *n_cont, int *n_bin, int *n_int);
int KXgetVarTypeCountByCons(KXmodel model, int *n_cont_rows, int *n_bin_rows, int *n_int_rows);
int KXgetLPVariableDataj(KXmodel model, int j, char *type, double *cost, double *lower,
                         double *upper, int *nnz, int *rows, double *vals);
int KXgetNLPVariableDataj(KXmodel model, int j, int *count, int *rows, double *vals);

#endif
