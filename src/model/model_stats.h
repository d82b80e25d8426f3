/* Print levels, the working-model test and the model statistics. */
#ifndef KORVA_MODEL_MODEL_STATS_H
#define KORVA_MODEL_MODEL_STATS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Print levels. */
int KXI_sav_printlevel(KXmodel model, int level);
int KXI_restore_printlevel(KXmodel model);
int KXI_max_printlevel(KXmodel model);
void KXI_get_base_printlevel(KXmodel model, int *level);
void KXI_getenv_base_printlevel(KXenv env, int *level);
int is_working_model(KXmodel model);

/* Statistics. */
int KXI_LoadBaseStats(KXmodel model);
int KXI_LoadAllStats(KXmodel model);
int KXI_LoadQCPStats(KXmodel model);
int KXI_LoadPOSDStats(KXmodel model);
int KXI_LoadALLDIFFStats(KXmodel model);
int KXI_LoadNLPStats(KXmodel model);
int KXI_LoadSEMIStats(KXmodel model);
int KXI_LoadSETStats(KXmodel model);
int KXI_LoadIntStats(KXmodel model);
int KXI_LoadStocStats(KXmodel model);
int KXI_LoadTimeStats(KXmodel model);
int KXI_DisplayBaseSize(KXmodel model, int on);
int KXI_DisplayDataRange(KXmodel model, int on);
int KXI_LoadNnzData(KXmodel model, double *total, double *row_time, double *col_time);
int KXI_GetRankData(KXmodel model, const int *row_vals, const int *col_vals, double *total, double *row_time,
                    double *col_time, int k, int *top_rows, int *top_cols, const char *context, int verbose);
int KXI_GetInstKodeCnt(KXmodel model, int row, int opcode, int skip, int *count);

/* Operand classes of instruction codes. */
int comp1_arg_ok(int opcode);
int comp2_arg_ok(int opcode);
int many_arg_ok(int opcode);

#ifdef __cplusplus
}
#endif

#endif
