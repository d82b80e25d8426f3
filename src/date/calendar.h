/* Calendar and clock routines.
 *
 * A date is CCYYMMDD (0 = no date); a time of day is HHMMSSCC (hundredths);
 * a day number is the Julian day number (1 Jan 1900 = 2415021).  Integer
 * division truncates toward zero unless a routine says floor. */
#ifndef KORVA_DATE_CALENDAR_H
#define KORVA_DATE_CALENDAR_H

#include <stdint.h>
#include <time.h>

typedef struct date_pair {
    int32_t pair_date; /* CCYYMMDD */
    int32_t pair_time; /* time of day, as the caller's pairs hold it */
} date_pair;

#define KXI_CSECS_PER_DAY 8640000L

extern const int kxi_date_days[12];          /* days of a common year before each month */
extern const unsigned char kxi_month_days[12]; /* longest length of each month */
extern const char *const kxi_date_monthabbr[12];
extern const char *const kxi_date_dayabbr[7];

int leap_year(int year);
int julian_date(int date);
int day_of_week(int date);
int week_of_year(int date);
int year_quarter(int date);
void default_century(int *date);
int kxi_date_incmonth(int date);

int date_to_days(int date);
int days_to_date(int days);
int kxi_date_julday(int month, int day, int year);
void kxi_date_caldat(int n, int *month, int *day, int *year);
int kxi_date_dayofyear(int date);

int next_weekday(int date);
int prev_weekday(int date);
long time_to_csecs(long time);
long csecs_to_time(long csecs);
void future_date(int *date, long *time, long days, long csecs);
void past_date(int *date, long *time, long days, long csecs);
void date_diff(int date1, long time1, int date2, long time2, long *days, long *csecs);
int date_is_future(int date, long time);
int date_is_past(int date, long time);
int valid_date(int date);
int valid_time(long time);

unsigned pack_date(int date);
unsigned pack_time(long time);
int unpack_date(unsigned packed);
long unpack_time(unsigned packed);

int date_now(void);
long time_now(void);
double time_now3(void);
time_t date_to_timer(int date, long time);
int timer_to_date(time_t timer);
long timer_to_time(time_t timer);
int timer_to_gmdate(time_t timer);
long timer_to_gmtime(time_t timer);
/* Broken-down time into the caller's record (thread-safe). */
struct tm *safe_localtime(const time_t *timer, struct tm *out);
struct tm *safe_gmtime(const time_t *timer, struct tm *out);
void local_to_gmt(int date, long time, int *gmt_date, long *gmt_time);
void gmt_to_local(int gmt_date, long gmt_time, int *date, long *time);
int mGETMSEC(double x);
const char *timezone_string(void);

int kxi_date_Copy(date_pair *destination, const date_pair *source);
int kxi_SetDateNow(date_pair *pair);
int kxi_SetTimeNow(date_pair *pair);

#endif /* KORVA_DATE_CALENDAR_H */
