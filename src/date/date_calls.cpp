/* The KXdate calls: take dates and times apart, build them, convert them to
 * day numbers and seconds, step and compare them, and read the clock.
 * Dates are CCYYMMDD; times at this interface are doubles HHMMSS.f. */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "date/date.h"
#include "korva.h"

int BASE_SDAY = 2415021;
double BASE_SSEC = 2415021.0 * 86400.0;

namespace {

/* Splits an interface time into HHMMSS (truncated) and its fraction. */
inline void split_time(double time, long &ip, double &fr) {
    double t = std::trunc(time);
    ip = (long)t;
    fr = time - t;
}

inline double secs_of(double time) {
    long ip;
    double fr;
    split_time(time, ip, fr);
    return (double)time_to_csecs(ip * 100) / 100.0 + fr;
}

int pair_days(const date_pair *a, const date_pair *b, int *days) {
    if (a == nullptr || b == nullptr || days == nullptr) return 2010;
    const date_pair *early = a, *late = b;
    if (a->pair_date > b->pair_date || (a->pair_date == b->pair_date && a->pair_time > b->pair_time)) {
        early = b;
        late = a;
    }
    *days = date_to_days(late->pair_date) - date_to_days(early->pair_date) + 1;
    return 0;
}

} // namespace

extern "C" {

KX_API int KXdateYear(int date) { return date / 10000; }
KX_API int KXdateMonth(int date) { return (date % 10000) / 100; }
KX_API int KXdateDay(int date) { return date % 100; }

KX_API int KXdateHour(double time) { return (int)((int64_t)std::trunc(time * 100) / 1000000); }

KX_API int KXdateMinute(double time) { return (int)(((int64_t)std::trunc(time * 100) % 1000000) / 10000); }

KX_API double KXdateSecond(double time) {
    long ip;
    double fr;
    split_time(time, ip, fr);
    return (double)(ip % 100) + fr;
}

KX_API int KXdateMakeDate(int year, int month, int day) {
    return (int)((int64_t)year * 10000 + (int64_t)month * 100 + day);
}

KX_API double KXdateMakeTime(int hour, int minute, double second) {
    double ts = std::trunc(second);
    int64_t v = ((int64_t)hour * 1000000 + (int64_t)minute * 10000 + (int64_t)ts * 100) / 100;
    return (double)v + (second - ts);
}

KX_API int KXdateDayOfWeek(int date) { return day_of_week(date); }
KX_API int KXdateWeekOfYear(int date) { return week_of_year(date); }
KX_API int KXdateQuarterOfYear(int date) { return year_quarter(date); }
KX_API int KXdateDayOfYear(int date) { return kxi_date_dayofyear(date); }

KX_API int KXdateWeekOfMonth(int date) {
    int first = (date / 100) * 100 + 1;
    int n0 = date_to_days(first), n1 = date_to_days(date), count = 0;
    for (int n = n0; n <= n1; n++)
        if ((n + 1) % 7 == 0) count++;
    return count;
}

KX_API int KXdateIsLeapYear(int year) { return leap_year(year); }
KX_API int KXdateIsValidDate(int date) { return valid_date(date); }
KX_API int KXdateIsValidTime(double time) { return valid_time((long)std::trunc(time * 100)); }

KX_API int KXdateDateToDays(int date) { return date_to_days(date); }
KX_API int KXdateDaysToDate(int days) { return days_to_date(days); }

KX_API int KXdateJulianDay(int date) {
    return kxi_date_julday((date % 10000) / 100, date % 100, date / 10000);
}

KX_API double KXdateJulianSec(int date, double time) {
    return (double)date_to_days(date) * 86400.0 + secs_of(time);
}

KX_API double KXdateJulianHour(int date, double time) { return KXdateJulianSec(date, time) / 3600.0; }

KX_API double KXdateSecsToTime(double seconds) {
    /* Seconds outside a day wrap into it. */
    double s = std::fmod(seconds, 86400.0);
    if (s < 0) s += 86400.0;
    if (s >= 86400.0) s = 0.0;
    double ip = std::trunc(s);
    return (double)csecs_to_time((long)ip * 100) / 100.0 + (s - ip);
}

KX_API void KXdateJulianSecInverse(int *date, double *time, double seconds) {
    double d = std::trunc(seconds / 86400.0);
    int month, day, year;
    kxi_date_caldat((int)d, &month, &day, &year);
    if (date) *date = year * 10000 + month * 100 + day;
    if (time) *time = KXdateSecsToTime(seconds - 86400.0 * d);
}

KX_API void KXdateJulianHourInverse(int *date, double *time, double hours) {
    KXdateJulianSecInverse(date, time, hours * 3600.0);
}

KX_API double KXdateTimeToSecs(double time) { return secs_of(time); }

KX_API double KXdateScalarSec(int date, double time) {
    return (double)(date_to_days(date) - BASE_SDAY) * 86400.0 + secs_of(time);
}

KX_API double KXdateScalarHour(int date, double time) { return KXdateScalarSec(date, time) / 3600.0; }

KX_API void KXdateScalarSecInverse(int *date, double *time, double seconds) {
    double d = std::floor(seconds / 86400.0);
    if (date) *date = days_to_date((int)d + BASE_SDAY);
    if (time) *time = KXdateSecsToTime(seconds - 86400.0 * d);
}

KX_API void KXdateScalarHourInverse(int *date, double *time, double hours) {
    KXdateScalarSecInverse(date, time, hours * 3600.0);
}

KX_API int KXdateDateNum(int date) { return date_to_days(date) - 1721029; }
KX_API int KXdateMakeDateNum(int year, int month, int day) { return KXdateDateNum(KXdateMakeDate(year, month, day)); }

KX_API void KXdateSetBaseDate(int year, int month, int day) {
    BASE_SDAY = date_to_days(KXdateMakeDate(year, month, day));
    BASE_SSEC = (double)BASE_SDAY * 86400.0;
}

KX_API void KXdateDiff(int date1, double time1, int date2, double time2, int *days, double *seconds) {
    long ip1, ip2;
    double fr1, fr2;
    split_time(time1, ip1, fr1);
    split_time(time2, ip2, fr2);
    long d, cs;
    date_diff(date1, ip1 * 100, date2, ip2 * 100, &d, &cs);
    if (days) *days = (int)d;
    if (seconds) *seconds = (double)cs / 100.0 + (fr1 - fr2);
}

KX_API int KXdateDiffSecs(int year1, int month1, int day1, int hour1, int minute1, double second1, int year2,
                          int month2, int day2, int hour2, int minute2, double second2, double *seconds) {
    double t1 = KXdateScalarSec(KXdateMakeDate(year1, month1, day1), KXdateMakeTime(hour1, minute1, second1));
    double t2 = KXdateScalarSec(KXdateMakeDate(year2, month2, day2), KXdateMakeTime(hour2, minute2, second2));
    if (t1 > BASE_SSEC || t2 > BASE_SSEC) return 2024;
    if (seconds) *seconds = t2 - t1;
    return 0;
}

KX_API int KXdateYmdhms(double shift, int year, int month, int day, int hour, int minute, double second, int *oyear,
                        int *omonth, int *oday, int *ohour, int *ominute, double *osecond, int *oweekday) {
    double t = KXdateScalarSec(KXdateMakeDate(year, month, day), KXdateMakeTime(hour, minute, second));
    if (t > BASE_SSEC) return 2024;
    t += shift;
    if (t < 0) return 2024;
    int date;
    double time;
    KXdateScalarSecInverse(&date, &time, t);
    if (oyear) *oyear = date / 10000;
    if (omonth) *omonth = (date % 10000) / 100;
    if (oday) *oday = date % 100;
    if (ohour) *ohour = KXdateHour(time);
    if (ominute) *ominute = KXdateMinute(time);
    if (osecond) *osecond = KXdateSecond(time);
    if (oweekday) *oweekday = day_of_week(date);
    return 0;
}

KX_API void KXdateFutureDate(int *date, double *time, int days, int seconds) {
    long t = time ? (long)std::trunc(*time * 100) : 0;
    future_date(date, time ? &t : nullptr, days, (long)std::trunc(seconds * 100.0));
    if (time) *time = (double)t / 100.0;
}

KX_API void KXdatePastDate(int *date, double *time, int days, double seconds) {
    long t = time ? (long)std::trunc(*time * 100) : 0;
    past_date(date, time ? &t : nullptr, days, (long)std::trunc(seconds * 100.0));
    if (time) *time = (double)t / 100.0;
}

KX_API int KXdateNextWeekDay(int date) { return next_weekday(date); }
KX_API int KXdatePrevWeekDay(int date) { return prev_weekday(date); }
KX_API int KXdateNextMonth(int date) { return kxi_date_incmonth(date); }
KX_API int KXdateIsDateFuture(int date, double time) { return date_is_future(date, (long)std::trunc(time * 100)); }
KX_API int KXdateIsDatePast(int date, double time) { return date_is_past(date, (long)std::trunc(time * 100)); }

KX_API void KXdateNow(int *date, double *time) {
    if (date) *date = date_now();
    if (time) *time = time_now3() / 100.0;
}

KX_API int KXdateToday(int *year, int *month, int *day, int *hour, int *minute, double *second, int *weekday) {
    int date;
    double time;
    KXdateNow(&date, &time);
    if (year) *year = KXdateYear(date);
    if (month) *month = KXdateMonth(date);
    if (day) *day = KXdateDay(date);
    if (hour) *hour = KXdateHour(time);
    if (minute) *minute = KXdateMinute(time);
    if (second) *second = KXdateSecond(time);
    if (weekday) *weekday = KXdateDayOfWeek(date);
    return 0;
}

KX_API char *KXdateLocalTimeStamp(char *buffer) {
    if (buffer == nullptr) return nullptr;
    time_t now = ::time(nullptr);
    struct tm t;
    if (safe_localtime(&now, &t) == nullptr || strftime(buffer, 40, "%d %B %Y %I:%M:%S %p", &t) == 0)
        buffer[0] = '\0';
    return buffer;
}

} // extern "C"

