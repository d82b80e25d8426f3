/* Date calls of the KXdate family that the library uses inside but does not
 * export, and the base date of scalar seconds. */
#ifndef KORVA_DATE_DATE_H
#define KORVA_DATE_DATE_H

#include "date/calendar.h"

extern int BASE_SDAY;     /* day number of the base date of scalar seconds */
extern double BASE_SSEC;  /* BASE_SDAY * 86400: the largest accepted scalar seconds */

const char *KXdateMonthStr(int month);
int KXdateMonthStrInverse(const char *text);
const char *KXdateDayStr(int weekday);
int KXdateDayStrInverse(const char *text);
double KXdateChartDirSecs(int date, double time);
void KXdateLocal2GMT(int date, double time, int *gmt_date, double *gmt_time);
void KXdateGMT2Local(int gmt_date, double gmt_time, int *date, double *time);
int KXdatePeriodDiff(int date1, double time1, int date2, double time2, int base, int period, int *count);

/* Period counts between two pairs; each returns 0 or 2010 for a NULL pointer. */
int kxi_date_DeltaDay(const date_pair *a, const date_pair *b, int *count);
int kxi_date_DeltaWeek(const date_pair *a, const date_pair *b, int *count);
int kxi_date_DeltaMonth(const date_pair *a, const date_pair *b, int *count);
int kxi_date_DeltaQuarter(const date_pair *a, const date_pair *b, int *count);
int kxi_date_DeltaYear(const date_pair *a, const date_pair *b, int *count);
int kxi_date_DeltaIntraday(const date_pair *a, const date_pair *b, int base, int period, int *count);
int kxi_date_DeltaWeekday(const date_pair *a, const date_pair *b, int *count);

#endif /* KORVA_DATE_DATE_H */
