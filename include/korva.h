/*
 * korva.h -- the public C interface of the KORVA optimisation library.
 *
 * Every exported call, error code, status, parameter, information item and
 * opcode is declared here.  The header compiles as C99 and as C++.
 * Each area keeps its declarations in its own section below.
 */
#ifndef KORVA_H
#define KORVA_H

#include <stddef.h>
#include <stdio.h>
#include <stdint.h>

#if defined(KORVA_BUILDING)
#  define KX_API __attribute__((visibility("default")))
#else
#  define KX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================
 * Handles
 * ====================================================================== */
typedef struct KXenvRec   *KXenv;
typedef struct KXmodelRec *KXmodel;

/* ======================================================================
 * Error codes
 * ====================================================================== */
#define KXERR_NO_ERROR 0

/* ======================================================================
 * Model and solution status codes
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Environment, messages, memory and logging
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Parameters, parameter blocks and run control
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Base services: run-time libraries, Lua state, option parser, containers, dates
 * ====================================================================== */

/* ---- Dates and times ----------------------------------------------------
 * Dates are integers CCYYMMDD; times of day are doubles HHMMSS.f (the
 * fraction is the fraction of the second).  No environment is needed.
 * Scalar seconds count from midnight at the start of the base date
 * (1 January 1900 unless KXdateSetBaseDate changes it for the process). */
KX_API int KXdateYear(int date);
KX_API int KXdateMonth(int date);
KX_API int KXdateDay(int date);
KX_API int KXdateHour(double time);
KX_API int KXdateMinute(double time);
KX_API double KXdateSecond(double time);
KX_API int KXdateMakeDate(int year, int month, int day);
KX_API double KXdateMakeTime(int hour, int minute, double second);
KX_API int KXdateDayOfWeek(int date);
KX_API int KXdateWeekOfYear(int date);
KX_API int KXdateQuarterOfYear(int date);
KX_API int KXdateDayOfYear(int date);
KX_API int KXdateWeekOfMonth(int date);
KX_API int KXdateIsLeapYear(int year);
KX_API int KXdateIsValidDate(int date);
KX_API int KXdateIsValidTime(double time);
KX_API int KXdateDateToDays(int date);
KX_API int KXdateDaysToDate(int days);
KX_API int KXdateJulianDay(int date);
KX_API double KXdateJulianSec(int date, double time);
KX_API double KXdateJulianHour(int date, double time);
KX_API void KXdateJulianSecInverse(int *date, double *time, double seconds);
KX_API void KXdateJulianHourInverse(int *date, double *time, double hours);
KX_API double KXdateTimeToSecs(double time);
/* Seconds outside 0 .. 86399.99 wrap into the day. */
KX_API double KXdateSecsToTime(double seconds);
KX_API double KXdateScalarSec(int date, double time);
KX_API double KXdateScalarHour(int date, double time);
KX_API void KXdateScalarSecInverse(int *date, double *time, double seconds);
KX_API void KXdateScalarHourInverse(int *date, double *time, double hours);
KX_API int KXdateDateNum(int date);
KX_API int KXdateMakeDateNum(int year, int month, int day);
KX_API void KXdateSetBaseDate(int year, int month, int day);
KX_API void KXdateDiff(int date1, double time1, int date2, double time2, int *days, double *seconds);
KX_API int KXdateDiffSecs(int year1, int month1, int day1, int hour1, int minute1, double second1, int year2, int month2, int day2, int hour2, int minute2, double second2, double *seconds);
KX_API int KXdateYmdhms(double shift, int year, int month, int day, int hour, int minute, double second, int *oyear, int *omonth, int *oday, int *ohour, int *ominute, double *osecond, int *oweekday);
/* Negative amounts step the other way; a date and time both 0 start from now. */
KX_API void KXdateFutureDate(int *date, double *time, int days, int seconds);
KX_API void KXdatePastDate(int *date, double *time, int days, double seconds);
KX_API int KXdateNextWeekDay(int date);
KX_API int KXdatePrevWeekDay(int date);
KX_API int KXdateNextMonth(int date);
KX_API int KXdateIsDateFuture(int date, double time);
KX_API int KXdateIsDatePast(int date, double time);
KX_API void KXdateNow(int *date, double *time);
KX_API int KXdateToday(int *year, int *month, int *day, int *hour, int *minute, double *second, int *weekday);
/* buffer holds at least 40 bytes */
KX_API char *KXdateLocalTimeStamp(char *buffer);

/* (end of section) */

/* ======================================================================
 * Model record, result records, statistics and loading
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Structural loaders, bases, start points and solution loading
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model queries, information items and reports
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model modification
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model copies, presolved models and objective pools
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Basis factorisation engines
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex instance
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Dual simplex
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Primal simplex
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex solve entry, reoptimisation and sifting
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Optimisation dispatch, callbacks and progress
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * LP presolve and the LP driver
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model files: streams, MPS
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Random numbers, sampling and sorting
 * ====================================================================== */

/* (end of section) */

#ifdef __cplusplus
}
#endif

#endif /* KORVA_H */
