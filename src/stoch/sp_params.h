/* Stochastic parameters: validation and storage in an SPPam block. */
#ifndef KORVA_STOCH_SP_PARAMS_H
#define KORVA_STOCH_SP_PARAMS_H

#include "stoch/sp_pam.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Id classes: 1 when the id is a stochastic parameter of that kind. */
int int_sp_par_ok(int id);
int dou_sp_par_ok(int id);
int string_sp_par_ok(int id);

/* Validates and stores one value read from value (an int, a double or a
 * NUL-terminated text, by id): 0, 2010 (NULL block or value) or 2024 (an
 * unknown id, a refused value, NaN, or a text of 255 characters or more). */
int KXI_setStocParameter(SPPam *pam, int id, const void *value);
/* Writes the value (an int, a double, or the text with its terminator into
 * a destination of at least 255 bytes): 0, 2009 (NULL block or unknown id)
 * or 2010 (NULL destination). */
int KXI_getStocParameter(const SPPam *pam, int id, void *dst);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_STOCH_SP_PARAMS_H */