/* ---- calls not exported ------------------------------------------------- */

const char *KXdateMonthStr(int month) { return (month >= 1 && month <= 12) ? kxi_date_monthabbr[month - 1] : nullptr; }

int KXdateMonthStrInverse(const char *text) {
    if (text == nullptr) return -1;
    for (int i = 0; i < 12; i++)
        if (std::strncmp(text, kxi_date_monthabbr[i], 3) == 0) return i + 1;
    return -1;
}

const char *KXdateDayStr(int weekday) { return (weekday >= 0 && weekday <= 6) ? kxi_date_dayabbr[weekday] : nullptr; }

int KXdateDayStrInverse(const char *text) {
    if (text == nullptr) return -1;
    for (int i = 0; i < 7; i++)
        if (std::strncmp(text, kxi_date_dayabbr[i], 3) == 0) return i;
    return -1;
}

double KXdateChartDirSecs(int date, double time) {
    return (double)(date_to_days(date) - 2415021) * 86400.0 + 59926608000.0 + secs_of(time);
}

void KXdateLocal2GMT(int date, double time, int *gmt_date, double *gmt_time) {
    long ip;
    double fr;
    split_time(time, ip, fr);
    long gt = 0;
    local_to_gmt(date, ip * 100, gmt_date, &gt);
    if (gmt_time) *gmt_time = (double)gt / 100.0 + fr;
}

