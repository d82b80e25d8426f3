/* Formatted information reports: format tables and their evaluation. */
#ifndef KORVA_ENV_INFO_REPORT_H
#define KORVA_ENV_INFO_REPORT_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One column of a report.  Each text field keeps room for its NUL. */
typedef struct info_fmt_t {
    int id;             /* information item or parameter id */
    char macro[61];     /* macro name; empty ends a table */
    char label[256];    /* column label */
    char format[13];    /* printf format of the value (fewer than 12 characters) */
    char sqlFormat[14]; /* format of a text value when KX_IPARAM_FMT_ISSQL is 1 */
} info_fmt_t;

/* Built-in table of a report type (0-9, 11-16), or NULL. */
const info_fmt_t *kxi_builtin_fmt_table(int type);
/* Parameter ids of report type 10, ended by -1. */
extern const int bapps_partable[];

/* Fills both lines from a table; the status of the last read.  2010 for a
 * NULL model or table; 2015 when a format is not one safe conversion of the
 * item's kind (nothing written then).  NULL lines are skipped. */
int KXI_get_info_byfmt(KXmodel model, const info_fmt_t *table, char *values, char *header);
/* Fills both lines from the parameters of report type 10. */
int KXI_get_param_byfmt(KXmodel model, char *header, char *values);

#ifdef __cplusplus
}
#endif

#endif
