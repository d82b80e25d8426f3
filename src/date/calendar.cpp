/* Calendar rules, day numbers, date arithmetic and the system clock. */
#include "date/calendar.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <sys/time.h>

const int kxi_date_days[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const unsigned char kxi_month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char *const kxi_date_monthabbr[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char *const kxi_date_dayabbr[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

namespace {

inline int d_year(int date) { return date / 10000; }
inline int d_month(int date) { return (date % 10000) / 100; }
inline int d_day(int date) { return date % 100; }

inline int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return q;
}

int tm_to_date(const struct tm &t) { return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday; }
long tm_to_time(const struct tm &t) { return t.tm_hour * 1000000L + t.tm_min * 10000L + t.tm_sec * 100L; }

/* Shared start of future_date and past_date: zero date and time mean now. */
void start_point(int *date, long *time, int &d, long &t) {
    d = date ? *date : 0;
    t = time ? *time : 0;
    if (d == 0 && t == 0) {
        d = date_now();
        t = time_now();
    }
}

/* Moves a point by whole days and centiseconds, carrying or borrowing whole
 * days in either direction. */
void shift_point(int *date, long *time, int d, long t, int64_t days, int64_t csecs) {
    int64_t total = time_to_csecs(t) + csecs;
    int64_t carry = floor_div(total, KXI_CSECS_PER_DAY);
    total -= carry * KXI_CSECS_PER_DAY;
    int64_t n = (int64_t)date_to_days(d) + days + carry;
    if (date) *date = days_to_date((int)n);
    if (time) *time = csecs_to_time((long)total);
}

} // namespace

int leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int julian_date(int date) {
    int month = d_month(date), day = d_day(date);
    if (month < 1 || month > 12) return day;
    int r = kxi_date_days[month - 1] + day;
    if (month >= 3 && leap_year(d_year(date))) r++;
    return r;
}

int day_of_week(int date) {
    int year = d_year(date), month = d_month(date), day = d_day(date);
    int m;
    if (month > 2) {
        m = month - 2;
    } else {
        m = month + 10;
        year--;
    }
    int d = (13 * m - 1) / 5 + day + year % 100 + (year % 100) / 4 + year / 400 - 2 * (year / 100) + 77;
    return d % 7;
}

int week_of_year(int date) {
    int64_t y = d_year(date);
    int64_t D = 365 * y + floor_div(y - 1501, 4) - (y - 1501) / 100 + (y - 1801) / 400 - 577732;
    return (int)((julian_date(date) + D % 7) / 7);
}

int year_quarter(int date) { return (d_month(date) - 1) / 3 + 1; }

void default_century(int *date) {
    if (*date >= -999999 && *date <= 999999) *date += (*date < 510000) ? 20000000 : 19000000;
}

int kxi_date_incmonth(int date) {
    int next = date + 100;
    return (d_month(next) >= 13) ? date + 8900 : next;
}

int date_to_days(int date) {
    int64_t k = date / 1000000, y = (date % 1000000) / 10000, m = (date % 10000) / 100, d = date % 100;
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        if (y == 0) {
            y = 99;
            k--;
        } else {
            y--;
        }
    }
    return (int)((146097 * k) / 4 + (1461 * y) / 4 + (153 * m + 2) / 5 + d + 1721119);
}

int days_to_date(int days) {
    int64_t n = (int64_t)days - 1721119;
    int64_t k = (4 * n - 1) / 146097;
    n = 4 * n - 1 - 146097 * k;
    int64_t d = n / 4;
    int64_t y = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * y;
    d = (d + 4) / 4;
    int64_t m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        if (y == 99) {
            y = 0;
            k++;
        } else {
            y++;
        }
    }
    return (int)(k * 1000000 + y * 10000 + m * 100 + d);
}

int kxi_date_julday(int month, int day, int year) {
    int64_t a = (month == 1 || month == 2) ? 1 : 0;
    int64_t y = year - a, m = month + 12 * a + 1, k = y / 100;
    return (int)((306001 * m) / 10000 + (36525 * y) / 100 + day - k + floor_div(k, 4) + 1720997);
}

