#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "date/date.h"
#include "korva.h"

namespace {

struct IntCase {
    const char *what;
    std::function<long()> got;
    long want;
};

TEST(Calendar, IntegerRulesTable) {
    const IntCase cases[] = {
        {"date_to_days 19000101", [] { return (long)date_to_days(19000101); }, 2415021},
        {"days_to_date 2415021", [] { return (long)days_to_date(2415021); }, 19000101},
        {"date_to_days 0", [] { return (long)date_to_days(0); }, 1721029},
        {"round trip 20000229", [] { return (long)days_to_date(date_to_days(20000229)); }, 20000229},
        {"round trip 20991231", [] { return (long)days_to_date(date_to_days(20991231) + 1); }, 21000101},
        {"julday 1 1 1900", [] { return (long)kxi_date_julday(1, 1, 1900); }, 2415021},
        {"caldat 2415021", [] { int m, d, y; kxi_date_caldat(2415021, &m, &d, &y); return (long)(y * 10000 + m * 100 + d); }, 19000101},
        {"weekday 20240101", [] { return (long)day_of_week(20240101); }, 1},
        {"weekday 20231231", [] { return (long)day_of_week(20231231); }, 0},
        {"weekday 20000101", [] { return (long)day_of_week(20000101); }, 6},
        {"week 20240101", [] { return (long)week_of_year(20240101); }, 1},
        {"week 20240107", [] { return (long)week_of_year(20240107); }, 1},
        {"week 20240108", [] { return (long)week_of_year(20240108); }, 2},
        {"week 20230101", [] { return (long)week_of_year(20230101); }, 0},
        {"week 20230102", [] { return (long)week_of_year(20230102); }, 1},
        {"leap 2000", [] { return (long)leap_year(2000); }, 1},
        {"leap 1900", [] { return (long)leap_year(1900); }, 0},
        {"leap 2024", [] { return (long)leap_year(2024); }, 1},
        {"leap 2100", [] { return (long)leap_year(2100); }, 0},
        {"valid 19000229", [] { return (long)valid_date(19000229); }, 0},
        {"valid 20000229", [] { return (long)valid_date(20000229); }, 1},
        {"valid 0", [] { return (long)valid_date(0); }, 1},
        {"valid 20241301", [] { return (long)valid_date(20241301); }, 0},
        {"julian_date 19000301", [] { return (long)julian_date(19000301); }, 60},
        {"julian_date 20000301", [] { return (long)julian_date(20000301); }, 61},
        {"next weekday of Friday", [] { return (long)next_weekday(20240105); }, 20240108},
        {"prev weekday of Monday", [] { return (long)prev_weekday(20240108); }, 20240105},
        {"incmonth December", [] { return (long)kxi_date_incmonth(20241215); }, 20250115},
        {"incmonth 31 Jan", [] { return (long)kxi_date_incmonth(20240131); }, 20240231},
        {"future 1 csec", [] { int d = 20240131; long t = 23595999; future_date(&d, &t, 0, 1); return d * 100000000L + t; }, 20240201L * 100000000L},
        {"past 1 csec", [] { int d = 20240301; long t = 0; past_date(&d, &t, 0, 1); return d * 100000000L + t; }, 20240229L * 100000000L + 23595999},
        {"century 500101", [] { int d = 500101; default_century(&d); return (long)d; }, 20500101},
        {"century 510101", [] { int d = 510101; default_century(&d); return (long)d; }, 19510101},
        {"pack 19800101", [] { return (long)unpack_date(pack_date(19800101)); }, 19800101},
        {"pack 20071231", [] { return (long)unpack_date(pack_date(20071231)); }, 20071231},
        {"pack_time drops odd second", [] { return unpack_time(pack_time(13450700)); }, 13450600},
        {"mGETMSEC 1.2343", [] { return (long)mGETMSEC(1.2343); }, 4},
        {"dayofyear 20241231", [] { return (long)KXdateDayOfYear(20241231); }, 366},
        {"quarter 20240401", [] { return (long)KXdateQuarterOfYear(20240401); }, 2},
        {"week of month 20240106", [] { return (long)KXdateWeekOfMonth(20240106); }, 0},
        {"week of month 20240107", [] { return (long)KXdateWeekOfMonth(20240107); }, 1},
        {"week of month 20240131", [] { return (long)KXdateWeekOfMonth(20240131); }, 4},
        {"DateNum 19000101", [] { return (long)KXdateDateNum(19000101); }, 693992},
        {"JulianDay 20240101", [] { return (long)KXdateJulianDay(20240101); }, 2460311},
        {"hour", [] { return (long)KXdateHour(134505.25); }, 13},
        {"minute", [] { return (long)KXdateMinute(134505.25); }, 45},
        {"valid time 235959.99", [] { return (long)KXdateIsValidTime(235959.99); }, 1},
        {"valid time 126000", [] { return (long)KXdateIsValidTime(126000.0); }, 0},
        {"month inverse DECEMBER", [] { return (long)KXdateMonthStrInverse("DECEMBER"); }, 12},
        {"month inverse dec", [] { return (long)KXdateMonthStrInverse("dec"); }, -1},
        {"day inverse WED", [] { return (long)KXdateDayStrInverse("WED"); }, 3},
        {"day name 7", [] { return (long)(KXdateDayStr(7) == nullptr); }, 1},
        {"month name 13", [] { return (long)(KXdateMonthStr(13) == nullptr); }, 1},
        {"month name 2", [] { return (long)std::strcmp(KXdateMonthStr(2), "FEB"); }, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(c.got(), c.want) << c.what;
}

struct DblCase {
    const char *what;
    std::function<double()> got;
    double want;
};

TEST(DateCalls, SecondsScalesAndArithmeticTable) {
    const DblCase cases[] = {
        {"ScalarSec base", [] { return KXdateScalarSec(19000101, 0.0); }, 0.0},
        {"ScalarSec next day", [] { return KXdateScalarSec(19000102, 120000.5); }, 86400 + 43200.5},
        {"ScalarInverse -1 date", [] { int d; double t; KXdateScalarSecInverse(&d, &t, -1.0); return (double)d; }, 18991231},
        {"ScalarInverse -1 time", [] { int d; double t; KXdateScalarSecInverse(&d, &t, -1.0); return t; }, 235959.0},
        {"ScalarInverse -86400 time", [] { int d; double t; KXdateScalarSecInverse(&d, &t, -86400.0); return t + d * 1e6; }, 18991231e6},
        {"JulianInverse date", [] { int d; double t; KXdateJulianSecInverse(&d, &t, 2415021.0 * 86400 + 3661.5); return (double)d; }, 19000101},
        {"JulianInverse time", [] { int d; double t; KXdateJulianSecInverse(&d, &t, 2415021.0 * 86400 + 3661.5); return t; }, 10101.5},
        {"TimeToSecs", [] { return KXdateTimeToSecs(134505.25); }, 49505.25},
        {"SecsToTime", [] { return KXdateSecsToTime(49505.25); }, 134505.25},
        {"SecsToTime wraps 90000", [] { return KXdateSecsToTime(90000.0); }, 10000.0},
        {"SecsToTime wraps -1", [] { return KXdateSecsToTime(-1.0); }, 235959.0},
        {"MakeTime", [] { return KXdateMakeTime(13, 45, 5.25); }, 134505.25},
        {"Second", [] { return KXdateSecond(134505.25); }, 5.25},
        {"ChartDirSecs", [] { return KXdateChartDirSecs(19000101, 0.0); }, 59926608000.0},
        {"Diff days", [] { int d; double s; KXdateDiff(20240301, 0.0, 20240228, 120000.0, &d, &s); return (double)d; }, 2},
        {"Diff secs", [] { int d; double s; KXdateDiff(20240301, 0.0, 20240228, 120000.0, &d, &s); return s; }, -43200},
        {"DiffSecs one hour", [] { double s = 0; KXdateDiffSecs(2024, 1, 1, 0, 0, 0, 2024, 1, 1, 1, 0, 0, &s); return s; }, 3600},
        {"PastDate -60 s moves forward", [] { int d = 20240101; double t = 235930.0; KXdatePastDate(&d, &t, 0, -60.0); return d * 1e6 + t; }, 20240102e6 + 30.0},
        {"FutureDate carries a day", [] { int d = 20240228; double t = 230000.0; KXdateFutureDate(&d, &t, 1, 7200); return d * 1e6 + t; }, 20240301e6 + 10000.0},
        {"FutureDate negative days", [] { int d = 20240301; double t = 10000.0; KXdateFutureDate(&d, &t, -1, -7200); return d * 1e6 + t; }, 20240228e6 + 230000.0},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(c.got(), c.want) << c.what;
}

TEST(DateCalls, YmdhmsBaseDateAndLimits) {
    int y, mo, d, h, mi, wd;
    double s;
    ASSERT_EQ(KXdateYmdhms(86400, 2023, 2, 28, 12, 0, 0, &y, &mo, &d, &h, &mi, &s, &wd), 0);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 20230301);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(wd, 3);
    y = -7;
    EXPECT_EQ(KXdateYmdhms(-1e12, 2023, 2, 28, 12, 0, 0, &y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2024);
    EXPECT_EQ(y, -7);
    double out = 5;
    EXPECT_EQ(KXdateDiffSecs(9000, 1, 1, 0, 0, 0, 2000, 1, 1, 0, 0, 0, &out), 2024);
    EXPECT_EQ(out, 5);

    KXdateSetBaseDate(2000, 1, 1);
    EXPECT_EQ(KXdateScalarSec(20000101, 0.0), 0.0);
    EXPECT_EQ(BASE_SSEC, 2451545.0 * 86400);
    KXdateSetBaseDate(1900, 1, 1);
    EXPECT_EQ(BASE_SDAY, 2415021);

    KXdateNow(nullptr, nullptr);
    char buf[40];
    EXPECT_EQ(KXdateLocalTimeStamp(buf), buf);
    EXPECT_GT(std::strlen(buf), 10u);
}

TEST(DateCalls, PeriodDifferences) {
    struct Case {
        int base, period, want_rc, want;
    } cases[] = {
        {0, 86400, 0, 1}, {3600, 7200, 0, 12}, {5000, 25000, 0, 3}, {0, 7200, 2010, -5},
        {3600, 0, 2010, -5}, {7200, 3600, 2025, -5}, {7000, 10000, 2025, -5},
    };
    for (const auto &c : cases) {
        int count = -5;
        EXPECT_EQ(KXdatePeriodDiff(20240101, 120000.0, 20240101, 120000.0, c.base, c.period, &count), c.want_rc)
            << c.base << "/" << c.period;
        EXPECT_EQ(count, c.want) << c.base << "/" << c.period;
    }
    int count = 0;
    EXPECT_EQ(KXdatePeriodDiff(20240101, 0, 20240131, 0, 0, 604800, &count), 0);
    EXPECT_EQ(count, 31 / 7);
    EXPECT_EQ(KXdatePeriodDiff(20230101, 0, 20240301, 0, 0, 2592000, &count), 0);
    EXPECT_EQ(count, 12 * (426 / 365) + (426 % 365) / 28);
}

TEST(DateCalls, WeekdayCountsBetweenPairs) {
    struct Case {
        date_pair a, b;
        int want;
    } cases[] = {
        {{20240105, 120000}, {20240108, 120000}, 2},  // Friday and Monday
        {{20240108, 120000}, {20240105, 120000}, 2},  // either order
        {{20240106, 0}, {20240106, 0}, 0},            // one Saturday
        {{20240108, 0}, {20240108, 0}, 1},            // one Monday
        {{20240108, 120000}, {20240109, 100000}, 1},  // Tuesday before Monday's time
        {{20240108, 80000}, {20240108, 170000}, 1},   // one day counted once
        {{20240101, 0}, {20240131, 0}, 23},
    };
    for (const auto &c : cases) {
        int n = -1;
        EXPECT_EQ(kxi_date_DeltaWeekday(&c.a, &c.b, &n), 0);
        EXPECT_EQ(n, c.want) << c.a.pair_date << " " << c.b.pair_date;
    }
    int n = 0;
    EXPECT_EQ(kxi_date_DeltaWeekday(nullptr, &cases[0].b, &n), 2010);
}

TEST(DateCalls, UtcConversionsFollowTheZone) {
    const char *old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "KXT-2", 1);
    tzset();
    int d = 0;
    double t = 0;
    KXdateGMT2Local(20240101, 230000.0, &d, &t);
    EXPECT_EQ(d, 20240102);
    EXPECT_EQ(t, 10000.0);
    KXdateLocal2GMT(20240102, 10000.5, &d, &t);
    EXPECT_EQ(d, 20240101);
    EXPECT_EQ(t, 230000.5);
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

} // namespace
