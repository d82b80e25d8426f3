/* MPS files: reading and writing models (declared for the host in korva.h);
 * the writer's helpers shared with other writers. */
#ifndef KORVA_IO_MPS_H
#define KORVA_IO_MPS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shortest text of value within width (12 or 22) by the writer's rules;
 * NULL when none fits.  dst holds at least 64 bytes. */
char *free_fmt(char *dst, double value, int width);
/* Text of value for a field of the given form that reads back exactly
 * where the form allows; *lost is set when digits had to be dropped. */
char *kxi_mps_number(char *dst, double value, int width, int *lost);
/* Type letter of a column for generated names. */
char kxi_vtype(KXmodel model, int j);
/* Copies name into dst with its extension replaced. */
void kxi_strcpy_newext(char *dst, const char *name, const char *ext);

#ifdef __cplusplus
}
#endif

#endif