void kxi_date_caldat(int n, int *month, int *day, int *year) {
    int64_t L = (int64_t)n + 68569;
    int64_t k = floor_div(4 * L, 146097);
    L = L - floor_div(146097 * k + 3, 4);
    int64_t i = 4000 * (L + 1) / 1461001;
    L = L - floor_div(1461 * i, 4) + 31;
    int64_t j = 80 * L / 2447;
    int64_t dd = L - 2447 * j / 80;
    int64_t h = j / 11;
    if (day) *day = (int)dd;
    if (month) *month = (int)(j + 2 - 12 * h);
    if (year) *year = (int)(100 * (k - 49) + i + h);
}

int kxi_date_dayofyear(int date) {
    int y = d_year(date);
    return kxi_date_julday(d_month(date), d_day(date), y) - kxi_date_julday(1, 1, y) + 1;
}

int next_weekday(int date) {
    int wd = day_of_week(date);
    int step = (wd == 5) ? 3 : (wd == 6 ? 2 : 1);
    return days_to_date(date_to_days(date) + step);
}

int prev_weekday(int date) {
    int wd = day_of_week(date);
    int step = (wd == 1) ? 3 : (wd == 0 ? 2 : 1);
    return days_to_date(date_to_days(date) - step);
}

long time_to_csecs(long time) {
    long h = time / 1000000, m = (time % 1000000) / 10000, s = (time % 10000) / 100, cc = time % 100;
    return h * 360000 + m * 6000 + s * 100 + cc;
}

long csecs_to_time(long csecs) {
    assert(csecs < KXI_CSECS_PER_DAY);
    long h = csecs / 360000;
    csecs -= h * 360000;
    long m = csecs / 6000;
    csecs -= m * 6000;
    long s = csecs / 100;
    long cc = csecs - s * 100;
    return h * 1000000 + m * 10000 + s * 100 + cc;
}

void future_date(int *date, long *time, long days, long csecs) {
    int d;
    long t;
    start_point(date, time, d, t);
    shift_point(date, time, d, t, days, csecs);
}

void past_date(int *date, long *time, long days, long csecs) {
    int d;
    long t;
    start_point(date, time, d, t);
    shift_point(date, time, d, t, -(int64_t)days, -(int64_t)csecs);
}

void date_diff(int date1, long time1, int date2, long time2, long *days, long *csecs) {
    if (days) *days = date_to_days(date1) - date_to_days(date2);
    if (csecs) *csecs = time_to_csecs(time1) - time_to_csecs(time2);
}

int date_is_future(int date, long time) {
    int today = date_now();
    return date > today || (date == today && time > time_now());
}

int date_is_past(int date, long time) {
    int today = date_now();
    return date < today || (date == today && time < time_now());
}

int valid_date(int date) {
    if (date == 0) return 1;
    int month = d_month(date), day = d_day(date);
    if (month < 1 || month > 12 || day < 1 || day > kxi_month_days[month - 1]) return 0;
    if (month == 2 && day == 29 && !leap_year(d_year(date))) return 0;
    return 1;
}

int valid_time(long time) { return time % 10000 <= 5999 && time % 1000000 <= 599999 && time <= 23999999; }

unsigned pack_date(int date) {
    return (unsigned)(((d_year(date) - 1980) * 512 + d_month(date) * 32 + d_day(date)) & 0xffff);
}

unsigned pack_time(long time) {
    long h = time / 1000000, m = (time % 1000000) / 10000, s = (time % 10000) / 100;
    return (unsigned)((h * 2048 + m * 32 + s / 2) & 0xffff);
}

int unpack_date(unsigned packed) {
    return (int)((1980 + ((packed >> 9) & 0x7f)) * 10000 + ((packed >> 5) & 0xf) * 100 + (packed & 0x1f));
}

long unpack_time(unsigned packed) {
    return (long)(((packed >> 11) & 0x1f) * 1000000L + ((packed >> 5) & 0x3f) * 10000L + 2L * (packed & 0x1f) * 100L);
}