void KXdateGMT2Local(int gmt_date, double gmt_time, int *date, double *time) {
    long ip;
    double fr;
    split_time(gmt_time, ip, fr);
    long lt = 0;
    gmt_to_local(gmt_date, ip * 100, date, &lt);
    if (time) *time = (double)lt / 100.0 + fr;
}

int kxi_date_DeltaDay(const date_pair *a, const date_pair *b, int *count) { return pair_days(a, b, count); }

int kxi_date_DeltaWeek(const date_pair *a, const date_pair *b, int *count) {
    if (count == nullptr) return 2010;
    int days;
    int rc = pair_days(a, b, &days);
    *count = rc ? 0 : days / 7;
    return rc;
}

int kxi_date_DeltaMonth(const date_pair *a, const date_pair *b, int *count) {
    if (count == nullptr) return 2010;
    int days;
    int rc = pair_days(a, b, &days);
    if (rc) {
        *count = 0;
        return rc;
    }
    *count = (days > 364) ? 12 * (days / 365) + (days % 365) / 28 : days / 28;
    return 0;
}

int kxi_date_DeltaQuarter(const date_pair *a, const date_pair *b, int *count) {
    if (count == nullptr) return 2010;
    int months;
    int rc = kxi_date_DeltaMonth(a, b, &months);
    *count = months / 3;
    return rc;
}

