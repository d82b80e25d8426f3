/* Loading and unloading of the search record, the journal of the
 * parameters the search writes, and the restore of the working model. */
#ifndef KORVA_MIP_BNB_BNB_LOAD_H
#define KORVA_MIP_BNB_BNB_LOAD_H

#include "env/timer.h"
#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb.h"

/* ---- parameter journal ----
 * Every parameter the search writes on its working model or on a MIP
 * parameter block goes through these: the first old value of each is kept
 * and bnb_restore_params puts it back.  0, the code of the model call, or
 * 2015 when the journal is full (nothing is written then). */
int bnb_set_model_int_param(bnb *b, int id, int value);
int bnb_set_model_dbl_param(bnb *b, int id, double value);
int bnb_set_pam_int(bnb *b, int32_t *field, int value);
int bnb_set_pam_dbl(bnb *b, double *field, double value);
/* Puts every journalled parameter back (last written first) and empties
 * the journal: 0 or the first failing code. */
int bnb_restore_params(bnb *b);

/* Fills a record for a search of model (see the record's header).  pam is
 * the block the settings are read from, model_pam the working model's block
 * (automatic values are written into both).  0, 2001, or the code of a
 * failing call; on failure the caller still calls bnb_unload. */
int bnb_load(bnb *b, KXmodel model, KXmodel orig_model, BandBPam *model_pam, BandBPam *pam, lt_time start_time,
             int print_level, int is_sub_mip, lt_time prior_time, struct cgraph *cg, char *msg_buf, int msg_len);
/* Releases everything the record owns, puts the working model's column
 * bounds back to those of the load and every journalled parameter back.
 * Accepts a zeroed or partly loaded record; leaves it zeroed. */
void bnb_unload(bnb *b);

/* Puts the working model back to the state its working data saved: bounds,
 * right-hand sides, row types, inserted coefficients, the matrix and the
 * switch rows.  Every step runs; 0 or the first failing model call's code. */
int restore_bounds(bnb *b);
/* Turns row i free in the working model and the working data, moving the
 * GUB entry of its columns to another GUB row (or to none). */
void make_irow2_free(bnb *b, int i);

#endif