struct tm *safe_localtime(const time_t *timer, struct tm *out) { return localtime_r(timer, out); }
struct tm *safe_gmtime(const time_t *timer, struct tm *out) { return gmtime_r(timer, out); }

int date_now(void) {
    time_t now = ::time(nullptr);
    struct tm t;
    if (!safe_localtime(&now, &t)) return 0;
    return tm_to_date(t);
}

long time_now(void) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    time_t secs = tv.tv_sec;
    struct tm t;
    if (!safe_localtime(&secs, &t)) return 0;
    return tm_to_time(t) + tv.tv_usec / 10000;
}

double time_now3(void) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    time_t secs = tv.tv_sec;
    struct tm t;
    if (!safe_localtime(&secs, &t)) return 0.0;
    return (double)tm_to_time(t) + (double)(tv.tv_usec / 1000) / 10.0;
}

time_t date_to_timer(int date, long time) {
    struct tm t = {};
    t.tm_year = d_year(date) - 1900;
    t.tm_mon = d_month(date) - 1;
    t.tm_mday = d_day(date);
    t.tm_hour = (int)(time / 1000000);
    t.tm_min = (int)((time % 1000000) / 10000);
    t.tm_sec = (int)((time % 10000) / 100);
    t.tm_isdst = -1;
    time_t r = mktime(&t);
    return r == (time_t)-1 ? 0 : r;
}

int timer_to_date(time_t timer) {
    struct tm t;
    if (timer == 0 || !safe_localtime(&timer, &t)) return 0;
    return tm_to_date(t);
}

long timer_to_time(time_t timer) {
    struct tm t;
    if (timer == 0 || !safe_localtime(&timer, &t)) return 0;
    return tm_to_time(t);
}

int timer_to_gmdate(time_t timer) {
    struct tm t;
    if (timer == 0) return 0;
    if (!safe_gmtime(&timer, &t) && !safe_localtime(&timer, &t)) return 0;
    return tm_to_date(t);
}

long timer_to_gmtime(time_t timer) {
    struct tm t;
    if (timer == 0) return 0;
    if (!safe_gmtime(&timer, &t) && !safe_localtime(&timer, &t)) return 0;
    return tm_to_time(t);
}

void local_to_gmt(int date, long time, int *gmt_date, long *gmt_time) {
    time_t timer = date_to_timer(date, time);
    if (gmt_date) *gmt_date = timer_to_gmdate(timer);
    if (gmt_time) *gmt_time = timer_to_gmtime(timer) + (time % 100);
}

void gmt_to_local(int gmt_date, long gmt_time, int *date, long *time) {
    struct tm t = {};
    t.tm_year = d_year(gmt_date) - 1900;
    t.tm_mon = d_month(gmt_date) - 1;
    t.tm_mday = d_day(gmt_date);
    t.tm_hour = (int)(gmt_time / 1000000);
    t.tm_min = (int)((gmt_time % 1000000) / 10000);
    t.tm_sec = (int)((gmt_time % 10000) / 100);
    time_t timer = timegm(&t);
    struct tm lt;
    if (timer == (time_t)-1 || !safe_localtime(&timer, &lt)) {
        if (date) *date = 0;
        if (time) *time = 0;
        return;
    }
    if (date) *date = tm_to_date(lt);
    if (time) *time = tm_to_time(lt) + gmt_time % 100;
}

int mGETMSEC(double x) {
    double f = std::round(1000.0 * (x - std::trunc(x)));
    return (int)(f - 10.0 * std::floor(f / 10.0));
}

const char *timezone_string(void) { return "+0000"; }

int kxi_date_Copy(date_pair *destination, const date_pair *source) {
    if (destination == nullptr || source == nullptr) return 2010;
    *destination = *source;
    return 0;
}

int kxi_SetDateNow(date_pair *pair) {
    if (pair == nullptr) return 2010;
    pair->pair_date = date_now();
    return 0;
}

int kxi_SetTimeNow(date_pair *pair) {
    if (pair == nullptr) return 2010;
    pair->pair_time = (int32_t)time_now();
    return 0;
}