int kxi_date_DeltaYear(const date_pair *a, const date_pair *b, int *count) {
    if (count == nullptr) return 2010;
    int days;
    int rc = pair_days(a, b, &days);
    *count = rc ? 0 : days / 365;
    return rc;
}

int kxi_date_DeltaIntraday(const date_pair *a, const date_pair *b, int base, int period, int *count) {
    if (count == nullptr) return 2010;
    if (base == 0 || period == 0) return 2010;
    if (base >= period || period % base != 0) return 2025;
    int days;
    int rc = pair_days(a, b, &days);
    if (rc) return rc;
    *count = (int)(((int64_t)days * 86400) / period);
    return 0;
}

int kxi_date_DeltaWeekday(const date_pair *a, const date_pair *b, int *count) {
    if (a == nullptr || b == nullptr || count == nullptr) return 2010;
    auto weekday = [](int date) {
        int w = day_of_week(date);
        return w >= 1 && w <= 5;
    };
    if (a->pair_date == b->pair_date && a->pair_time == b->pair_time) {
        *count = weekday(a->pair_date) ? 1 : 0;
        return 0;
    }
    const date_pair *early = a, *late = b;
    if (a->pair_date > b->pair_date || (a->pair_date == b->pair_date && a->pair_time > b->pair_time)) {
        early = b;
        late = a;
    }
    int n = 0;
    if (weekday(early->pair_date)) n++;
    int n0 = date_to_days(early->pair_date), n1 = date_to_days(late->pair_date);
    for (int d = n0 + 1; d < n1; d++)
        if (weekday(days_to_date(d))) n++;
    if (n1 > n0 && weekday(late->pair_date) && early->pair_time <= late->pair_time) n++;
    *count = n;
    return 0;
}

int KXdatePeriodDiff(int date1, double time1, int date2, double time2, int base, int period, int *count) {
    date_pair p1{date1, (int32_t)(std::trunc(time1 * 100) / 100)};
    date_pair p2{date2, (int32_t)(std::trunc(time2 * 100) / 100)};
    int value = 0, rc;
    switch (period) {
    case 86400: rc = kxi_date_DeltaDay(&p1, &p2, &value); break;
    case 604800: rc = kxi_date_DeltaWeek(&p1, &p2, &value); break;
    case 2592000: rc = kxi_date_DeltaMonth(&p1, &p2, &value); break;
    case 7776000: rc = kxi_date_DeltaQuarter(&p1, &p2, &value); break;
    case 31104000: rc = kxi_date_DeltaYear(&p1, &p2, &value); break;
    default: rc = kxi_date_DeltaIntraday(&p1, &p2, base, period, &value); break;
    }
    /* A failed count leaves the caller's value as it was. */
    if (rc == 0 && count != nullptr) *count = value;
    return rc;
}
